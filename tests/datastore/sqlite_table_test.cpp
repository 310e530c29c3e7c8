/*
 * Exercises the result table that Query returns on the keyed-file fixture's db_. It covers the row
 * count, the forward-only cursor (AtEnd, Advance), case-insensitive column lookup, TextAt bounds
 * and thrown messages, and how each stored value is turned into text. A parameterized suite runs
 * one value through a column of a given declared type, or through a bare expression, and compares
 * the text read back. The other tests pin down untyped columns, blobs, zero bytes inside text and
 * byte-for-byte GBK text. Error texts are compared as the strings FailureOf returns, so any change
 * to a thrown message breaks these tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "keyed_file_test.h"

namespace qivobus::datastore_test {
namespace {

using TableTest = KeyedFileTest;

// A SELECT that matches nothing still gives a table. It has zero rows, stands at its end from the
// start, and Advance cannot move.
TEST_F(TableTest, AnswerWithoutRowsIsEmptyAndAtEndAtOnce) {
  db_->Execute("CREATE TABLE uconf (id INTEGER, city TEXT)");
  const auto table = db_->Query("SELECT * FROM uconf WHERE id = 1");
  EXPECT_EQ(table->Rows(), 0u);
  EXPECT_TRUE(table->AtEnd());
  EXPECT_FALSE(table->Advance());
  // No row arrived, so no column names were captured either.
  EXPECT_EQ(FailureOf([&] { table->ColumnIndex("city"); }), "Field city Not found. Empty dataset");
  // At the end, TextAt fails with the end-of-file message even for column 0, rather than with a
  // column error.
  EXPECT_EQ(FailureOf([&] { table->TextAt(0); }), "Table is at End of File");
}

TEST_F(TableTest, WalksEveryRowForwardInEngineOrder) {
  db_->Execute("CREATE TABLE t (n INTEGER, s TEXT)");
  db_->Execute("INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  // ORDER BY fixes the row order here, and the table hands the rows back in the order the engine
  // produced them.
  const auto table = db_->Query("SELECT n, s FROM t ORDER BY n");
  ASSERT_EQ(table->Rows(), 3u);
  std::string seen;
  // The loop tests AtEnd rather than Advance's result, so the last row is read before Advance
  // moves past it.
  while (!table->AtEnd()) {
    seen += table->TextAt(0) + table->TextAt(1) + ";";
    table->Advance();
  }
  EXPECT_EQ(seen, "1a;2b;3c;");
}

// Advance reports whether it moved, not whether a row is there. With 2 rows, the first call moves
// to row 1 and the second call moves onto the end, both returning true. Only a call made at the
// end returns false and leaves the table where it is.
TEST_F(TableTest, AdvanceAtTheEndReturnsFalseAndStaysThere) {
  const auto table = db_->Query("SELECT 1 UNION ALL SELECT 2");
  ASSERT_EQ(table->Rows(), 2u);
  EXPECT_TRUE(table->Advance());
  EXPECT_EQ(table->TextAt(0), "2");
  EXPECT_TRUE(table->Advance());
  EXPECT_TRUE(table->AtEnd());
  EXPECT_FALSE(table->Advance());
  EXPECT_FALSE(table->Advance());
  EXPECT_TRUE(table->AtEnd());
  EXPECT_EQ(FailureOf([&] { table->TextAt(0); }), "Table is at End of File");
}

// The first column is lm, and it is found in any letter case. The names dup and DUP differ only in
// case, so the lower index wins: DUP resolves to 1, whose text is "first".
TEST_F(TableTest, ColumnIndexIgnoresLetterCaseAndFindsTheFirstOfTwoNames) {
  const auto table = db_->Query("SELECT 'x' AS lm, 'first' AS dup, 'second' AS DUP");
  EXPECT_EQ(table->ColumnIndex("lm"), 0);
  EXPECT_EQ(table->ColumnIndex("LM"), 0);
  EXPECT_EQ(table->ColumnIndex("Lm"), 0);
  EXPECT_EQ(table->ColumnIndex("dup"), 1);
  EXPECT_EQ(table->TextAt(table->ColumnIndex("DUP")), "first");
  // An unknown name in a table that has rows gives a different message from the empty-table case
  // above.
  EXPECT_EQ(FailureOf([&] { table->ColumnIndex("NoSuch"); }), "Field not found in dataset: NoSuch");
}

// With two columns the valid indexes are 0 and 1, so both 2 and -1 throw std::out_of_range.
TEST_F(TableTest, TextAtRejectsANumberThatIsNoColumn) {
  const auto table = db_->Query("SELECT 1 AS a, 2 AS b");
  EXPECT_THROW(table->TextAt(2), std::out_of_range);
  EXPECT_THROW(table->TextAt(-1), std::out_of_range);
  EXPECT_EQ(table->TextAt(1), "2");
}

// After db_.reset() the table still yields its value, so a caller may drop the connection before
// reading.
TEST_F(TableTest, OutlivesItsConnection) {
  std::unique_ptr<TSQLiteTable> table = db_->Query("SELECT 'kept' AS v");
  db_.reset();
  EXPECT_EQ(table->TextAt(0), "kept");
}

// Query also runs statements that return no rows. The UPDATE takes effect, which a separate read
// through ValueOf confirms, and the returned table is empty and at its end.
TEST_F(TableTest, QueryWithAWriteRunsItAndGivesAnEmptyTable) {
  db_->Execute("CREATE TABLE uconf (id INTEGER, city TEXT)");
  db_->Execute("INSERT INTO uconf VALUES (1, 'old')");
  const auto table = db_->Query("UPDATE uconf SET city = 'new' WHERE id = 1");
  EXPECT_EQ(table->Rows(), 0u);
  EXPECT_TRUE(table->AtEnd());
  EXPECT_EQ(ValueOf("SELECT city FROM uconf"), "new");
}

// One value stored in a column of the given declared type (none: the value
// is an expression) and read back through TextAt.
struct DeclaredTypeCase {
  // Becomes the test's name suffix and is what PrintTo shows.
  const char* name;
  // With no value, no table is created and the literal is selected directly.
  std::optional<std::string> declaredType;
  // SQL text spliced verbatim into the INSERT or SELECT.
  std::string literal;
  std::string expected;
};

// Failures name the row, not its bytes.
void PrintTo(const DeclaredTypeCase& row, std::ostream* out) { *out << row.name; }

class DeclaredTypeTest : public KeyedFileTest,
                         public ::testing::WithParamInterface<DeclaredTypeCase> {};

// With a declared type, the literal is stored in a one-column table and read back from it, so the
// column's declared type decides the reading. Without one, the literal is read as expression v.
TEST_P(DeclaredTypeTest, DecidesHowTheValueReadsAsText) {
  const DeclaredTypeCase& row = GetParam();
  std::string select = "SELECT " + row.literal + " AS v";
  if (row.declaredType) {
    db_->Execute("CREATE TABLE t (v " + *row.declaredType + ")");
    db_->Execute("INSERT INTO t VALUES (" + row.literal + ")");
    select = "SELECT v FROM t";
  }
  EXPECT_EQ(ValueOf(select), row.expected);
}

// 2.5 keeps its fraction under every affinity but integer reading, so it shows
// which rule the column's declared type chose.
const DeclaredTypeCase kDeclaredTypes[] = {
    {"IntegerReadsAsWholeNumber", "INTEGER", "2.5", "2"},
    {"IntegerOfAnInteger", "INTEGER", "-9007199254740993", "-9007199254740993"},
    {"BooleanReadsAsInteger", "BOOLEAN", "2.5", "2"},
    {"LowerCaseIntegerIsText", "integer", "2.5", "2.5"},
    {"IntIsText", "INT", "2.5", "2.5"},
    {"IntegerInIntIsItsDigits", "INT", "42", "42"},
    {"Varchar20IsText", "VARCHAR(20)", "12", "12"},
    {"TextKeepsItsBytes", "TEXT", "'abc'", "abc"},
    {"NullInIntegerIsEmpty", "INTEGER", "NULL", ""},
    {"NullInTextIsEmpty", "TEXT", "NULL", ""},
    {"RealHasFifteenDigits", "REAL", "1.0 / 3", "0.333333333333333"},
    {"RealDropsTrailingZeros", "REAL", "0.1", "0.1"},
    {"FloatOfAWholeNumber", "FLOAT", "3", "3"},
    {"DoubleOfALargeNumber", "DOUBLE", "123456789012345678", "1.23456789012346e+17"},
    {"NumericReadsAsFloat", "NUMERIC", "'1.50'", "1.5"},
    {"BlobGivesItsBytes", "BLOB", "x'414243'", "ABC"},
    {"UntypedColumnTakesTheStorageClass", "", "2.5", "2.5"},
    {"ExpressionInteger", std::nullopt, "40 + 2", "42"},
    {"ExpressionFloat", std::nullopt, "7.0 / 2", "3.5"},
    {"ExpressionText", std::nullopt, "'abc'", "abc"},
    {"ExpressionNull", std::nullopt, "NULL", ""},
};

// The rows show the reading rules. Only the exact upper-case names INTEGER and BOOLEAN cut 2.5 to
// 2, while "integer" and INT leave it as text. REAL, FLOAT, DOUBLE and NUMERIC read as floating
// point with at most fifteen significant digits, so 123456789012345678 reads as
// 1.23456789012346e+17. The lambda turns each row's name into the test suffix, so names must be
// unique identifiers.
INSTANTIATE_TEST_SUITE_P(Rows, DeclaredTypeTest, ::testing::ValuesIn(kDeclaredTypes),
                         [](const auto& info) { return std::string(info.param.name); });

// For a column without a declared type, the reading rule is taken from the first row and kept for
// every later row. Here 7 makes it integer, so 2.5 comes back cut.
TEST_F(TableTest, ColumnWithoutDeclaredTypeKeepsTheFirstRowsKind) {
  db_->Execute("CREATE TABLE t (n INTEGER, v)");
  db_->Execute("INSERT INTO t VALUES (1, 7), (2, 2.5)");
  const auto table = db_->Query("SELECT v FROM t ORDER BY n");
  EXPECT_EQ(table->TextAt(0), "7");
  table->Advance();
  EXPECT_EQ(table->TextAt(0), "2") << "the second row is read as the first row's integer";
}

// An empty blob, whether stored or given as an expression, reads as an empty string rather than
// failing.
TEST_F(TableTest, ZeroLengthBlobReadsAsEmptyText) {
  db_->Execute("CREATE TABLE t (b BLOB)");
  db_->Execute("INSERT INTO t VALUES (x'')");
  EXPECT_EQ(ValueOf("SELECT b FROM t"), "");
  EXPECT_EQ(ValueOf("SELECT x'' AS b"), "");
}

TEST_F(TableTest, BlobKeepsEveryByteIncludingZeros) {
  db_->Execute("CREATE TABLE t (b BLOB)");
  db_->Execute("INSERT INTO t VALUES (x'00FF4100')");
  // The length-taking constructor keeps the zero bytes, which a plain literal would stop at.
  // Splitting the literal keeps \xFF from swallowing A as a further hex digit.
  EXPECT_EQ(ValueOf("SELECT b FROM t"), std::string("\0\xFF"
                                                    "A\0",
                                                    4));
  EXPECT_EQ(ValueOf("SELECT x'B1B100' AS b"), std::string("\xB1\xB1\0", 3));
}

// Unlike a blob, text ends at its first zero byte. Four bytes with a zero third read as the two
// before it, and three bytes with a zero second read as one.
TEST_F(TableTest, TextWithAZeroByteReadsUpToIt) {
  db_->Execute("CREATE TABLE t (s TEXT)");
  db_->Execute("INSERT INTO t VALUES (CAST(x'61620063' AS TEXT))");
  EXPECT_EQ(ValueOf("SELECT s FROM t"), "ab");
  EXPECT_EQ(ValueOf("SELECT CAST(x'610062' AS TEXT) AS s"), "a");
}

TEST_F(TableTest, GbkTextComesBackByteForByte) {
  db_->Execute("CREATE TABLE t (s TEXT)");
  // The bytes go in as a bound parameter and are found again by an equality match on the same
  // bytes, so both the stored value and the comparison keep them unchanged.
  db_->Execute("INSERT INTO t VALUES (?1)", {std::string("\xB1\xB1\xBE\xA9")});
  EXPECT_EQ(ValueOf("SELECT * FROM t WHERE s = ?1", {std::string("\xB1\xB1\xBE\xA9")}),
            "\xB1\xB1\xBE\xA9");
}

}  // namespace
}  // namespace qivobus::datastore_test
