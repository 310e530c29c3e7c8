// Start-up, the query modes and the searches of the main window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "esqlite_exception.h"
#include "main_window_test_base.h"

namespace qivobus::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

// Builds a fixture line of city cid with fixed start and bz texts. A nullopt lm, sh or xh leaves
// that field unset; the blank-only searches show that such a field matches nothing, as a NULL
// column would.
FixtureLine Line(std::string cid, std::string id, std::optional<std::string> lm,
                 std::optional<std::string> sh, std::optional<std::string> xh = std::nullopt) {
  FixtureLine line;
  line.cid = std::move(cid);
  line.id = std::move(id);
  if (lm) line.lm = Gbk(*lm);
  line.start = Gbk("甲-->乙");
  line.bz = Gbk("备注");
  if (sh) line.sh = Gbk(*sh);
  if (xh) line.xh = Gbk(*xh);
  return line;
}

// Beijing ("1") and Shanghai ("2"); the saved city is Beijing.
FixtureData TwoCities() {
  FixtureData data;
  data.provinces = {Gbk("北京"), Gbk("上海")};
  data.cities = {{Gbk("北京"), Gbk("北京"), "1"}, {Gbk("上海"), Gbk("上海"), "2"}};
  data.saved = FixtureSavedCity{Gbk("北京"), "1"};
  // b4 has neither a name nor stations. b5 holds a literal % and _. b6 mixes a full-width comma
  // with double-byte names for the GBK matching cases. s1 shares b1's name but belongs to city 2.
  data.lines = {
      Line("1", "b1", "1路", "天安门,西单,复兴门", "复兴门,西单,天安门"),
      Line("1", "b2", "Bus 52", "西单,王府井", "王府井,动物园"),
      Line("1", "b3", "特2", "动物园,天安门"),
      Line("1", "b4", std::nullopt, std::nullopt),
      Line("1", "b5", "10%路", "前门_东"),
      Line("1", "b6", "九巴1", "太子站，旺角花墟,中国"),
      Line("2", "s1", "1路", "天安门,人民广场"),
  };
  return data;
}

class MainWindowSearchTest : public MainWindowTestBase {};

TEST_F(MainWindowSearchTest, StartUpReadsTheSavedCityListsItAndPingsLast) {
  FixtureData data = TwoCities();
  data.saved = FixtureSavedCity{Gbk("上海"), "2"};
  Open(data);
  logic->FormCreate();

  EXPECT_EQ(logic->State().curcity, Gbk("上海"));
  EXPECT_EQ(logic->State().curcid, "2");
  EXPECT_EQ(view.groupBox1Caption, Gbk("当前城市: 上海"));
  EXPECT_EQ(logic->State().qtype, QueryMode::Line);
  EXPECT_EQ(view.sm1Caption, Gbk("线路查询:"));
  EXPECT_THAT(Ids(), ElementsAre("s1"));
  EXPECT_EQ(view.groupBox2Caption, Gbk("查询结果: 1条公交"));
  EXPECT_EQ(logic->State().weburl, "http://bus.test/x.php/s1.html");
  EXPECT_FALSE(logic->State().qsql.has_value());

  // Skin, then line mode, then the listing, then the ping.
  auto position = [this](const std::string& call) {
    return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
  };
  EXPECT_LT(position("SetGroupBox1Caption"), position("SelectStartupSkin"));
  EXPECT_LT(position("SelectStartupSkin"), position("SetSm1Caption"));
  EXPECT_LT(position("SetSm1Caption"), position("SetGroupBox2Caption"));
  EXPECT_EQ(view.calls.back(), "SendVisitPing");
}

