/*
 * Tests TSQLiteDatabase on keyed files: the text of its failure reports, what Execute and Query
 * run and refuse, how values of each kind bind, how the pass phrase keys a file, and the texts
 * ErrorCodeText gives. Report builds the expected message, so each check fixes the operation, the
 * code, its text and the engine's message together. After most failures ExpectUsable shows the
 * connection still runs a statement. Parameter tables give one test per row, named by the row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>

#include "error_code_text.h"
#include "keyed_file_test.h"

namespace qivobus::datastore_test {
namespace {

using DatabaseTest = KeyedFileTest;

// The parts are split by carriage returns: Report("Error executing SQL", 1, "SQL error or missing
// database", "no such table: t") gives "Error executing SQL.\rError [1]: SQL error or missing
// database.\r\"error\": no such table: t".
std::string Report(const std::string& operation, int code, const std::string& codeText,
                   const std::string& engineMessage) {
  return operation + ".\rError [" + std::to_string(code) + "]: " + codeText +
         ".\r\"error\": " + engineMessage;
}

// A statement that fails to prepare is reported under "Error executing SQL", without "statement",
// for Query and Execute alike.
TEST_F(DatabaseTest, BadStatementGivesTheFailureReportOfThePrepare) {
  EXPECT_EQ(FailureOf([&] { db_->Query("SELEC 1"); }),
            Report("Error executing SQL", 1, "SQL error or missing database",
                   "near \"SELEC\": syntax error"));
  ExpectUsable(*db_);
  EXPECT_EQ(
      FailureOf([&] { db_->Execute("DELETE FROM nowhere"); }),
      Report("Error executing SQL", 1, "SQL error or missing database", "no such table: nowhere"));
  ExpectUsable(*db_);
}

TEST_F(DatabaseTest, TextWithoutAStatementFailsWithTheOperationAlone) {
  // A failure just before must not leak its code into this report.
  EXPECT_THROW(db_->Execute("SELEC 1"), ESQLiteException);
  // Text that prepares to no statement, empty or only a comment, gives the operation alone,
  // without the code of the failure just before.
  EXPECT_EQ(FailureOf([&] { db_->Execute(""); }), "Could not prepare SQL statement");
  EXPECT_EQ(FailureOf([&] { db_->Query("  -- only a comment"); }),
            "Could not prepare SQL statement");
  ExpectUsable(*db_);
}

TEST_F(DatabaseTest, ExecuteRefusesAStatementThatYieldsARow) {
  db_->Execute("CREATE TABLE t (v)");
  db_->Execute("INSERT INTO t VALUES (1)");
  // Execute steps once and wants the statement done; a row ready at that step is a failure under
  // "Error executing SQL statement".
  const std::string message = FailureOf([&] { db_->Execute("SELECT v FROM t"); });
  EXPECT_EQ(message.rfind("Error executing SQL statement", 0), 0u) << message;
  ExpectUsable(*db_);
  // A select without rows is done at its first step, so it passes.
  EXPECT_NO_THROW(db_->Execute("SELECT v FROM t WHERE v = 2"));
}

TEST_F(DatabaseTest, ExecuteRunsOnlyTheFirstStatementOfTheText) {
  db_->Execute("CREATE TABLE t (v)");
  db_->Execute("INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)");
  // Only the first INSERT runs; the text after the first statement is dropped without a failure.
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "1");
}

TEST_F(DatabaseTest, ExecuteReportsAFailedStepAfterReset) {
  db_->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT NOT NULL)");
  // A step that fails in Execute is reported under "Error executing SQL statement", with the
  // constraint code and the engine's message.
  EXPECT_EQ(FailureOf([&] { db_->Execute("INSERT INTO t (id) VALUES (1)"); }),
            Report("Error executing SQL statement", 19, "Abort due to contraint violation",
                   "NOT NULL constraint failed: t.v"));
  ExpectUsable(*db_);
}

TEST_F(DatabaseTest, QueryReportsAFailedStepAndGivesNoTable) {
  // The smallest 64-bit integer has no positive counterpart, so abs fails at the step; Query then
  // throws under "Could not retrieve data" and returns no table.
  EXPECT_EQ(
      FailureOf([&] { db_->Query("SELECT abs(-9223372036854775807 - 1)"); }),
      Report("Could not retrieve data", 1, "SQL error or missing database", "integer overflow"));
  ExpectUsable(*db_);
}

TEST_F(DatabaseTest, QueryMeetingALockedFileFailsAtOnceWithoutACode) {
  db_->Execute("CREATE TABLE t (v)");
  TSQLiteDatabase reader(PathOf("data.fre"), kPassPhrase);
  ExpectUsable(reader);
  ASSERT_EQ(reader.Query("SELECT * FROM t")->Rows(), 0u);  // schema now known to reader
  // The writer's exclusive transaction locks the file while the reader still holds it open.
  db_->Execute("BEGIN EXCLUSIVE");
  db_->Execute("INSERT INTO t VALUES (1)");
  // The reader's prepare fails at once, with no waiting, and its report carries no code; after
  // COMMIT the same query sees the new row.
  EXPECT_EQ(FailureOf([&] { reader.Query("SELECT * FROM t"); }), "Could not prepare SQL statement");
  db_->Execute("COMMIT");
  EXPECT_EQ(reader.Query("SELECT * FROM t")->Rows(), 1u);
}

// One value bound to ?1 and read back with its storage class and byte length.
struct BindCase {
  const char* name;
  BindValue value;
  std::string storage;  // typeof()
  std::string text;
  std::string bytes;  // length in bytes; empty for NULL
};

// Failures name the row, not its bytes.
void PrintTo(const BindCase& row, std::ostream* out) { *out << row.name; }

class BindTest : public KeyedFileTest, public ::testing::WithParamInterface<BindCase> {};

// CAST to BLOB makes length count bytes, not characters; for NULL it gives NULL, which TextAt
// reads as empty.
TEST_P(BindTest, ValueRoundTrips) {
  const BindCase& row = GetParam();
  const auto table = db_->Query(
      "SELECT typeof(?1) AS storage, ?1 AS v, length(CAST(?1 AS BLOB)) AS bytes", {row.value});
  ASSERT_EQ(table->Rows(), 1u);
  EXPECT_EQ(table->TextAt(table->ColumnIndex("storage")), row.storage);
  EXPECT_EQ(table->TextAt(table->ColumnIndex("v")), row.text);
  EXPECT_EQ(table->TextAt(table->ColumnIndex("bytes")), row.bytes);
}

// Integers are measured in their decimal text, so -2147483648 counts 11 bytes, and true binds as
// integer 1. Byte text with a zero is bound whole, 3 bytes long, while TextAt shows only "a". Wide
// text is bound as UTF-8: two characters give 6 bytes and one beyond the basic plane gives 4. An
// empty Blob binds as a blob, not as NULL.
const BindCase kBindCases[] = {
    {"Int32", int32_t{-2147483647 - 1}, "integer", "-2147483648", "11"},
    {"Int64", std::numeric_limits<int64_t>::max(), "integer", "9223372036854775807", "19"},
    {"BoolTrue", true, "integer", "1", "1"},
    {"BoolFalse", false, "integer", "0", "1"},
    {"Double", 2.5, "real", "2.5", "3"},
    {"GbkByteText", std::string("\xB1\xB1\xBE\xA9"), "text", "\xB1\xB1\xBE\xA9", "4"},
    {"ByteTextWithZeroIsBoundWhole", std::string("a\0b", 3), "text", "a", "3"},
    {"EmptyText", std::string(), "text", "", "0"},
    {"WideTextAsUtf8", std::wstring(L"\u5317\u4eac"), "text", "\xE5\x8C\x97\xE4\xBA\xAC", "6"},
    {"WideTextBeyondTheBasicPlane", std::wstring(L"\U0001F68C"), "text", "\xF0\x9F\x9A\x8C", "4"},
    {"Null", std::monostate{}, "null", "", ""},
    {"Blob", Blob{{0x00, 0xB1, 0x41}}, "blob",
     std::string("\0\xB1"
                 "A",
                 3),
     "3"},
    {"EmptyBlobIsNotNull", Blob{}, "blob", "", "0"},
};

INSTANTIATE_TEST_SUITE_P(Rows, BindTest, ::testing::ValuesIn(kBindCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, ValuesBindInListOrder) {
  db_->Execute("CREATE TABLE uconf (id INTEGER PRIMARY KEY, city TEXT, cid TEXT)");
  // Plain ? markers take the values in list order: id, city, cid.
  db_->Execute("INSERT INTO uconf VALUES (?, ?, ?)",
               {int32_t{1}, std::string("\xC9\xCF\xBA\xA3"), std::string("21")});
  // An int64 key finds the row stored with an int32 one.
  const auto table = db_->Query("SELECT * FROM uconf WHERE id = ?", {int64_t{1}});
  ASSERT_EQ(table->Rows(), 1u);
  EXPECT_EQ(table->TextAt(table->ColumnIndex("city")), "\xC9\xCF\xBA\xA3");
  EXPECT_EQ(table->TextAt(table->ColumnIndex("cid")), "21");
}

TEST_F(DatabaseTest, LikePatternIsOneParameter) {
  db_->Execute("CREATE TABLE bus (lm TEXT)");
  db_->Execute("INSERT INTO bus VALUES ('L1'), ('L11'), ('L2')");
  // A quote in the value is data, not statement text.
  db_->Execute("INSERT INTO bus VALUES (?)", {std::string("1' OR '1'='1")});
  // The pattern matches L1, L11 and the quoted text, which holds a 1, so 3 rows; the equals query
  // finds the quoted text as one plain value.
  EXPECT_EQ(db_->Query("SELECT * FROM bus WHERE lm LIKE ?", {std::string("%1%")})->Rows(), 3u);
  EXPECT_EQ(db_->Query("SELECT * FROM bus WHERE lm = ?", {std::string("1' OR '1'='1")})->Rows(),
            1u);
}

// The first value beyond the statement's parameters, and the operation text
// its kind reports.
struct ExtraValueCase {
  const char* name;
  BindValue extra;
  std::string operation;
};

void PrintTo(const ExtraValueCase& row, std::ostream* out) { *out << row.name; }

class ExtraValueTest : public KeyedFileTest,
                       public ::testing::WithParamInterface<ExtraValueCase> {};

// "SELECT ?1" has one parameter, so the second value goes to index 2 and the engine refuses it
// with code 25; the operation names the kind of that value, such as "Could not bind extended" for
// a double.
TEST_P(ExtraValueTest, IsRefusedWithCode25) {
  const ExtraValueCase& row = GetParam();
  const std::string expected =
      Report(row.operation, 25, "2nd parameter to sqlite3_bind out of range",
             "bind or column index out of range");
  EXPECT_EQ(FailureOf([&] {
              db_->Query("SELECT ?1 AS v", {std::string("a"), row.extra});
            }),
            expected);
  ExpectUsable(*db_);
  db_->Execute("CREATE TABLE t (v)");
  EXPECT_EQ(FailureOf([&] {
              db_->Execute("INSERT INTO t VALUES (?1)", {int32_t{1}, row.extra});
            }),
            expected);
  // The failed bind stops Execute before its step, so the table stays empty.
  EXPECT_EQ(ValueOf("SELECT count(*) FROM t"), "0") << "nothing may run after a failed bind";
}

// Wide text shares the "Could not bind text" operation with byte text.
const ExtraValueCase kExtraValues[] = {
    {"Int32", int32_t{2}, "Could not bind integer"},
    {"Bool", true, "Could not bind boolean"},
    {"Int64", int64_t{2}, "Could not bind int64"},
    {"Double", 2.5, "Could not bind extended"},
    {"ByteText", std::string("b"), "Could not bind text"},
    {"WideText", std::wstring(L"b"), "Could not bind text"},
    {"Null", std::monostate{}, "Could not bind null"},
    {"Blob", Blob{{1}}, "Could not bind BLOB"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ExtraValueTest, ::testing::ValuesIn(kExtraValues),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DatabaseTest, MissingFileIsCreatedAndTheFirstStatementFindsNoTable) {
  const std::string path = PathOf("doraver.fre");
  // Opening a missing file creates it; the missing table shows only at the first statement.
  TSQLiteDatabase db(path, kPassPhrase);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(
      FailureOf([&] { db.Query("SELECT * FROM uconf WHERE id = 1"); }),
      Report("Error executing SQL", 1, "SQL error or missing database", "no such table: uconf"));
  ExpectUsable(db);
}

TEST_F(DatabaseTest, OnlyTheFirstFourBytesOfThePassPhraseKeyTheFile) {
  db_->Execute("CREATE TABLE t (v)");
  db_->Execute("INSERT INTO t VALUES ('inside')");
  db_.reset();
  // A pass phrase that shares only its first four bytes opens the file and reads the row, so the
  // rest of it does not key the file.
  TSQLiteDatabase sameKey(PathOf("data.fre"), "qivo9999999Z");
  EXPECT_EQ(sameKey.Query("SELECT v FROM t")->TextAt(0), "inside");
}

TEST_F(DatabaseTest, WrongKeyShowsAtTheFirstStatement) {
  db_->Execute("CREATE TABLE t (v)");
  db_.reset();
  // Query and Execute both fail at the prepare, so both give the "Error executing SQL" report with
  // code 26.
  TSQLiteDatabase wrong(PathOf("data.fre"), "qivx2026121K");  // the open itself succeeds
  EXPECT_EQ(FailureOf([&] { wrong.Query("SELECT * FROM t"); }),
            Report("Error executing SQL", 26, "File opened that is not a database file",
                   "file is encrypted or is not a database"));
  EXPECT_EQ(FailureOf([&] { wrong.Execute("INSERT INTO t VALUES (1)"); }),
            Report("Error executing SQL", 26, "File opened that is not a database file",
                   "file is encrypted or is not a database"));
}

TEST_F(DatabaseTest, OpenInAMissingFolderFailsWithTheEnginesMessage) {
  const std::string path = PathOf("no-such-folder/doraver.fre");
  // The open failure puts the path in quotes and the engine's message after " : ", and no file is
  // left behind.
  EXPECT_EQ(FailureOf([&] { TSQLiteDatabase db(path, kPassPhrase); }),
            "Failed to open database \"" + path + "\" : unable to open database file");
  EXPECT_FALSE(std::filesystem::exists(path));
}

struct CodeTextCase {
  const char* name;
  int32_t code;
  std::string text;
};

void PrintTo(const CodeTextCase& row, std::ostream* out) { *out << row.name; }

class ErrorCodeTextTest : public ::testing::TestWithParam<CodeTextCase> {};

TEST_P(ErrorCodeTextTest, GivesTheEnglishText) {
  // The listed codes have fixed texts; other numbers, whether just past them at 27, between them
  // and 100, past 101, negative or extended like 266, give the unknown form with the number in
  // quotes.
  EXPECT_EQ(ErrorCodeText(GetParam().code), GetParam().text);
}

const CodeTextCase kCodeTexts[] = {
    {"Ok", 0, "Successful result"},
    {"Error", 1, "SQL error or missing database"},
    {"Busy", 5, "The database file is locked"},
    {"ReadOnly", 8, "Attempt to write a readonly database"},
    {"CantOpen", 14, "Unable to open the database file"},
    {"Constraint", 19, "Abort due to contraint violation"},
    {"Range", 25, "2nd parameter to sqlite3_bind out of range"},
    {"NotADatabase", 26, "File opened that is not a database file"},
    {"Row", 100, "sqlite3_step() has another row ready"},
    {"Done", 101, "sqlite3_step() has finished executing"},
    {"FirstAfterTheTable", 27, "Unknown SQLite Error Code \"27\""},
    {"BetweenTheRanges", 99, "Unknown SQLite Error Code \"99\""},
    {"AfterDone", 102, "Unknown SQLite Error Code \"102\""},
    {"Negative", -1, "Unknown SQLite Error Code \"-1\""},
    {"Lowest", std::numeric_limits<int32_t>::min(), "Unknown SQLite Error Code \"-2147483648\""},
    {"ExtendedCode", 266, "Unknown SQLite Error Code \"266\""},
};

INSTANTIATE_TEST_SUITE_P(Rows, ErrorCodeTextTest, ::testing::ValuesIn(kCodeTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qivobus::datastore_test
