#pragma once

#include <QDialog>

class QAbstractItemModel;
class QAbstractItemView;
class QLabel;
class QLineEdit;

namespace qivobus {

// The result grid's find dialog, titled "查找文本": finds the next row after
// the current one (wrapping round) with a cell containing the text, ignoring
// case, and makes it the grid's current row.
class FindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindDialog(QAbstractItemView& grid, QWidget* parent = nullptr);

  // Looks for the next match; returns whether one was found. When none is,
  // the current row stays and the dialog says so.
  bool FindNext();

  // Row of the first cell containing text, looking at the rows after
  // currentRow and then, wrapping round, up to currentRow itself; -1 when no
  // cell contains it. currentRow -1 starts at the first row.
  static int FindRow(const QAbstractItemModel& model, int currentRow, const QString& text);

 private:
  QAbstractItemView& grid_;
  QLineEdit* text_;
  QLabel* status_;
};

}  // namespace qivobus
