#pragma once

#include <memory>
#include <string>

#include "kept_place_dialog.h"

namespace Ui {
class TForm3;
}

namespace qivobus {

class RightClickFilter;

// The About window "关于...": a fixed text and the service's About page in
// WebBrowser1. Shown modally by the main window; closing only hides it, so
// the page stays as the user left it. Carries the application-wide filter
// that keeps right clicks out of the page.
class TForm3 : public KeptPlaceDialog {
  Q_OBJECT

 public:
  explicit TForm3(std::string serviceAddress, QWidget* parent = nullptr);
  ~TForm3() override;

  // Sets the About text, starts the right-click filter and starts loading the
  // About page; returns without waiting for the page.
  void FormCreate();

 private:
  std::unique_ptr<Ui::TForm3> ui_;
  std::string serviceAddress_;
  RightClickFilter* ApplicationEvents1_ = nullptr;  // a child of the window
};

}  // namespace qivobus
