// busdata info and query on data files that are broken or hold odd values:
// the data store's own report, one part per line, and exit code 2; never a
// crash, and never a file changed or created.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fixture_file.h"
#include "run_program.h"
#include "temp_dir.h"

namespace qivobus {
namespace {

namespace fs = std::filesystem;
using testing::FixtureData;
using testing::Gbk;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

// Forty lines in city 20, each passing through 天河, make the fixture file large enough for the size
// check in the first test and give station queries something to find.
FixtureData Lines() {
  FixtureData data;
  data.provinces = {Gbk("广东")};
  data.cities = {{Gbk("广东"), Gbk("广州"), "20"}};
  data.saved = testing::FixtureSavedCity{Gbk("广州"), "20"};
  for (int i = 1; i <= 40; ++i) {
    testing::FixtureLine line;
    line.cid = "20";
    line.id = "g" + std::to_string(i);
    line.lm = Gbk("广") + std::to_string(i);
    line.sh = Gbk("天河,花城");
    line.xh = Gbk("花城,天河");
    data.lines.push_back(line);
  }
  return data;
}

// A missing or unreadable file reads as an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds the report busdata prints for a failed SQL call: Report(26, "X", "y") gives "Error
// executing SQL.\n  Error [26]: X.\n  \"error\": y\n", including the final line break the expected
// stderr ends with.
std::string Report(int code, const std::string& codeText, const std::string& engineMessage) {
  return "Error executing SQL.\n  Error [" + std::to_string(code) + "]: " + codeText +
         ".\n  \"error\": " + engineMessage + "\n";
}

const std::string kNotADatabase =
    Report(26, "File opened that is not a database file", "file is encrypted or is not a database");
const std::string kMalformed =
    Report(11, "The database disk image is malformed", "database disk image is malformed");

class BrokenFileTest : public ::testing::Test {
 protected:
  // Every test gets a valid good.fre and a test.conf whose key opens it; each test then writes its
  // own doraver.fre.
  void SetUp() override {
    good = testing::CreateFixtureFile(dir / "good.fre", Lines());
    std::ofstream(dir / "test.conf") << "pass_phrase = " << testing::kFixturePassPhrase << "\n";
  }

  // Places --file doraver.fre and --config test.conf right after the command, then the remaining
  // options. The relative paths resolve because the program runs in the test folder.
  // commandAndOptions must not be empty.
  ProgramRun Busdata(const std::vector<std::string>& commandAndOptions) {
    std::vector<std::string> argv = {BUSDATA_PROGRAM, commandAndOptions.front(),
                                     "--file",        "doraver.fre",
                                     "--config",      "test.conf"};
    argv.insert(argv.end(), commandAndOptions.begin() + 1, commandAndOptions.end());
    return RunProgram(argv, dir.Path());
  }

