/*
 * Tests CityChooserLogic through FakeCityChooserView, on top of the main-window logic and data
 * file set up by MainWindowTestBase. SetUp opens the Catalogue file and creates the main logic. It
 * then builds the chooser around that logic and the file, and its FormCreate fills the province
 * list. Each test selects entries in the fake view and calls ComboBox1Change or Button1Click. It
 * then checks the main logic's state, the main view's recorded calls, the uconf settings row and
 * how often the chooser closed.
 */
#include "city_chooser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "esqlite_exception.h"
#include "fake_city_chooser_view.h"
#include "main_window_test_base.h"

namespace qivobus::testing {
namespace {

using ::testing::ElementsAre;

// A line that has only a city id, a line id and a name: the name is "L" plus the id, e.g. "Lx21".
FixtureLine LineOf(std::string cid, std::string id) {
  FixtureLine line;
  line.cid = std::move(cid);
  line.id = std::move(id);
  line.lm = "L" + line.id;
  return line;
}

// Two provinces; Guangdong has two cities named alike and one without lines.
FixtureData Catalogue() {
  FixtureData data;
  data.provinces = {Gbk("北京"), Gbk("广东")};
  data.cities = {
      {Gbk("北京"), Gbk("北京"), "1"},
      {Gbk("广东"), Gbk("新城"), "20"},
      {Gbk("广东"), Gbk("新城"), "21"},
      {Gbk("广东"), Gbk("空城"), "22"},
      // One byte off the province's name: never offered.
      {Gbk("广东") + " ", Gbk("别处"), "23"},
  };
  // Because the saved city is id "1", the main logic starts out listing b1 and b2.
  data.saved = FixtureSavedCity{Gbk("北京"), "1"};
  // City 22 has no lines, and cities 20 and 21 have one line each, so a listing shows which id was
  // chosen.
  data.lines = {LineOf("1", "b1"), LineOf("1", "b2"), LineOf("20", "x20"), LineOf("21", "x21")};
  return data;
}

class CityChooserTest : public MainWindowTestBase {
 protected:
  void SetUp() override {
    Open(Catalogue());
    // The main logic is created first, so its current city is "1" before the chooser exists.
    logic->FormCreate();
    chooser = std::make_unique<CityChooserLogic>(chooserView, *logic, file);
    chooser->FormCreate();
  }

  void ChooseProvince(int index) {
    // Select only moves the fake's selection; ComboBox1Change has to be called to refill the city
    // list.
    chooserView.Select(ChooserList::Provinces, index);
    chooser->ComboBox1Change();
  }

  // Reads cid from the settings row with id 1; the tests expect only that row to be written.
  std::string SavedCid() { return FirstValue(file, "SELECT * FROM uconf where id=1", "cid"); }

