#pragma once

#include <QComboBox>

namespace qivobus {

// A drop-down list whose closed field ends a shown entry that does not fit
// with "…" instead of cutting a character in half; the open list shows every
// entry in full.
class ElidingComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ElidingComboBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qivobus
