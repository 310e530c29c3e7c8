#pragma once

#include <memory>
#include <string>

#include "data_file.h"
#include "service_address.h"
#include "visit_ping.h"

namespace qivobus {

class TForm1;
class TForm2;
class TForm3;

// What start-up needs from outside; the program uses the defaults and the
// pass phrase from its configuration file, tests point them elsewhere.
struct StartupOptions {
  DataFileSettings dataFile;
  std::string serviceAddress = ServiceAddress();
  VisitPingLimits pingLimits;
};

// The three windows, alive until the program ends. The chooser and the About
// window are children of the main window and are destroyed before it.
struct StartupResult {
  StartupResult();
  StartupResult(StartupResult&&) noexcept;
  StartupResult& operator=(StartupResult&&) noexcept;
  ~StartupResult();

  std::unique_ptr<TForm1> form1;
  std::unique_ptr<TForm2> form2;
  std::unique_ptr<TForm3> form3;

 private:
  void Close();  // destroys the windows, main window last
};

// Creates the main window, the city chooser and the About window, in that
// order, and shows the main window; the caller then runs the message loop.
// A failure in a window's creation handler is shown by the default error
// report before any window is visible, and start-up goes on; so is a failure
// to build the chooser or the About window, which is then left null. Throws
// only when the main window itself cannot be built. Needs a QApplication and
// libcurl set up (CurlGlobal).
StartupResult RunStartup(const StartupOptions& options);

}  // namespace qivobus
