#include "schema.h"

#include "sqlite_database.h"

namespace qivobus {

void CreateSchema(TSQLiteDatabase& db) {
  // Every value is read back as text, so ids are stored as text: a line's
  // cid then compares equal, byte for byte, to its city's id.
  static constexpr const char* kStatements[] = {
      "CREATE TABLE sheng (sheng TEXT NOT NULL)",
      "CREATE TABLE city (scity TEXT NOT NULL, city TEXT NOT NULL, id TEXT NOT NULL UNIQUE)",
      "CREATE TABLE uconf (id INTEGER PRIMARY KEY, city TEXT, cid TEXT)",
      "CREATE TABLE bus (cid TEXT NOT NULL, id TEXT NOT NULL UNIQUE, lm TEXT, start TEXT, "
      "bz TEXT, sj TEXT, pj TEXT, sh TEXT, xh TEXT)",
      // Every search filters on the current city first.
      "CREATE INDEX bus_cid ON bus (cid)",
      // The city chooser lists the cities of one province.
      "CREATE INDEX city_scity ON city (scity)",
  };
  for (const char* statement : kStatements) db.Execute(statement);
}

}  // namespace qivobus
