/*
 * Writes parsed transit data into the data file in a single transaction. It creates the schema,
 * inserts the provinces, cities and lines, then one uconf row for the saved city, and commits only
 * after every insert has succeeded.
 */
#include "data_file_writer.h"

#include "schema.h"
#include "sqlite_database.h"

namespace qivobus {
namespace {

// A missing optional field is bound as std::monostate, so it is stored as NULL rather than as an
// empty string.
BindValue Nullable(const std::optional<std::string>& text) {
  if (text) return *text;
  return std::monostate{};
}

}  // namespace

void WriteDataFile(const DataFileSettings& settings, const TransitData& data,
                   const CityRecord& savedCity) {
  const std::unique_ptr<TSQLiteDatabase> db = OpenDataFile(settings);
  // Closing the connection without COMMIT, as a throw below does, rolls back.
  db->Execute("BEGIN");
  CreateSchema(*db);
  for (const ProvinceRecord& province : data.provinces) {
    db->Execute("INSERT INTO sheng (sheng) VALUES (?)", {province.sheng});
  }
  for (const CityRecord& city : data.cities) {
    db->Execute("INSERT INTO city (scity, city, id) VALUES (?, ?, ?)",
                {city.scity, city.city, city.id});
  }
  for (const LineRecord& line : data.lines) {
    db->Execute(
        "INSERT INTO bus (cid, id, lm, start, bz, sj, pj, sh, xh) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {line.cid, line.id, Nullable(line.lm), Nullable(line.start), Nullable(line.bz),
         Nullable(line.sj), Nullable(line.pj), Nullable(line.sh), Nullable(line.xh)});
  }
  // The saved city is always written as the uconf row with id 1.
  db->Execute("INSERT INTO uconf (id, city, cid) VALUES (?, ?, ?)",
              {int64_t{1}, savedCity.city, savedCity.id});
  db->Execute("COMMIT");
}

}  // namespace qivobus
