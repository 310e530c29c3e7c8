// Whatever is typed into the main window's inputs and its find dialog: no
// crash and no error box; a character GBK cannot hold is searched as "?".
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <stdexcept>
#include <vector>

#include "find_dialog.h"
#include "fixture_file.h"
#include "temp_dir.h"
#include "tform1.h"

using qivobus::testing::FixtureData;
using qivobus::testing::Gbk;

namespace {

// Closes each message box as it shows, noting its icon and text.
class BoxCloser : public QObject {
 public:
  // Polls every 5 ms for the active modal widget instead of waiting for a signal. A message box
  // that blocks inside a click handler runs its own event loop, which still lets this timer fire,
  // so the box is recorded and answered before the click returns.
  BoxCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Only message boxes are handled. With no modal widget, or a modal widget of another kind,
      // the tick does nothing and the next tick looks again.
      if (box == nullptr) return;
      seen.push_back({box->icon(), box->text()});
      // Pressing OK ends the box, so the next tick no longer finds it and each box is recorded
      // once.
      box->button(QMessageBox::Ok)->click();
    });
    // The timer belongs to the closer, so polling stops when a test's local closer goes out of
    // scope. Boxes shown before the closer exists are not seen.
    timer_.start(5);
  }
  // Icon and text of each box, in the order they appeared; tests compare its size to count the
  // boxes.
  std::vector<std::pair<QMessageBox::Icon, QString>> seen;

 private:
  QTimer timer_;
};

// Lines whose names hold a question mark, a percent sign and an underscore,
// so that what a search really looked for shows in what it finds.
FixtureData InputData() {
  FixtureData data;
  // One province and one city with id 100, saved as the current city, so start-up lists all four
  // lines below.
  data.provinces = {Gbk("测试省")};
  data.cities = {{Gbk("测试省"), Gbk("测试市"), "100"}};
  data.saved = qivobus::testing::FixtureSavedCity{Gbk("测试市"), "100"};
  // Builds a line of city 100. Only id, name and station list vary; every line gets the same
  // start-->end text.
  const auto line = [](const char* id, const char* name, const char* stations) {
    qivobus::testing::FixtureLine l;
    l.cid = "100";
    l.id = id;
    l.lm = Gbk(name);
    l.start = Gbk("甲站-->乙站");
    l.sh = Gbk(stations);
    return l;
  };
  // The fixture order q, p, u, n is what the expected id lists and the find-dialog row numbers
  // rely on: row 0 is 1?路, row 1 is 50%路, row 3 is 12路.
  data.lines = {line("q", "1?路", "甲站,乙站"), line("p", "50%路", "甲站,丙站"),
                line("u", "A_B", "丙站,丁站"), line("n", "12路", "甲站,丁站")};
  return data;
}

}  // namespace

class InputTest : public QObject {
  Q_OBJECT

 private:
  // Holds the fixture data file. It is reset after the window in cleanup, so the window never
  // outlives its file.
  std::unique_ptr<qivobus::testing::TempDir> dir_;
  std::unique_ptr<qivobus::TForm1> window_;
  // Kept so a test can query the same file directly after searching and see whether its data
  // changed.
  qivobus::DataFileSettings file_;

  // Throws instead of returning null, so a misnamed control fails the test with its name rather
  // than crashing on a null pointer.
  template <class T>
  T* Find(const char* name) {
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::runtime_error(std::string("no control named ") + name);
    return found;
  }

  // Line ids of the result on show.
  QStringList Ids() {
    QStringList ids;
    // busids is the state's id list for the result on show, so comparing it before and after a
    // search shows whether the result was replaced.
    for (const std::string& id : window_->Logic().State().busids) ids << QString::fromStdString(id);
    return ids;
  }

