#include "tform2.h"

#include <QByteArray>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStyledItemDelegate>
#include <stdexcept>

#include "gbk.h"
#include "ui_tform2.h"

namespace qivobus {
namespace {

// Entries keep their GBK bytes beside the shown text, so what the logic reads
// back is exactly what it appended, even where a byte could not be shown.
constexpr int kGbkRole = Qt::UserRole;

// The lists draw their entries as plain text in rows 13 pixels high.
class PlainRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
  }
};

}  // namespace

TForm2::TForm2(MainWindowLogic& mainWindow, DataFileSettings dataFile, QWidget* parent)
    : KeptPlaceDialog(parent),
      ui_(std::make_unique<Ui::TForm2>()),
      logic_(*this, mainWindow, std::move(dataFile)) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(405, 232);
  for (QComboBox* box : {ui_->ComboBox1, ui_->ComboBox2}) {
    box->setItemDelegate(new PlainRowDelegate(box));
    // Ten-pixel characters, a shade under the window's 8 points: the longest
    // province name, eight characters, then fits the 97-pixel closed list.
    QFont font = box->font();
    font.setPixelSize(10);
    box->setFont(font);
  }
  ui_->ComboBox1->setFocus();

  // Only a real selection lists cities; clearing and filling the lists from
  // the logic runs with signals blocked (see ClearList, AppendToList).
  connect(ui_->ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) logic_.ComboBox1Change();
  });
  connect(ui_->Button1, &QPushButton::clicked, this, [this] { logic_.Button1Click(); });
}

TForm2::~TForm2() = default;

void TForm2::FormCreate() { logic_.FormCreate(); }

QComboBox* TForm2::List(ChooserList list) const {
  switch (list) {
    case ChooserList::Provinces:
      return ui_->ComboBox1;
    case ChooserList::Cities:
      return ui_->ComboBox2;
    case ChooserList::Ids:
      return ui_->ComboBox3;
  }
  throw std::invalid_argument("unknown chooser list");
}

void TForm2::ClearList(ChooserList list) {
  QComboBox* box = List(list);
  const QSignalBlocker block(box);
  box->clear();
}

void TForm2::AppendToList(ChooserList list, const std::string& text) {
  QComboBox* box = List(list);
  const QSignalBlocker block(box);
  // A drop-down list selects the first entry added to it on its own; keep
  // the selection as it was, so that a refilled list has none.
  const int selected = box->currentIndex();
  box->addItem(QString::fromStdString(GbkToUtf8(text)), QByteArray::fromStdString(text));
  box->setCurrentIndex(selected);
}

std::string TForm2::SelectedText(ChooserList list) {
  const QComboBox* box = List(list);
  if (box->currentIndex() < 0) return {};
  return box->currentData(kGbkRole).toByteArray().toStdString();
}

int TForm2::SelectedIndex(ChooserList list) { return List(list)->currentIndex(); }

std::string TForm2::EntryAt(ChooserList list, int index) {
  const QComboBox* box = List(list);
  if (index < 0 || index >= box->count()) {
    throw std::out_of_range("no entry " + std::to_string(index) + " in the list");
  }
  return box->itemData(index, kGbkRole).toByteArray().toStdString();
}

void TForm2::CloseWindow() { accept(); }

void TForm2::keyPressEvent(QKeyEvent* event) {
  // "确定" is neither the default nor the cancel button: Esc does not close
  // the window, and Enter presses the button only while it has the focus.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (focusWidget() == ui_->Button1) ui_->Button1->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace qivobus
