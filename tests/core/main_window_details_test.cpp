// The selected line's details, the link, copy, and what the dataset tells during a fill.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "main_window_test_base.h"

namespace qivobus::testing {
namespace {

using ::testing::ElementsAre;

// Three lines of city 1 with ids a, b and c. bz differs per line, so a test can tell which row's
// details are on show. The saved city makes these lines the start-up listing.
FixtureData ThreeLines() {
  FixtureData data;
  data.saved = FixtureSavedCity{Gbk("北京"), "1"};
  for (const char* id : {"a", "b", "c"}) {
    FixtureLine line;
    line.cid = "1";
    line.id = id;
    line.lm = std::string(id) + Gbk("路");
    line.start = Gbk("甲-->乙");
    line.bz = "bz-" + std::string(id);
    line.sj = "sj";
    line.pj = "pj";
    line.sh = Gbk("甲,乙");
    line.xh = Gbk("乙,甲");
    data.lines.push_back(line);
  }
  return data;
}

class MainWindowDetailsTest : public MainWindowTestBase {};

// Records the moves of the current record, as the grid would see them.
class FillRecorder : public ResultDatasetObserver {
 public:
  // Registers itself as the dataset's observer when built, so it records only the notifications
  // that come after that point.
  explicit FillRecorder(ResultDataset& dataset) : dataset_(dataset) { dataset_.SetObserver(this); }
  // Logs RecNo and RecordCount at each notification. For example, "current -1 of 2" is the third
  // appended record before it is posted.
  void CurrentRecordChanged() override {
    events.push_back("current " + std::to_string(dataset_.RecNo()) + " of " +
                     std::to_string(dataset_.RecordCount()));
  }
  std::vector<std::string> events;

