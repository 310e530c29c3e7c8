/*
 * Builds and reads keyed fixture data files for tests. CreateFixtureFile opens the file with the
 * fixture pass phrase and creates the schema. It then inserts the provinces, the cities, the
 * optional saved-city row and the bus lines inside one transaction. Each other helper opens the
 * file anew through the same Open, so it sees committed data and uses the same key-derivation
 * setting. The GBK helper only forwards to the library conversion.
 */
#include "fixture_file.h"

#include "gbk.h"
#include "schema.h"
#include "sqlite_database.h"
#include "sqlite_table.h"

namespace qivobus::testing {

namespace {

// An unset optional becomes std::monostate, which the insert stores as NULL.
BindValue TextOrNull(const std::optional<std::string>& text) {
  if (text) return BindValue{*text};
  return BindValue{std::monostate{}};
}

std::unique_ptr<TSQLiteDatabase> Open(const DataFileSettings& file) {
  // Fixture files use the work factor of real data files.
  static const bool kdfSet = (SetKeyDerivationIterations(DataFileKdfIterations()), true);
  (void)kdfSet;
  return OpenDataFile(file);
}

}  // namespace

std::string Gbk(std::string_view utf8) { return Utf8ToGbk(utf8); }

DataFileSettings CreateFixtureFile(const std::filesystem::path& path, const FixtureData& data) {
  DataFileSettings file;
  file.fileName = path.string();
  file.passPhrase = kFixturePassPhrase;
  auto db = Open(file);
  // One transaction: a file written row by row would wait on the disk for every row.
  db->Execute("BEGIN");
  CreateSchema(*db);
  for (const std::string& province : data.provinces) {
    db->Execute("INSERT INTO sheng (sheng) VALUES (?)", BindValues{province});
  }
  for (const FixtureCity& city : data.cities) {
    db->Execute("INSERT INTO city (scity, city, id) VALUES (?, ?, ?)",
                BindValues{city.province, city.name, city.id});
  }
  // uconf gets its single row, with id 1, only when saved is set; otherwise that table stays
  // empty.
  if (data.saved) {
    db->Execute("INSERT INTO uconf (id, city, cid) VALUES (1, ?, ?)",
                BindValues{data.saved->city, data.saved->cid});
  }
  for (const FixtureLine& line : data.lines) {
    db->Execute(
        "INSERT INTO bus (cid, id, lm, start, bz, sj, pj, sh, xh) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        BindValues{line.cid, line.id, TextOrNull(line.lm), TextOrNull(line.start),
                   TextOrNull(line.bz), TextOrNull(line.sj), TextOrNull(line.pj),
                   TextOrNull(line.sh), TextOrNull(line.xh)});
  }
  db->Execute("COMMIT");
  return file;
}

void ExecuteOn(const DataFileSettings& file, std::string_view sql) { Open(file)->Execute(sql); }

int CountRows(const DataFileSettings& file, std::string_view sql) {
  auto db = Open(file);
  // Counts the rows of the result table and narrows the count to int.
  return static_cast<int>(db->Query(sql)->Rows());
}

std::string FirstValue(const DataFileSettings& file, std::string_view sql,
                       std::string_view column) {
  auto db = Open(file);
  auto table = db->Query(sql);
  // An answer without rows gives empty text. This check must come before ColumnIndex, which fails
  // on an empty table.
  if (table->AtEnd()) return std::string();
  return table->TextAt(table->ColumnIndex(column));
}

}  // namespace qivobus::testing
