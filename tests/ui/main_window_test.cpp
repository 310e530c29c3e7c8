// The main window driven through its controls, found by their object names,
// on small fixture data files.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "find_dialog.h"
#include "fixture_file.h"
#include "gbk.h"
#include "skins.h"
#include "temp_dir.h"
#include "tform1.h"

using qivobus::kNavy;
using qivobus::kRed;
using qivobus::Rgb;
using qivobus::testing::FixtureData;
using qivobus::testing::Gbk;

namespace {

// State strings are GBK bytes; this converts them to the QString the controls display, so they can
// be compared with widget text.
QString Shown(const std::string& gbk) { return QString::fromStdString(qivobus::GbkToUtf8(gbk)); }

// What a modal window showed before it was closed.
struct ModalSeen {
  // Filled for any modal kind. text and icon are set only when the modal is a message box.
  QString objectName;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Closes every modal window as soon as it shows (message boxes with OK),
// noting what it showed.
class ModalCloser : public QObject {
 public:
  // Polls every 5 ms, like BoxCloser, but also closes plain dialogs. That lets a modal form opened
  // from a menu, or a warning during start-up, return while its own event loop runs.
  ModalCloser() {
    connect(&timer_, &QTimer::timeout, this, &ModalCloser::Poll);
    timer_.start(5);
  }
  const std::vector<ModalSeen>& Seen() const { return seen_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    // Object name and title are taken before the kind is known, so dialogs are recorded by name,
    // as menusShowTheOtherWindowsModally checks.
    ModalSeen seen{modal->objectName(), modal->windowTitle(), {}, QMessageBox::NoIcon};
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.text = box->text();
      seen.icon = box->icon();
      seen_.push_back(seen);
      // Answered with OK so the blocking call returns; the next tick finds no modal and records
      // nothing more.
      box->button(QMessageBox::Ok)->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      seen_.push_back(seen);
      // Dialogs are rejected rather than accepted. A modal that is neither a message box nor a
      // dialog is not recorded and stays open.
      dialog->reject();
    }
  }

  QTimer timer_;
  std::vector<ModalSeen> seen_;
};

// Receives the addresses handed to the desktop shell for "http".
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  // Registers this object as the handler for the http scheme, so QDesktopServices::openUrl calls
  // Open instead of starting a browser. The slot is named by string, so Open must stay a slot
  // under Q_OBJECT.
  UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open"); }
  // Unregisters the handler so later tests do not reach a destroyed catcher.
  ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
  // Every address opened while the catcher lived, in order.
  QList<QUrl> opened;

 public slots:
  void Open(const QUrl& url) { opened.append(url); }
};

// Three lines of one city, and a second city without lines. The third line's
// name is 29 bytes, so its cell is cut inside a double-byte character.
FixtureData CityData(const std::string& savedCid) {
  // savedCid chooses which city start-up opens: "100" lists three lines, "200" (空城) has none and
  // triggers the start-up warning. Each line lists cid, id, name and start-->end, then three texts
  // joined in the detail label, then the up and down station lists. Line t2 has empty times, fare
  // and down list.
  FixtureData data;
  data.provinces = {Gbk("测试省")};
  data.cities = {{Gbk("测试省"), Gbk("测试市"), "100"}, {Gbk("测试省"), Gbk("空城"), "200"}};
  data.saved =
      qivobus::testing::FixtureSavedCity{savedCid == "100" ? Gbk("测试市") : Gbk("空城"), savedCid};
  data.lines = {
      {"100", "t1", Gbk("1路"), Gbk("甲站-->乙站"), Gbk("备注一"), Gbk("6:00-22:00"), Gbk("2元"),
       Gbk("甲站,丙站,乙站"), Gbk("乙站,丙站,甲站")},
      {"100", "t2", Gbk("2路"), Gbk("丙站-->丁站"), Gbk("备注二"), Gbk(""), Gbk(""),
       Gbk("丙站,丁站"), Gbk("")},
      {"100", "t3", Gbk("A长长长长长长长长长长长长长长"), Gbk("戊站-->己站"), Gbk("夜班"), Gbk(""),
       Gbk(""), Gbk("戊站,己站"), Gbk("己站,戊站")},
  };
  return data;
}

