// busdata query and switch, run as the program against small fixture files.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "fixture_file.h"
#include "run_program.h"
#include "temp_dir.h"

namespace qivobus {
namespace {

using testing::FirstValue;
using testing::FixtureData;
using testing::FixtureLine;
using testing::Gbk;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

const std::string kService = QIVOBUS_SERVICE_ADDRESS;

// Three cities: 北京 (1) with lines b1 and b2, 广州 (20) with g1, and 空城 (22) with none. 北京 is the
// saved city.
FixtureData Catalogue() {
  FixtureData data;
  data.provinces = {Gbk("北京"), Gbk("广东")};
  data.cities = {{Gbk("北京"), Gbk("北京"), "1"},
                 {Gbk("广东"), Gbk("广州"), "20"},
                 {Gbk("广东"), Gbk("空城"), "22"}};
  data.saved = testing::FixtureSavedCity{Gbk("北京"), "1"};
  FixtureLine first;
  first.cid = "1";
  first.id = "b1";
  first.lm = Gbk("1路");
  first.start = Gbk("甲-->乙");
  // Quotes, a backslash and a tab exercise escaping in the JSON output.
  first.bz = "he said \"go\"\\";
  first.sj = "5:00\t6:00";
  first.pj = Gbk("1元");
  first.sh = Gbk("甲,乙");
  first.xh = "";
  FixtureLine second;
  second.cid = "1";
  second.id = "b2";
  // 30 bytes: the grid keeps 28, the last of them half a character.
  second.lm = "A" + Gbk("一二三四五六七八九十甲乙丙丁") + "B";
  second.start = Gbk("丙-->丁");
  FixtureLine third;
  third.cid = "20";
  third.id = "g1";
  third.lm = Gbk("广1");
  third.sh = Gbk("天河,花城");
  data.lines = {first, second, third};
  return data;
}

class QueryCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = testing::CreateFixtureFile(dir / "lines.fre", Catalogue());
    std::ofstream(dir / "test.conf") << "pass_phrase = " << testing::kFixturePassPhrase << "\n";
  }

  // busdata COMMAND --file lines.fre --config test.conf OPTIONS, in the test's folder.
  ProgramRun Busdata(const std::vector<std::string>& commandAndOptions) {
    std::vector<std::string> argv = {BUSDATA_PROGRAM, commandAndOptions.front(),
                                     "--file",        "lines.fre",
                                     "--config",      (dir / "test.conf").string()};
    argv.insert(argv.end(), commandAndOptions.begin() + 1, commandAndOptions.end());
    return RunProgram(argv, dir.Path());
  }

  // Reads the saved city's id straight from the file, to show what a command wrote.
  std::string SavedCid() { return FirstValue(file, "SELECT * FROM uconf where id=1", "cid"); }

  TempDir dir;
  DataFileSettings file;
};

TEST_F(QueryCommandTest, ListingAsJsonHoldsGridCellsWholeTextsAndTheShownLine) {
  const ProgramRun run = Busdata({"query", "--list", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // title1 is the city, the line name, two ideographic spaces and the route. info1 joins remarks,
  // times and fare with the same spaces, then gives the stations of sh 甲,乙 as 甲 -- 乙, with CRLF
  // breaks.
  const std::string title1 = "北京 1路　　甲-->乙 ";
  const std::string info1 = R"(he said \"go\"\\　　5:00\t6:00　　1元\r\n\r\n甲 -- 乙\r\n\r\n)";
  // shown repeats the first row with a red link, and the clipboard holds title, CRLF, then info.
  // b2's "line" keeps A and 13 whole characters, while its title keeps all 30 bytes.
  EXPECT_EQ(run.out, R"({"city":"北京","cid":"1","mode":1,"count":2,"warning":null,)"
                     R"("caption":"查询结果: 2条公交","rows":[)"
                     R"({"line":"1路","route":"甲-->乙","remarks":"he said \"go\"\\",)"
                     R"("title":")" +
                         title1 + R"(","info":")" + info1 +
                         R"(","id":"b1",)"
                         R"("url":")" +
                         kService +
                         R"(/x.php/b1.html"},)"
                         R"({"line":"A一二三四五六七八九十甲乙丙","route":"丙-->丁","remarks":"",)"
                         R"("title":"北京 A一二三四五六七八九十甲乙丙丁B　　丙-->丁 ",)"
                         R"("info":"　　　　\r\n\r\n\r\n\r\n","id":"b2",)"
                         R"("url":")" +
                         kService +
                         R"(/x.php/b2.html"}],)"
                         R"("shown":{"title":")" +
                         title1 + R"(","info":")" + info1 +
                         R"(",)"
                         R"("url":")" +
                         kService +
                         R"(/x.php/b1.html","link_visible":true,"link_colour":"red"},)"
                         R"("clipboard":")" +
                         title1 + R"(\r\n)" + info1 + "\"}\n");
}

TEST_F(QueryCommandTest, NothingFoundReportsTheWarningAndExitsWithOne) {
  // A station search (mode 2) with no match gives count 0 and exit code 1. shown falls back to the
  // 路线详细信息 title, empty info, the bare service address and a hidden navy link.
  const ProgramRun run = Busdata({"query", "--station", "无此站", "--json"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, R"({"city":"北京","cid":"1","mode":2,"count":0,)"
                     R"("warning":"查询方式或输入内容是否有误?","caption":"查询结果","rows":[],)"
                     R"("shown":{"title":"路线详细信息","info":"","url":")" +
                         kService +
                         R"(","link_visible":false,"link_colour":"navy"},)"
                         R"("clipboard":"路线详细信息\r\n"})"
                         "\n");
}

