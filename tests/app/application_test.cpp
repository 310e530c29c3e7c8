#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "error_report.h"
#include "gbk.h"
#include "modal_box_recorder.h"
#include "qivobus_application.h"

namespace qivobus::test {

class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  void runsUnderTheProgramsApplicationObject() {
    QVERIFY(dynamic_cast<QivobusApplication*>(QApplication::instance()) != nullptr);
    QVERIFY(!QApplication::windowIcon().isNull());
  }

  // A failing handler shows the error box and ends only itself: the window
  // stays open and its other controls, and the same control again, still work.
  void exceptionInSlotReachesTheErrorReport() {
    QWidget window;
    window.setObjectName("window");
    auto* layout = new QVBoxLayout(&window);
    auto* failing = new QPushButton("fail", &window);
    auto* counting = new QPushButton("count", &window);
    layout->addWidget(failing);
    layout->addWidget(counting);
    int failures = 0;
    int counts = 0;
    connect(failing, &QPushButton::clicked, [&] {
      ++failures;
      // Texts from the data file arrive as GBK bytes.
      throw std::runtime_error(Utf8ToGbk("数据文件无法打开"));
    });
    connect(counting, &QPushButton::clicked, [&] { ++counts; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    ModalBoxRecorder boxes;
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(failures, 1);
    QCOMPARE(boxes.Boxes().size(), 1u);
    const SeenBox& box = boxes.Boxes().front();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, ApplicationTitle());
    QCOMPARE(box.text, u"数据文件无法打开."_qs);
    QCOMPARE(box.buttonCount, 1);

    QVERIFY(window.isVisible());
    QTest::mouseClick(counting, Qt::LeftButton);
    QCOMPARE(counts, 1);
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(failures, 2);
    QCOMPARE(boxes.Boxes().size(), 2u);
    QTest::mouseClick(counting, Qt::LeftButton);
    QCOMPARE(counts, 2);
  }

  // Something thrown that is not a std::exception is reported too.
  void foreignExceptionFromTimer() {
    ModalBoxRecorder boxes;
    bool ran = false;
    QTimer::singleShot(0, [&] {
      ran = true;
      throw 42;
    });
    QTRY_VERIFY(ran);
    QTRY_COMPARE(boxes.Boxes().size(), 1u);
    QCOMPARE(boxes.Boxes().front().icon, QMessageBox::Critical);
    QVERIFY(!boxes.Boxes().front().text.isEmpty());
  }
};

int RunApplicationTests(int argc, char** argv) {
  ApplicationTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace qivobus::test

#include "application_test.moc"
