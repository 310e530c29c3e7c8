// Start-up on data files that are broken or hold unexpected values: every
// failure is one error report with the data store's own message, start-up
// completes, and the main window stays usable.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "error_report.h"
#include "fixture_file.h"
#include "gbk.h"
#include "http_stub.h"
#include "modal_box_recorder.h"
#include "startup.h"
#include "temp_dir.h"
#include "tform1.h"
#include "tform2.h"

namespace qivobus::test {
namespace {

namespace fs = std::filesystem;
using testing::FixtureData;
using testing::Gbk;

const std::string kPingTarget = "/bustj.php?ref=qivobus";

// One province, one city with two lines, saved as the current city. Enough
// rows that the file spans several pages.
FixtureData Fixture() {
  FixtureData data;
  data.provinces = {Gbk("广东省")};
  data.cities = {{Gbk("广东省"), Gbk("深圳"), "440300"}};
  for (int i = 1; i <= 40; ++i) {
    testing::FixtureLine line;
    line.cid = "440300";
    line.id = "sz-" + std::to_string(i);
    line.lm = Gbk("深") + std::to_string(i) + Gbk("路");
    line.start = Gbk("甲站-->乙站");
    line.bz = Gbk("备注");
    line.sh = Gbk("甲站,福田,乙站");
    line.xh = Gbk("乙站,福田,甲站");
    data.lines.push_back(std::move(line));
  }
  data.saved = testing::FixtureSavedCity{Gbk("深圳"), "440300"};
  return data;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

template <typename Widget>
Widget* Child(QObject* window, const char* name) {
  Widget* widget = window->findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) qFatal("no child %s", name);
  return widget;
}

// The engine's failure report for a statement on a file it cannot read,
// as the error box shows it (a full stop appended).
QString PrepareFailure(int code, const char* codeText, const char* engineMessage) {
  return QStringLiteral("Error executing SQL.\rError [%1]: %2.\r\"error\": %3.")
      .arg(code)
      .arg(QLatin1String(codeText), QLatin1String(engineMessage));
}

const QString kNotADatabase = PrepareFailure(26, "File opened that is not a database file",
                                             "file is encrypted or is not a database");
const QString kMalformed =
    PrepareFailure(11, "The database disk image is malformed", "database disk image is malformed");

}  // namespace

class StartupBrokenFileTest : public QObject {
  Q_OBJECT

 private:
  std::optional<testing::TempDir> folder_;
  std::optional<HttpStub> service_;
  StartupOptions options_;
  DataFileSettings good_;

  fs::path DataPath() const { return *folder_ / "doraver.fre"; }
  int Pings() const { return service_->CountRequests(kPingTarget); }

 private slots:
  void init() {
    folder_.emplace();
    service_.emplace();
    service_->SetResponse(kPingTarget, {200, "OK", {}, "ok"});
    options_ = StartupOptions{};
    options_.serviceAddress = service_->Address();
    options_.pingLimits = {std::chrono::milliseconds(1000), std::chrono::milliseconds(1000)};
    good_ = testing::CreateFixtureFile(*folder_ / "good.fre", Fixture());
    options_.dataFile = good_;
    options_.dataFile.fileName = DataPath().string();
  }
  void cleanup() {
    service_.reset();
    folder_.reset();
  }

