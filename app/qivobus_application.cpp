/*
 * Sets every window's icon and wraps each event delivery, so an exception that escapes a handler
 * becomes an error box instead of ending the program.
 */
#include "qivobus_application.h"

#include <QIcon>
#include <exception>

#include "error_report.h"

namespace qivobus {

QivobusApplication::QivobusApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setWindowIcon(QIcon(QStringLiteral(":/qivobus/icon/qivobus.png")));
}

bool QivobusApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    ShowErrorReport(ExceptionMessage(error));
  } catch (...) {
    ShowErrorReport(QStringLiteral("An unexpected error ended the last action"));
  }
  // Returns false, so the failed event counts as not handled.
  return false;
}

}  // namespace qivobus
