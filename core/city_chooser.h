#pragma once

#include <string>

#include "core_settings.h"

namespace qivobus {

class MainWindowLogic;

// The chooser's three lists, as the window holds them.
enum class ChooserList { Provinces, Cities, Ids };

// What the city chooser logic needs of its window. Texts are GBK.
class CityChooserView {
 public:
  virtual ~CityChooserView() = default;
  virtual void ClearList(ChooserList list) = 0;
  virtual void AppendToList(ChooserList list, const std::string& text) = 0;
  // Text of the selected entry; empty when none is selected.
  virtual std::string SelectedText(ChooserList list) = 0;
  // Position of the selected entry, -1 when none.
  virtual int SelectedIndex(ChooserList list) = 0;
  // Entry at position index. Throws std::out_of_range for a bad position.
  virtual std::string EntryAt(ChooserList list, int index) = 0;
  virtual void CloseWindow() = 0;
};

// The city chooser's logic: provinces, their cities, and applying a choice
// to the main window in a fixed order (caption, state, listing, mode, save, close).
class CityChooserLogic {
 public:
  CityChooserLogic(CityChooserView& view, MainWindowLogic& mainWindow, DataFileSettings dataFile);

  void FormCreate();       // lists the provinces
  void ComboBox1Change();  // lists the cities of the selected province
  void Button1Click();     // applies the selected city, then closes the window

 private:
  CityChooserView& view_;
  MainWindowLogic& mainWindow_;
  DataFileSettings dataFile_;
};

}  // namespace qivobus
