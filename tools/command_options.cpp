/*
 * Parses a command's arguments strictly as alternating "--name value" pairs into a map, refusing
 * anything else with UsageError. It offers two lookups on the result, one that requires the option
 * and one that falls back to a default.
 */
#include "command_options.h"

#include <algorithm>

namespace qivobus {

CommandOptions ParseOptions(const std::vector<std::string>& args,
                            std::initializer_list<std::string_view> allowed) {
  CommandOptions options;
  // The step is two because args[i] is a name and args[i+1] its value; the value itself is not
  // checked, so "--city --x" gives city "--x".
  for (size_t i = 0; i < args.size(); i += 2) {
    const std::string& word = args[i];
    if (!word.starts_with("--")) throw UsageError("unexpected argument \"" + word + "\"");
    const std::string name = word.substr(2);
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
      throw UsageError("unknown option " + word);
    }
    if (i + 1 >= args.size()) throw UsageError("option " + word + " needs a value");
    // emplace keeps the first value and returns false for a name already present.
    if (!options.emplace(name, args[i + 1]).second) {
      throw UsageError("option " + word + " is given twice");
    }
  }
  return options;
}

const std::string& RequiredOption(const CommandOptions& options, std::string_view name) {
  const auto it = options.find(name);
  if (it == options.end()) throw UsageError("missing option --" + std::string(name));
  return it->second;
}

std::string OptionOr(const CommandOptions& options, std::string_view name, std::string fallback) {
  const auto it = options.find(name);
  return it == options.end() ? std::move(fallback) : it->second;
}

}  // namespace qivobus
