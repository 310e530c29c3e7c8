// Shows the main window on ./doraver.fre, as at start-up but without the
// visit ping, and saves a picture of it to ./screenshot.png.
#include <QApplication>
#include <QPixmap>
#include <exception>
#include <iostream>

#include "data_file.h"
#include "pass_phrase_config.h"
#include "sqlite_database.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  // No display needed: the window is painted off screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    qivobus::SetKeyDerivationIterations(qivobus::DataFileKdfIterations());
    qivobus::CoreSettings settings;
    settings.dataFile.passPhrase = qivobus::ReadPassPhrase(qivobus::DefaultConfigPath());
    settings.serviceAddress = "http://localhost";
    qivobus::TForm1 window(settings, nullptr);
    window.FormCreate();
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(QStringLiteral("screenshot.png"))) {
      std::cerr << "qivobus_screenshot: cannot write screenshot.png\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "qivobus_screenshot: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