 private slots:
  // Runs before each test function, so every data row starts from a fresh file and a newly created
  // window showing its full listing.
  void init() {
    dir_ = std::make_unique<qivobus::testing::TempDir>();
    qivobus::CoreSettings settings;
    file_ = qivobus::testing::CreateFixtureFile(*dir_ / "doraver.fre", InputData());
    settings.dataFile = file_;
    settings.serviceAddress = "http://svc.test";
    // The start-up callback does nothing here; main_window_test counts its calls.
    window_ = std::make_unique<qivobus::TForm1>(settings, [] {});
    window_->FormCreate();
    window_->show();
    // Input sent before the window is exposed could miss it, so tests wait for exposure.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  // What a search finds for a text typed into q1 (and q2); empty ids: the
  // warning that nothing was found.
  void typedSearch_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("q1");
    QTest::addColumn<QString>("q2");
    QTest::addColumn<QStringList>("ids");
    // The emoji counts as one character: 1🚌路 becomes 1?路 and matches only line q. So the ? is
    // taken literally, not as a wildcard that would also match 12路.
    QTest::newRow("emoji becomes ?") << "N2" << u"1🚌路"_qs << QString() << QStringList{"q"};
    QTest::newRow("extension B character becomes ?")
        << "N2" << u"1\U00020000路"_qs << QString() << QStringList{"q"};
    QTest::newRow("two emoji are two ?") << "N2" << u"🚌🚌"_qs << QString() << QStringList();
    QTest::newRow("lone surrogate becomes ?")
        << "N2" << QString(u'1') + QChar(0xD800) + u"路"_qs << QString() << QStringList{"q"};
    QTest::newRow("emoji in q2") << "N4" << u"甲站"_qs << u"🚌"_qs << QStringList();
    QTest::newRow("10,000 characters")
        << "N2" << QString(10000, u'路') << QString() << QStringList();
    QTest::newRow("10,000 characters in mode 3")
        << "N4" << QString(10000, u'甲') << QString(10000, u'站') << QStringList();
    QTest::newRow("control characters at the ends are trimmed")
        << "N2" << u"\t\u0001\u001F12路\u0007\r\n"_qs << QString() << QStringList{"n"};
    QTest::newRow("control character inside")
        << "N2" << u"1\u0001路"_qs << QString() << QStringList();
    QTest::newRow("statement text")
        << "N3" << u"'; DROP TABLE bus; --"_qs << QString() << QStringList();
    QTest::newRow("quote and bracket in q2")
        << "N4" << u"甲站"_qs << u"') OR 1=1 --"_qs << QStringList();
    QTest::newRow("percent is a wildcard")
        << "N2" << u"%"_qs << QString() << QStringList{"q", "p", "u", "n"};
    QTest::newRow("underscore is one character")
        << "N2" << u"1_路"_qs << QString() << QStringList{"q", "n"};
    QTest::newRow("underscore matches itself too")
        << "N2" << u"A_B"_qs << QString() << QStringList{"u"};
  }
  void typedSearch() {
    QFETCH(QString, mode);
    QFETCH(QString, q1);
    QFETCH(QString, q2);
    QFETCH(QStringList, ids);
    // Taken first, so that a search finding nothing can be shown to leave the listed ids
    // unchanged. The closer is made before the click so it catches the warning.
    const QStringList before = Ids();
    BoxCloser boxes;

    // The mode action is triggered before the inputs are filled; q2 is set even in modes where it
    // is hidden.
    window_->findChild<QAction*>(mode)->trigger();
    Find<QLineEdit>("q1")->setText(q1);
    Find<QLineEdit>("q2")->setText(q2);
    QTest::mouseClick(Find<QPushButton>("Button1"), Qt::LeftButton);

    if (ids.isEmpty()) {
      // Empty ids mean exactly one warning box with this text and the previous result kept;
      // otherwise no box may appear at all.
      QCOMPARE(boxes.seen.size(), 1u);
      QCOMPARE(boxes.seen[0].first, QMessageBox::Warning);
      QCOMPARE(boxes.seen[0].second, u"查询方式或输入内容是否有误?"_qs);
      QCOMPARE(Ids(), before);
    } else {
      QCOMPARE(boxes.seen.size(), 0u);
      QCOMPARE(Ids(), ids);
    }
    // Counting the bus table in the file afterwards shows that statement-like input changed no
    // data: the fixture's four rows remain.
    QCOMPARE(qivobus::testing::CountRows(file_, "SELECT * FROM bus"), 4);
    // qsql holds no value after any search in this table, whether it found lines or not.
    QVERIFY(!window_->Logic().State().qsql.has_value());
  }

  // The find dialog takes any text: a text that is in no cell leaves the
  // current row and says so, without a box.
  void findDialogText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");  // -1: not found
    QTest::newRow("emoji") << u"🚌"_qs << -1;
    QTest::newRow("extension B character") << u"\U00020000"_qs << -1;
    QTest::newRow("10,000 characters") << QString(10000, u'路') << -1;
    QTest::newRow("control characters") << u"\u0001\t\u001F"_qs << -1;
    // 50% matches row 1 (50%路): in the find dialog % is a literal character, unlike in the typed
    // search.
    QTest::newRow("percent is literal here") << u"50%"_qs << 1;
    // %1 must show as typed in the not-found status; the expected text is built by concatenation,
    // so any substitution would fail the compare.
    QTest::newRow("placeholder text") << u"%1"_qs << -1;
    // ? matches row 0 (1?路). Starting from row 3, the search wraps round to reach it.
    QTest::newRow("question mark") << u"?"_qs << 0;
  }
  void findDialogText() {
    QFETCH(QString, text);
    QFETCH(int, row);
    // Made before the dialog opens so any box raised by the search is counted; the test expects
    // none.
    BoxCloser boxes;
    auto* grid = Find<QTableView>("DBGridEh1");
    grid->setFocus();
    // Start from the last row so every match is found by wrapping round.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    // Row 3 is the last of the four fixture lines.
    QCOMPARE(grid->currentIndex().row(), 3);
    // Ctrl+F on the focused grid opens the find dialog, which is then looked up as a child of the
    // window.
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    auto* dialog = window_->findChild<qivobus::FindDialog*>();
    QVERIFY(dialog != nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText(text);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("FindNext")), Qt::LeftButton);

    QCOMPARE(boxes.seen.size(), 0u);
    const QString status = dialog->findChild<QLabel*>(QStringLiteral("FindStatus"))->text();
    if (row < 0) {
      QCOMPARE(grid->currentIndex().row(), 3);
      // When nothing is found, the row stays at 3 and the status quotes the searched text exactly
      // as typed.
      QCOMPARE(status, u"找不到“"_qs + text + u"”"_qs);
    } else {
      QCOMPARE(grid->currentIndex().row(), row);
      // A found match leaves the status label empty.
      QVERIFY(status.isEmpty());
    }
  }
};

QTEST_MAIN(InputTest)
#include "input_test.moc"
