#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core_settings.h"
#include "main_window_logic.h"
#include "terminal_views.h"

namespace qivobus {

// The settings of busdata query and switch: the data file at filePath (it
// must exist: opening a missing one would create it), keyed with the pass
// phrase of the configuration at configPath, and the build's service address.
// Throws std::runtime_error for a missing file, ConfigError for the configuration.
CoreSettings ToolCoreSettings(const std::string& filePath, const std::string& configPath);

// Remembers how the main window looked before one run, to tell what the run did.
struct RunStart {
  explicit RunStart(const TerminalMainWindowView& view)
      : warnings(view.warnings.size()), resultCaptions(view.resultCaptionsSet) {}
  std::size_t warnings;
  int resultCaptions;
};

// What the main window shows after a run, decoded to UTF-8 for printing.
struct SearchReport {
  struct Row {
    std::string line, route, remarks;  // the grid's cells
    std::string title, info, id, url;  // whole
  };
  std::string city, cid;
  int mode = 0;
  std::size_t count = 0;               // lines found by the run; 0 after the warning
  std::optional<std::string> warning;  // shown by the run
  std::string caption;                 // of the result group
  std::vector<Row> rows;
  std::string shownTitle, shownInfo, shownUrl;
  bool linkVisible = false;
  std::string linkColour;  // "navy", "red", or "#rrggbb"
  std::string clipboard;   // what the copy command puts there now
};

// Builds the report of the run that began at start. Runs the copy command on
// the terminal's stand-in clipboard to learn what copying gives now.
SearchReport MakeSearchReport(MainWindowLogic& logic, TerminalMainWindowView& view,
                              const RunStart& start);

// One JSON object on one line.
void PrintJson(std::ostream& out, const SearchReport& report);
// A table of the rows and the shown line's details, for people.
void PrintTable(std::ostream& out, const SearchReport& report);

// Prints the report as JSON, or as a table with the warning on standard
// error, and gives the exit status (ExitCodeOf).
int PrintSearchReport(const SearchReport& report, bool json);

// 0 when lines were found or listed, 1 otherwise (the warning was shown, or
// an empty first text ran nothing).
int ExitCodeOf(const SearchReport& report);

}  // namespace qivobus
