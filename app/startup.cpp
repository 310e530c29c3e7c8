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
StartupResult& StartupResult::operator=(StartupResult&& other) noexcept {
  if (this != &other) {
    Close();
    form1 = std::move(other.form1);
    form2 = std::move(other.form2);
    form3 = std::move(other.form3);
  }
  return *this;
}
StartupResult::~StartupResult() { Close(); }

void StartupResult::Close() {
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

  // A chooser or About window that could not even be built stays null; the
  // main window's menus then open nothing.
  RunCreationHandler([&] {
    windows.form2 =
        std::make_unique<TForm2>(windows.form1->Logic(), options.dataFile, windows.form1.get());
    windows.form2->FormCreate();
  });
  RunCreationHandler([&] {
    windows.form3 = std::make_unique<TForm3>(options.serviceAddress, windows.form1.get());
    windows.form3->FormCreate();
  });

  windows.form1->SetForm2(windows.form2.get());
  windows.form1->SetForm3(windows.form3.get());
  windows.form1->show();
  return windows;
}

}  // namespace qivobus
