#pragma once

#include <QApplication>

namespace qivobus {

// The application object. An exception that escapes an event handler or a
// slot ends only that handler: it is shown by the default error report and
// the program goes on. Every window shows the program's icon.
class QivobusApplication : public QApplication {
 public:
  QivobusApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace qivobus
