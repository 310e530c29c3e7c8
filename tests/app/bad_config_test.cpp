// The program itself, started from a folder whose configuration file is
// missing or unusable: it shows one error box and no window of its own, and
// exits with 1 once the box is closed. The box is watched for and closed
// through the X server, as a window manager would close it.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// After Qt's headers: Xlib defines macros (None, Status) that Qt's own names would meet.
#include <X11/Xlib.h>

namespace qivobus::test {
namespace {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

// The UTF-8 title of a window, or its plain one.
QString WindowTitle(Display* display, Window window) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  QString title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
  }
  if (data != nullptr) XFree(data);
  if (title.isEmpty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
      title = QString::fromLatin1(name);
      XFree(name);
    }
  }
  return title;
}

// Titles and ids of the top-level windows on screen.
QList<std::pair<QString, Window>> ShownWindows(Display* display) {
  QList<std::pair<QString, Window>> shown;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    return shown;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      shown.append({WindowTitle(display, children[i]), children[i]});
    }
  }
  if (children != nullptr) XFree(children);
  return shown;
}

// Asks the window to close, as the close box of a window manager does.
void CloseWindow(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace

class BadConfigTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Display, DisplayCloser> display_;

 private slots:
  void initTestCase() {
    display_.reset(XOpenDisplay(nullptr));
    if (!display_) QSKIP("no X display");
  }

  void programShowsOneBoxAndExitsWithOne_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("no configuration file") << "missing";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("no pass_phrase line") << "other keys";
    QTest::newRow("pass phrase of the wrong form") << "bad value";
    QTest::newRow("folder in its place") << "folder";
  }
  void programShowsOneBoxAndExitsWithOne() {
    QFETCH(QString, kind);
    Display* display = display_.get();

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("qivobus"));
    QVERIFY(QFile::copy(QStringLiteral(QIVOBUS_PROGRAM), program));
    const QString config = folder.filePath(QStringLiteral("qivobus.conf"));
    const auto write = [&config](const QByteArray& text) {
      QFile file(config);
      return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    if (kind == "empty") QVERIFY(write(""));
    if (kind == "other keys") QVERIFY(write("# key\nservice = x\n"));
    if (kind == "bad value") QVERIFY(write("pass_phrase = QIVO2026121K\n"));
    if (kind == "folder") QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("qivobus.conf")));

    QProcess run;
    run.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(environment);
    run.start(program, {});
    QVERIFY(run.waitForStarted());

    // The box is titled with the program file's name.
    QList<std::pair<QString, Window>> shown;
    const auto boxShown = [&] {
      shown = ShownWindows(display);
      for (const auto& [title, window] : shown) {
        if (title == QStringLiteral("qivobus")) return true;
      }
      return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(boxShown() || run.state() == QProcess::NotRunning, 20000);
    QVERIFY2(run.state() == QProcess::Running, run.readAllStandardError().constData());
    QCOMPARE(shown.size(), 1);
    QTest::qWait(300);  // nothing else comes up beside it
    QCOMPARE(ShownWindows(display).size(), 1);

    CloseWindow(display, shown.front().second);
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 1);
    // Nothing was created or written beside the program.
    QStringList left = QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    left.removeAll(QStringLiteral("qivobus"));
    left.removeAll(QStringLiteral("qivobus.conf"));
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u", "_qs)));
  }
};

}  // namespace qivobus::test

QTEST_GUILESS_MAIN(qivobus::test::BadConfigTest)
#include "bad_config_test.moc"
