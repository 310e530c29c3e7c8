#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "esqlite_exception.h"
#include "sqlite_database.h"
#include "sqlite_table.h"
#include "temp_dir.h"

namespace qivobus::datastore_test {

// Of the configured form; only "qivo" keys the files.
inline constexpr const char* kPassPhrase = "qivo2026121K";

// The message of the ESQLiteException that action raises; a test failure
// when it raises nothing.
template <typename Action>
std::string FailureOf(Action&& action) {
  try {
    action();
  } catch (const ESQLiteException& e) {
    return e.what();
  }
  ADD_FAILURE() << "no ESQLiteException was raised";
  return "<nothing raised>";
}

// A good statement still runs on db: a failure must not break the connection.
void ExpectUsable(TSQLiteDatabase& db);

// Every test gets a keyed connection on a new file in a folder of its own.
class KeyedFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return (dir_ / name).string(); }

  // The one value of a one-row, one-column answer.
  std::string ValueOf(const std::string& sql, const BindValues& values = {});

  testing::TempDir dir_;
  std::unique_ptr<TSQLiteDatabase> db_ =
      std::make_unique<TSQLiteDatabase>(PathOf("data.fre"), kPassPhrase);
};

}  // namespace qivobus::datastore_test
