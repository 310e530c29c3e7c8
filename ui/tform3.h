#pragma once

#include <QDialog>
#include <QPoint>
#include <memory>
#include <string>

namespace Ui {
class TForm3;
}

namespace qivobus {

class RightClickFilter;

// The About window "关于...": a fixed text and the service's About page in
// WebBrowser1. Shown modally by the main window; closing only hides it, so
// the page stays as the user left it. Carries the application-wide filter
// that keeps right clicks out of the page.
class TForm3 : public QDialog {
  Q_OBJECT

 public:
  explicit TForm3(std::string serviceAddress, QWidget* parent = nullptr);
  ~TForm3() override;

  // Sets the About text, starts the right-click filter and starts loading the
  // About page; returns without waiting for the page.
  void FormCreate();

  void setVisible(bool visible) override;

 private:
  std::unique_ptr<Ui::TForm3> ui_;
  std::string serviceAddress_;
  RightClickFilter* ApplicationEvents1_ = nullptr;  // a child of the window
  bool placed_ = false;
  QPoint lastPosition_;
};

}  // namespace qivobus
