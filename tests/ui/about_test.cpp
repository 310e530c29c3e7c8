// The About window with its page served on the loopback by the test itself,
// and the filter that keeps right clicks out of that page.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "fixture_file.h"
#include "http_stub.h"
#include "right_click_filter.h"
#include "skins.h"
#include "temp_dir.h"
#include "tform1.h"
#include "tform3.h"

using namespace qivobus;
using namespace qivobus::testing;
using qivobus::test::HttpStub;
using qivobus::test::StubResponse;

namespace {

// The only target the stub answers with kAboutPage; tests count the requests made for it.
constexpr const char* kAboutTarget = "/bustj.php?ref=shuoming";

// Records every mouse button event the page itself sees, as "type:button".
constexpr const char* kAboutPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>about</title></head>
<body style="margin:0"><div style="width:100vw;height:100vh">qivo</div>
<script>
window.seen = [];
['mousedown', 'mouseup', 'dblclick', 'contextmenu'].forEach(function (type) {
  document.addEventListener(type, function (e) { window.seen.push(type + ':' + e.button); }, true);
});
</script></body></html>)";

// Turns the UTF-8 literals of these tests into QString, so they can be compared with widget text.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Runs script in the page and waits for its value.
QVariant RunJavaScript(QWebEngineView* view, const QString& script) {
  // The answer lives in a shared_ptr because the callback may still run after a timed-out wait has
  // returned; it then writes to the shared object, not to a finished stack frame.
  auto answer = std::make_shared<std::optional<QVariant>>();
  view->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
  if (!QTest::qWaitFor([&] { return answer->has_value(); }, 5000)) return QStringLiteral("<none>");
  return **answer;
}

// Gives the page's record as "type:button" entries joined by spaces, using DOM button numbers: 0
// for left, 2 for right.
QString Seen(QWebEngineView* view) {
  return RunJavaScript(view, QStringLiteral("window.seen.join(' ')")).toString();
}

// Clicks through the window system, so the click takes the same road as a
// user's: the window, then the widget under the pointer, with the context
// menu event the toolkit makes of a right click.
void ClickAt(QWidget* widget, Qt::MouseButton button, bool doubleClick = false) {
  QWidget* window = widget->window();
  // The widget's centre in the top-level window's coordinates, since the click is sent to that
  // window and not to the widget.
  const QPoint point = widget->mapTo(window, widget->rect().center());
  if (doubleClick) {
    // Sending to the QWindow lets Qt deliver the click as it would a real one, so application-wide
    // event filters see it.
    QTest::mouseDClick(window->windowHandle(), button, Qt::NoModifier, point);
  } else {
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, point);
  }
}

// Left-clicks the page until the page reports the click: the page takes
// input only some time after it has loaded.
bool LeftClickReachesPage(QWebEngineView* view) {
  // At most 20 attempts with 500 ms each, about 10 s before giving up.
  for (int attempt = 0; attempt < 20; ++attempt) {
    ClickAt(view, Qt::LeftButton);
    // mouseup:0 is the left button's release as the page records it.
    if (QTest::qWaitFor([&] { return Seen(view).contains(QStringLiteral("mouseup:0")); }, 500)) {
      return true;
    }
  }
  return false;
}

// Closes popups one after another until none is active, so no menu left by a right click stays
// open for the next step.
void CloseAnyPopup() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Kinds of event for the filter's table.
enum class Sent {
  RightPress,
  RightRelease,
  RightDoubleClick,
  LeftPress,
  MiddlePress,
  LeftDoubleClick,
  MoveWithRightHeld,
  // The two context-menu kinds differ only in their reason; the table expects the mouse one to be
  // dropped and the keyboard one to pass.
  MouseContextMenu,
  KeyboardContextMenu,
  KeyPress,
};

// Builds one event of the given kind at the fixed point (5, 5); the caller owns it.
std::unique_ptr<QEvent> MakeEvent(Sent sent) {
  const QPointF at(5, 5);
  // button is the button that changed, held the buttons down after the event: a right release
  // leaves none held, and a move changes none while right is held.
  auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
    return std::make_unique<QMouseEvent>(type, at, at, button, held, Qt::NoModifier);
  };
  switch (sent) {
    case Sent::RightPress:
      return mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    case Sent::RightRelease:
      return mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    case Sent::RightDoubleClick:
      return mouse(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton);
    case Sent::LeftPress:
      return mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    case Sent::MiddlePress:
      return mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton);
    case Sent::LeftDoubleClick:
      return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    case Sent::MoveWithRightHeld:
      return mouse(QEvent::MouseMove, Qt::NoButton, Qt::RightButton);
    case Sent::MouseContextMenu:
      return std::make_unique<QContextMenuEvent>(QContextMenuEvent::Mouse, QPoint(5, 5));
    case Sent::KeyboardContextMenu:
      return std::make_unique<QContextMenuEvent>(QContextMenuEvent::Keyboard, QPoint(5, 5));
    case Sent::KeyPress:
      return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  }
  // Reached only for a value outside the enum.
  return nullptr;
}

}  // namespace