  // A file the program cannot read: the saved city's read fails and so does
  // the chooser's province listing, each with one report; the windows still
  // come up, no ping goes out, and a search reports the same failure again.
  void unreadableFile_data() {
    // What the saved city's read, the province listing and a search report.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("messages");
    const auto same = [](const QString& message) { return QStringList{message, message, message}; };
    const auto noTable = [](const char* table) {
      return PrepareFailure(1, "SQL error or missing database", table);
    };
    QTest::newRow("empty file") << "empty"
                                << QStringList{noTable("no such table: uconf"),
                                               noTable("no such table: sheng"),
                                               noTable("no such table: bus")};
    QTest::newRow("random bytes") << "random" << same(kNotADatabase);
    QTest::newRow("first 4 KiB of a data file") << "first4k" << same(kMalformed);
    QTest::newRow("first half of a data file") << "half" << same(kMalformed);
    QTest::newRow("keyed with another pass phrase") << "otherKey" << same(kNotADatabase);
    QTest::newRow("plain unencrypted SQLite file") << "plain" << same(kNotADatabase);
    // %1 stands for the data file's path, known only once the test runs.
    QTest::newRow("directory of that name")
        << "directory"
        << same(u"Failed to open database \"%1\" : unable to open database file."_qs);
  }
  void unreadableFile() {
    QFETCH(QString, kind);
    QFETCH(QStringList, messages);
    const std::string goodBytes = ReadBytes(good_.fileName);
    if (kind == "empty") {
      WriteBytes(DataPath(), "");
    } else if (kind == "random") {
      std::mt19937 random(7);
      std::string bytes(64 * 1024, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random());
      WriteBytes(DataPath(), bytes);
    } else if (kind == "first4k") {
      QVERIFY(goodBytes.size() > 2 * 4096);
      WriteBytes(DataPath(), goodBytes.substr(0, 4096));
    } else if (kind == "half") {
      WriteBytes(DataPath(), goodBytes.substr(0, goodBytes.size() / 2));
    } else if (kind == "otherKey") {
      fs::copy_file(good_.fileName, DataPath());
      options_.dataFile.passPhrase = "abcd1234567X";
    } else if (kind == "plain") {
      DataFileSettings plain = good_;
      plain.fileName = DataPath().string();
      plain.passPhrase.clear();  // no key: the engine writes a plain file
      testing::ExecuteOn(plain, "CREATE TABLE uconf (id INTEGER PRIMARY KEY, city TEXT, cid TEXT)");
      QVERIFY(ReadBytes(DataPath()).starts_with(std::string("SQLite format 3", 16)));
    } else if (kind == "directory") {
      fs::create_directory(DataPath());
    }

    ModalBoxRecorder boxes;
    StartupResult windows = RunStartup(options_);

    QCOMPARE(boxes.Boxes().size(), 2u);
    QCOMPARE(Pings(), 0);
    QVERIFY(windows.form1->isVisible());
    QCOMPARE(Child<QGroupBox>(windows.form1.get(), "GroupBox1")->title(), u"公交查询"_qs);
    QVERIFY(windows.form2 != nullptr);
    QCOMPARE(Child<QComboBox>(windows.form2.get(), "ComboBox1")->count(), 0);

    // The window goes on working: a search reports the same failure.
    Child<QLineEdit>(windows.form1.get(), "q1")->setText(u"深"_qs);
    QTest::mouseClick(Child<QPushButton>(windows.form1.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(boxes.Boxes().size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const SeenBox& box = boxes.Boxes()[static_cast<std::size_t>(i)];
      QCOMPARE(box.icon, QMessageBox::Critical);
      QCOMPARE(box.title, ApplicationTitle());
      QCOMPARE(box.buttonCount, 1);
      QCOMPARE(box.text,
               QString(messages[i]).replace(u"%1"_qs, QString::fromStdString(DataPath().string())));
    }
    QVERIFY(windows.form1->isVisible());
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 0);
  }

  // A bus table without the column xh: the first listing fails with the data
  // store's message once; the saved city and the chooser are unaffected.
  void busTableWithoutAColumn() {
    fs::copy_file(good_.fileName, DataPath());
    testing::ExecuteOn(options_.dataFile, "ALTER TABLE bus RENAME TO old");
    testing::ExecuteOn(options_.dataFile,
                       "CREATE TABLE bus AS SELECT cid, id, lm, start, bz, sj, pj, sh FROM old");

    ModalBoxRecorder boxes;
    StartupResult windows = RunStartup(options_);

    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.Boxes()[0].text, u"Field not found in dataset: xh."_qs);
    QCOMPARE(Pings(), 0);
    QCOMPARE(Child<QGroupBox>(windows.form1.get(), "GroupBox1")->title(), u"当前城市: 深圳"_qs);
    QCOMPARE(Child<QComboBox>(windows.form2.get(), "ComboBox1")->count(), 1);
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 0);
  }

  // A settings row whose city and id are NULL reads as the empty city: its
  // listing finds nothing and warns, start-up completes, and choosing a city
  // repairs the row.
  void savedCityOfNulls() {
    fs::copy_file(good_.fileName, DataPath());
    testing::ExecuteOn(options_.dataFile, "UPDATE uconf SET city = NULL, cid = NULL WHERE id = 1");

    ModalBoxRecorder boxes;
    StartupResult windows = RunStartup(options_);

    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes()[0].icon, QMessageBox::Warning);
    QCOMPARE(boxes.Boxes()[0].text, u"查询方式或输入内容是否有误?"_qs);
    QCOMPARE(Pings(), 1);
    QCOMPARE(Child<QGroupBox>(windows.form1.get(), "GroupBox1")->title(), u"当前城市: "_qs);

