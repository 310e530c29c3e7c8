#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "bind_value.h"

struct sqlite3_stmt;

namespace qivobus {

class TSQLiteDatabase;

// A whole answer, loaded into memory by the constructor; walked forward only.
class TSQLiteTable {
 public:
  // Runs sql on db and loads every row. Throws ESQLiteException; the statement
  // is finalized on every path and db stays usable.
  TSQLiteTable(TSQLiteDatabase& db, std::string_view sql, const BindValues& values = {});
  virtual ~TSQLiteTable() = default;
  TSQLiteTable(const TSQLiteTable&) = delete;
  TSQLiteTable& operator=(const TSQLiteTable&) = delete;

  uint32_t Rows() const { return rowCount_; }
  bool AtEnd() const { return cursor_ >= rowCount_; }
  // False, and no move, at the end. Never throws.
  bool Advance();
  // Column number of name, ignoring letter case. Throws ESQLiteException.
  int ColumnIndex(std::string_view name) const;
  // The current row's value of column as text. Throws ESQLiteException at the
  // end, std::out_of_range for a column number that does not exist.
  std::string TextAt(int column) const;

 private:
  // The storage kinds a column can have, numbered as the engine numbers them.
  enum ColumnType : int { kInteger = 1, kFloat = 2, kText = 3, kBlob = 4, kNull = 5 };
  using Cell = std::variant<std::monostate, int64_t, double, std::string, Blob>;

  void CaptureShape(sqlite3_stmt* statement);
  void LoadRow(sqlite3_stmt* statement);

  std::vector<Cell> values_;
  uint32_t rowCount_ = 0;
  uint32_t cursor_ = 0;
  int columnCount_ = 0;
  std::vector<std::string> columnNames_;
  std::vector<ColumnType> columnTypes_;
};

}  // namespace qivobus