// Lets Sent be a QTest data column that QFETCH can read.
Q_DECLARE_METATYPE(Sent)

class AboutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();

  void filterDecides_data();
  void filterDecides();

  void textAndLayout();
  void pageRequestedOnceAndKeptAcrossOpenings();
  void rightClickNeverReachesPage();
  void rightClickWithoutFilterWouldReachPage();
  void rightClickOnDetailsStillOpensPopup();
  void unreachableServiceHoldsNothingUp_data();
  void unreachableServiceHoldsNothingUp();

 private:
  // Looked up by object name on each call, in the About window.
  QWebEngineView* Browser() const { return form3_->findChild<QWebEngineView*>("WebBrowser1"); }
  // Opens the About window through the main window's menu and runs steps
  // while it is shown modally; closes it afterwards if the steps did not.
  // Returns whether it was still open.
  bool WhileOpen(const std::function<void()>& steps);

  // Serves kAboutPage for the whole run and records every request, which the tests count.
  std::unique_ptr<HttpStub> stub_;
  // Holds the fixture data file the main window opens.
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<TForm1> form1_;
  TForm3* form3_ = nullptr;  // owned by form1_
};

// Order matters: the stub comes first because its address goes to both windows, and form3_ is
// registered with the main window before N5 can open it. Waiting here for the first load gives the
// tests a page that has already loaded.
void AboutTest::initTestCase() {
  stub_ = std::make_unique<HttpStub>();
  stub_->SetResponse(
      kAboutTarget,
      StubResponse{200, "OK", {{"Content-Type", "text/html; charset=utf-8"}}, kAboutPage});

  dir_ = std::make_unique<TempDir>();
  FixtureData data;
  data.provinces = {Gbk("广东")};
  data.cities = {{Gbk("广东"), Gbk("广州"), "20"}};
  data.saved = FixtureSavedCity{Gbk("广州"), "20"};
  // A minimal catalogue: one province, one city, and a saved city that is that city.
  const DataFileSettings file = CreateFixtureFile(*dir_ / "doraver.fre", data);

  form1_ = std::make_unique<TForm1>(CoreSettings{file, stub_->Address()}, [] {});
  form3_ = new TForm3(stub_->Address(), form1_.get());
  form1_->SetForm3(form3_);

  QSignalSpy loaded(Browser(), &QWebEngineView::loadFinished);
  form3_->FormCreate();
  QCOMPARE(loaded.count(), 0);  // the page loads after FormCreate has returned
  // Up to 30 s, since the first load also starts the web engine.
  QVERIFY(loaded.wait(30000));
  // loadFinished reports true only when the page loaded.
  QCOMPARE(loaded.first().first().toBool(), true);

  form1_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
}

// Teardown is the reverse of creation: the windows go before the folder with their data file and
// before the stub whose address they were given.
void AboutTest::cleanupTestCase() {
  form1_.reset();
  dir_.reset();
  stub_.reset();
}

// Triggering N5 shows the About window modally, inside its own event loop. The zero-delay timer
// fires within that loop, so steps run while the window is up. If trigger() returns and the timer
// has not run, the window never entered a modal loop. done(Rejected) closes a window the steps
// left open, so a failed step cannot block the test.
bool AboutTest::WhileOpen(const std::function<void()>& steps) {
  bool ran = false;
  bool stillOpen = false;
  QTimer::singleShot(0, form3_, [&] {
    ran = true;
    if (!form3_->isVisible() || !form3_->isModal()) {
      QFAIL("the About window is not shown modally");
    } else {
      steps();
    }
    stillOpen = form3_->isVisible();
    if (stillOpen) form3_->done(QDialog::Rejected);
  });
  form1_->findChild<QAction*>("N5")->trigger();
  // qFail records the failure without returning, which fits here because QFAIL's bare return
  // cannot leave a function that returns bool.
  if (!ran) QTest::qFail("the About window was never shown", __FILE__, __LINE__);
  return stillOpen;
}

