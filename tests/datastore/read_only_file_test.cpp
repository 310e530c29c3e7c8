#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <string>
#include <vector>

#include "keyed_file_test.h"
#include "run_as_nobody.h"

namespace qivobus::datastore_test {
namespace {

// Root writes through any file mode, so the connection runs in a child that
// has given up root for this user.

std::string SavedCity(TSQLiteDatabase& db) {
  const auto table = db.Query("SELECT * FROM uconf WHERE id = 1");
  return table->TextAt(table->ColumnIndex("city"));
}

// What the child saw, each part ended by a zero byte: the value read, the
// failure of the save, the value read after it.
std::string ReadAndTrySave(const std::string& path) {
  std::string seen;
  try {
    TSQLiteDatabase db(path, kPassPhrase);
    seen += SavedCity(db) + '\0';
    try {
      db.Execute("UPDATE uconf SET city = ?1 WHERE id = 1", {std::string("new")});
      seen += std::string("<saved>") + '\0';
    } catch (const ESQLiteException& e) {
      seen += std::string(e.what()) + '\0';
    }
    seen += SavedCity(db) + '\0';
  } catch (const std::exception& e) {
    seen += std::string("<child failed> ") + e.what() + '\0';
  }
  return seen;
}

std::vector<std::string> RunAsUnprivilegedChild(const std::string& path) {
  const std::string received = test::RunAsNobody([&path] { return ReadAndTrySave(path); });
  if (received == test::kCannotDropRoot) return {received};
  std::vector<std::string> parts;
  for (size_t start = 0; start < received.size();) {
    const size_t end = received.find('\0', start);
    parts.push_back(received.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

TEST_F(KeyedFileTest, ReadOnlyFileReadsButRefusesTheSave) {
  db_->Execute("CREATE TABLE uconf (id INTEGER PRIMARY KEY, city TEXT, cid TEXT)");
  db_->Execute("INSERT INTO uconf VALUES (1, 'old', '1')");
  db_.reset();
  const std::string path = PathOf("data.fre");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);  // the other user must reach the file

  const std::vector<std::string> seen = RunAsUnprivilegedChild(path);
  if (seen.size() == 1 && seen[0] == test::kCannotDropRoot) GTEST_SKIP() << "cannot run as nobody";
  ASSERT_EQ(seen.size(), 3u) << (seen.empty() ? "" : seen[0]);
  EXPECT_EQ(seen[0], "old");
  EXPECT_EQ(seen[1],
            "Error executing SQL statement.\rError [8]: Attempt to write a readonly database.\r"
            "\"error\": attempt to write a readonly database");
  EXPECT_EQ(seen[2], "old");
}

}  // namespace
}  // namespace qivobus::datastore_test
