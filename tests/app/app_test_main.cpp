// Error report, application object and visit ping; no window of the program.

#include "curl_global.h"
#include "qivobus_application.h"

namespace qivobus::test {
int RunErrorReportTests(int argc, char** argv);
int RunApplicationTests(int argc, char** argv);
int RunVisitPingTests(int argc, char** argv);
}  // namespace qivobus::test

int main(int argc, char** argv) {
  qivobus::CurlGlobal curl;
  qivobus::QivobusApplication app(argc, argv);
  int failed = 0;
  failed += qivobus::test::RunErrorReportTests(argc, argv);
  failed += qivobus::test::RunApplicationTests(argc, argv);
  failed += qivobus::test::RunVisitPingTests(argc, argv);
  return failed == 0 ? 0 : 1;
}
