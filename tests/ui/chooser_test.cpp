// The city chooser as the user meets it: opened modally from the main
// window's menu over a small fixture file.
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "fixture_file.h"
#include "gbk.h"
#include "skins.h"
#include "temp_dir.h"
#include "tform1.h"
#include "tform2.h"

using namespace qivobus;
using namespace qivobus::testing;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A line with only city id, line id, GBK name and a fixed start; the other fields keep their
// defaults.
FixtureLine Line(const char* cid, const char* id, const char* name) {
  FixtureLine line;
  line.cid = cid;
  line.id = id;
  line.lm = Gbk(name);
  line.start = Gbk("起点-->终点");
  return line;
}

// Two provinces: 广东 with 广州 (20) and 深圳 (21), 江苏 with 南京 (30). The saved city 北京 (1) is not in the
// chooser's lists, yet three lines carry its id 1, so the main window starts with three rows.
FixtureData Catalogue() {
  FixtureData data;
  data.provinces = {Gbk("广东"), Gbk("江苏")};
  data.cities = {{Gbk("广东"), Gbk("广州"), "20"},
                 {Gbk("广东"), Gbk("深圳"), "21"},
                 {Gbk("江苏"), Gbk("南京"), "30"}};
  data.saved = FixtureSavedCity{Gbk("北京"), "1"};
  data.lines = {Line("1", "101", "1路"),    Line("1", "102", "2路"),    Line("1", "103", "3路"),
                Line("20", "201", "广1路"), Line("21", "211", "深1路"), Line("21", "212", "深2路"),
                Line("30", "301", "宁1路")};
  return data;
}

}  // namespace

class ChooserTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void firstOpeningHasNothingSelected();
  void confirmWithoutCityOnlyCloses();
  void confirmAppliesChosenCity();
  void closeBoxKeepsChoiceAndPlace();
  void escAndEnterInListDoNothing();
  void longNamesFitInEverySkin();

 private:
  // Opens the chooser through the main window's menu, as the user does, and
  // runs steps while it is shown modally. Returns whether it was still open
  // afterwards (it is then closed, so a failed step cannot hang the test).
  bool WhileOpen(const std::function<void()>& steps);
  // Selects entry index of a list with the arrow keys, as a user would.
  static void Choose(QComboBox* list, int index);

  // ComboBox1 lists provinces, ComboBox2 the chosen province's cities, and the hidden ComboBox3
  // their ids in the same order.
  QComboBox* Combo(const char* name) const { return form2_->findChild<QComboBox*>(name); }
  // The title of the main window's group box, which names the current city.
  QString MainCaption() const { return form1_->findChild<QGroupBox*>("GroupBox1")->title(); }
  // The number of lines the main window lists for its current city.
  int GridRows() const { return form1_->findChild<QTableView*>("DBGridEh1")->model()->rowCount(); }
  // Reads the saved row back from the data file, showing what was stored and not only what is
  // displayed.
  std::string Saved(const char* column) const {
    return FirstValue(file_, "SELECT city, cid FROM uconf WHERE id = 1", column);
  }

  std::unique_ptr<TempDir> dir_;
  DataFileSettings file_;
  std::unique_ptr<TForm1> form1_;
  TForm2* form2_ = nullptr;  // owned by form1_
};

// Runs before each test with a new file and new windows, so one test's choice never reaches the
// next. TForm2 is built on the main window's logic after the main window's FormCreate, and
// SetForm2 lets the N1 menu action open it.
void ChooserTest::init() {
  dir_ = std::make_unique<TempDir>();
  file_ = CreateFixtureFile(*dir_ / "doraver.fre", Catalogue());
  form1_ = std::make_unique<TForm1>(CoreSettings{file_, "http://127.0.0.1:9"}, [] {});
  form1_->FormCreate();
  form2_ = new TForm2(form1_->Logic(), file_, form1_.get());
  form2_->FormCreate();
  form1_->SetForm2(form2_);
  form1_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
  // Starting state: the saved city 北京 with the three lines of id 1.
  QCOMPARE(MainCaption(), U("当前城市: 北京"));
  QCOMPARE(GridRows(), 3);
}