// receiver names an object relative to the widget the filter guards; dropped is the value
// eventFilter must return. By these rows, right press, release, double click and mouse context
// menu are dropped on descendants of that widget at any depth, plain QObjects included. They pass
// on the widget itself and on an unrelated one, as do other buttons, a move with right held, the
// keyboard context menu and keys.
void AboutTest::filterDecides_data() {
  QTest::addColumn<QString>("receiver");
  QTest::addColumn<Sent>("sent");
  QTest::addColumn<bool>("dropped");

  QTest::newRow("right press inside") << "grandchild" << Sent::RightPress << true;
  QTest::newRow("right release inside") << "grandchild" << Sent::RightRelease << true;
  QTest::newRow("right double click inside") << "grandchild" << Sent::RightDoubleClick << true;
  QTest::newRow("mouse context menu inside") << "grandchild" << Sent::MouseContextMenu << true;
  QTest::newRow("right press on a direct child") << "child" << Sent::RightPress << true;
  QTest::newRow("right press on an object inside") << "object" << Sent::RightPress << true;
  QTest::newRow("right press on the browser itself") << "browser" << Sent::RightPress << false;
  QTest::newRow("right press elsewhere") << "outside" << Sent::RightPress << false;
  QTest::newRow("mouse context menu elsewhere") << "outside" << Sent::MouseContextMenu << false;
  QTest::newRow("left press inside") << "grandchild" << Sent::LeftPress << false;
  QTest::newRow("middle press inside") << "grandchild" << Sent::MiddlePress << false;
  QTest::newRow("left double click inside") << "grandchild" << Sent::LeftDoubleClick << false;
  QTest::newRow("move with right held inside") << "grandchild" << Sent::MoveWithRightHeld << false;
  QTest::newRow("keyboard context menu inside")
      << "grandchild" << Sent::KeyboardContextMenu << false;
  QTest::newRow("key press inside") << "grandchild" << Sent::KeyPress << false;
}

void AboutTest::filterDecides() {
  QFETCH(QString, receiver);
  QFETCH(Sent, sent);
  QFETCH(bool, dropped);

  // browser has a child, which holds both a grandchild widget and a plain QObject; outside is
  // unrelated to it.
  QWidget browser;
  auto* child = new QWidget(&browser);
  auto* grandchild = new QWidget(child);
  auto* object = new QObject(child);
  QWidget outside;
  const std::map<QString, QObject*> receivers = {{"browser", &browser},
                                                 {"child", child},
                                                 {"grandchild", grandchild},
                                                 {"object", object},
                                                 {"outside", &outside}};

  RightClickFilter filter(&browser);
  const std::unique_ptr<QEvent> event = MakeEvent(sent);
  // eventFilter is called directly, with no window or event loop involved; at() throws if a row
  // names an unknown receiver.
  QCOMPARE(filter.eventFilter(receivers.at(receiver), event.get()), dropped);
}

void AboutTest::textAndLayout() {
  const QString text =
      U("本软件为您提供全国qivo个城市的公交查询、支持线路查询，站点查询，站对站查询；"
        "是您交通出行的好帮手。\r\n"
        "使用完全免费，无任何插件，支持城市公交数据离线查询。qivo公交网真诚为你服务。");
  auto* label = form3_->findChild<QLabel*>("Label1");
  // The text keeps its \r\n between the two paragraphs as it is.
  QCOMPARE(label->text(), text);
  QVERIFY(label->wordWrap());
  QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("GroupBox1"));
  QCOMPARE(form3_->windowTitle(), U("关于..."));
  QCOMPARE(form3_->findChild<QGroupBox*>("GroupBox1")->title(), U("关于软件"));
  QCOMPARE(form3_->findChild<QPushButton*>("Button1")->text(), U("返回"));

  // A fixed size: equal minimum and maximum leave the window no room to resize.
  QCOMPARE(form3_->size(), QSize(576, 399));
  QCOMPARE(form3_->minimumSize(), form3_->maximumSize());
  const Qt::WindowFlags flags = form3_->windowFlags();
  QVERIFY(flags & Qt::WindowCloseButtonHint);
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                     Qt::WindowContextHelpButtonHint)));
  // Each rectangle is relative to the widget's parent, so Label1's lies inside GroupBox1.
  const std::pair<const char*, QRect> places[] = {{"GroupBox1", {16, 16, 545, 105}},
                                                  {"Label1", {16, 24, 513, 65}},
                                                  {"WebBrowser1", {16, 128, 545, 217}},
                                                  {"Button1", {488, 360, 73, 33}}};
  for (const auto& [name, place] : places) {
    QCOMPARE(form3_->findChild<QWidget*>(name)->geometry(), place);
  }
  // Both paragraphs, wrapped at 10 points, fit the label's height, and "返回"
  // its button, in every skin.
  QCOMPARE(label->font().pointSize(), 10);
  const auto* back = form3_->findChild<QPushButton*>("Button1");
  for (int skin = 0; skin < kSkinCount; ++skin) {
    SelectSkin(skin);
    // heightForWidth gives the height of the wrapped text at the label's current width; on failure
    // the message shows that height.
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
             qPrintable(QString::number(label->heightForWidth(label->width()))));
    QStyleOptionButton option;
    option.initFrom(back);
    option.text = back->text();
    // The contents rectangle is the part of the button the style leaves for text, inside its frame
    // and margins.
    const QRect inside =
        back->style()->subElementRect(QStyle::SE_PushButtonContents, &option, back);
    const QSize text = back->fontMetrics().size(Qt::TextSingleLine, back->text());
    QVERIFY2(text.width() <= inside.width() && text.height() <= inside.height(),
             qPrintable(SkinItemName(skin)));
  }
  // Ends with skin 1 selected, so the tests after this one run in that skin.
  SelectSkin(1);
}