  FakeCityChooserView chooserView;
  std::unique_ptr<CityChooserLogic> chooser;
};

TEST_F(CityChooserTest, ListsProvincesThenTheCitiesOfTheChosenOne) {
  EXPECT_THAT(chooserView.Entries(ChooserList::Provinces), ElementsAre(Gbk("北京"), Gbk("广东")));
  EXPECT_TRUE(chooserView.Entries(ChooserList::Cities).empty());

  ChooseProvince(1);
  EXPECT_THAT(chooserView.Entries(ChooserList::Cities),
              ElementsAre(Gbk("新城"), Gbk("新城"), Gbk("空城")));
  EXPECT_THAT(chooserView.Entries(ChooserList::Ids), ElementsAre("20", "21", "22"));
  // After a refill no city is preselected, so applying right away does nothing but close.
  EXPECT_EQ(chooserView.SelectedIndex(ChooserList::Cities), -1);
}

TEST_F(CityChooserTest, ApplyWithoutCityOnlyCloses) {
  view.calls.clear();
  chooser->Button1Click();  // no province yet

  ChooseProvince(1);
  chooserView.Select(ChooserList::Cities, 0);
  ChooseProvince(0);  // a new province empties the city list
  EXPECT_TRUE(chooserView.Entries(ChooserList::Cities).size() == 1);
  EXPECT_EQ(chooserView.SelectedText(ChooserList::Cities), "");
  chooser->Button1Click();

  EXPECT_EQ(chooserView.closeCount, 2);
  // view.calls was cleared before the first click, so an empty list means neither click touched
  // the main view.
  EXPECT_TRUE(view.calls.empty());
  EXPECT_EQ(logic->State().curcid, "1");
  EXPECT_EQ(SavedCid(), "1");
}

TEST_F(CityChooserTest, ApplyListsSwitchesToLineModeSavesAndClosesInThatOrder) {
  logic->N4Click();
  view.q1 = "x";
  ChooseProvince(1);
  // The two cities share a name, so index 1 must resolve to id "21" by position, not by name.
  chooserView.Select(ChooserList::Cities, 1);  // the second city of that name
  std::string savedWhenClosing;
  // The hook runs just before the window closes, so it records whether the save had already
  // happened by then.
  chooserView.beforeCall = [&](const std::string& call) {
    if (call == "CloseWindow") savedWhenClosing = SavedCid();
  };
  view.calls.clear();

  chooser->Button1Click();

  EXPECT_EQ(logic->State().curcity, Gbk("新城"));
  EXPECT_EQ(logic->State().curcid, "21");
  EXPECT_EQ(view.groupBox1Caption, Gbk("当前城市: 新城"));
  EXPECT_THAT(Ids(), ElementsAre("x21"));
  EXPECT_EQ(logic->State().qtype, QueryMode::Line);
  EXPECT_TRUE(view.q1.empty());
  EXPECT_EQ(savedWhenClosing, "21");
  EXPECT_EQ(FirstValue(file, "SELECT * FROM uconf where id=1", "city"), Gbk("新城"));
  EXPECT_EQ(chooserView.closeCount, 1);
  // Caption, then the listing, then line mode.
  auto position = [this](const std::string& call) {
    // Gives the index of a call's first occurrence, or calls.size() if the call never happened.
    return std::find(view.calls.begin(), view.calls.end(), call) - view.calls.begin();
  };
  EXPECT_EQ(position("SetGroupBox1Caption"), 0);
  EXPECT_LT(position("SetGroupBox2Caption"), position("SetSm1Caption"));
}

TEST_F(CityChooserTest, CityWithoutLinesWarnsKeepsTheGridAndStillSavesAndCloses) {
  ChooseProvince(1);
  chooserView.Select(ChooserList::Cities, 2);
  chooser->Button1Click();
  // A city with no lines gives one warning; the grid keeps the previous city's lines, yet the
  // caption changes and the city is saved.
  EXPECT_EQ(view.warnings.size(), 1u);
  EXPECT_THAT(Ids(), ElementsAre("b1", "b2"));
  EXPECT_EQ(view.groupBox1Caption, Gbk("当前城市: 空城"));
  EXPECT_EQ(SavedCid(), "22");
  EXPECT_EQ(chooserView.closeCount, 1);
}

TEST_F(CityChooserTest, WithoutSettingsRowSavingChangesNothing) {
  // With no settings row, saving updates nothing and adds no row, while the city change itself
  // still applies.
  ExecuteOn(file, "DELETE FROM uconf");
  ChooseProvince(1);
  chooserView.Select(ChooserList::Cities, 0);
  chooser->Button1Click();
  EXPECT_EQ(logic->State().curcid, "20");
  EXPECT_EQ(CountRows(file, "SELECT * FROM uconf"), 0);
  EXPECT_EQ(chooserView.closeCount, 1);
}

TEST_F(CityChooserTest, FailingSaveLeavesTheChooserOpenAndEarlierStepsDone) {
  // Saving comes after listing and the switch to line mode, so only the close is skipped when it
  // throws.
  ExecuteOn(file, "DROP TABLE uconf");
  ChooseProvince(1);
  chooserView.Select(ChooserList::Cities, 0);
  EXPECT_THROW(chooser->Button1Click(), ESQLiteException);
  EXPECT_EQ(chooserView.closeCount, 0);
  EXPECT_EQ(logic->State().curcid, "20");
  EXPECT_THAT(Ids(), ElementsAre("x20"));
  EXPECT_EQ(logic->State().qtype, QueryMode::Line);
}

TEST_F(CityChooserTest, FailingListingStopsBeforeModeSaveAndClose) {
  // Station mode is set first so that the test can show the switch to line mode never happened
  // once the listing failed.
  logic->N3Click();
  ExecuteOn(file, "DROP TABLE bus");
  ChooseProvince(1);
  chooserView.Select(ChooserList::Cities, 0);
  EXPECT_THROW(chooser->Button1Click(), ESQLiteException);
  EXPECT_EQ(chooserView.closeCount, 0);
  EXPECT_EQ(logic->State().curcid, "20");
  EXPECT_EQ(logic->State().qtype, QueryMode::Station);
  EXPECT_EQ(SavedCid(), "1");
}

TEST_F(CityChooserTest, ProvinceWithoutCitiesAndMissingTableFailures) {
  // A province with no cities gives an empty city list rather than an error.
  ExecuteOn(file, "INSERT INTO sheng (sheng) VALUES ('empty')");
  chooser->FormCreate();
  ASSERT_EQ(chooserView.Entries(ChooserList::Provinces).size(), 3u);
  ChooseProvince(2);
  EXPECT_TRUE(chooserView.Entries(ChooserList::Cities).empty());

  ExecuteOn(file, "DROP TABLE city");
  EXPECT_THROW(chooser->ComboBox1Change(), ESQLiteException);
  ExecuteOn(file, "DROP TABLE sheng");
  // The province list is left empty after the failed query.
  EXPECT_THROW(chooser->FormCreate(), ESQLiteException);
  EXPECT_TRUE(chooserView.Entries(ChooserList::Provinces).empty());
}

}  // namespace
}  // namespace qivobus::testing