// form2_ goes with form1_, its parent, before the folder holding the file.
void ChooserTest::cleanup() {
  form1_.reset();
  dir_.reset();
}

// Same pattern as in the About test: N1 shows the chooser modally, the zero-delay timer runs steps
// inside its event loop, and done(Rejected) closes it if the steps did not.
bool ChooserTest::WhileOpen(const std::function<void()>& steps) {
  bool ran = false;
  bool stillOpen = false;
  QTimer::singleShot(0, form2_, [&] {
    ran = true;
    if (!form2_->isVisible() || !form2_->isModal()) {
      QFAIL("the chooser is not shown modally");
    } else {
      steps();
    }
    stillOpen = form2_->isVisible();
    if (stillOpen) form2_->done(QDialog::Rejected);
  });
  form1_->findChild<QAction*>("N1")->trigger();
  if (!ran) QTest::qFail("the chooser was never shown", __FILE__, __LINE__);
  return stillOpen;
}

// Presses Up or Down, whichever leads towards index, as long as the current index differs. From -1
// to 1 that is two Downs. At most count + 1 presses, so a list that will not move stops the loop
// and the QCOMPARE reports it.
void ChooserTest::Choose(QComboBox* list, int index) {
  list->setFocus();
  for (int step = 0; step <= list->count() && list->currentIndex() != index; ++step) {
    QTest::keyClick(list, list->currentIndex() > index ? Qt::Key_Up : Qt::Key_Down);
  }
  QCOMPARE(list->currentIndex(), index);
}

