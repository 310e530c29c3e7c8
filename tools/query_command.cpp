/*
 * Runs busdata query by driving the main window's logic against a terminal view. ParseQueryOptions
 * turns the arguments into one action and its texts. Run loads the saved city, optionally swaps in
 * the --city one, records the view in a RunStart, then triggers the logic's handlers for the
 * action. MakeSearchReport compares the view with that start to build the report, and
 * PrintSearchReport prints it and picks the exit status.
 */
#include "query_command.h"

#include <iostream>
#include <optional>

#include "command_options.h"
#include "data_file.h"
#include "gbk.h"
#include "main_window_logic.h"
#include "pass_phrase_config.h"
#include "search_report.h"
#include "sqlite_table.h"
#include "terminal_message.h"
#include "terminal_views.h"

namespace qivobus {

namespace {

constexpr const char* kUsage =
    "usage: busdata query [--file PATH] [--config PATH] [--city ID]\n"
    "       (--list | --line TEXT | --station TEXT | --stations TEXT1 TEXT2) [--json]\n";

enum class Action { List, Line, Station, Stations };

struct QueryOptions {
  std::string file = kDataFileName;
  std::string config;
  std::optional<std::string> city;
  std::optional<Action> action;
  std::string text1, text2;  // UTF-8, as given
  bool json = false;
};

QueryOptions ParseQueryOptions(const std::vector<std::string>& args) {
  QueryOptions options;
  bool fileGiven = false;
  bool configGiven = false;
  // Returns the argument after i and moves i onto it, so the loop skips that value; for example, a
  // trailing "--line" throws "--line needs a value".
  auto value = [&args](std::size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
    return args[++i];
  };
  // A second action flag is rejected, whether it repeats the first one or differs from it.
  auto setAction = [&options](Action action, const std::string& name) {
    if (options.action)
      throw UsageError("only one of --list, --line, --station, --stations: " + name);
    options.action = action;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Each value option is taken once. A repeat fails the guard and falls to the last branch, as a
    // repeated --json does.
    if (name == "--file" && !fileGiven) {
      options.file = value(i);
      fileGiven = true;
    } else if (name == "--config" && !configGiven) {
      options.config = value(i);
      configGiven = true;
    } else if (name == "--city" && !options.city) {
      options.city = value(i);
    } else if (name == "--json" && !options.json) {
      options.json = true;
    } else if (name == "--list") {
      setAction(Action::List, name);
    } else if (name == "--line") {
      setAction(Action::Line, name);
      options.text1 = value(i);
    } else if (name == "--station") {
      setAction(Action::Station, name);
      options.text1 = value(i);
    } else if (name == "--stations") {
      setAction(Action::Stations, name);
      options.text1 = value(i);
      options.text2 = value(i);
    } else {
      throw UsageError("unexpected or repeated argument: " + name);
    }
  }
  if (!options.action) throw UsageError("one of --list, --line, --station, --stations is needed");
  if (!configGiven) options.config = DefaultConfigPath();
  return options;
}

// The name of city id in the catalogue. Throws std::runtime_error when there is none.
std::string CityName(const DataFileSettings& file, const std::string& id) {
  auto db = OpenDataFile(file);
  auto table = db->Query("SELECT * FROM city WHERE id=?", BindValues{id});
  // The id is already GBK; it is converted back to UTF-8 only for the message.
  if (table->AtEnd()) throw std::runtime_error("no city with id " + GbkToUtf8(id));
  return table->TextAt(table->ColumnIndex("city"));
}

int Run(const QueryOptions& options) {
  const CoreSettings settings = ToolCoreSettings(options.file, options.config);
  TerminalMainWindowView view;
  MainWindowLogic logic(view, settings);
  // The window's own start-up read, without its skin, listing and ping.
  logic.LoadSavedCity();
  // The id is converted to GBK before the lookup, and the name found with it is passed on
  // unconverted.
  if (options.city) {
    const std::string id = Utf8ToGbkLossy(*options.city);
    logic.SetCurrentCity(CityName(settings.dataFile, id), id);
  }

  // Taken after start-up and any city change, so warnings or results from those steps are not
  // counted as the search's.
  const RunStart start(view);
  // The texts reach the logic through the view's q1 and q2, which Q1Text and Q2Text return.
  auto typeAndSearch = [&] {
    view.q1 = Utf8ToGbkLossy(options.text1);
    view.q2 = Utf8ToGbkLossy(options.text2);
    logic.Button1Click();
  };
  switch (*options.action) {
    // Listing runs Button200Click alone, so text1 and text2 go unused.
    case Action::List:
      logic.Button200Click();
      break;
    case Action::Line:
      logic.N2Click();
      typeAndSearch();
      break;
    case Action::Station:
      logic.N3Click();
      typeAndSearch();
      break;
    case Action::Stations:
      logic.N4Click();
      typeAndSearch();
      break;
  }

  const SearchReport report = MakeSearchReport(logic, view, start);
  return PrintSearchReport(report, options.json);
}

}  // namespace

int RunQueryCommand(const std::vector<std::string>& args) {
  return RunCommandBody("query", kUsage, [&args] { return Run(ParseQueryOptions(args)); });
}

}  // namespace qivobus
