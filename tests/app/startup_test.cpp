#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "error_report.h"
#include "fixture_file.h"
#include "http_stub.h"
#include "modal_box_recorder.h"
#include "startup.h"
#include "temp_dir.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"

namespace qivobus::test {
namespace {

using testing::FixtureData;
using testing::Gbk;

const std::string kPingTarget = "/bustj.php?ref=qivobus";

// Two provinces; Beijing with id "1" is the default city, Shenzhen has three
// lines, and one city has none.
FixtureData Fixture() {
  FixtureData data;
  data.provinces = {Gbk("北京市"), Gbk("广东省")};
  data.cities = {{Gbk("北京市"), Gbk("北京"), "1"},
                 {Gbk("广东省"), Gbk("深圳"), "440300"},
                 {Gbk("广东省"), Gbk("空城"), "440999"}};
  auto line = [](std::string cid, std::string id, const char* name, const char* stations) {
    testing::FixtureLine line;
    line.cid = std::move(cid);
    line.id = std::move(id);
    line.lm = Gbk(name);
    line.start = Gbk("甲站-->乙站");
    line.bz = Gbk("备注");
    line.sh = Gbk(stations);
    line.xh = Gbk("乙站,甲站");
    return line;
  };
  data.lines = {line("1", "bj-1", "一路", "甲站,天安门,乙站"),
                line("1", "bj-2", "二路", "甲站,王府井,乙站"),
                line("440300", "sz-1", "深1路", "甲站,福田,乙站"),
                line("440300", "sz-2", "深2路", "甲站,罗湖,乙站"),
                line("440300", "sz-3", "深3路", "甲站,南山,乙站")};
  data.saved = testing::FixtureSavedCity{Gbk("深圳"), "440300"};
  return data;
}

template <typename Widget>
Widget* Child(QObject* window, const char* name) {
  Widget* widget = window->findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) qFatal("no child %s", name);
  return widget;
}

QString GroupBox1Caption(TForm1& form1) { return Child<QGroupBox>(&form1, "GroupBox1")->title(); }

// Requests that came from the program itself rather than from the About
// window's web page: the browser only ever asks for the About page and the
// site's icon.
std::vector<RecordedRequest> ProgramRequests(const HttpStub& service) {
  std::vector<RecordedRequest> own;
  for (const RecordedRequest& request : service.Requests()) {
    if (request.target != "/bustj.php?ref=shuoming" && request.target != "/favicon.ico")
      own.push_back(request);
  }
  return own;
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private:
  std::optional<testing::TempDir> folder_;
  std::optional<HttpStub> service_;
  StartupOptions options_;

  // Starts the program on a data file with the given rows.
  StartupResult Start(const FixtureData& data) {
    options_.dataFile = testing::CreateFixtureFile(*folder_ / "doraver.fre", data);
    return RunStartup(options_);
  }
  int Pings() const { return service_->CountRequests(kPingTarget); }

 private slots:
  void init() {
    folder_.emplace();
    service_.emplace();
    service_->SetResponse(kPingTarget, {200, "OK", {}, "<html>counted</html>"});
    options_ = StartupOptions{};
    options_.serviceAddress = service_->Address();
    options_.pingLimits = {std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)};
  }
  void cleanup() {
    service_.reset();
    folder_.reset();
  }

  // The service answers: no sign of the ping, the saved city listed in
  // line-query mode, the chooser and the About window ready but hidden.
  void normalStart() {
    ModalBoxRecorder boxes([this] { return Pings(); });
    StartupResult windows = Start(Fixture());

    QCOMPARE(boxes.Boxes().size(), 0u);
    QCOMPARE(Pings(), 1);
    QVERIFY(windows.form1->isVisible());
    QVERIFY(windows.form2 && !windows.form2->isVisible());
    QVERIFY(windows.form3 && !windows.form3->isVisible());
    QCOMPARE(GroupBox1Caption(*windows.form1), u"当前城市: 深圳"_qs);
    const SearchState& state = windows.form1->Logic().State();
    QCOMPARE(state.curcid, "440300");
    QCOMPARE(state.qtype, QueryMode::Line);
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 3);
    QCOMPARE(Child<QLabel>(windows.form1.get(), "sm1")->text(), u"线路查询:"_qs);
    QCOMPARE(Child<QComboBox>(windows.form2.get(), "ComboBox1")->count(), 2);
    QVERIFY(Child<QLabel>(windows.form3.get(), "Label1")->text().startsWith(u"本软件"_qs));