void ChooserTest::firstOpeningHasNothingSelected() {
  // Created with the provinces already listed, none selected.
  QCOMPARE(Combo("ComboBox1")->count(), 2);
  QCOMPARE(Combo("ComboBox1")->itemText(1), U("江苏"));

  const bool stillOpen = WhileOpen([&] {
    QCOMPARE(form2_->windowTitle(), U("切换城市"));
    QCOMPARE(form2_->size(), QSize(405, 232));
    QCOMPARE(form2_->minimumSize(), form2_->maximumSize());
    const Qt::WindowFlags flags = form2_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    // Centred over the main window, give or take the frame that Qt allows for
    // when the window system has not told it the frame yet.
    const QPoint offset = form2_->frameGeometry().center() - form1_->frameGeometry().center();
    QVERIFY(std::abs(offset.x()) <= 10 && std::abs(offset.y()) <= 40);

    QCOMPARE(Combo("ComboBox1")->currentIndex(), -1);
    // Each entry of the drop-down list is 13 pixels high.
    QCOMPARE(Combo("ComboBox1")->view()->sizeHintForRow(0), 13);
    QCOMPARE(Combo("ComboBox2")->count(), 0);
    QCOMPARE(form2_->focusWidget(), Combo("ComboBox1"));
    // The id list is hidden and takes no focus, so Tab skips it.
    QVERIFY(!Combo("ComboBox3")->isVisible());
    QCOMPARE(Combo("ComboBox3")->focusPolicy(), Qt::NoFocus);

    // Focus order: province list, city list, button; the id list is skipped.
    QTest::keyClick(form2_->focusWidget(), Qt::Key_Tab);
    QCOMPARE(form2_->focusWidget(), Combo("ComboBox2"));
    QTest::keyClick(form2_->focusWidget(), Qt::Key_Tab);
    QCOMPARE(form2_->focusWidget(), form2_->findChild<QPushButton*>("Button1"));
    QTest::keyClick(form2_->focusWidget(), Qt::Key_Tab);
    QCOMPARE(form2_->focusWidget(), Combo("ComboBox1"));

    // Pressing the button with no province or city chosen closes the chooser and changes neither
    // the main window nor the saved row.
    QTest::mouseClick(form2_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  QVERIFY(!stillOpen);
  QCOMPARE(MainCaption(), U("当前城市: 北京"));
  QCOMPARE(GridRows(), 3);
  QCOMPARE(Saved("city"), Gbk("北京"));
}

void ChooserTest::confirmWithoutCityOnlyCloses() {
  QLineEdit* q1 = form1_->findChild<QLineEdit*>("q1");
  q1->setText(U("1路"));
  const bool stillOpen = WhileOpen([&] {
    Choose(Combo("ComboBox1"), 0);
    // 广东 brings its two cities into ComboBox2 with none selected, and their two ids into
    // ComboBox3.
    QCOMPARE(Combo("ComboBox2")->count(), 2);
    QCOMPARE(Combo("ComboBox2")->itemText(1), U("深圳"));
    QCOMPARE(Combo("ComboBox2")->currentIndex(), -1);
    QCOMPARE(Combo("ComboBox3")->count(), 2);

    // A city, then another province: the city list is refilled with nothing selected.
    Choose(Combo("ComboBox2"), 1);
    Choose(Combo("ComboBox1"), 1);
    // Choosing 江苏 replaces the city list with its one city, clears the selection, and refills the
    // ids with 30.
    QCOMPARE(Combo("ComboBox2")->count(), 1);
    QCOMPARE(Combo("ComboBox2")->itemText(0), U("南京"));
    QCOMPARE(Combo("ComboBox2")->currentIndex(), -1);
    QCOMPARE(Combo("ComboBox3")->itemText(0), U("30"));

    QTest::mouseClick(form2_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  // A province but no city chosen: the button only closes, leaving the query text, the current
  // city and the saved row as they were.
  QVERIFY(!stillOpen);
  QCOMPARE(MainCaption(), U("当前城市: 北京"));
  QCOMPARE(GridRows(), 3);
  QCOMPARE(q1->text(), U("1路"));
  QCOMPARE(Saved("city"), Gbk("北京"));
  QCOMPARE(Saved("cid"), std::string("1"));
}

void ChooserTest::confirmAppliesChosenCity() {
  QLineEdit* q1 = form1_->findChild<QLineEdit*>("q1");
  q1->setText(U("1路"));
  const bool stillOpen = WhileOpen([&] {
    Choose(Combo("ComboBox1"), 0);
    Choose(Combo("ComboBox2"), 1);
    QTest::mouseClick(form2_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  // Confirming 广东/深圳 shows its two lines (211, 212), resets the query label and text, makes 21 the
  // current id and saves 深圳 with 21.
  QVERIFY(!stillOpen);
  QCOMPARE(MainCaption(), U("当前城市: 深圳"));
  QCOMPARE(GridRows(), 2);
  QCOMPARE(form1_->findChild<QTableView*>("DBGridEh1")->model()->index(0, 0).data().toString(),
           U("深1路"));
  QCOMPARE(form1_->findChild<QLabel*>("sm1")->text(), U("线路查询:"));
  QCOMPARE(q1->text(), QString());
  QCOMPARE(form1_->Logic().State().curcid, std::string("21"));
  QCOMPARE(Saved("city"), Gbk("深圳"));
  QCOMPARE(Saved("cid"), std::string("21"));
}

void ChooserTest::closeBoxKeepsChoiceAndPlace() {
  QPoint leftAt;
  bool stillOpen = WhileOpen([&] {
    Choose(Combo("ComboBox1"), 1);
    Choose(Combo("ComboBox2"), 0);
    // Moved the way the window manager moves it, not by the program.
    leftAt = form2_->pos() + QPoint(-41, 27);
    form2_->windowHandle()->setFramePosition(leftAt);
    QTRY_COMPARE(form2_->pos(), leftAt);
    // The close box does not apply the choice but keeps it: the next opening shows 江苏/南京 at the
    // place the window was left.
    form2_->close();  // the title bar's close box
  });
  QVERIFY(!stillOpen);
  QCOMPARE(MainCaption(), U("当前城市: 北京"));
  QCOMPARE(Saved("city"), Gbk("北京"));

  stillOpen = WhileOpen([&] {
    QCOMPARE(form2_->pos(), leftAt);
    QCOMPARE(Combo("ComboBox1")->currentText(), U("江苏"));
    QCOMPARE(Combo("ComboBox2")->currentText(), U("南京"));
    QTest::mouseClick(form2_->findChild<QPushButton*>("Button1"), Qt::LeftButton);
  });
  QVERIFY(!stillOpen);
  // Confirming that kept choice applies 南京 (30), which has one line.
  QCOMPARE(MainCaption(), U("当前城市: 南京"));
  QCOMPARE(GridRows(), 1);
  QCOMPARE(Saved("cid"), std::string("30"));
}

void ChooserTest::escAndEnterInListDoNothing() {
  bool stillOpen = WhileOpen([&] {
    // Esc is pressed on the province list, which has the focus on opening.
    QTest::keyClick(form2_->focusWidget(), Qt::Key_Escape);
    QVERIFY(form2_->isVisible());

    Choose(Combo("ComboBox1"), 0);
    Choose(Combo("ComboBox2"), 0);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(Combo("ComboBox2"), key);
      QTest::keyClick(Combo("ComboBox1"), key);
    }
    QTest::keyClick(form2_, Qt::Key_Escape);
    QVERIFY(form2_->isVisible());
    QCOMPARE(MainCaption(), U("当前城市: 北京"));
  });
  // Neither Esc nor Enter closed the chooser; WhileOpen had to close it.
  QVERIFY(stillOpen);
  QCOMPARE(MainCaption(), U("当前城市: 北京"));

  // Enter does press the button once the button itself has the focus.
  stillOpen = WhileOpen([&] {
    QPushButton* button = form2_->findChild<QPushButton*>("Button1");
    // The button is neither default nor auto-default, which is why Enter in a list did not press
    // it.
    QVERIFY(!button->isDefault() && !button->autoDefault());
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
  });
  QVERIFY(!stillOpen);
  // The chooser kept 广东/广州 from the first opening, so pressing the button applies 广州.
  QCOMPARE(MainCaption(), U("当前城市: 广州"));
}

// The long names are appended straight to the lists, with no data file behind them, and selected
// so that each field shows them.
void ChooserTest::longNamesFitInEverySkin() {
  // The longest province name, eight characters, and a nine-character city.
  form2_->AppendToList(ChooserList::Provinces, Gbk("新疆维吾尔自治区"));
  form2_->AppendToList(ChooserList::Cities, Gbk("博尔塔拉蒙古自治州"));
  for (QComboBox* list : {Combo("ComboBox1"), Combo("ComboBox2")}) {
    list->setCurrentIndex(list->count() - 1);
  }
  form2_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form2_));

  for (int skin = 0; skin < kSkinCount; ++skin) {
    SelectSkin(skin);
    const QString inSkin = SkinItemName(skin) + QStringLiteral(": ");
    for (QComboBox* list : {Combo("ComboBox1"), Combo("ComboBox2")}) {
      QStyleOptionComboBox option;
      option.initFrom(list);
      option.subControls = QStyle::SC_All;
      option.currentText = list->currentText();
      // The width the style leaves for text in the field, beside the arrow, in the current skin.
      const int field =
          list->style()
              ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
              .width();
      // horizontalAdvance is the width the current text takes in the list's font.
      const int needed = list->fontMetrics().horizontalAdvance(list->currentText());
      QVERIFY2(
          needed <= field,
          qPrintable(inSkin + list->currentText() +
                     QStringLiteral(" needs %1 pixels, the field has %2").arg(needed).arg(field)));
    }
    // Labels only across: their line box is taller than the 13 pixels they
    // have, the characters themselves are not.
    for (const char* name : {"Label1", "Label2"}) {
      const QLabel* label = form2_->findChild<QLabel*>(name);
      QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(inSkin + name));
    }
    const QPushButton* button = form2_->findChild<QPushButton*>("Button1");
    QVERIFY2(button->sizeHint().width() <= button->width() &&
                 button->sizeHint().height() <= button->height(),
             qPrintable(inSkin + QStringLiteral("Button1")));
  }
  form2_->hide();
}

// Creates the application and runs every private slot, calling init before each test and cleanup
// after it.
QTEST_MAIN(ChooserTest)
#include "chooser_test.moc"
