#pragma once

#include <QTableView>

namespace qivobus {

// The result grid: browse only. Typing neither edits nor jumps to a row;
// Ctrl+F asks for the find dialog; only the left button moves the current
// row, and a left click released over a data row is reported as a cell click.
class ResultGridView : public QTableView {
  Q_OBJECT

 public:
  explicit ResultGridView(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 signals:
  void cellClicked();
  void findRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qivobus
