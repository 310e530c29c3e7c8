/*
 * Runs the external sqlcipher shell, whose path the build sets in QIVOBUS_SQLCIPHER_SHELL, to show
 * that data files and shell-made files open both ways. RunShell writes a script into the test's
 * folder and feeds it to the shell on standard input, gathering merged output and exit status.
 * Without the shell every test is skipped in SetUp.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "data_file.h"
#include "keyed_file_test.h"
#include "schema.h"

namespace qivobus::datastore_test {
namespace {

// What any holder of the stock shell types to open a data file.
std::string KeyPragmas() {
  return "PRAGMA key='qivo';\nPRAGMA kdf_iter=" + std::to_string(DataFileKdfIterations()) + ";\n";
}

struct ShellRun {
  // Stays -1 when the shell could not be started.
  int status = -1;
  std::string output;  // stdout and stderr
};

class SqlcipherShellTest : public KeyedFileTest {
 protected:
  void SetUp() override {
#ifndef QIVOBUS_SQLCIPHER_SHELL
    GTEST_SKIP() << "no sqlcipher shell found at configure time";
#endif
  }

  // Feeds script to the shell on file through its standard input.
  ShellRun RunShell(const std::string& file, const std::string& script) {
#ifdef QIVOBUS_SQLCIPHER_SHELL
    const std::string scriptPath = PathOf("script.sql");
    std::ofstream(scriptPath, std::ios::binary) << script;
    // Standard error is merged into the output, so the engine's error text can be searched there.
    const std::string command =
        std::string("'") + QIVOBUS_SQLCIPHER_SHELL + "' '" + file + "' < '" + scriptPath + "' 2>&1";
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    // pclose gives the wait status, which is 0 only when the shell exited normally with 0.
    run.status = pclose(pipe);
    return run;
#else
    (void)file;
    (void)script;
    return {};
#endif
  }
};

TEST_F(SqlcipherShellTest, FileWrittenByTheShellOpensAsTheDataFile) {
  const std::string path = PathOf("doraver.fre");
  // CAST of a hex literal stores raw bytes as text, so the read below must give them back byte for
  // byte.
  const ShellRun write = RunShell(path, KeyPragmas() +
                                            "CREATE TABLE uconf (id INTEGER PRIMARY KEY, "
                                            "city TEXT, cid TEXT);\n"
                                            "INSERT INTO uconf VALUES "
                                            "(1, CAST(x'B1B1BEA9' AS TEXT), '1');\n");
  ASSERT_EQ(write.status, 0) << write.output;

  const auto db = OpenDataFile({path, kPassPhrase});
  const auto table = db->Query("SELECT * FROM uconf where id=1");
  ASSERT_EQ(table->Rows(), 1u);
  EXPECT_EQ(table->TextAt(table->ColumnIndex("city")), "\xB1\xB1\xBE\xA9");
  EXPECT_EQ(table->TextAt(table->ColumnIndex("cid")), "1");
}

TEST_F(SqlcipherShellTest, DataFileOpensInTheShellWithKeyAndWorkFactor) {
  CreateSchema(*db_);
  db_->Execute("INSERT INTO uconf (id, city, cid) VALUES (?, ?, ?)",
               {int32_t{1}, std::string("\xC9\xCF\xBA\xA3"), std::string("21")});
  db_.reset();

  const ShellRun read =
      RunShell(PathOf("data.fre"),
               KeyPragmas() +
                   "SELECT group_concat(name, ',') FROM "
                   "(SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name);\n"
                   "SELECT id, hex(city), cid FROM uconf;\n");
  EXPECT_EQ(read.status, 0) << read.output;
  // hex() shows the stored bytes unchanged; the first line lists the four tables CreateSchema
  // made, sorted by name.
  EXPECT_EQ(read.output, "bus,city,sheng,uconf\n1|C9CFBAA3|21\n");
}

TEST_F(SqlcipherShellTest, ShellWithoutTheWorkFactorCannotReadTheDataFile) {
  // Shows the process-wide work factor really keyed the file.
  CreateSchema(*db_);
  db_.reset();
  const ShellRun read =
      RunShell(PathOf("data.fre"), "PRAGMA key='qivo';\nSELECT count(*) FROM uconf;\n");
  EXPECT_NE(read.status, 0);
  EXPECT_NE(read.output.find("file is encrypted or is not a database"), std::string::npos)
      << read.output;
}

}  // namespace
}  // namespace qivobus::datastore_test