  TempDir dir;
  DataFileSettings good;
};

TEST_F(BrokenFileTest, InfoAndQueryReportTheDataStoresMessage) {
  const std::string goodBytes = ReadBytes(good.fileName);
  // The file must exceed two 4096-byte blocks so that both truncated copies are shorter than the
  // whole file and the half is longer than the first 4 KiB.
  ASSERT_GT(goodBytes.size(), 2u * 4096u);
  std::string random(64 * 1024, '\0');
  // A fixed seed gives the same 64 KiB of noise on every run.
  std::mt19937 generator(11);
  for (char& byte : random) byte = static_cast<char>(generator());

  struct Case {
    const char* name;
    std::string bytes;
    std::string infoErr;   // after "busdata info: "
    std::string queryErr;  // after "busdata query: "
  };
  // An empty file fails on a missing table, sheng for info and uconf for query; random bytes are
  // not a database; cut copies of the good file are malformed.
  const Case cases[] = {
      {"empty file", "", Report(1, "SQL error or missing database", "no such table: sheng"),
       Report(1, "SQL error or missing database", "no such table: uconf")},
      {"random bytes", random, kNotADatabase, kNotADatabase},
      {"first 4 KiB", goodBytes.substr(0, 4096), kMalformed, kMalformed},
      {"first half", goodBytes.substr(0, goodBytes.size() / 2), kMalformed, kMalformed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so no case depends on the one before it.
    WriteBytes(dir / "doraver.fre", c.bytes);
    const ProgramRun info = Busdata({"info"});
    EXPECT_EQ(info.exitCode, 2);
    EXPECT_EQ(info.out, "");
    EXPECT_EQ(info.err, "busdata info: " + c.infoErr);
    const ProgramRun query = Busdata({"query", "--station", "天河"});
    EXPECT_EQ(query.exitCode, 2);
    EXPECT_EQ(query.out, "");
    EXPECT_EQ(query.err, "busdata query: " + c.queryErr);
    // Opening must not have written anything, not even to the empty file.
    EXPECT_EQ(ReadBytes(dir / "doraver.fre"), c.bytes) << "the file was changed";
  }
}

TEST_F(BrokenFileTest, OtherKeyAndPlainFileAreNotDatabasesToUs) {
  // The good file opened with a different pass phrase must fail exactly like random bytes.
  fs::copy_file(good.fileName, dir / "doraver.fre");
  std::ofstream(dir / "other.conf") << "pass_phrase = abcd1234567X\n";
  const ProgramRun otherKey = RunProgram(
      {BUSDATA_PROGRAM, "query", "--list", "--file", "doraver.fre", "--config", "other.conf"},
      dir.Path());
  EXPECT_EQ(otherKey.exitCode, 2);
  EXPECT_EQ(otherKey.err, "busdata query: " + kNotADatabase);

  DataFileSettings plain = good;
  plain.fileName = (dir / "plain.fre").string();
  plain.passPhrase.clear();  // no key: a plain SQLite file
  // ExecuteOn creates plain.fre without a key; busdata still opens it with the test key, and that
  // mismatch gives the same report.
  testing::ExecuteOn(plain, "CREATE TABLE sheng (sheng TEXT)");
  const ProgramRun info = RunProgram(
      {BUSDATA_PROGRAM, "info", "--file", "plain.fre", "--config", "test.conf"}, dir.Path());
  EXPECT_EQ(info.exitCode, 2);
  EXPECT_EQ(info.err, "busdata info: " + kNotADatabase);
}

TEST_F(BrokenFileTest, FolderInPlaceOfTheFileIsNoDataFile) {
  // A folder named doraver.fre exists, yet both commands report that there is no data file.
  fs::create_directory(dir / "doraver.fre");
  for (const char* command : {"info", "query"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command};
    // query also gets --list so it has a search to run, leaving the folder as the only fault.
    if (std::string(command) == "query") args.push_back("--list");
    const ProgramRun run = Busdata(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, std::string("busdata ") + command + ": no data file at doraver.fre\n");
  }
}

// Odd values: info describes the file; query fails only where a column is
// missing, and an empty saved city is searched like any other.
TEST_F(BrokenFileTest, MissingColumnAndEmptySavedCity) {
  fs::copy_file(good.fileName, dir / "doraver.fre");
  DataFileSettings file = good;
  file.fileName = (dir / "doraver.fre").string();
  // The new bus table keeps every column except xh. info only counts rows and still succeeds,
  // while query needs xh.
  testing::ExecuteOn(file, "ALTER TABLE bus RENAME TO old");
  testing::ExecuteOn(file,
                     "CREATE TABLE bus AS SELECT cid, id, lm, start, bz, sj, pj, sh FROM old");
  EXPECT_EQ(Busdata({"info"}).exitCode, 0);
  const ProgramRun noColumn = Busdata({"query", "--list"});
  EXPECT_EQ(noColumn.exitCode, 2);
  EXPECT_EQ(noColumn.err, "busdata query: Field not found in dataset: xh\n");

  // Puts the full bus table back, then empties the saved city's name and id.
  testing::ExecuteOn(file, "DROP TABLE bus");
  testing::ExecuteOn(file, "ALTER TABLE old RENAME TO bus");
  testing::ExecuteOn(file, "UPDATE uconf SET city = NULL, cid = NULL WHERE id = 1");
  const ProgramRun info = Busdata({"info"});
  EXPECT_EQ(info.exitCode, 0);
  // With both values empty the line reads "saved city:  ()", with two spaces before the brackets.
  EXPECT_NE(info.out.find("saved city:  ()\n"), std::string::npos) << info.out;
  const ProgramRun query = Busdata({"query", "--list", "--json"});
  // Exit code 1 here means no matches: the empty cid is searched like any other city.
  EXPECT_EQ(query.exitCode, 1) << query.err;
  EXPECT_NE(
      query.out.find(R"("cid":"","mode":1,"count":0,"warning":"查询方式或输入内容是否有误?")"),
      std::string::npos)
      << query.out;
}

}  // namespace
}  // namespace qivobus
