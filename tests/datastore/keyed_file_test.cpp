#include "keyed_file_test.h"

#include "data_file.h"

namespace qivobus::datastore_test {

namespace {

// Connections in these tests key their files with the data file's work
// factor, which the engine only takes process-wide.
class KdfEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { SetKeyDerivationIterations(DataFileKdfIterations()); }
};

[[maybe_unused]] ::testing::Environment* const kKdfEnvironment =
    ::testing::AddGlobalTestEnvironment(new KdfEnvironment);

}  // namespace

void ExpectUsable(TSQLiteDatabase& db) {
  std::unique_ptr<TSQLiteTable> table;
  ASSERT_NO_THROW(table = db.Query("SELECT 6 * 7 AS answer"));
  ASSERT_EQ(table->Rows(), 1u);
  EXPECT_EQ(table->TextAt(0), "42");
}

std::string KeyedFileTest::ValueOf(const std::string& sql, const BindValues& values) {
  const std::unique_ptr<TSQLiteTable> table = db_->Query(sql, values);
  EXPECT_EQ(table->Rows(), 1u) << sql;
  if (table->AtEnd()) return "<no row>";
  return table->TextAt(0);
}

}  // namespace qivobus::datastore_test