    // Using the program sends nothing of its own.
    Child<QLineEdit>(windows.form1.get(), "q1")->setText(u"深2"_qs);
    QTest::mouseClick(Child<QPushButton>(windows.form1.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 1);
    windows.form1->Logic().SetCurrentCity(Gbk("北京"), "1");
    windows.form1->Logic().Button200Click();
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 2);
    QTest::qWait(300);
    const std::vector<RecordedRequest> own = ProgramRequests(*service_);
    QCOMPARE(own.size(), 1u);
    QCOMPARE(own.front().target, kPingTarget);
  }

  // A failing ping gives one error box before any window is visible; then
  // the program starts as usual and works.
  void failingPing_data() {
    QTest::addColumn<int>("status");  // 0: nothing listens at the address
    QTest::addColumn<QString>("words");
    QTest::newRow("error status") << 404 << "answered the visit ping with HTTP status 404";
    QTest::newRow("redirect") << 302 << "with a redirect (HTTP status 302)";
    QTest::newRow("no service") << 0 << "could not be reached (connection refused)";
  }
  void failingPing() {
    QFETCH(int, status);
    QFETCH(QString, words);
    if (status == 0) {
      // A port that was just in use and is free again.
      const std::string gone = HttpStub().Address();
      options_.serviceAddress = gone;
    } else {
      service_->SetResponse(kPingTarget, {status, "Status", {{"Location", "/"}}, ""});
    }

    ModalBoxRecorder boxes;
    StartupResult windows = Start(Fixture());

    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, ApplicationTitle());
    QVERIFY2(box.text.contains(words), qPrintable(box.text));
    QVERIFY2(box.visibleWindows.isEmpty(), qPrintable(box.visibleWindows.join(", ")));
    QCOMPARE(ProgramRequests(*service_).size(), status == 0 ? 0u : 1u);

    QVERIFY(windows.form1->isVisible());
    QCOMPARE(GroupBox1Caption(*windows.form1), u"当前城市: 深圳"_qs);
    QCOMPARE(windows.form1->Logic().State().qtype, QueryMode::Line);
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 3);
    QCOMPARE(Child<QComboBox>(windows.form2.get(), "ComboBox1")->count(), 2);
    Child<QLineEdit>(windows.form1.get(), "q1")->setText(u"深3"_qs);
    QTest::mouseClick(Child<QPushButton>(windows.form1.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 1);
    QCOMPARE(boxes.Boxes().size(), 1u);
  }

  void twoStartsSendTwoPings() {
    ModalBoxRecorder boxes;
    {
      StartupResult first = Start(Fixture());
      QCOMPARE(Pings(), 1);
    }
    StartupResult second = RunStartup(options_);
    QCOMPARE(Pings(), 2);
    QCOMPARE(boxes.Boxes().size(), 0u);
  }

  // Without a settings row the default city is current.
  void noSettingsRow() {
    FixtureData data = Fixture();
    data.saved.reset();
    ModalBoxRecorder boxes;
    StartupResult windows = Start(data);

    QCOMPARE(boxes.Boxes().size(), 0u);
    QCOMPARE(GroupBox1Caption(*windows.form1), u"当前城市: 北京"_qs);
    QCOMPARE(windows.form1->Logic().State().curcid, "1");
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 2);
    QCOMPARE(Pings(), 1);
  }

  // The listing's warning comes while no window is visible yet, and the
  // ping goes out only after it was closed.
  void savedCityWithoutLines() {
    FixtureData data = Fixture();
    data.saved = testing::FixtureSavedCity{Gbk("空城"), "440999"};
    ModalBoxRecorder boxes([this] { return Pings(); });
    StartupResult windows = Start(data);

    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.title, "Warning");
    QCOMPARE(box.text, u"查询方式或输入内容是否有误?"_qs);
    QCOMPARE(box.noteAtThatMoment, 0);
    QVERIFY2(box.visibleWindows.isEmpty(), qPrintable(box.visibleWindows.join(", ")));
    QCOMPARE(Pings(), 1);
    QVERIFY(windows.form1->isVisible());
    QCOMPARE(GroupBox1Caption(*windows.form1), u"当前城市: 空城"_qs);
  }

  // The main window's creation stops at the failing step: no listing, no
  // ping. The chooser reports its own failure; the About window, and the
  // main window itself, still come up.
  void dataFileWithoutTables() {
    const DataFileSettings file = testing::CreateFixtureFile(*folder_ / "doraver.fre", Fixture());
    for (const char* table : {"bus", "city", "sheng", "uconf"})
      testing::ExecuteOn(file, std::string("DROP TABLE ") + table);
    options_.dataFile = file;

    ModalBoxRecorder boxes([this] { return Pings(); });
    StartupResult windows = RunStartup(options_);

    QCOMPARE(boxes.Boxes().size(), 2u);
    for (const SeenBox& box : boxes.Boxes()) {
      QCOMPARE(box.icon, QMessageBox::Critical);
      QCOMPARE(box.title, ApplicationTitle());
      QVERIFY2(box.visibleWindows.isEmpty(), qPrintable(box.visibleWindows.join(", ")));
    }
    QVERIFY2(boxes.Boxes()[0].text.contains("uconf"), qPrintable(boxes.Boxes()[0].text));
    QVERIFY2(boxes.Boxes()[1].text.contains("sheng"), qPrintable(boxes.Boxes()[1].text));
    QCOMPARE(Pings(), 0);
    QCOMPARE(GroupBox1Caption(*windows.form1), u"公交查询"_qs);
    QVERIFY(windows.form2 != nullptr);
    QVERIFY(windows.form3 != nullptr);
    QVERIFY(Child<QLabel>(windows.form3.get(), "Label1")->text().startsWith(u"本软件"_qs));
    QVERIFY(windows.form1->isVisible());
  }
};

int RunStartupTests(int argc, char** argv) {
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace qivobus::test

#include "startup_test.moc"
