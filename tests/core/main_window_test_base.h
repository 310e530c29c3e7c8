#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_main_window_view.h"
#include "fixture_file.h"
#include "main_window_logic.h"
#include "temp_dir.h"

namespace qivobus::testing {

inline constexpr const char* kServiceAddress = "http://bus.test";

// A main window logic over a fixture file of its own folder.
class MainWindowTestBase : public ::testing::Test {
 protected:
  void Open(const FixtureData& data) {
    file = CreateFixtureFile(dir / "doraver.fre", data);
    logic = std::make_unique<MainWindowLogic>(view, CoreSettings{file, kServiceAddress});
  }

  // Selects the mode as its menu command does, types the texts, presses the button.
  void Search(QueryMode mode, const std::string& q1Utf8, const std::string& q2Utf8 = "") {
    switch (mode) {
      case QueryMode::Line:
        logic->N2Click();
        break;
      case QueryMode::Station:
        logic->N3Click();
        break;
      case QueryMode::StationToStation:
        logic->N4Click();
        break;
    }
    view.q1 = Gbk(q1Utf8);
    view.q2 = Gbk(q2Utf8);
    logic->Button1Click();
  }

  // Line ids of the result on show.
  const std::vector<std::string>& Ids() const { return logic->State().busids; }
  // Column values of the grid, record by record.
  std::vector<std::string> GridColumn(int column) {
    std::vector<std::string> values;
    ResultDataset& grid = logic->ClientDataSet1();
    for (int r = 1; r <= grid.RecordCount(); ++r) values.push_back(grid.Value(r, column));
    return values;
  }

  TempDir dir;
  FakeMainWindowView view;
  DataFileSettings file;
  std::unique_ptr<MainWindowLogic> logic;
};

}  // namespace qivobus::testing
