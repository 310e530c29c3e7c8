#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "bind_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qivobus {

class TSQLiteTable;

// One open, keyed connection. Every failure raises ESQLiteException; a failed
// call leaves the connection open and usable.
class TSQLiteDatabase {
 public:
  // Opens fileName as given (a bare name is looked up in the working
  // directory) and keys it with the first four bytes of passPhrase.
  // Throws ESQLiteException when the open fails; nothing stays open then.
  TSQLiteDatabase(const std::string& fileName, const char* passPhrase);
  virtual ~TSQLiteDatabase();
  TSQLiteDatabase(const TSQLiteDatabase&) = delete;
  TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

  // Runs the first statement of sql and loads its whole answer. Throws ESQLiteException.
  std::unique_ptr<TSQLiteTable> Query(std::string_view sql, const BindValues& values = {});
  // Runs the first statement of sql, which must yield no row. Throws ESQLiteException.
  void Execute(std::string_view sql, const BindValues& values = {});

  // Raises the failure report for operation built from the engine's last error.
  [[noreturn]] void ThrowEngineError(const std::string& operation);
  // Binds values to parameters 1..n of statement. Throws ESQLiteException.
  void BindData(sqlite3_stmt* statement, const BindValues& values);

  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  // Prepares the first statement of sql and binds values to it; the result
  // finalizes itself. Throws ESQLiteException.
  Statement Prepare(std::string_view sql, const BindValues& values);

  sqlite3* Handle() const { return handle_.get(); }

 private:
  struct HandleCloser {
    void operator()(sqlite3* handle) const;
  };
  std::unique_ptr<sqlite3, HandleCloser> handle_;
};

// Sets the key-derivation work factor for every connection opened afterwards
// in this process. Call once, before the first connection. Throws ESQLiteException.
void SetKeyDerivationIterations(int iterations);

}  // namespace qivobus
