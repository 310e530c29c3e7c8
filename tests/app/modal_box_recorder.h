#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

namespace qivobus::test {

// One message box as it was seen on screen.
struct SeenBox {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  int buttonCount = 0;
  QStringList visibleWindows;  // object names of the other visible top-level windows
  int noteAtThatMoment = 0;    // what the note function returned while the box was up
};

// Watches for modal message boxes, writes down what each showed and closes it
// with its first button, as a user pressing OK would.
class ModalBoxRecorder : public QObject {
 public:
  // note is called while each box is up, e.g. to count requests sent so far.
  explicit ModalBoxRecorder(std::function<int()> note = {});

  const std::vector<SeenBox>& Boxes() const { return boxes_; }
  // Object names of the visible top-level windows, leaving out except.
  static QStringList VisibleWindows(const QWidget* except = nullptr);

 private:
  void Poll();

  std::function<int()> note_;
  QTimer timer_;
  QPointer<QMessageBox> handled_;
  std::vector<SeenBox> boxes_;
};

}  // namespace qivobus::test