void AboutTest::pageRequestedOnceAndKeptAcrossOpenings() {
  // The single request counted here is the one made by FormCreate in initTestCase.
  QCOMPARE(stub_->CountRequests(kAboutTarget), 1);
  for (const auto& request : stub_->Requests()) {
    if (request.target == kAboutTarget) {
      QCOMPARE(request.requestLine, std::string("GET /bustj.php?ref=shuoming HTTP/1.1"));
    }
  }
  // A script global lives only as long as the loaded document, so finding it again later shows the
  // page was not reloaded.
  RunJavaScript(Browser(), QStringLiteral("window.mark = 'left here'"));

  QPoint leftAt;
  bool stillOpen = WhileOpen([&] {
    const QPoint offset = form3_->frameGeometry().center() - form1_->frameGeometry().center();
    // Centred over the main window at first, give or take the frame that Qt
    // allows for when the window system has not told it the frame yet.
    QVERIFY(std::abs(offset.x()) <= 10 && std::abs(offset.y()) <= 40);
    // Moves the window by an arbitrary offset through its frame position, as the window manager
    // would, so the next opening can be checked for the same place.
    leftAt = form3_->pos() + QPoint(23, -19);
    form3_->windowHandle()->setFramePosition(leftAt);
    QTRY_COMPARE(form3_->pos(), leftAt);
    QTest::mouseClick(form3_->findChild<QPushButton*>("Button1"), Qt::LeftButton);  // "返回"
  });
  QVERIFY(!stillOpen);

  stillOpen = WhileOpen([&] {
    // The second opening keeps the place the window was left at, and the page still holds the
    // mark.
    QCOMPARE(form3_->pos(), leftAt);
    QCOMPARE(RunJavaScript(Browser(), QStringLiteral("window.mark")).toString(), U("left here"));
    form3_->close();  // the close box
  });
  QVERIFY(!stillOpen);
  QTest::qWait(300);  // room for a reload that must not come
  QCOMPARE(stub_->CountRequests(kAboutTarget), 1);
  QCOMPARE(RunJavaScript(Browser(), QStringLiteral("window.mark")).toString(), U("left here"));
}

void AboutTest::rightClickNeverReachesPage() {
  form3_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form3_));
  QWebEngineView* view = Browser();
  // The first left click that arrives shows the page takes input; the record is then cleared for
  // the clicks under test.
  QVERIFY(LeftClickReachesPage(view));
  RunJavaScript(view, QStringLiteral("window.seen = []"));

  ClickAt(view, Qt::RightButton);
  ClickAt(view, Qt::RightButton, true);
  // The page handles input in order: once this left click is seen, anything
  // sent before it would have been seen too.
  const bool leftSeen = LeftClickReachesPage(view);
  // Results are read, and the popup and window closed, before any check, so a failed check cannot
  // leave a window or menu open.
  const QString seen = Seen(view);
  const bool menuShown = QApplication::activePopupWidget() != nullptr;
  CloseAnyPopup();
  form3_->hide();
  QVERIFY(leftSeen);
  // ":2" would be any event made by the right button.
  QVERIFY2(!seen.contains(QStringLiteral(":2")), qPrintable(seen));
  QVERIFY2(!seen.contains(QStringLiteral("contextmenu")), qPrintable(seen));
  // No popup either: the dropped click opened no context menu.
  QVERIFY(!menuShown);
}

