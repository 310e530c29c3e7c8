#pragma once

#include <QDialog>
#include <QPoint>

namespace qivobus {

// A modal window that is only ever hidden, never destroyed, between openings:
// the first opening centres it over its parent, every later one shows it where
// it was when it was last hidden.
class KeptPlaceDialog : public QDialog {
  Q_OBJECT

 public:
  using QDialog::QDialog;

  void setVisible(bool visible) override;

 private:
  bool placed_ = false;
  QPoint lastPosition_;
};

}  // namespace qivobus
