#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "core_settings.h"
#include "main_window_logic.h"
#include "main_window_view.h"

class QDialog;
class QMenu;
namespace Ui {
class TForm1;
}

namespace qivobus {

class FindDialog;
class ResultGridModel;

// The main window: query input, result grid, details of the selected line,
// links, menus and skins. Its handlers only forward to MainWindowLogic.
class TForm1 : public QMainWindow, public MainWindowView {
  Q_OBJECT

 public:
  // visitPing is called as the last start-up step; it throws when the ping fails.
  TForm1(CoreSettings settings, std::function<void()> visitPing, QWidget* parent = nullptr);
  ~TForm1() override;

  // Runs the start-up steps of the logic. Throws what they throw.
  void FormCreate();
  MainWindowLogic& Logic();
  void SetForm2(QDialog* form2);  // the city chooser, shown modally by N1 and N10
  void SetForm3(QDialog* form3);  // the About window, shown modally by N5 and N13

  // MainWindowView
  std::string Q1Text() override;
  std::string Q2Text() override;
  void ClearQ1() override;
  void ClearQ2() override;
  void SetSecondInputVisible(bool visible) override;
  void SetQ1Width(int pixels) override;
  void SetSm1Caption(const std::string& text) override;
  void SetGroupBox1Caption(const std::string& text) override;
  void SetGroupBox2Caption(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  std::string GroupBox3Caption() override;
  void SetGroupBox3Caption(const std::string& text) override;
  std::string XxxxCaption() override;
  void SetXxxxCaption(const std::string& text) override;
  void SetLabel1Visible(bool visible) override;
  Rgb Label1Colour() override;
  void SetLabel1Colour(Rgb colour) override;
  void SetClipboardText(const std::string& text) override;
  void ShowInformation(const std::string& text) override;
  void OpenAddress(const std::string& address) override;
  void SelectStartupSkin() override;
  void SendVisitPing() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPopupMenu();
  void SetUpGrid();
  void ConnectHandlers();
  void SizeGridColumns();
  void FollowDatasetRecord();
  void GridRowChanged(int row);
  void ShowFindDialog();
  static void ShowModally(QDialog* window);

  std::unique_ptr<Ui::TForm1> ui_;
  MainWindowLogic logic_;
  std::function<void()> visitPing_;
  ResultGridModel* model_ = nullptr;
  QMenu* popupMenu1_ = nullptr;
  FindDialog* findDialog_ = nullptr;
  QDialog* form2_ = nullptr;
  QDialog* form3_ = nullptr;
  std::string xxxxCaption_;        // exactly as set; the label shows it with plain line breaks
  bool followingDataset_ = false;  // the grid is being moved to the dataset's record
  bool placed_ = false;            // centred on the desktop at the first show
};

}  // namespace qivobus