 private:
  ResultDataset& dataset_;
};

TEST_F(MainWindowDetailsTest, FillShowsRowOneOnceAtTheEnd) {
  Open(ThreeLines());
  FillRecorder recorder(logic->ClientDataSet1());
  // LoadSavedCity and N2Click set the city and the line mode without running a query, so
  // Button200Click is the only fill the recorder sees. Clearing view.calls keeps only that fill's
  // view updates.
  logic->LoadSavedCity();
  logic->N2Click();
  view.calls.clear();
  logic->Button200Click();

  // One notification per appended record while it is unposted, then the move to row 1.
  EXPECT_THAT(recorder.events, ElementsAre("current -1 of 0", "current -1 of 1", "current -1 of 2",
                                           "current 1 of 3"));
  // Details change once, after the fill, and the count comes last.
  EXPECT_THAT(view.calls, ElementsAre("SetGroupBox3Caption", "SetXxxxCaption", "SetLabel1Visible",
                                      "Label1Colour", "SetLabel1Colour", "SetGroupBox2Caption"));
  // Row 1 is line a: the city, the route name, the gap, the start text and the trailing space.
  EXPECT_EQ(view.groupBox3Caption, Gbk("北京 a路　　甲-->乙 "));
  EXPECT_EQ(view.xxxxCaption, Gbk("bz-a　　sj　　pj\r\n\r\n甲 -- 乙\r\n\r\n下行:　　乙 -- 甲"));
  EXPECT_EQ(logic->State().weburl, "http://bus.test/x.php/a.html");
  EXPECT_TRUE(view.label1Visible);
  EXPECT_EQ(view.groupBox2Caption, Gbk("查询结果: 3条公交"));
}

TEST_F(MainWindowDetailsTest, EachSuccessfulRunFlipsTheLinkColourOnce) {
  Open(ThreeLines());
  logic->FormCreate();
  // Start-up runs the listing once and leaves the link red; each later run that finds lines flips
  // it between red and navy.
  EXPECT_EQ(view.label1Colour, kRed);
  logic->Button200Click();
  EXPECT_EQ(view.label1Colour, kNavy);
  view.q1 = Gbk("路");
  logic->Button1Click();
  EXPECT_EQ(view.label1Colour, kRed);
}

TEST_F(MainWindowDetailsTest, AnyColourOtherThanNavyBecomesNavy) {
  Open(ThreeLines());
  logic->FormCreate();
  // A colour one step away from navy is not navy, so the flip compares exact colour values.
  view.label1Colour = Rgb{0, 0, 127};
  logic->DBGridEh1CellClick();
  EXPECT_EQ(view.label1Colour, kNavy);
}

TEST_F(MainWindowDetailsTest, RowMovesAndClicksShowThatRow) {
  Open(ThreeLines());
  logic->FormCreate();
  ASSERT_EQ(view.label1Colour, kRed);

  // A click on another row: the move and the click each show it, so the colour is kept.
  logic->ClientDataSet1().MoveTo(3);
  logic->DBGridEh1CellClick();
  // titles and infos are indexed from 0 while RecNo counts from 1, so record 3 is index 2.
  EXPECT_EQ(view.groupBox3Caption, logic->State().titles[2]);
  EXPECT_EQ(view.xxxxCaption, logic->State().infos[2]);
  EXPECT_EQ(logic->State().weburl, "http://bus.test/x.php/c.html");
  EXPECT_EQ(view.label1Colour, kRed);

  // A click on the current row flips it.
  logic->DBGridEh1CellClick();
  EXPECT_EQ(view.label1Colour, kNavy);

  // A new run ends on row 1 whatever was selected.
  logic->Button200Click();
  EXPECT_EQ(logic->ClientDataSet1().RecNo(), 1);
  EXPECT_EQ(view.groupBox3Caption, logic->State().titles[0]);
}

TEST_F(MainWindowDetailsTest, ShowingDoesNothingBeforeAnyResult) {
  Open(ThreeLines());
  logic->LoadSavedCity();
  view.calls.clear();
  // Before any run, neither showxx nor a cell click reaches the view, and weburl still holds the
  // service address.
  logic->showxx();
  logic->DBGridEh1CellClick();
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(logic->State().weburl, kServiceAddress);
}

TEST_F(MainWindowDetailsTest, CopyBeforeAnyDetailsTakesWhatTheWindowShows) {
  Open(ThreeLines());
  logic->LoadSavedCity();
  logic->N8Click();
  // With no line shown yet, the copy takes the caption and details the view holds: here the
  // designed caption, CR LF and an empty detail text. It still confirms the copy.
  EXPECT_EQ(view.clipboard, Gbk("路线详细信息") + "\r\n");
  EXPECT_THAT(view.informations, ElementsAre(Gbk("已经成功复制到剪贴板！")));
}

TEST_F(MainWindowDetailsTest, CopyTakesTitleAndDetailsOfTheShownLine) {
  Open(ThreeLines());
  logic->FormCreate();
  logic->ClientDataSet1().MoveTo(2);
  logic->N8Click();
  // Title and details are joined by CR LF, and the title's trailing space is kept.
  EXPECT_EQ(view.clipboard, logic->State().titles[1] + "\r\n" + logic->State().infos[1]);
  EXPECT_EQ(view.clipboard.substr(0, logic->State().titles[1].size()).back(), ' ');
}

TEST_F(MainWindowDetailsTest, ClipboardFailurePassesOnWithoutConfirmation) {
  Open(ThreeLines());
  logic->FormCreate();
  view.beforeCall = [](const std::string& call) {
    // Throwing at SetClipboardText makes the copy fail: the exception reaches the caller and no
    // confirmation is added.
    if (call == "SetClipboardText") throw std::runtime_error("Cannot open clipboard");
  };
  EXPECT_THROW(logic->N8Click(), std::runtime_error);
  EXPECT_TRUE(view.informations.empty());
}

TEST_F(MainWindowDetailsTest, LinksOpenTheLinePageAndTheHomePage) {
  FixtureData data = ThreeLines();
  // With an empty id, the first row still gets a page address, which ends in "/.html".
  data.lines[0].id = "";
  Open(data);
  logic->FormCreate();
  logic->Label1Click();
  logic->Label2Click();
  // Label1 opens the page of the line on show and Label2 the service address followed by a slash.
  EXPECT_THAT(view.openedAddresses, ElementsAre("http://bus.test/x.php/.html", "http://bus.test/"));
}

}  // namespace
}  // namespace qivobus::testing
