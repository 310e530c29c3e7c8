/*
 * Runs a statement through TSQLiteDatabase::Prepare, steps it to the end and copies every row into
 * one flat list of variant cells, so the statement is finalized before any value is read. The
 * first row fixes the column names and kinds, and each later row is converted to those kinds.
 * Readers then walk a cursor forward with Advance and fetch cells as text through ColumnIndex and
 * TextAt.
 */
#include "sqlite_table.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "esqlite_exception.h"
#include "sqlite_database.h"

namespace qivobus {

namespace {

// Only ASCII a to z change, so GBK or UTF-8 bytes, all at 0x80 or above, pass through as they are;
// "cid" becomes "CID".
std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// %.15g gives at most 15 significant digits with no trailing zeros: 0.5 becomes "0.5", 3.0 becomes
// "3" and 1e20 becomes "1e+20", all well inside 64 bytes.
std::string FloatText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

}  // namespace

TSQLiteTable::TSQLiteTable(TSQLiteDatabase& db, std::string_view sql, const BindValues& values) {
  // The Statement finalizes itself when this scope ends, also when a throw below leaves it.
  TSQLiteDatabase::Statement statement = db.Prepare(sql, values);
  for (;;) {
    const int result = sqlite3_step(statement.get());
    if (result == SQLITE_DONE) break;
    // A busy engine is reported without resetting the statement or asking the engine for details.
    if (result == SQLITE_BUSY) throw ESQLiteException("Could not prepare SQL statement");
    if (result != SQLITE_ROW) {
      // The statement is reset before the connection's last error is read into the report.
      sqlite3_reset(statement.get());
      db.ThrowEngineError("Could not retrieve data");
    }
    // Names and kinds come from the first row only; with no row they stay empty, which ColumnIndex
    // reports as an empty dataset.
    if (rowCount_ == 0) CaptureShape(statement.get());
    ++rowCount_;
    LoadRow(statement.get());
  }
  // Leaves the cursor on the first row, or at the end when no row came back.
  cursor_ = 0;
}

void TSQLiteTable::CaptureShape(sqlite3_stmt* statement) {
  columnCount_ = sqlite3_column_count(statement);
  for (int column = 0; column < columnCount_; ++column) {
    const char* name = sqlite3_column_name(statement, column);
    columnNames_.push_back(UpperCased(name != nullptr ? name : ""));
  }
  for (int column = 0; column < columnCount_; ++column) {
    const char* declared = sqlite3_column_decltype(statement, column);
    if (declared == nullptr) {
      // No declared type: the first row's storage class decides.
      columnTypes_.push_back(static_cast<ColumnType>(sqlite3_column_type(statement, column)));
      continue;
    }
    const std::string_view type(declared);
    // Declared names must match exactly and in capitals: "int", "DOUBLE PRECISION" and
    // "VARCHAR(20)" all fall through to kText.
    if (type == "INTEGER" || type == "BOOLEAN") {
      columnTypes_.push_back(kInteger);
    } else if (type == "NUMERIC" || type == "FLOAT" || type == "DOUBLE" || type == "REAL") {
      columnTypes_.push_back(kFloat);
    } else if (type == "BLOB") {
      columnTypes_.push_back(kBlob);
    } else {
      columnTypes_.push_back(kText);
    }
  }
}

void TSQLiteTable::LoadRow(sqlite3_stmt* statement) {
  // No reserve per row: growing to the exact size moved every cell loaded so
  // far once a row, which made a city of 3,000 lines take seconds.
  for (int column = 0; column < columnCount_; ++column) {
    // A NULL cell stays empty whatever its column's kind, so TextAt gives "" for it.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
      values_.emplace_back(std::monostate{});
      continue;
    }
    switch (columnTypes_[static_cast<size_t>(column)]) {
      case kInteger:
        values_.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, column)));
        break;
      case kFloat:
        values_.emplace_back(sqlite3_column_double(statement, column));
        break;
      case kBlob: {
        const int length = sqlite3_column_bytes(statement, column);
        // A zero-length blob is stored empty like NULL; the engine may return a null pointer for
        // it.
        if (length == 0) {
          values_.emplace_back(std::monostate{});
          break;
        }
        const auto* bytes =
            static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
        values_.emplace_back(Blob{std::vector<unsigned char>(bytes, bytes + length)});
        break;
      }
      // kText, kNull and any other kind are read as text.
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        values_.emplace_back(std::string(text != nullptr ? text : ""));  // up to a zero byte
        break;
      }
    }
  }
}

bool TSQLiteTable::Advance() {
  // At the end cursor_ equals rowCount_ and stays there.
  if (AtEnd()) return false;
  ++cursor_;
  return true;
}

int TSQLiteTable::ColumnIndex(std::string_view name) const {
  if (columnNames_.empty()) {
    throw ESQLiteException("Field " + std::string(name) + " Not found. Empty dataset");
  }
  const std::string upper = UpperCased(name);
  // When two columns share a name, the first one wins.
  for (size_t column = 0; column < columnNames_.size(); ++column) {
    if (columnNames_[column] == upper) return static_cast<int>(column);
  }
  throw ESQLiteException("Field not found in dataset: " + std::string(name));
}

std::string TSQLiteTable::TextAt(int column) const {
  if (AtEnd()) throw ESQLiteException("Table is at End of File");
  if (column < 0 || column >= columnCount_) {
    throw std::out_of_range("List index out of bounds (" + std::to_string(column) + ")");
  }
  // Cells lie row after row: with 8 columns, row 2, column 3 is cell 2 * 8 + 3 = 19.
  const Cell& cell = values_[static_cast<size_t>(cursor_) * static_cast<size_t>(columnCount_) +
                             static_cast<size_t>(column)];
  // Each cell holds the kind its column's type chose when it was loaded.
  if (const auto* integer = std::get_if<int64_t>(&cell)) return std::to_string(*integer);
  if (const auto* real = std::get_if<double>(&cell)) return FloatText(*real);
  if (const auto* text = std::get_if<std::string>(&cell)) return *text;
  if (const auto* blob = std::get_if<Blob>(&cell)) {
    // Blob bytes are returned as they are, zero bytes included.
    return std::string(blob->bytes.begin(), blob->bytes.end());
  }
  // Only an empty cell, from NULL or a zero-length blob, gets here.
  return std::string();
}

}  // namespace qivobus
