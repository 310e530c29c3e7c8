// Start-up of the program's three windows; needs a display for the About
// window's web view.

#include <unistd.h>

#include <QByteArray>
#include <cstdlib>

#include "curl_global.h"
#include "data_file.h"
#include "qivobus_application.h"
#include "sqlite_database.h"

namespace qivobus::test {
int RunStartupTests(int argc, char** argv);
int RunStartupBrokenFileTests(int argc, char** argv);
}  // namespace qivobus::test

int main(int argc, char** argv) {
  // Chromium refuses to run as root with its sandbox on.
  if (geteuid() == 0) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
      qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --no-sandbox");
  }
  qivobus::CurlGlobal curl;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  qivobus::QivobusApplication app(argc, argv);
  qivobus::SetKeyDerivationIterations(qivobus::DataFileKdfIterations());
  int failed = qivobus::test::RunStartupTests(argc, argv);
  failed += qivobus::test::RunStartupBrokenFileTests(argc, argv);
  return failed == 0 ? 0 : 1;
}
