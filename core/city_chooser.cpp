#include "city_chooser.h"

#include <utility>

#include "data_file.h"
#include "main_window_logic.h"
#include "search_builder.h"
#include "sqlite_table.h"

namespace qivobus {

CityChooserLogic::CityChooserLogic(CityChooserView& view, MainWindowLogic& mainWindow,
                                   DataFileSettings dataFile)
    : view_(view), mainWindow_(mainWindow), dataFile_(std::move(dataFile)) {}

void CityChooserLogic::FormCreate() {
  view_.ClearList(ChooserList::Provinces);
  auto db = OpenDataFile(dataFile_);
  auto table = db->Query(statements::kProvinces);
  // Column names exist only once a row has arrived, so they are looked up per row.
  for (; !table->AtEnd(); table->Advance()) {
    view_.AppendToList(ChooserList::Provinces, table->TextAt(table->ColumnIndex("sheng")));
  }
}

void CityChooserLogic::ComboBox1Change() {
  view_.ClearList(ChooserList::Cities);
  view_.ClearList(ChooserList::Ids);
  const std::string province = view_.SelectedText(ChooserList::Provinces);
  auto db = OpenDataFile(dataFile_);
  auto table = db->Query(statements::kCitiesOfProvince, BindValues{province});
  for (; !table->AtEnd(); table->Advance()) {
    // Both read before either is added, so the two lists never differ in length.
    std::string city = table->TextAt(table->ColumnIndex("city"));
    std::string id = table->TextAt(table->ColumnIndex("id"));
    view_.AppendToList(ChooserList::Cities, city);
    view_.AppendToList(ChooserList::Ids, id);
  }
}

void CityChooserLogic::Button1Click() {
  const std::string city = view_.SelectedText(ChooserList::Cities);
  if (!city.empty()) {
    // Two cities may share a name: the id is taken by position.
    const std::string id =
        view_.EntryAt(ChooserList::Ids, view_.SelectedIndex(ChooserList::Cities));
    mainWindow_.SetCurrentCity(city, id);
    mainWindow_.Button200Click();
    mainWindow_.N2Click();
    auto db = OpenDataFile(dataFile_);
    db->Execute(statements::kSaveCity, BindValues{city, id});
  }
  view_.CloseWindow();
}

}  // namespace qivobus