    auto* provinces = Child<QComboBox>(windows.form2.get(), "ComboBox1");
    provinces->setCurrentIndex(0);
    Child<QComboBox>(windows.form2.get(), "ComboBox2")->setCurrentIndex(0);
    windows.form2->Logic().Button1Click();
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(windows.form1->Logic().ClientDataSet1().RecordCount(), 40);
    QCOMPARE(testing::FirstValue(options_.dataFile, "SELECT * FROM uconf WHERE id = 1", "cid"),
             "440300");
  }

  // Texts that are not clean GBK show without stray characters, and a very
  // long station list is shown whole in the details while the grid cells are
  // cut to their field sizes.
  void textsThatAreNotCleanGbk() {
    FixtureData data = Fixture();
    data.lines.resize(1);
    testing::FixtureLine& line = data.lines[0];
    // 北京, a byte GBK never uses, A, and a lead byte without its partner at the end.
    line.lm = Gbk("北京") + "\xFF" + "A" + "\xB1";
    // An unassigned double-byte code between ASCII letters.
    line.start =
        "A\xA2\xA0"
        "B";
    // 36 bytes: the grid keeps 29, cutting the fifteenth character in half.
    line.bz = "x" + Gbk("一二三四五六七八九十甲乙丙丁戊己") + "\xB1";
    std::string stations;
    while (stations.size() < 1024 * 1024) stations += Gbk("福田") + ",";
    stations += Gbk("终点");
    line.sh = stations;
    line.xh.reset();
    testing::CreateFixtureFile(DataPath(), data);

    ModalBoxRecorder boxes;
    StartupResult windows = RunStartup(options_);

    QCOMPARE(boxes.Boxes().size(), 0u);
    const QAbstractItemModel* grid = Child<QTableView>(windows.form1.get(), "DBGridEh1")->model();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->index(0, 0).data().toString(), u"北京A"_qs);
    QCOMPARE(grid->index(0, 1).data().toString(), u"AB"_qs);
    QCOMPARE(grid->index(0, 2).data().toString(), u"x一二三四五六七八九十甲乙丙丁"_qs);
    QCOMPARE(Child<QGroupBox>(windows.form1.get(), "GroupBox3")->title(), u"深圳 北京A　　AB "_qs);
    // The whole detail text is kept for the copy command; the label, which
    // cannot scroll, is given only its beginning.
    const QString details = QString::fromStdString(GbkToUtf8(windows.form1->XxxxCaption()));
    QVERIFY(
        details.startsWith(u"x一二三四五六七八九十甲乙丙丁戊己　　　　\r\n\r\n福田 -- 福田"_qs));
    QVERIFY(details.endsWith(u"福田 -- 终点\r\n\r\n"_qs));
    QCOMPARE(details.count(u"福田"_qs), qsizetype(1024 * 1024 / 5 + 1));
    const QString label = Child<QLabel>(windows.form1.get(), "xxxx")->text();
    QVERIFY(label.startsWith(u"x一二三四五六七八九十甲乙丙丁戊己　　　　\n\n福田 -- 福田"_qs));
    QVERIFY2(label.size() <= 16000, qPrintable(QString::number(label.size())));
    QVERIFY(!label.contains(QChar::ReplacementCharacter));
    windows.form1->findChild<QAction*>(QStringLiteral("N8"))->trigger();
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes()[0].text, u"已经成功复制到剪贴板！"_qs);
    QVERIFY(QGuiApplication::clipboard()->text() == u"深圳 北京A　　AB \r\n"_qs + details);

    // The window still answers: a station search through the long list finds the line.
    windows.form1->findChild<QAction*>(QStringLiteral("N3"))->trigger();
    Child<QLineEdit>(windows.form1.get(), "q1")->setText(u"终点"_qs);
    QTest::mouseClick(Child<QPushButton>(windows.form1.get(), "Button1"), Qt::LeftButton);
    QCOMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(grid->rowCount(), 1);
  }
};

int RunStartupBrokenFileTests(int argc, char** argv) {
  StartupBrokenFileTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace qivobus::test

#include "startup_broken_file_test.moc"