struct QueryCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string expected;  // part of the JSON
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const QueryCase& c, std::ostream* out) { *out << c.name; }

class QueryCaseTest : public QueryCommandTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryCaseTest, RunsLikeTheMainWindow) {
  // Each case runs as query, its options, then --json; only part of the JSON is matched.
  std::vector<std::string> args = GetParam().args;
  args.insert(args.begin(), "query");
  args.push_back("--json");
  const ProgramRun run = Busdata(args);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  EXPECT_NE(run.out.find(GetParam().expected), std::string::npos) << run.out;
  // Nothing is saved by a query.
  EXPECT_EQ(SavedCid(), "1");
}

INSTANTIATE_TEST_SUITE_P(
    Searches, QueryCaseTest,
    ::testing::Values(QueryCase{"line", {"--line", "1"}, 0, R"("mode":1,"count":1,)"},
                      QueryCase{"other_city_by_id",
                                {"--city", "20", "--list"},
                                0,
                                R"({"city":"广州","cid":"20","mode":1,"count":1,)"},
                      QueryCase{"second_character_of_a_station",
                                {"--city", "20", "--station", "城"},
                                0,
                                R"("count":1,)"},
                      QueryCase{"two_stations",
                                {"--city", "20", "--stations", "花城", "天河"},
                                0,
                                R"("mode":3,"count":1,)"},
                      QueryCase{"empty_text_runs_nothing",
                                {"--line", ""},
                                1,
                                R"("count":0,"warning":null,"caption":"查询结果","rows":[])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryCommandTest, FailuresExitWithTwoAndTheMessage) {
  // Without the bus table the query fails with SQL error 1 and exit code 2.
  testing::ExecuteOn(file, "DROP TABLE bus");
  ProgramRun run = Busdata({"query", "--list"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("Error executing SQL.\n  Error [1]: SQL error or missing database."),
            std::string::npos)
      << run.err;

  run = Busdata({"query", "--city", "99", "--list"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no city with id 99"), std::string::npos) << run.err;

  // --line without its value is a usage error.
  run = Busdata({"query", "--line"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("usage: busdata query"), std::string::npos) << run.err;

  // Without --file, the default doraver.fre in the working folder is missing and must not be
  // created.
  run = RunProgram({BUSDATA_PROGRAM, "query", "--list", "--config", (dir / "test.conf").string()},
                   dir.Path());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no data file at doraver.fre"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "doraver.fre"));
}

TEST_F(QueryCommandTest, TableShowsTheRowsAndTheShownLine) {
  const ProgramRun run = Busdata({"query", "--list"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Only the part before the first blank line is compared; b2's name shows the same 13 characters
  // after A as in the JSON.
  EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")),
            "city: 北京 (1), mode 1 (line)\n"
            "查询结果: 2条公交\n"
            "  #  线路                          始发-->终点站                        备注\n"
            "  1  1路                           甲-->乙                              he said "
            "\"go\"\\\n"
            "  2  A一二三四五六七八九十甲乙丙   丙-->丁");
  EXPECT_NE(run.out.find("\nlink: " + kService + "/x.php/b1.html\n"), std::string::npos);
}

TEST_F(QueryCommandTest, SwitchAppliesAndSavesTheChosenCity) {
  // Index 0 picks 广州 (20), the first of 广东's two cities.
  const ProgramRun run = Busdata({"switch", "--province", "广东", "--city-index", "0", "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind(R"({"city":"广州","cid":"20","mode":1,"count":1,)", 0), 0u) << run.out;
  EXPECT_EQ(SavedCid(), "20");
  // Switch saves both the id and the GBK name.
  EXPECT_EQ(FirstValue(file, "SELECT * FROM uconf where id=1", "city"), Gbk("广州"));

  // The saved city is where the next query starts.
  const ProgramRun next = Busdata({"query", "--list", "--json"});
  EXPECT_EQ(next.out.rfind(R"({"city":"广州","cid":"20",)", 0), 0u) << next.out;
}

TEST_F(QueryCommandTest, SwitchToACityWithoutLinesWarnsAndStillSaves) {
  // Index 1 is 空城 (22), which has no lines: exit 1 with the warning, yet the city is saved.
  const ProgramRun run = Busdata({"switch", "--province", "广东", "--city-index", "1", "--json"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.out.find(R"("warning":"查询方式或输入内容是否有误?")"), std::string::npos);
  EXPECT_EQ(SavedCid(), "22");
}

TEST_F(QueryCommandTest, SwitchRejectsUnknownProvinceAndPosition) {
  ProgramRun run = Busdata({"switch", "--province", "西藏", "--city-index", "0"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("no province named 西藏"), std::string::npos) << run.err;
  // 广东 has two cities, so only positions 0 and 1 exist.
  run = Busdata({"switch", "--province", "广东", "--city-index", "2"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("none at position 2"), std::string::npos) << run.err;
  run = Busdata({"switch", "--province", "广东", "--city-index", "-1"});
  EXPECT_EQ(run.exitCode, 2);
  // None of the three rejected switches changed the saved city.
  EXPECT_EQ(SavedCid(), "1");
}

}  // namespace
}  // namespace qivobus
