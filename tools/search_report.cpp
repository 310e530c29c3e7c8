/*
 * Turns the state that a run leaves in the main window's logic and terminal view into a
 * SearchReport, then prints it as JSON or as a table. Commands build CoreSettings with
 * ToolCoreSettings, take a RunStart before the run and call MakeSearchReport after it. The
 * report's warning and count come from comparing the view's counters with that start. The exit
 * status then follows from the report alone.
 */
#include "search_report.h"

#include <iostream>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "gbk.h"
#include "json_text.h"
#include "line_texts.h"
#include "pass_phrase_config.h"

namespace qivobus {

namespace {

// Known colours are given by name and others as hex; for example, r=255, g=0, b=16 gives
// "#ff0010". The buffer holds the hash sign, six digits and the terminator.
std::string ColourName(Rgb colour) {
  if (colour == kNavy) return "navy";
  if (colour == kRed) return "red";
  char name[8];
  std::snprintf(name, sizeof name, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return name;
}

// Columns a text takes in a terminal: a GBK double-byte character is as wide
// as two ASCII ones, so the GBK length of what is shown counts.
std::size_t DisplayWidth(const std::string& utf8) { return Utf8ToGbkLossy(utf8).size(); }

// Pads with spaces up to width display columns. For example, "线路" is 4 GBK bytes, so Padded("线路",
// 28) adds 24 spaces; text at or past width gets no padding.
std::string Padded(const std::string& utf8, std::size_t width) {
  const std::size_t shown = DisplayWidth(utf8);
  return utf8 + std::string(shown < width ? width - shown : 0, ' ');
}

// The window shows CR LF as one line break; so does the terminal.
std::string WithLineFeeds(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped; for example, "a\r\nb" becomes "a\nb". A lone CR
    // is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    result += text[i];
  }
  return result;
}

}  // namespace

CoreSettings ToolCoreSettings(const std::string& filePath, const std::string& configPath) {
  // Checked before the configuration is read, so a missing data file is reported first.
  if (!std::filesystem::is_regular_file(filePath)) {
    throw std::runtime_error("no data file at " + filePath);
  }
  CoreSettings settings;
  settings.dataFile.fileName = filePath;
  settings.dataFile.passPhrase = ReadPassPhrase(configPath);
  settings.serviceAddress = QIVOBUS_SERVICE_ADDRESS;
  return settings;
}

SearchReport MakeSearchReport(MainWindowLogic& logic, TerminalMainWindowView& view,
                              const RunStart& start) {
  const SearchState& state = logic.State();
  SearchReport report;
  report.city = GbkToUtf8(state.curcity);
  report.cid = GbkToUtf8(state.curcid);
  report.mode = static_cast<int>(state.qtype);
  // A warning shown during the run wins, and count then stays 0. Otherwise count is set only if
  // the run set the result caption, so a run that did neither reports 0.
  if (view.warnings.size() > start.warnings) {
    report.warning = GbkToUtf8(view.warnings.back());
  } else if (view.resultCaptionsSet > start.resultCaptions) {
    report.count = state.busids.size();
  }
  report.caption = GbkToUtf8(view.groupBox2Caption);

  ResultDataset& grid = logic.ClientDataSet1();
  // The grid's records are numbered from 1, while the logic's titles, infos and busids are
  // numbered from 0. at() throws std::out_of_range if those hold fewer entries than the grid.
  for (int r = 1; r <= grid.RecordCount(); ++r) {
    const auto k = static_cast<std::size_t>(r - 1);
    SearchReport::Row row;
    row.line = GbkToUtf8(grid.Value(r, 0));
    row.route = GbkToUtf8(grid.Value(r, 1));
    row.remarks = GbkToUtf8(grid.Value(r, 2));
    row.title = GbkToUtf8(state.titles.at(k));
    row.info = GbkToUtf8(state.infos.at(k));
    row.id = GbkToUtf8(state.busids.at(k));
    row.url = GbkToUtf8(LinePageAddress(logic.Settings().serviceAddress, state.busids.at(k)));
    report.rows.push_back(std::move(row));
  }

  report.shownTitle = GbkToUtf8(view.groupBox3Caption);
  report.shownInfo = GbkToUtf8(view.xxxxCaption);
  report.shownUrl = GbkToUtf8(state.weburl);
  report.linkVisible = view.label1Visible;
  report.linkColour = ColourName(view.label1Colour);
  // The copy command runs after everything else is read, so whatever it changes in the view stays
  // out of the other fields.
  logic.N8Click();
  report.clipboard = GbkToUtf8(view.clipboard);
  return report;
}

void PrintJson(std::ostream& out, const SearchReport& report) {
  out << "{\"city\":" << JsonQuote(report.city) << ",\"cid\":" << JsonQuote(report.cid)
      << ",\"mode\":" << report.mode << ",\"count\":" << report.count
      << ",\"warning\":" << (report.warning ? JsonQuote(*report.warning) : "null")
      << ",\"caption\":" << JsonQuote(report.caption) << ",\"rows\":[";
  for (std::size_t i = 0; i < report.rows.size(); ++i) {
    const SearchReport::Row& row = report.rows[i];
    out << (i == 0 ? "" : ",") << "{\"line\":" << JsonQuote(row.line)
        << ",\"route\":" << JsonQuote(row.route) << ",\"remarks\":" << JsonQuote(row.remarks)
        << ",\"title\":" << JsonQuote(row.title) << ",\"info\":" << JsonQuote(row.info)
        << ",\"id\":" << JsonQuote(row.id) << ",\"url\":" << JsonQuote(row.url) << "}";
  }
  out << "],\"shown\":{\"title\":" << JsonQuote(report.shownTitle)
      << ",\"info\":" << JsonQuote(report.shownInfo) << ",\"url\":" << JsonQuote(report.shownUrl)
      << ",\"link_visible\":" << (report.linkVisible ? "true" : "false")
      << ",\"link_colour\":" << JsonQuote(report.linkColour) << "}"
      << ",\"clipboard\":" << JsonQuote(report.clipboard) << "}\n";
}

void PrintTable(std::ostream& out, const SearchReport& report) {
  static const char* const kModes[] = {"", "line", "station", "station to station"};
  // Modes 1 to 3 are named; any other mode, 0 included, shows "?".
  const char* mode = report.mode >= 1 && report.mode <= 3 ? kModes[report.mode] : "?";
  out << "city: " << report.city << " (" << report.cid << "), mode " << report.mode << " (" << mode
      << ")\n";
  out << report.caption << "\n";
  if (!report.rows.empty()) {
    // As wide as the grid's fields: 28, 35 and 29 bytes.
    out << "  #  " << Padded("线路", 28) << "  " << Padded("始发-->终点站", 35) << "  备注\n";
    for (std::size_t i = 0; i < report.rows.size(); ++i) {
      const SearchReport::Row& row = report.rows[i];
      const std::string number = std::to_string(i + 1);
      // The row number is right-aligned in three columns ("  1", " 12"), and longer numbers get no
      // padding. Trailing spaces are trimmed, as happens when remarks are empty.
      std::string text = std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number +
                         "  " + Padded(row.line, 28) + "  " + Padded(row.route, 35) + "  " +
                         row.remarks;
      text.erase(text.find_last_not_of(' ') + 1);
      out << text << "\n";
    }
  }
  out << "\n" << report.shownTitle << "\n" << WithLineFeeds(report.shownInfo) << "\n";
  if (report.linkVisible) out << "link: " << report.shownUrl << "\n";
}

int PrintSearchReport(const SearchReport& report, bool json) {
  if (json) {
    PrintJson(std::cout, report);
  } else {
    // In JSON mode the warning goes inside the object instead of to standard error.
    if (report.warning) std::cerr << "warning: " << *report.warning << "\n";
    PrintTable(std::cout, report);
  }
  return ExitCodeOf(report);
}

int ExitCodeOf(const SearchReport& report) { return report.warning || report.count == 0 ? 1 : 0; }

}  // namespace qivobus
