/*
 * Main window that connects the designer-built widgets in Ui::TForm1 to MainWindowLogic. The logic
 * holds the settings and the result dataset and calls back into the window through the GBK-string
 * accessors at the end of the file. The constructor builds the popup menu, then the grid with its
 * ResultGridModel, then the remaining signal connections. The grid's current row and the dataset's
 * current record are kept in step both ways. followingDataset_ marks moves that come from the
 * dataset so they are not sent back to it. Text passing between the logic and the widgets is
 * converted between GBK and UTF-8 here.
 */
#include "tform1.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <array>
#include <utility>

#include "find_dialog.h"
#include "gbk.h"
#include "result_grid_model.h"
#include "result_grid_view.h"
#include "skins.h"
#include "ui_tform1.h"

namespace qivobus {

namespace {

// Size of the client area in pixels, fixed in the constructor.
constexpr int kClientWidth = 664;
constexpr int kClientHeight = 589;
// Far more than the detail label's 585 x 200 pixels can hold in any font.
constexpr qsizetype kMostShownDetailCharacters = 16000;

QString FromGbk(const std::string& text) { return QString::fromStdString(GbkToUtf8(text)); }

std::string ToGbk(const QString& text) { return Utf8ToGbkLossy(text.toStdString()); }

// Group box titles treat "&" as a mnemonic marker; captions here are data.
QString TitleFromGbk(const std::string& text) {
  // Doubling "&" makes "A&B" show as written instead of underlining B.
  return FromGbk(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The reverse of TitleFromGbk: a title "A&&B" is read back as "A&B", so a caption survives a round
// trip.
std::string TitleToGbk(const QString& title) {
  return ToGbk(QString(title).replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// The link colour is set both in the palette, where it is read back, and in
// the label's own style sheet, which wins over any skin.
void SetLinkColour(QLabel& label, Rgb colour) {
  const QColor qcolour(colour.r, colour.g, colour.b);
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, qcolour);
  label.setPalette(palette);
  label.setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3); text-decoration: underline;")
                          .arg(colour.r)
                          .arg(colour.g)
                          .arg(colour.b));
}

void ShowMessage(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                 const std::string& text) {
  QMessageBox box(icon, title, FromGbk(text), QMessageBox::Ok, owner);
  // Plain text, so a message containing "<" is never taken as rich text.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

TForm1::TForm1(CoreSettings settings, std::function<void()> visitPing, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TForm1>()),
      logic_(*this, std::move(settings)),
      visitPing_(std::move(visitPing)) {
  // This must run first: every later step reaches its widgets through ui_.
  ui_->setupUi(this);
  // Fixed single-line border: close and minimise only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  ui_->centralwidget->setFixedSize(kClientWidth, kClientHeight);
  // The window follows the client area plus whatever height the menu bar takes.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  SetLinkColour(*ui_->Label1, kNavy);
  SetLinkColour(*ui_->Label2, kNavy);
  // Lets eventFilter see the labels' mouse releases, which act as link clicks.
  ui_->Label1->installEventFilter(this);
  ui_->Label2->installEventFilter(this);

  BuildPopupMenu();
  SetUpGrid();
  ConnectHandlers();
}

TForm1::~TForm1() {
  // The model reads the dataset inside logic_, which goes before the widgets do.
  ui_->DBGridEh1->selectionModel()->disconnect(this);
  ui_->DBGridEh1->setModel(nullptr);
  // The model's destructor unregisters it from the dataset, so it must run while logic_ still
  // exists. As a child of this window it would otherwise be deleted only in the QObject
  // destructor, after logic_ is gone.
  delete model_;
}

void TForm1::FormCreate() { logic_.FormCreate(); }

MainWindowLogic& TForm1::Logic() { return logic_; }

void TForm1::SetForm2(QDialog* form2) { form2_ = form2; }

void TForm1::SetForm3(QDialog* form3) { form3_ = form3; }

void TForm1::BuildPopupMenu() {
  popupMenu1_ = new QMenu(this);
  popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
  const auto add = [this](const char* name, const QString& caption) {
    QAction* action = popupMenu1_->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
  };
  const auto separator = [this](const char* name) {
    popupMenu1_->addSeparator()->setObjectName(QLatin1String(name));
  };
  QAction* n8 = add("N8", QStringLiteral("复制此公交"));
  separator("N9");
  QAction* n10 = add("N10", QStringLiteral("切换城市"));
  separator("N12");
  QAction* n13 = add("N13", QStringLiteral("关于..."));

  // The lambdas read form2_ and form3_ when triggered, so SetForm2 and SetForm3 may be called
  // after construction. Until then these items do nothing.
  connect(n8, &QAction::triggered, this, [this] { logic_.N8Click(); });
  connect(n10, &QAction::triggered, this, [this] { ShowModally(form2_); });
  connect(n13, &QAction::triggered, this, [this] { ShowModally(form3_); });
  // The popup opens at the click point, mapped from xxxx's coordinates to the screen.
  connect(ui_->xxxx, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { popupMenu1_->popup(ui_->xxxx->mapToGlobal(pos)); });
}

void TForm1::SetUpGrid() {
  ResultGridView* grid = ui_->DBGridEh1;
  model_ = new ResultGridModel(logic_.ClientDataSet1(), this);
  grid->setModel(model_);
  // Rows are the font height plus 6 pixels high. A minimum of 1 keeps the style's minimum section
  // size from overriding that default.
  grid->verticalHeader()->setMinimumSectionSize(1);
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);

  // A reset drops the view's current row; it is put back on the dataset's
  // record without feeding that move back to the dataset.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { followingDataset_ = true; });
  // After a reset, columns are resized to the new fields and the view is put back on the dataset's
  // current record, which also clears followingDataset_.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    SizeGridColumns();
    FollowDatasetRecord();
  });
  connect(model_, &ResultGridModel::currentRecordChanged, this, &TForm1::FollowDatasetRecord);
  // An invalid current index arrives as row -1, which GridRowChanged ignores.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { GridRowChanged(current.row()); });
  connect(grid, &ResultGridView::cellClicked, this, [this] { logic_.DBGridEh1CellClick(); });
  connect(grid, &ResultGridView::findRequested, this, &TForm1::ShowFindDialog);
}

void TForm1::ConnectHandlers() {
  connect(ui_->Button1, &QPushButton::clicked, this, [this] { logic_.Button1Click(); });
  connect(ui_->Button200, &QPushButton::clicked, this, [this] { logic_.Button200Click(); });
  connect(ui_->N2, &QAction::triggered, this, [this] { logic_.N2Click(); });
  connect(ui_->N3, &QAction::triggered, this, [this] { logic_.N3Click(); });
  connect(ui_->N4, &QAction::triggered, this, [this] { logic_.N4Click(); });
  connect(ui_->N1, &QAction::triggered, this, [this] { ShowModally(form2_); });
  connect(ui_->N5, &QAction::triggered, this, [this] { ShowModally(form3_); });
  const std::array<QAction*, kSkinCount> skinItems = {ui_->N11, ui_->N21, ui_->N31,
                                                      ui_->N41, ui_->N51, ui_->N61};
  // index is captured by value, so each action selects its own skin: N11 selects 0 and N61 selects
  // 5.
  for (int index = 0; index < kSkinCount; ++index) {
    connect(skinItems[static_cast<std::size_t>(index)], &QAction::triggered, this,
            [index] { SelectSkin(index); });
  }
}

void TForm1::SizeGridColumns() {
  ResultGridView* grid = ui_->DBGridEh1;
  // Example: an average character width of 7 pixels and a field size of 20 give a column 140
  // pixels wide.
  const int charWidth = grid->fontMetrics().averageCharWidth();
  for (int column = 0; column < model_->columnCount(); ++column) {
    grid->horizontalHeader()->resizeSection(column, charWidth * model_->ColumnChars(column));
  }
}

void TForm1::FollowDatasetRecord() {
  // setCurrentIndex below emits currentRowChanged. While the flag is set, GridRowChanged ignores
  // that signal, so the move is not sent back to the dataset.
  followingDataset_ = true;
  const int recNo = logic_.ClientDataSet1().RecNo();
  // RecNo is 1-based and 0 or less means no current record. RecNo 3 selects view row 2.
  if (recNo > 0 && recNo <= model_->rowCount()) {
    ResultGridView* grid = ui_->DBGridEh1;
    const QModelIndex target = model_->index(recNo - 1, std::max(grid->currentIndex().column(), 0));
    grid->selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->scrollTo(target);
  }
  followingDataset_ = false;
}

void TForm1::GridRowChanged(int row) {
  ResultDataset& dataset = logic_.ClientDataSet1();
  // Only a move made in the grid goes to the dataset, and never while a
  // record is being appended.
  if (followingDataset_ || row < 0 || dataset.RecNo() <= 0 || row >= dataset.RecordCount()) {
    return;
  }
  // View row 0 is dataset record 1.
  dataset.MoveTo(row + 1);
}

void TForm1::ShowFindDialog() {
  // Created on first use and then reused, so the typed text survives between openings. As a child
  // of this window it is deleted along with it.
  if (findDialog_ == nullptr) findDialog_ = new FindDialog(*ui_->DBGridEh1, this);
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
}

void TForm1::ShowModally(QDialog* window) {
  // exec blocks until the dialog closes. A form that has not been set is skipped.
  if (window != nullptr) window->exec();
}

void TForm1::showEvent(QShowEvent* event) {
  // Only the first show centres the window, frame included, on its screen's available area. Later
  // shows leave it where the user moved it.
  if (!placed_) {
    placed_ = true;
    if (const QScreen* desktop = screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(desktop->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QMainWindow::showEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      (watched == ui_->Label1 || watched == ui_->Label2)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto* label = static_cast<QWidget*>(watched);
    // The release must fall inside the label, so pressing on a label and releasing elsewhere does
    // nothing. Returning true consumes the release.
    if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
      if (watched == ui_->Label1) {
        logic_.Label1Click();
      } else {
        logic_.Label2Click();
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

std::string TForm1::Q1Text() { return ToGbk(ui_->q1->text()); }

std::string TForm1::Q2Text() { return ToGbk(ui_->q2->text()); }

void TForm1::ClearQ1() { ui_->q1->clear(); }

void TForm1::ClearQ2() { ui_->q2->clear(); }

void TForm1::SetSecondInputVisible(bool visible) {
  ui_->sm2->setVisible(visible);
  ui_->q2->setVisible(visible);
}

// Changes only the width; the height is kept.
void TForm1::SetQ1Width(int pixels) { ui_->q1->resize(pixels, ui_->q1->height()); }

void TForm1::SetSm1Caption(const std::string& text) { ui_->sm1->setText(FromGbk(text)); }

void TForm1::SetGroupBox1Caption(const std::string& text) {
  ui_->GroupBox1->setTitle(TitleFromGbk(text));
}

void TForm1::SetGroupBox2Caption(const std::string& text) {
  ui_->GroupBox2->setTitle(TitleFromGbk(text));
}

void TForm1::ShowWarning(const std::string& text) {
  ShowMessage(this, QMessageBox::Warning, QStringLiteral("Warning"), text);
}

std::string TForm1::GroupBox3Caption() { return TitleToGbk(ui_->GroupBox3->title()); }

void TForm1::SetGroupBox3Caption(const std::string& text) {
  ui_->GroupBox3->setTitle(TitleFromGbk(text));
}

std::string TForm1::XxxxCaption() { return xxxxCaption_; }

void TForm1::SetXxxxCaption(const std::string& text) {
  xxxxCaption_ = text;
  // The label breaks lines at "\n" only; a "\r" would show as a stray glyph.
  QString shown = FromGbk(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The label does not scroll, so no more than its first few thousand
  // characters can ever show; laying out a station list of a megabyte would
  // take most of a second on every repaint. The copy command reads the
  // whole text from xxxxCaption_.
  if (shown.size() > kMostShownDetailCharacters) {
    qsizetype keep = kMostShownDetailCharacters;
    // Keeps a surrogate pair whole. If character 15999 is a high surrogate, only 15999 characters
    // are kept, so the shown text never ends in half a pair.
    if (shown.at(keep - 1).isHighSurrogate()) --keep;
    shown.truncate(keep);
  }
  ui_->xxxx->setText(shown);
}

void TForm1::SetLabel1Visible(bool visible) { ui_->Label1->setVisible(visible); }

Rgb TForm1::Label1Colour() {
  const QColor colour = ui_->Label1->palette().color(QPalette::WindowText);
  // QColor channels lie in 0..255, so these casts lose nothing.
  return Rgb{static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
             static_cast<uint8_t>(colour.blue())};
}

void TForm1::SetLabel1Colour(Rgb colour) { SetLinkColour(*ui_->Label1, colour); }

void TForm1::SetClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(FromGbk(text));
}

void TForm1::ShowInformation(const std::string& text) {
  ShowMessage(this, QMessageBox::Information, QStringLiteral("Information"), text);
}

void TForm1::OpenAddress(const std::string& address) {
  // Handed over as it stands; the shell's answer is not examined.
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(address)));
}

// Index 1 is loaded from the item stored as "SkinItem1".
void TForm1::SelectStartupSkin() { SelectSkin(1); }

void TForm1::SendVisitPing() {
  // The ping callback is optional; an empty std::function is skipped.
  if (visitPing_) visitPing_();
}

}  // namespace qivobus
