/*
 * Builds a find dialog with a QLineEdit and a status label, and searches the model of the
 * QAbstractItemView it was given. The default button runs FindNext. FindNext reads the view's
 * current row and asks the static FindRow for the next matching row. On a match it makes that row
 * the current and selected row and scrolls to it. Otherwise it writes a not-found message into the
 * status label. Editing the text clears the status.
 */
#include "find_dialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace qivobus {

FindDialog::FindDialog(QAbstractItemView& grid, QWidget* parent)
    : QDialog(parent), grid_(grid), text_(new QLineEdit(this)), status_(new QLabel(this)) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(QStringLiteral("查找文本"));
  text_->setObjectName(QStringLiteral("FindText"));
  status_->setObjectName(QStringLiteral("FindStatus"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* findNext =
      buttons->addButton(QStringLiteral("查找下一个"), QDialogButtonBox::ActionRole);
  findNext->setObjectName(QStringLiteral("FindNext"));
  // As the default button, it also runs a search when Enter is pressed in the text field.
  findNext->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("FindCancel"));

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("查找内容:"), this), 0, 0);
  layout->addWidget(text_, 0, 1);
  layout->addWidget(status_, 1, 0, 1, 2);
  layout->addWidget(buttons, 2, 0, 1, 2);

  connect(findNext, &QPushButton::clicked, this, [this] { FindNext(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Clears the status on each edit so that an old "not found" does not seem to describe the new
  // text.
  connect(text_, &QLineEdit::textChanged, status_, &QLabel::clear);
}

bool FindDialog::FindNext() {
  const QString text = text_->text();
  QAbstractItemModel* model = grid_.model();
  if (text.isEmpty() || model == nullptr) return false;
  const QModelIndex current = grid_.currentIndex();
  // With no current row the invalid index passes -1, so the search begins at the first row.
  const int row = FindRow(*model, current.isValid() ? current.row() : -1, text);
  if (row < 0) {
    status_->setText(QStringLiteral("找不到“%1”").arg(text));
    return false;
  }
  status_->clear();
  // Keeps the column the user was in; an invalid current index has column -1, hence the max with
  // 0.
  const QModelIndex target = model->index(row, std::max(current.column(), 0));
  grid_.selectionModel()->setCurrentIndex(
      target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_.scrollTo(target);
  return true;
}

int FindDialog::FindRow(const QAbstractItemModel& model, int currentRow, const QString& text) {
  const int rows = model.rowCount();
  const int columns = model.columnCount();
  if (rows == 0 || text.isEmpty()) return -1;
  // Example: with 5 rows and currentRow 3, start is 4 and rows 4, 0, 1, 2, 3 are visited. A match
  // found only in the current row is therefore still reported. A currentRow out of range starts at
  // row 0.
  const int start = (currentRow >= 0 && currentRow < rows) ? currentRow + 1 : 0;
  for (int step = 0; step < rows; ++step) {
    const int row = (start + step) % rows;
    for (int column = 0; column < columns; ++column) {
      // Compares each cell's DisplayRole text, the same text the grid shows.
      if (model.index(row, column).data().toString().contains(text, Qt::CaseInsensitive)) {
        return row;
      }
    }
  }
  return -1;
}

}  // namespace qivobus