void AboutTest::rightClickWithoutFilterWouldReachPage() {
  // Shows that the clicks above do reach the page when nothing drops them.
  QObject* filter = form3_->findChild<QObject*>("ApplicationEvents1");
  QVERIFY(filter != nullptr);
  form3_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form3_));
  QWebEngineView* view = Browser();
  QVERIFY(LeftClickReachesPage(view));
  RunJavaScript(view, QStringLiteral("window.seen = []"));

  // ApplicationEvents1 is installed on the application, so removing it from qApp lets the click
  // through; it is installed again before the check below.
  qApp->removeEventFilter(filter);
  ClickAt(view, Qt::RightButton);
  const bool reached =
      QTest::qWaitFor([&] { return Seen(view).contains(QStringLiteral("mousedown:2")); }, 5000);
  CloseAnyPopup();
  qApp->installEventFilter(filter);
  form3_->hide();
  QVERIFY2(reached, qPrintable(Seen(view)));
}

// The filter drops right clicks only inside the web view: on the main window's label xxxx, a right
// click still opens PopupMenu1.
void AboutTest::rightClickOnDetailsStillOpensPopup() {
  auto* xxxx = form1_->findChild<QLabel*>("xxxx");
  auto* popup = form1_->findChild<QMenu*>("PopupMenu1");
  QVERIFY(xxxx != nullptr && popup != nullptr);
  ClickAt(xxxx, Qt::RightButton);
  // QTRY_VERIFY polls while running the event loop, giving the menu time to appear.
  QTRY_VERIFY(popup->isVisible());
  popup->close();
}

// Two ways the service can fail: refusing the connection, or accepting it and never answering.
void AboutTest::unreachableServiceHoldsNothingUp_data() {
  QTest::addColumn<bool>("listening");
  QTest::newRow("nothing listening") << false;
  QTest::newRow("server never answers") << true;
}

void AboutTest::unreachableServiceHoldsNothingUp() {
  QFETCH(bool, listening);
  std::string address;
  std::unique_ptr<HttpStub> silent;
  if (listening) {
    silent = std::make_unique<HttpStub>(HttpStub::Mode::NeverAnswer);
    address = silent->Address();
  } else {
    // The temporary stub is destroyed at the end of this statement, leaving an address on which
    // nothing listens.
    address = HttpStub().Address();  // the port is free again once it is gone
  }

  // A second About window of its own, pointed at the failing address and destroyed when the test
  // ends.
  TForm3 form(address, form1_.get());
  auto* view = form.findChild<QWebEngineView*>("WebBrowser1");
  QSignalSpy loaded(view, &QWebEngineView::loadFinished);
  form.FormCreate();
  // FormCreate does not wait for the page, whichever way the service fails.
  QCOMPARE(loaded.count(), 0);

  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  // The label's text is there without the page, so the window is usable while the request hangs or
  // fails.
  QVERIFY(!form.findChild<QLabel*>("Label1")->text().isEmpty());
  if (listening) {
    // The browser works on this thread: wait with the event loop running.
    QVERIFY(QTest::qWaitFor([&] { return !silent->Requests().empty(); }, 20000));
    QCOMPARE(silent->Requests().front().target, std::string(kAboutTarget));
    // A server that never answers leaves the load unfinished, with no loadFinished signal.
    QCOMPARE(loaded.count(), 0);
  } else {
    QTRY_VERIFY_WITH_TIMEOUT(loaded.count() > 0, 20000);
    // A refused connection ends the load with loadFinished(false).
    QCOMPARE(loaded.first().first().toBool(), false);
  }
  form.hide();
}

int main(int argc, char** argv) {
  // Chromium refuses to run as root with its sandbox on.
  if (geteuid() == 0) {
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string withNoSandbox = flags != nullptr ? flags : "";
    // Appends the flag only when it is absent, keeping any flags already set.
    if (withNoSandbox.find("--no-sandbox") == std::string::npos) {
      withNoSandbox += " --no-sandbox";
      // Set before QApplication is created, because the web engine reads this variable when it
      // starts.
      setenv("QTWEBENGINE_CHROMIUM_FLAGS", withNoSandbox.c_str(), 1);
    }
  }
  // Qt WebEngine needs OpenGL contexts shared, and this attribute must be set before QApplication
  // exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  AboutTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "about_test.moc"
