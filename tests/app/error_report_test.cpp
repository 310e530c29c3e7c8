/*
 * Table-driven checks of the error-report helpers: how a program file name becomes the window
 * title, when a full stop is appended to a message, and how message bytes are decoded to text.
 * Each _data slot adds named rows, and its partner slot runs once per row, reading them through
 * QFETCH. RunErrorReportTests returns QTest::qExec's result, which the test main adds to its
 * failure count.
 */
#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>
#include <stdexcept>

#include "error_report.h"
#include "gbk.h"

namespace qivobus::test {

class ErrorReportTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows fix the rule: keep the text before the first dot, keep its first character and
  // lower-case the rest, so "QIVOBUS.EXE" gives "Qivobus" and ".hidden" gives an empty title.
  void titleFromFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case stays") << "qivobus"
                                      << "qivobus";
    QTest::newRow("extension dropped, tail lowered") << "QivoBus.exe"
                                                     << "Qivobus";
    QTest::newRow("all capitals") << "QIVOBUS.EXE"
                                  << "Qivobus";
    QTest::newRow("up to the first dot") << "Qivo.Bus.exe"
                                         << "Qivo";
    QTest::newRow("first character kept") << "qIVO"
                                          << "qivo";
    QTest::newRow("non-letters untouched") << "Bus_2-X.bin"
                                           << "Bus_2-x";
    QTest::newRow("one character") << "Q"
                                   << "Q";
    QTest::newRow("starts with a dot") << ".hidden"
                                       << "";
  }
  void titleFromFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFor(fileName), title);
  }

  void titleOfThisProgram() {
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QVERIFY(!file.isEmpty());
    // Ties ApplicationTitle to the running test binary's own file name, whatever it is called.
    QCOMPARE(ApplicationTitle(), ApplicationTitleFor(file));
  }

  // The rows put the boundary at the code of '.' (0x2E): a last character above it, such as '/'
  // (0x2F), '?' (0x3F) or a CJK character, gets a full stop, while one at or below it, such as ','
  // (0x2C), ')', '!', a blank or '\r', does not.
  void fullStopRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "Error 21"
                           << "Error 21.";
    QTest::newRow("CJK") << u"数据文件无法打开"_qs << u"数据文件无法打开."_qs;
    QTest::newRow("question mark sorts after it") << "Wrong key?"
                                                  << "Wrong key?.";
    QTest::newRow("slash sorts after it") << "path/"
                                          << "path/.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("comma sorts before it") << "a,"
                                           << "a,";
    QTest::newRow("closing bracket") << "(busy)"
                                     << "(busy)";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("line break") << "two\r"
                                << "two\r";
    QTest::newRow("empty") << ""
                           << "";
  }
  void fullStopRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(message), shown);
  }

  void messageBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("no such table: uconf") << "no such table: uconf";
    QTest::newRow("UTF-8") << QByteArray("当前城市") << u"当前城市"_qs;
    // Bytes that are GBK and not valid UTF-8 must still decode to the same text.
    const std::string gbk = Utf8ToGbk("查询方式或输入内容是否有误?");
    QTest::newRow("GBK") << QByteArray(gbk.data(), gbk.size()) << u"查询方式或输入内容是否有误?"_qs;
    // Each of the two characters takes two bytes in GBK, so three bytes leave a lone lead byte,
    // which the decoder drops.
    const std::string cut = Utf8ToGbk("北京").substr(0, 3);
    QTest::newRow("GBK cut in half") << QByteArray(cut.data(), cut.size()) << u"北"_qs;
    QTest::newRow("empty") << QByteArray() << QString();
  }
  void messageBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(MessageFromBytes(std::string_view(bytes.constData(), bytes.size())), text);
    // ExceptionMessage must give the same text for an exception carrying these bytes.
    const std::runtime_error error(bytes.toStdString());
    QCOMPARE(ExceptionMessage(error), text);
  }
};

int RunErrorReportTests(int argc, char** argv) {
  ErrorReportTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace qivobus::test

#include "error_report_test.moc"