// WCAG contrast ratio of two colours.
double Contrast(QColor a, QColor b) {
  // Relative luminance: each channel scaled to 0..1 and linearised per sRGB, then weighted 0.2126
  // red, 0.7152 green, 0.0722 blue.
  const auto luminance = [](QColor c) {
    const auto channel = [](double v) {
      v /= 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  double la = luminance(a), lb = luminance(b);
  // The lighter colour goes on top, so the ratio is at least 1 whatever the argument order. For
  // white against black: (1 + 0.05) / (0 + 0.05) = 21.
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// The longest run of pixels of exactly one colour in a row of the image: a
// link's underline, which the label must not clip.
int LongestRun(const QImage& image, QColor colour) {
  // The run resets at any pixel not exactly equal in RGB, and never carries from one row to the
  // next, so anti-aliased edge pixels break a run.
  int longest = 0;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
      // QColor::rgb() reports alpha as opaque, so only the red, green and blue values decide a
      // match.
      run = image.pixelColor(x, y).rgb() == colour.rgb() ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

// The colour a skin gives to a selector's background-color.
QColor SkinBackground(const QString& styleSheet, const QString& selector) {
  // Matches "selector { background-color: #rrggbb;" with the selector escaped and six lowercase
  // hex digits. The first match in the sheet wins.
  const QRegularExpression rule(QRegularExpression::escape(selector) +
                                QStringLiteral(" \\{ background-color: (#[0-9a-f]{6});"));
  const QRegularExpressionMatch match = rule.match(styleSheet);
  // A sheet without such a rule throws, so the test fails with the selector named instead of
  // comparing against an invalid colour.
  if (!match.hasMatch()) throw std::runtime_error("no background for " + selector.toStdString());
  return QColor(match.captured(1));
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Creates the window on a fresh fixture file and runs its start-up.
  void Start(const std::string& savedCid = "100") {
    dir_ = std::make_unique<qivobus::testing::TempDir>();
    qivobus::CoreSettings settings;
    settings.dataFile =
        qivobus::testing::CreateFixtureFile(*dir_ / "doraver.fre", CityData(savedCid));
    settings.serviceAddress = "http://svc.test";
    // The visit-ping callback only counts its calls; tests expect one per start-up.
    pings_ = 0;
    window_ = std::make_unique<qivobus::TForm1>(settings, [this] { ++pings_; });
    window_->FormCreate();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }

  template <class T>
  T* Find(const char* name) {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::runtime_error(std::string("no control named ") + name);
    return found;
  }

  // The result grid, by its object name.
  QTableView* Grid() { return Find<QTableView>("DBGridEh1"); }
  // The dataset behind the grid. Its RecNo and Value rows count from 1.
  qivobus::ResultDataset& Dataset() { return window_->Logic().ClientDataSet1(); }
  const qivobus::SearchState& State() { return window_->Logic().State(); }
  // The third group box's title carries the selected line's title.
  QString Details() { return Find<QGroupBox>("GroupBox3")->title(); }

  void ClickRow(int row) {
    // Aims at the middle of the row's first cell, in viewport coordinates as visualRect gives
    // them.
    const QRect cell = Grid()->visualRect(Grid()->model()->index(row, 0));
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }

  void ExpectRowShown(int row) {
    // RecNo counts from 1, so grid row 1 is record 2.
    QCOMPARE(Dataset().RecNo(), row + 1);
    QCOMPARE(Grid()->currentIndex().row(), row);
    // Group title and caption must match the state's entry for this row. The title is compared
    // after GBK conversion, while XxxxCaption is compared with the raw state bytes.
    QCOMPARE(Details(), Shown(State().titles.at(row)));
    QCOMPARE(window_->XxxxCaption(), State().infos.at(row));
  }

  std::unique_ptr<qivobus::testing::TempDir> dir_;
  std::unique_ptr<qivobus::TForm1> window_;
  int pings_ = 0;

 private slots:
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void startUpListsTheSavedCityAndShowsRowOne() {
    Start();
    QCOMPARE(window_->windowTitle(), QStringLiteral("qivo公交查询软件"));
    QCOMPARE(Find<QGroupBox>("GroupBox1")->title(), QStringLiteral("当前城市: 测试市"));
    QCOMPARE(Find<QLabel>("sm1")->text(), QStringLiteral("线路查询:"));
    // In line mode q1 is 200 pixels wide; modeCommands shows it narrowed to 113 when q2 appears.
    QCOMPARE(Find<QLineEdit>("q1")->width(), 200);
    QVERIFY(Find<QLabel>("sm2")->isHidden());
    QVERIFY(Find<QLineEdit>("q2")->isHidden());
    QVERIFY(Find<QPushButton>("Button200")->isHidden());
    QCOMPARE(Find<QGroupBox>("GroupBox2")->title(), QStringLiteral("查询结果: 3条公交"));

    QAbstractItemModel* model = Grid()->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 3);
    const QStringList titles = {QStringLiteral("线路"), QStringLiteral("始发-->终点站"),
                                QStringLiteral("备注")};
    // Column widths measured in average character widths of the grid font: 28, 35 and 29
    // characters.
    const int chars[] = {28, 35, 29};
    const int charWidth = Grid()->fontMetrics().averageCharWidth();
    for (int column = 0; column < 3; ++column) {
      QCOMPARE(model->headerData(column, Qt::Horizontal).toString(), titles[column]);
      QCOMPARE(Grid()->horizontalHeader()->sectionSize(column), charWidth * chars[column]);
    }
    QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("丙站-->丁站"));
    // 29 bytes cut to 28: the half character at the end is dropped.
    QCOMPARE(model->index(2, 0).data().toString(), QStringLiteral("A长长长长长长长长长长长长长"));

    ExpectRowShown(0);
    QCOMPARE(Details(), QStringLiteral("测试市 1路　　甲站-->乙站 "));
    QCOMPARE(Find<QLabel>("xxxx")->text(),
             QStringLiteral("备注一　　6:00-22:00　　2元\n\n甲站 -- 丙站 -- 乙站\n\n"
                            "下行:　　乙站 -- 丙站 -- 甲站"));
    QVERIFY(Find<QLabel>("Label1")->isVisible());
    QVERIFY(Find<QLabel>("Label2")->isVisible());
    // Label1 starts red; later tests track each flip between red and navy.
    QVERIFY(window_->Label1Colour() == kRed);
    QCOMPARE(Find<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Start-up pings the visit service exactly once.
    QCOMPARE(pings_, 1);
    QVERIFY(qivobus::SkinningActive());
    // Start-up applies the skin at index 1, which skinItems maps to item N21.
    QCOMPARE(qApp->styleSheet(), qivobus::SkinStyleSheet(1));
  }

  void windowHasFixedSizeAndNoMaximise() {
    Start();
    // Central area 664×589; equal minimum and maximum sizes fix the window, and its height adds
    // the menu bar.
    QCOMPARE(Find<QWidget>("centralwidget")->size(), QSize(664, 589));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(window_->height(), 589 + window_->menuBar()->height());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QPoint middle = window_->screen()->availableGeometry().center();
    // Centred on the screen's available area to within one pixel, allowing for rounding.
    QVERIFY((window_->frameGeometry().center() - middle).manhattanLength() <= 1);
    // Button1 is neither default nor auto-default, so Return in an input does not press it, as
    // enterInAnInputStartsNothing checks.
    QVERIFY(!Find<QPushButton>("Button1")->autoDefault());
    QVERIFY(!Find<QPushButton>("Button1")->isDefault());
    // The menu bar in order, with the skin submenu.
    QStringList bar;
    for (QAction* action : window_->menuBar()->actions()) bar << action->text();
    QCOMPARE(bar,
             QStringList({"线路查询", "站点查询", "站站查询", "切换城市", "更换皮肤", "关于..."}));
    QStringList skins;
    for (QAction* action : Find<QMenu>("N6")->actions()) skins << action->objectName();
    // Skin items N11 to N61, in menu order.
    QCOMPARE(skins, QStringList({"N11", "N21", "N31", "N41", "N51", "N61"}));
  }

  void tabGoesThroughTheInputsInOrder() {
    Start();
    // Focus and Tab only move within the active window, so it is activated and the test waits.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    // Station-to-station mode shows q2, which the tab order includes.
    Find<QAction>("N4")->trigger();
    Find<QLineEdit>("q1")->setFocus();
    QStringList order;
    // Records the focused widget before each of four Tabs.
    for (int step = 0; step < 4; ++step) {
      order << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The hidden Button200 is passed over.
    QCOMPARE(order, QStringList({"q1", "Button1", "q2", "DBGridEh1"}));
  }

  void modeCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("secondInput");
    QTest::addColumn<int>("q1Width");
    QTest::newRow("N2 line") << "N2"
                             << "线路查询:" << false << 200;
    QTest::newRow("N3 station") << "N3"
                                << "站点查询:" << false << 200;
    QTest::newRow("N4 station to station") << "N4"
                                           << "站站查询:" << true << 113;
  }

  void modeCommands() {
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(bool, secondInput);
    QFETCH(int, q1Width);
    Start();
    // A row other than 0 is selected and both inputs filled, so the switch can be seen to clear
    // the inputs and keep the selection.
    ClickRow(1);
    Find<QLineEdit>("q1")->setText(QStringLiteral("abc"));
    Find<QLineEdit>("q2")->setText(QStringLiteral("def"));
    const QString details = Details();

    // The action's object name is the mode's command text.
    Find<QAction>(command.toLatin1().constData())->trigger();

    QCOMPARE(Find<QLabel>("sm1")->text(), caption);
    // The caption and input for the second station are shown only in station-to-station mode.
    QCOMPARE(!Find<QLabel>("sm2")->isHidden(), secondInput);
    QCOMPARE(!Find<QLineEdit>("q2")->isHidden(), secondInput);
    QCOMPARE(Find<QLineEdit>("q1")->width(), q1Width);
    QVERIFY(Find<QLineEdit>("q1")->text().isEmpty());
    QVERIFY(Find<QLineEdit>("q2")->text().isEmpty());
    // The result and the selected line stay.
    QCOMPARE(Grid()->model()->rowCount(), 3);
    QCOMPARE(Grid()->currentIndex().row(), 1);
    QCOMPARE(Details(), details);
  }

  void searchByClick_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("line name") << "N2"
                               << "2路"
                               << "" << QStringList{"2路"};
    // 丙站 is in the up station lists of t1 and t2, so both lines match.
    QTest::newRow("station") << "N3"
                             << "丙站"
                             << "" << QStringList{"1路", "2路"};
    // Only t2 runs 丙站 then 丁站; t1 has 丙站 but not 丁站.
    QTest::newRow("two stations") << "N4"
                                  << "丙站"
                                  << "丁站" << QStringList{"2路"};
  }

  void searchByClick() {
    QFETCH(QString, mode);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, lines);
    Start();
    // Row 2 is selected first, so showing row 0 afterwards proves the search moved the selection.
    ClickRow(2);
    Find<QAction>(mode.toLatin1().constData())->trigger();
    Find<QLineEdit>("q1")->setText(first);
    Find<QLineEdit>("q2")->setText(second);
    // Read after ClickRow, which flips twice and leaves red. A search that finds lines flips the
    // link colour once.
    const Rgb before = window_->Label1Colour();

    QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);

    QStringList shown;
    for (int row = 0; row < Grid()->model()->rowCount(); ++row) {
      shown << Grid()->model()->index(row, 0).data().toString();
    }
    QCOMPARE(shown, lines);
    QCOMPARE(Find<QGroupBox>("GroupBox2")->title(),
             QStringLiteral("查询结果: %1条公交").arg(lines.size()));
    ExpectRowShown(0);
    QVERIFY(window_->Label1Colour() == (before == kNavy ? kRed : kNavy));
  }

  void enterInAnInputStartsNothing() {
    Start();
    ModalCloser closer;
    Find<QAction>("N4")->trigger();
    for (const char* input : {"q1", "q2"}) {
      QLineEdit* edit = Find<QLineEdit>(input);
      edit->setFocus();
      // The text is typed into each input, then Return and Enter are pressed.
      QTest::keyClicks(edit, "zzz");
      QTest::keyClick(edit, Qt::Key_Return);
      QTest::keyClick(edit, Qt::Key_Enter);
    }
    // Lets any queued reaction to the keys run before the checks.
    QCoreApplication::processEvents();
    QVERIFY(closer.Seen().empty());
    QCOMPARE(Grid()->model()->rowCount(), 3);
    // The typed text stays, and no search ran: no box, and the listing is unchanged.
    QCOMPARE(Find<QLineEdit>("q1")->text(), QStringLiteral("zzz"));
  }

  void searchFindingNothingWarnsAndKeepsTheResult() {
    Start();
    // Row 1 is selected so the test can show that a failed search leaves selection, details and
    // link colour as they were.
    ClickRow(1);
    const QString details = Details();
    const Rgb colour = window_->Label1Colour();
    Find<QLineEdit>("q1")->setText(QStringLiteral("没有这条线"));
    // Made after the input is filled and before the click that shows the warning.
    ModalCloser closer;

    QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);

    QCOMPARE(closer.Seen().size(), std::size_t{1});
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Warning"));
    QCOMPARE(closer.Seen()[0].text, QStringLiteral("查询方式或输入内容是否有误?"));
    QCOMPARE(closer.Seen()[0].icon, QMessageBox::Warning);
    QCOMPARE(Grid()->model()->rowCount(), 3);
    QCOMPARE(Grid()->currentIndex().row(), 1);
    QCOMPARE(Find<QGroupBox>("GroupBox2")->title(), QStringLiteral("查询结果: 3条公交"));
    QCOMPARE(Details(), details);
    QVERIFY(window_->Label1Colour() == colour);
    // The failed search leaves no query stored in the state.
    QVERIFY(!State().qsql.has_value());
  }

  void clicksAndKeysShowTheLineAndFlipTheLink() {
    Start();
    QVERIFY(window_->Label1Colour() == kRed);
    // Another row: moved on press, clicked on release, two flips.
    ClickRow(1);
    ExpectRowShown(1);
    QVERIFY(window_->Label1Colour() == kRed);
    // The current row: only the click, one flip.
    ClickRow(1);
    ExpectRowShown(1);
    QVERIFY(window_->Label1Colour() == kNavy);
    // One move by key, one flip.
    Grid()->setFocus();
    // Down moves to row 2 and flips to red; Ctrl+Home moves to row 0 and flips to navy.
    QTest::keyClick(Grid(), Qt::Key_Down);
    ExpectRowShown(2);
    QVERIFY(window_->Label1Colour() == kRed);
    QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);
    ExpectRowShown(0);
    QVERIFY(window_->Label1Colour() == kNavy);
    // A right click selects nothing and shows nothing.
    const QRect cell = Grid()->visualRect(Grid()->model()->index(2, 0));
    // Right button on row 2: row 0 stays shown and the colour stays navy.
    QTest::mouseClick(Grid()->viewport(), Qt::RightButton, {}, cell.center());
    ExpectRowShown(0);
    QVERIFY(window_->Label1Colour() == kNavy);
  }

  void theListingAfterARunFollowsRowOne() {
    Start();
    // Row 2 is current before the run, so the checks prove the run resets to row 0.
    ClickRow(2);
    // click() works on the hidden button, since it does not go through the mouse.
    Find<QPushButton>("Button200")->click();
    ExpectRowShown(0);
    // Exactly one row, row 0, is selected after the run.
    QCOMPARE(Grid()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(Grid()->selectionModel()->selectedRows().at(0).row(), 0);
  }

  void copyPutsTitleAndDetailsOnTheClipboard() {
    Start();
    ClickRow(1);
    QLabel* xxxx = Find<QLabel>("xxxx");
    // The context-menu event is sent straight to the detail label at a point inside it, so no real
    // mouse is needed.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(300, 150),
                                 xxxx->mapToGlobal(QPoint(300, 150)));
    QApplication::sendEvent(xxxx, &rightClick);
    // The popup is found by object name once shown; its separators read as "-".
    QMenu* popup = Find<QMenu>("PopupMenu1");
    QVERIFY(popup->isVisible());
    QStringList items;
    for (QAction* action : popup->actions()) {
      items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    QCOMPARE(items, QStringList({"复制此公交", "-", "切换城市", "-", "关于..."}));
    // The popup is closed first; the closer is made only now to catch the copy's information box.
    popup->close();
    ModalCloser closer;

    Find<QAction>("N8")->trigger();

    // The clipboard holds the row's title, CRLF, then its details, converted from GBK.
    const std::string expected = State().titles.at(1) + "\r\n" + State().infos.at(1);
    QCOMPARE(QGuiApplication::clipboard()->text(), Shown(expected));
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\r\n")));
    QCOMPARE(closer.Seen().size(), std::size_t{1});
    QCOMPARE(closer.Seen()[0].title, QStringLiteral("Information"));
    QCOMPARE(closer.Seen()[0].text, QStringLiteral("已经成功复制到剪贴板！"));
    QCOMPARE(closer.Seen()[0].icon, QMessageBox::Information);
  }

  void startUpWithoutLinesLeavesTheDesignedState() {
    // The closer must exist before Start, because start-up with no lines shows a warning inside
    // FormCreate.
    std::unique_ptr<ModalCloser> closer = std::make_unique<ModalCloser>();
    Start("200");
    // That warning is the only modal shown during start-up.
    QCOMPARE(closer->Seen().size(), std::size_t{1});
    QCOMPARE(closer->Seen()[0].title, QStringLiteral("Warning"));
    QCOMPARE(Grid()->model()->rowCount(), 0);
    QCOMPARE(Find<QGroupBox>("GroupBox1")->title(), QStringLiteral("当前城市: 空城"));
    // With no lines, the captions keep their plain texts: no count and no line title.
    QCOMPARE(Find<QGroupBox>("GroupBox2")->title(), QStringLiteral("查询结果"));
    QCOMPARE(Details(), QStringLiteral("路线详细信息"));
    QVERIFY(Find<QLabel>("Label1")->isHidden());
    // Label1 is hidden and navy, and the visit ping still ran once.
    QVERIFY(window_->Label1Colour() == kNavy);
    QCOMPARE(pings_, 1);

    // The empty detail label still has its menu, and copy takes the captions.
    QLabel* xxxx = Find<QLabel>("xxxx");
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 xxxx->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(xxxx, &rightClick);
    QVERIFY(Find<QMenu>("PopupMenu1")->isVisible());
    Find<QMenu>("PopupMenu1")->close();
    Find<QAction>("N8")->trigger();
    // Copy takes the group title as it stands, followed by CRLF and empty details.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("路线详细信息\r\n"));
    // The copy still reports success with an information box, the second modal seen.
    QCOMPARE(closer->Seen().size(), std::size_t{2});
    QCOMPARE(closer->Seen()[1].title, QStringLiteral("Information"));
  }

  void linksOpenTheirAddresses() {
    Start();
    UrlCatcher catcher;
    QLabel* label1 = Find<QLabel>("Label1");
    QLabel* label2 = Find<QLabel>("Label2");
    // Label2 opens the service root, given a trailing slash. Label1 opens the page of the selected
    // line's id: t1 at start, t3 after row 2 is clicked.
    QTest::mouseClick(label2, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(label1, Qt::LeftButton, {}, QPoint(5, 5));
    ClickRow(2);
    QTest::mouseClick(label1, Qt::LeftButton, {}, QPoint(5, 5));
    // A right click is no click.
    QTest::mouseClick(label1, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(catcher.opened, QList<QUrl>({QUrl(QStringLiteral("http://svc.test/")),
                                          QUrl(QStringLiteral("http://svc.test/x.php/t1.html")),
                                          QUrl(QStringLiteral("http://svc.test/x.php/t3.html"))}));
  }

  void findDialogMovesTheCurrentRow() {
    Start();
    Grid()->setFocus();
    // Ctrl+F on the focused grid opens the dialog, found as a child of the window.
    QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
    auto* dialog = window_->findChild<qivobus::FindDialog*>();
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("查找文本"));
    QLineEdit* text = dialog->findChild<QLineEdit*>(QStringLiteral("FindText"));
    QPushButton* findNext = dialog->findChild<QPushButton*>(QStringLiteral("FindNext"));
    QVERIFY(text != nullptr && findNext != nullptr);

    text->setText(QStringLiteral("丁站"));
    // 丁站 is first found in row 1 (丙站-->丁站), searching on from row 0.
    QTest::mouseClick(findNext, Qt::LeftButton);
    ExpectRowShown(1);
    // From row 2 the next match of 乙站 is found by wrapping round to row 1.
    text->setText(QStringLiteral("乙站"));
    // Rows after 1 lack 乙站, so the search wraps round to row 0.
    QTest::mouseClick(findNext, Qt::LeftButton);
    ExpectRowShown(0);
    // Case is ignored.
    text->setText(QStringLiteral("a长"));
    // "a长" matches "A长…" in row 2.
    QTest::mouseClick(findNext, Qt::LeftButton);
    ExpectRowShown(2);
    // Not found: the row stays and the dialog says so.
    const Rgb colour = window_->Label1Colour();
    text->setText(QStringLiteral("不存在"));
    QTest::mouseClick(findNext, Qt::LeftButton);
    ExpectRowShown(2);
    QVERIFY(window_->Label1Colour() == colour);
    // Only that the status is non-empty is checked here; its exact wording is checked in
    // input_test.
    QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("FindStatus"))->text().isEmpty());
  }

  void keysEditNothingInTheGrid() {
    Start();
    ClickRow(1);
    const QString details = Details();
    std::vector<std::string> before;
    // Snapshots every cell through the dataset; records count from 1.
    for (int row = 1; row <= Dataset().RecordCount(); ++row) {
      for (int column = 0; column < 3; ++column) before.push_back(Dataset().Value(row, column));
    }
    Grid()->setFocus();
    // Delete, insert, typing, F2 and Return are all sent to the grid, which must edit, add or
    // remove nothing.
    QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(Grid(), Qt::Key_Insert);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    QTest::keyClicks(Grid(), "abc 2");
    QTest::keyClick(Grid(), Qt::Key_F2);
    QTest::keyClick(Grid(), Qt::Key_Return);

    std::vector<std::string> after;
    for (int row = 1; row <= Dataset().RecordCount(); ++row) {
      for (int column = 0; column < 3; ++column) after.push_back(Dataset().Value(row, column));
    }
    QVERIFY(after == before);
    QCOMPARE(Grid()->model()->rowCount(), 3);
    // Record 2 stays current: none of the keys moved the row.
    QCOMPARE(Dataset().RecNo(), 2);
    QCOMPARE(Details(), details);
    QVERIFY(!Grid()->model()->flags(Grid()->model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
    // Titles neither sort nor move.
    QTest::mouseClick(Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    QCOMPARE(Grid()->model()->index(0, 0).data().toString(), QStringLiteral("1路"));
    QVERIFY(!Grid()->horizontalHeader()->sectionsMovable());
    // The first column cannot be resized.
    QCOMPARE(Grid()->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  }

  void menusShowTheOtherWindowsModally() {
    Start();
    QDialog form2;
    form2.setObjectName(QStringLiteral("TForm2"));
    QDialog form3;
    form3.setObjectName(QStringLiteral("TForm3"));
    // Plain dialogs stand in for the other forms so the test can tell which one each menu item
    // opens.
    window_->SetForm2(&form2);
    window_->SetForm3(&form3);
    ModalCloser closer;
    // Each trigger returns only after the closer rejects the modal dialog. N1 and N10 open TForm2;
    // N5 and N13 open TForm3.
    for (const char* item : {"N1", "N10", "N5", "N13"}) Find<QAction>(item)->trigger();
    QCOMPARE(closer.Seen().size(), std::size_t{4});
    QCOMPARE(closer.Seen()[0].objectName, QStringLiteral("TForm2"));
    QCOMPARE(closer.Seen()[1].objectName, QStringLiteral("TForm2"));
    QCOMPARE(closer.Seen()[2].objectName, QStringLiteral("TForm3"));
    QCOMPARE(closer.Seen()[3].objectName, QStringLiteral("TForm3"));
  }

  void aFailingVisitPingEndsStartUpAfterTheListing() {
    // Builds the window without Start, because FormCreate is expected to throw and Start verifies
    // that the window is exposed.
    dir_ = std::make_unique<qivobus::testing::TempDir>();
    qivobus::CoreSettings settings;
    settings.dataFile = qivobus::testing::CreateFixtureFile(*dir_ / "doraver.fre", CityData("100"));
    settings.serviceAddress = "http://svc.test";
    window_ = std::make_unique<qivobus::TForm1>(
        settings, [] { throw std::runtime_error("Socket Error # 10061"); });
    // The exception leaves FormCreate.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, window_->FormCreate());
    // The grid already holds the three lines, so listing comes before the ping.
    QCOMPARE(Grid()->model()->rowCount(), 3);
  }

  void skinItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    // Each item, its skin index, and the name stored for it. Index 5 stores SkinItem7.
    QTest::newRow("皮肤1") << "N11" << 0 << "SkinItem0";
    QTest::newRow("皮肤2") << "N21" << 1 << "SkinItem1";
    QTest::newRow("皮肤3") << "N31" << 2 << "SkinItem2";
    QTest::newRow("皮肤4") << "N41" << 3 << "SkinItem3";
    QTest::newRow("皮肤5") << "N51" << 4 << "SkinItem4";
    QTest::newRow("皮肤6") << "N61" << 5 << "SkinItem7";
  }

  // Every skin reaches every window and keeps the fixed colours readable.
  void skinItems() {
    QFETCH(QString, item);
    QFETCH(int, index);
    QFETCH(QString, stored);
    Start();
    QDialog other;  // stands for the windows made after the main window
    // Shown before the switch, so the test checks that the new style sheet reaches a window that
    // already exists.
    other.resize(200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    Find<QAction>(item.toLatin1().constData())->trigger();

    // The item stores its name, the application sheet becomes the item's sheet, and no other skin
    // has the same sheet.
    QCOMPARE(qivobus::SkinItemName(index), stored);
    const QString sheet = qivobus::SkinStyleSheet(index);
    QCOMPARE(qApp->styleSheet(), sheet);
    for (int otherIndex = 0; otherIndex < qivobus::kSkinCount; ++otherIndex) {
      if (otherIndex != index) QVERIFY(qivobus::SkinStyleSheet(otherIndex) != sheet);
    }
    // The middle pixel of the other dialog, and a pixel 4 pixels below the menu bar, must show the
    // sheet's background colours.
    QCOMPARE(other.grab().toImage().pixelColor(100, 50), SkinBackground(sheet, "QDialog"));
    const int belowMenu = window_->menuBar()->height() + 4;
    QCOMPARE(window_->grab().toImage().pixelColor(4, belowMenu),
             SkinBackground(sheet, "QMainWindow"));

    // The link keeps its colour, drawn (its underline) and read back.
    QLabel* label1 = Find<QLabel>("Label1");
    const QImage link = label1->grab().toImage();
    QVERIFY(window_->Label1Colour() == kRed);
    // Label1 keeps red, shown by an underline run of at least 60 pure red pixels.
    QVERIFY(LongestRun(link, QColor(255, 0, 0)) >= 60);
    // The link background is sampled at the label's top right corner. Navy must reach 4.5 contrast
    // against it, and red 3.9.
    const QColor linkBack = link.pixelColor(link.width() - 1, 0);
    QVERIFY2(Contrast(linkBack, QColor(0, 0, 128)) >= 4.5, qPrintable(linkBack.name()));
    QVERIFY2(Contrast(linkBack, QColor(255, 0, 0)) >= 3.9, qPrintable(linkBack.name()));
    // Label2 draws a navy underline of at least 150 pixels.
    QVERIFY(LongestRun(Find<QLabel>("Label2")->grab().toImage(), QColor(0, 0, 128)) >= 150);
    window_->SetLabel1Colour(kNavy);
    // After the switch to navy, Label1 draws a navy underline.
    QVERIFY(LongestRun(label1->grab().toImage(), QColor(0, 0, 128)) >= 60);

    // The details stay green on a light surface.
    const QImage details = Find<QLabel>("xxxx")->grab().toImage();
    // The details background is sampled at the bottom-right corner.
    const QColor detailsBack = details.pixelColor(details.width() - 1, details.height() - 1);
    QVERIFY2(Contrast(detailsBack, QColor(0, 128, 0)) >= 4.5, qPrintable(detailsBack.name()));
    bool green = false;
    for (int y = 0; y < details.height() && !green; ++y) {
      for (int x = 0; x < details.width() && !green; ++x) {
        const QColor c = details.pixelColor(x, y);
        // Green means green exceeds both red and blue by more than 60; one such pixel is enough.
        green = c.green() > c.red() + 60 && c.green() > c.blue() + 60;
      }
    }
    QVERIFY(green);

    // The selected row reads clearly: its background against its darkest or
    // lightest text pixel.
    const QRect row = Grid()->visualRect(Grid()->model()->index(0, 0));
    const QImage grid = Grid()->viewport()->grab().toImage();
    // The background is sampled 1 pixel inside the left edge of row 0's first cell, at its
    // vertical middle.
    const QColor selectedBack = grid.pixelColor(row.left() + 1, row.center().y());
    // Starts at 1, the lowest possible ratio, and keeps the best contrast of any pixel in the cell
    // against that background.
    double best = 1.0;
    for (int x = row.left(); x <= row.right(); ++x) {
      for (int y = row.top(); y <= row.bottom(); ++y) {
        best = std::max(best, Contrast(selectedBack, grid.pixelColor(x, y)));
      }
    }
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
  }

  void captionsFit_data() {
    QTest::addColumn<int>("index");
    for (int index = 0; index < qivobus::kSkinCount; ++index) {
      // One data row per skin, named by its stored item name.
      QTest::newRow(qPrintable(qivobus::SkinItemName(index))) << index;
    }
  }

  // No caption is cut off by its control's fixed size, in any skin and mode.
  void captionsFit() {
    QFETCH(int, index);
    Start();
    // Selects the skin directly, without going through its menu item.
    qivobus::SelectSkin(index);
    // What a control needs (a group box's minimum size hint is its title's
    // width plus its frame) against what it has.
    const auto cut = [](const QWidget* control, QSize needed) {
      // Only width is compared. A control that fits gives an empty string, and the empty strings
      // are removed before the check.
      if (needed.width() <= control->width()) return QString();
      return control->objectName() +
             QStringLiteral(" needs %1 pixels, has %2").arg(needed.width()).arg(control->width());
    };
    QStringList cuts;
    for (const char* mode : {"N2", "N3", "N4"}) {
      // sm1's caption changes with the mode, so it is measured in each of the three modes.
      Find<QAction>(mode)->trigger();
      cuts << cut(Find<QLabel>("sm1"), Find<QLabel>("sm1")->sizeHint());
    }
    for (const char* name : {"sm2", "Label1", "Label2"}) {
      cuts << cut(Find<QLabel>(name), Find<QLabel>(name)->sizeHint());
    }
    for (const char* name : {"GroupBox1", "GroupBox2", "GroupBox3"}) {
      cuts << cut(Find<QGroupBox>(name), Find<QGroupBox>(name)->minimumSizeHint());
    }
    const QPushButton* search = Find<QPushButton>("Button1");
    cuts << cut(search, search->sizeHint());
    cuts.removeAll(QString());
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QStringLiteral("; "))));
    // The search button must also be tall enough for its text.
    QVERIFY(search->sizeHint().height() <= search->height());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
