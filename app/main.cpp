#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "curl_global.h"
#include "data_file.h"
#include "error_report.h"
#include "pass_phrase_config.h"
#include "qivobus_application.h"
#include "sqlite_database.h"
#include "startup.h"

int main(int argc, char** argv) {
  using namespace qivobus;

  // Before any thread exists: the windowing system starts some of its own.
  std::optional<CurlGlobal> curl;
  std::string curlFailure;
  try {
    curl.emplace();
  } catch (const std::exception& error) {
    curlFailure = error.what();
  }

  // The program reads no arguments; Qt gets a copy for its own use.
  int qtArgc = argc;
  std::vector<char*> qtArgv(argv, argv + argc + 1);
  // The About window's web view shares GL contexts; Qt wants this before the application exists.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QivobusApplication app(qtArgc, qtArgv.data());
  if (!curlFailure.empty()) {
    ShowErrorReport(MessageFromBytes(curlFailure));
    return 1;
  }

  StartupOptions options;
  try {
    // Without the pass phrase the data file cannot be opened at all.
    options.dataFile.passPhrase = ReadPassPhrase(DefaultConfigPath());
    SetKeyDerivationIterations(DataFileKdfIterations());
  } catch (const std::exception& error) {
    ShowErrorReport(ExceptionMessage(error));
    return 1;
  }

  StartupResult windows;
  try {
    windows = RunStartup(options);
  } catch (const std::exception& error) {
    // No main window, so nothing to go on with.
    ShowErrorReport(ExceptionMessage(error));
    return 1;
  }
  return app.exec();
}
