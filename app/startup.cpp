#include "startup.h"

#include <exception>
#include <utility>

#include "core_settings.h"
#include "error_report.h"
#include "tform1.h"
#include "tform2.h"
#include "tform3.h"

namespace qivobus {
namespace {

// A window's creation handler: whatever escapes it is reported, and the
// window and the rest of start-up still come about.
template <typename Handler>
void RunCreationHandler(Handler&& handler) {
  try {
    std::forward<Handler>(handler)();
  } catch (const std::exception& error) {
    ShowErrorReport(ExceptionMessage(error));
  } catch (...) {
    ShowErrorReport(QStringLiteral("An unexpected error interrupted start-up"));
  }
}

}  // namespace

StartupResult::StartupResult() = default;
StartupResult::StartupResult(StartupResult&&) noexcept = default;
StartupResult::~StartupResult() {
  // The chooser holds on to the main window's logic: it goes first.
  form3.reset();
  form2.reset();
  form1.reset();
}

StartupResult RunStartup(const StartupOptions& options) {
  StartupResult windows;

  auto visitPing = [address = options.serviceAddress, limits = options.pingLimits] {
    SendVisitPing(address, limits);
  };
  windows.form1 = std::make_unique<TForm1>(CoreSettings{options.dataFile, options.serviceAddress},
                                           std::move(visitPing));
  RunCreationHandler([&] { windows.form1->FormCreate(); });

  windows.form2 =
      std::make_unique<TForm2>(windows.form1->Logic(), options.dataFile, windows.form1.get());
  RunCreationHandler([&] { windows.form2->FormCreate(); });

  windows.form3 = std::make_unique<TForm3>(options.serviceAddress, windows.form1.get());
  RunCreationHandler([&] { windows.form3->FormCreate(); });

  windows.form1->SetForm2(windows.form2.get());
  windows.form1->SetForm3(windows.form3.get());
  windows.form1->show();
  return windows;
}

}  // namespace qivobus