TEST_F(MainWindowSearchTest, StartUpWithoutSettingsRowUsesBeijingWithIdOne) {
  FixtureData data = TwoCities();
  // With no settings row, the fallback is 北京 with id 1, and nothing is written back to uconf.
  data.saved.reset();
  Open(data);
  logic->FormCreate();
  EXPECT_EQ(logic->State().curcity, Gbk("北京"));
  EXPECT_EQ(logic->State().curcid, "1");
  EXPECT_THAT(Ids(), UnorderedElementsAreArray({"b1", "b2", "b3", "b4", "b5", "b6"}));
  EXPECT_EQ(CountRows(file, "SELECT * FROM uconf"), 0);
}

TEST_F(MainWindowSearchTest, StartUpOnFileWithoutTablesStopsAtTheFirstStatement) {
  // The file has no tables, so the first statement, the read of uconf, throws out of FormCreate
  // before any state or view change.
  DataFileSettings empty{(dir / "empty.fre").string(), kFixturePassPhrase};
  MainWindowLogic bare(view, CoreSettings{empty, kServiceAddress});
  try {
    bare.FormCreate();
    FAIL() << "no exception";
  } catch (const ESQLiteException& error) {
    EXPECT_THAT(error.what(), StartsWith("Error executing SQL.\rError [1]: SQL error or missing "
                                         "database.\r\"error\": "));
    EXPECT_THAT(error.what(), HasSubstr("uconf"));
  }
  EXPECT_TRUE(bare.State().curcity.empty());
  EXPECT_TRUE(bare.State().curcid.empty());
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(MainWindowSearchTest, StartUpListingThatFindsNothingWarnsAndKeepsTheDesignedCaption) {
  FixtureData data = TwoCities();
  data.saved = FixtureSavedCity{Gbk("空城"), "9"};
  Open(data);
  logic->FormCreate();
  // City 9 has no lines: the start-up listing warns, keeps the designed result caption and leaves
  // the link hidden, and the ping still comes last.
  EXPECT_THAT(view.warnings, ElementsAre(Gbk("查询方式或输入内容是否有误?")));
  EXPECT_EQ(view.groupBox2Caption, Gbk("查询结果"));
  EXPECT_EQ(logic->ClientDataSet1().RecordCount(), 0);
  EXPECT_FALSE(view.label1Visible);
  EXPECT_EQ(view.calls.back(), "SendVisitPing");
}

struct SearchCase {
  const char* name;
  QueryMode mode;
  std::string q1, q2;  // UTF-8, as typed
  std::vector<std::string> ids;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.name; }

class SearchTableTest : public MainWindowTestBase,
                        public ::testing::WithParamInterface<SearchCase> {};

// Each case runs after start-up with its warnings cleared. An empty ids list means exactly one
// warning is expected; otherwise there must be no warning and exactly those ids, in any order.
// qsql must be cleared after every run.
TEST_P(SearchTableTest, FindsTheLinesOfTheCurrentCity) {
  Open(TwoCities());
  logic->FormCreate();
  view.warnings.clear();
  Search(GetParam().mode, GetParam().q1, GetParam().q2);
  if (GetParam().ids.empty()) {
    EXPECT_EQ(view.warnings.size(), 1u);
  } else {
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_THAT(Ids(), UnorderedElementsAreArray(GetParam().ids));
  }
  EXPECT_FALSE(logic->State().qsql.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SearchTableTest,
    ::testing::Values(
        SearchCase{"line", QueryMode::Line, "路", "", {"b1", "b5"}},
        SearchCase{"line_ignores_ascii_case", QueryMode::Line, "bUS", "", {"b2"}},
        SearchCase{"line_blanks_only_skips_null_names",
                   QueryMode::Line,
                   "  ",
                   "",
                   {"b1", "b2", "b3", "b5", "b6"}},
        SearchCase{"line_trims_controls", QueryMode::Line, "\t 特2\r\n", "", {"b3"}},
        SearchCase{"line_keeps_ideographic_space", QueryMode::Line, "　特2", "", {}},
        SearchCase{"percent_is_a_wildcard", QueryMode::Line, "1%路", "", {"b1", "b5"}},
        SearchCase{"underscore_is_a_wildcard", QueryMode::Line, "B_s", "", {"b2"}},
        SearchCase{"station", QueryMode::Station, "天安门", "", {"b1", "b3"}},
        SearchCase{"station_blanks_only_skips_null_lists",
                   QueryMode::Station,
                   " ",
                   "",
                   {"b1", "b2", "b3", "b5", "b6"}},
        SearchCase{"station_inside_a_name", QueryMode::Station, "花墟", "", {"b6"}},
        SearchCase{"station_second_character", QueryMode::Station, "国", "", {"b6"}},
        SearchCase{"line_second_character", QueryMode::Line, "巴1", "", {"b6"}},
        SearchCase{"station_not_in_second_list", QueryMode::Station, "动物园", "", {"b3"}},
        SearchCase{"two_stations", QueryMode::StationToStation, "天安门", "西单", {"b1"}},
        SearchCase{"two_stations_reversed", QueryMode::StationToStation, "西单", "天安门", {"b1"}},
        SearchCase{"two_stations_second_empty_is_station",
                   QueryMode::StationToStation,
                   "天安门",
                   "",
                   {"b1", "b3"}},
        SearchCase{"two_stations_one_only_in_second_list",
                   QueryMode::StationToStation,
                   "西单",
                   "动物园",
                   {}},
        SearchCase{"nothing", QueryMode::Line, "无此线", "", {}},
        SearchCase{"hostile_text_is_only_text", QueryMode::Line, "'; DROP TABLE bus; --", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In every mode an empty first input stops before any statement, even when a second input is
// given. Only start-up set the result caption, and its six ids stay on show.
TEST_F(MainWindowSearchTest, EmptyFirstInputDoesNothingInEveryMode) {
  Open(TwoCities());
  logic->FormCreate();
  for (QueryMode mode : {QueryMode::Line, QueryMode::Station, QueryMode::StationToStation}) {
    Search(mode, "", "西单");
    EXPECT_FALSE(logic->State().qsql.has_value());
  }
  // No run: neither a warning nor a new result caption.
  EXPECT_TRUE(view.warnings.empty());
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "SetGroupBox2Caption"), 1);
  EXPECT_EQ(Ids().size(), 6u);
}

// Quotes and SQL words in the inputs are matched as text: both searches only warn, and the bus
// table keeps its seven rows.
TEST_F(MainWindowSearchTest, HostileTextLeavesTheFileAsItWas) {
  Open(TwoCities());
  logic->FormCreate();
  Search(QueryMode::Station, "'; DROP TABLE bus; --");
  Search(QueryMode::StationToStation, "x", "'); DELETE FROM bus; --");
  EXPECT_EQ(view.warnings.size(), 2u);
  EXPECT_EQ(CountRows(file, "SELECT * FROM bus"), 7);
}

struct ModeCase {
  const char* name;
  void (MainWindowLogic::*command)();
  QueryMode mode;
  std::string caption;  // UTF-8
  bool secondInput;
  int width;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class ModeCommandTest : public MainWindowTestBase,
                        public ::testing::WithParamInterface<ModeCase> {};

// Calls the mode command through a member pointer. It switches the inputs and clears both texts,
// but leaves the result, the details and the link colour as start-up left them.
TEST_P(ModeCommandTest, SetsTheInputsAndKeepsTheResultOnShow) {
  Open(TwoCities());
  logic->FormCreate();
  const std::vector<std::string> before = Ids();
  const std::string title = view.groupBox3Caption;
  const std::string details = view.xxxxCaption;
  const Rgb colour = view.label1Colour;
  view.q1 = "a";
  view.q2 = "b";

  (logic.get()->*GetParam().command)();

  EXPECT_EQ(logic->State().qtype, GetParam().mode);
  EXPECT_EQ(view.sm1Caption, Gbk(GetParam().caption));
  EXPECT_EQ(view.secondInputVisible, GetParam().secondInput);
  EXPECT_EQ(view.q1Width, GetParam().width);
  EXPECT_TRUE(view.q1.empty());
  EXPECT_TRUE(view.q2.empty());
  EXPECT_EQ(Ids(), before);
  EXPECT_EQ(logic->ClientDataSet1().RecordCount(), 6);
  EXPECT_EQ(view.groupBox3Caption, title);
  EXPECT_EQ(view.xxxxCaption, details);
  EXPECT_EQ(view.label1Colour, colour);
  EXPECT_FALSE(logic->State().qsql.has_value());
}

INSTANTIATE_TEST_SUITE_P(Commands, ModeCommandTest,
                         ::testing::Values(ModeCase{"line", &MainWindowLogic::N2Click,
                                                    QueryMode::Line, "线路查询:", false, 200},
                                           ModeCase{"station", &MainWindowLogic::N3Click,
                                                    QueryMode::Station, "站点查询:", false, 200},
                                           ModeCase{"two_stations", &MainWindowLogic::N4Click,
                                                    QueryMode::StationToStation, "站站查询:", true,
                                                    113}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowSearchTest, NothingFoundKeepsGridCaptionDetailsAndLink) {
  Open(TwoCities());
  logic->FormCreate();
  // Moving to record 2 first shows that a search without results keeps the selected row as well as
  // the rows.
  logic->ClientDataSet1().MoveTo(2);
  const std::vector<std::string> ids = Ids();
  const std::string caption = view.groupBox2Caption;
  const std::string title = view.groupBox3Caption;
  const std::string details = view.xxxxCaption;
  const std::string weburl = logic->State().weburl;
  const Rgb colour = view.label1Colour;

  Search(QueryMode::Line, "无此线");

  EXPECT_THAT(view.warnings, ElementsAre(Gbk("查询方式或输入内容是否有误?")));
  EXPECT_EQ(Ids(), ids);
  EXPECT_EQ(logic->ClientDataSet1().RecNo(), 2);
  EXPECT_EQ(view.groupBox2Caption, caption);
  EXPECT_EQ(view.groupBox3Caption, title);
  EXPECT_EQ(view.xxxxCaption, details);
  EXPECT_EQ(logic->State().weburl, weburl);
  EXPECT_EQ(view.label1Colour, colour);
  EXPECT_FALSE(logic->State().qsql.has_value());
}

TEST_F(MainWindowSearchTest, FailingStatementClearsThePendingSearchAndPassesTheMessageOn) {
  Open(TwoCities());
  logic->FormCreate();
  // With the bus table dropped, the search statement fails. The ESQLiteException reaches the
  // caller without a warning, qsql is cleared and the six earlier ids stay.
  ExecuteOn(file, "DROP TABLE bus");
  view.calls.clear();

  std::string message;
  try {
    Search(QueryMode::Line, "路");
  } catch (const ESQLiteException& error) {
    message = error.what();
  }
  EXPECT_THAT(message, StartsWith("Error executing SQL.\rError [1]: SQL error or missing "
                                  "database.\r\"error\": "));
  EXPECT_THAT(message, HasSubstr("bus"));
  EXPECT_FALSE(logic->State().qsql.has_value());
  EXPECT_EQ(Ids().size(), 6u);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "ShowWarning"), 0);

  // The listing fails the same way and leaves nothing pending either.
  EXPECT_THROW(logic->Button200Click(), ESQLiteException);
  EXPECT_FALSE(logic->State().qsql.has_value());
}

TEST_F(MainWindowSearchTest, MissingColumnFailsWithoutTouchingTheResultOnShow) {
  Open(TwoCities());
  logic->FormCreate();
  // The same lines in a table without column xh.
  ExecuteOn(file, "ALTER TABLE bus RENAME TO old");
  // The rebuilt table has every column but xh, so the run fails reading the result. The dataset
  // and the captions stay as before the run.
  ExecuteOn(file, "CREATE TABLE bus AS SELECT cid, id, lm, start, bz, sj, pj, sh FROM old");
  const std::string title = view.groupBox3Caption;
  try {
    logic->Button200Click();
    FAIL() << "no exception";
  } catch (const ESQLiteException& error) {
    EXPECT_STREQ(error.what(), "Field not found in dataset: xh");
  }
  EXPECT_EQ(logic->ClientDataSet1().RecordCount(), 6);
  EXPECT_EQ(view.groupBox3Caption, title);
  EXPECT_FALSE(logic->State().qsql.has_value());
}

TEST_F(MainWindowSearchTest, GridCellsAreCutWhileTitleAndDetailsKeepEverything) {
  FixtureData data = TwoCities();
  // 1 + 14 double-byte characters + 1 = 30 bytes: byte 28 is a first half.
  const std::string name = "A" + Gbk("一二三四五六七八九十甲乙丙丁") + "B";
  // The cut is by bytes: the name cell keeps its first 28 bytes even though they end in the first
  // half of 丁. The start cell keeps 35 bytes and the bz cell 29. The title and details use the
  // full values.
  ASSERT_EQ(name.size(), 30u);
  FixtureLine line;
  line.cid = "3";
  line.id = "long";
  line.lm = name;
  line.start = std::string(40, 's');
  line.bz = std::string(31, 'r');
  data.lines = {line};
  data.saved = FixtureSavedCity{Gbk("长城"), "3"};
  Open(data);
  logic->FormCreate();

  EXPECT_THAT(GridColumn(0), ElementsAre(name.substr(0, 28)));
  EXPECT_THAT(GridColumn(1), ElementsAre(std::string(35, 's')));
  EXPECT_THAT(GridColumn(2), ElementsAre(std::string(29, 'r')));
  EXPECT_EQ(logic->State().titles[0],
            Gbk("长城 ") + name + Gbk("　　") + std::string(40, 's') + " ");
  EXPECT_THAT(logic->State().infos[0], StartsWith(std::string(31, 'r')));
  const auto& fields = logic->ClientDataSet1().Fields();
  // The grid has three columns, and their GBK names are 线路, 始发-->终点站 and 备注.
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, Gbk("线路"));
  EXPECT_EQ(fields[1].name, Gbk("始发-->终点站"));
  EXPECT_EQ(fields[2].name, Gbk("备注"));
}

TEST_F(MainWindowSearchTest, NullColumnsReadAsEmptyTexts) {
  FixtureData data;
  FixtureLine line;
  line.cid = "1";
  line.id = "n";
  data.lines = {line};
  Open(data);
  logic->FormCreate();
  // The line has only cid and id, so its NULL columns read as empty strings. The cell is empty,
  // and the title and details hold only their fixed parts.
  EXPECT_THAT(GridColumn(0), ElementsAre(""));
  EXPECT_EQ(logic->State().titles[0], Gbk("北京 　　 "));
  EXPECT_EQ(logic->State().infos[0], Gbk("　　　　\r\n\r\n\r\n\r\n"));
  EXPECT_EQ(view.xxxxCaption, logic->State().infos[0]);
}

TEST_F(MainWindowSearchTest, OtherCitysLinesNeverShowAndEachRunReplacesTheWholeResult) {
  Open(TwoCities());
  logic->FormCreate();
  // "1" in city 1 matches b1 "1路", b5 "10%路" and b6 "九巴1", but not s1 of city 2 with the same
  // name. titles, infos, the record count and the caption are all rebuilt for the three lines.
  Search(QueryMode::Line, "1");
  EXPECT_THAT(Ids(), ElementsAre("b1", "b5", "b6"));
  EXPECT_EQ(logic->State().titles.size(), 3u);
  EXPECT_EQ(logic->State().infos.size(), 3u);
  EXPECT_EQ(logic->ClientDataSet1().RecordCount(), 3);
  EXPECT_EQ(view.groupBox2Caption, Gbk("查询结果: 3条公交"));
  EXPECT_EQ(logic->State().titles[0], Gbk("北京 1路　　甲-->乙 "));
}

}  // namespace
}  // namespace qivobus::testing
