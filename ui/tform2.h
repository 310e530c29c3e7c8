#pragma once

#include <memory>
#include <string>

#include "city_chooser.h"
#include "data_file.h"
#include "kept_place_dialog.h"

class QComboBox;
class QKeyEvent;

namespace Ui {
class TForm2;
}

namespace qivobus {

class MainWindowLogic;

// The city chooser "切换城市": a province list, its cities and "确定". Shown
// modally by the main window; closing only hides it, so the lists and their
// selections survive to the next opening.
class TForm2 : public KeptPlaceDialog, public CityChooserView {
  Q_OBJECT

 public:
  TForm2(MainWindowLogic& mainWindow, DataFileSettings dataFile, QWidget* parent = nullptr);
  ~TForm2() override;

  // Lists the provinces. Throws ESQLiteException; the caller reports it.
  void FormCreate();

  CityChooserLogic& Logic() { return logic_; }

  // CityChooserView; texts are GBK.
  void ClearList(ChooserList list) override;
  void AppendToList(ChooserList list, const std::string& text) override;
  std::string SelectedText(ChooserList list) override;
  int SelectedIndex(ChooserList list) override;
  std::string EntryAt(ChooserList list, int index) override;
  void CloseWindow() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QComboBox* List(ChooserList list) const;

  std::unique_ptr<Ui::TForm2> ui_;
  CityChooserLogic logic_;
};

}  // namespace qivobus
