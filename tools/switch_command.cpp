/*
 * Runs busdata switch by driving the city chooser's logic against terminal views. After the saved
 * city is loaded and the chooser is created, the province is found by its GBK name and selected,
 * and its change handler is run. The city is then selected by position and applied with
 * Button1Click. A RunStart taken just before that click lets MakeSearchReport report only what
 * applying the city did.
 */
#include "switch_command.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "city_chooser.h"
#include "command_options.h"
#include "data_file.h"
#include "gbk.h"
#include "main_window_logic.h"
#include "pass_phrase_config.h"
#include "search_report.h"
#include "terminal_message.h"
#include "terminal_views.h"

namespace qivobus {

namespace {

constexpr const char* kUsage =
    "usage: busdata switch [--file PATH] [--config PATH] --province NAME --city-index K "
    "[--json]\n";

struct SwitchOptions {
  std::string file = kDataFileName;
  std::string config;
  std::string province;  // UTF-8
  int cityIndex = 0;
  bool json = false;
};

// Takes args by value so that the first --json can be removed before the remaining arguments go to
// ParseOptions with the four named options.
SwitchOptions ParseSwitchOptions(std::vector<std::string> args) {
  SwitchOptions options;
  // --json is the one option without a value.
  const auto json = std::find(args.begin(), args.end(), "--json");
  if (json != args.end()) {
    options.json = true;
    args.erase(json);
  }
  const CommandOptions named = ParseOptions(args, {"file", "config", "province", "city-index"});
  options.file = OptionOr(named, "file", kDataFileName);
  options.config = OptionOr(named, "config", DefaultConfigPath());
  options.province = RequiredOption(named, "province");
  const std::string& index = RequiredOption(named, "city-index");
  // The whole text must be a number from 0 up: "3x" leaves end short, "-1" is negative, and an
  // empty or too large value sets error.
  const auto [end, error] =
      std::from_chars(index.data(), index.data() + index.size(), options.cityIndex);
  if (error != std::errc() || end != index.data() + index.size() || options.cityIndex < 0) {
    throw UsageError("--city-index needs a number from 0: " + index);
  }
  return options;
}

int Run(const SwitchOptions& options) {
  const CoreSettings settings = ToolCoreSettings(options.file, options.config);
  TerminalMainWindowView view;
  MainWindowLogic logic(view, settings);
  logic.LoadSavedCity();
  TerminalCityChooserView chooserView;
  CityChooserLogic chooser(chooserView, logic, settings.dataFile);
  chooser.FormCreate();

  const std::vector<std::string>& provinces = chooserView.Entries(ChooserList::Provinces);
  // The name must equal an entry exactly once it is converted to GBK.
  const auto province =
      std::find(provinces.begin(), provinces.end(), Utf8ToGbkLossy(options.province));
  if (province == provinces.end()) {
    throw std::runtime_error("no province named " + options.province);
  }
  chooserView.Select(ChooserList::Provinces, static_cast<int>(province - provinces.begin()));
  chooser.ComboBox1Change();

  // The cities list is what ComboBox1Change left for the chosen province. Checking here gives a
  // message naming the province and the count, instead of the one Select would throw.
  const std::size_t cities = chooserView.Entries(ChooserList::Cities).size();
  if (static_cast<std::size_t>(options.cityIndex) >= cities) {
    throw std::runtime_error(options.province + " has " + std::to_string(cities) +
                             " cities; there is none at position " +
                             std::to_string(options.cityIndex));
  }
  chooserView.Select(ChooserList::Cities, options.cityIndex);

  const RunStart start(view);
  chooser.Button1Click();

  const SearchReport report = MakeSearchReport(logic, view, start);
  return PrintSearchReport(report, options.json);
}

}  // namespace

int RunSwitchCommand(const std::vector<std::string>& args) {
  return RunCommandBody("switch", kUsage, [&args] { return Run(ParseSwitchOptions(args)); });
}

}  // namespace qivobus
