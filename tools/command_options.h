#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qivobus {

// A command line that does not fit the command; busdata shows its usage then.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The "--name value" pairs of one command, keyed by name without the dashes.
using CommandOptions = std::map<std::string, std::string, std::less<>>;

// Reads args as "--name value" pairs. Throws UsageError for a name not in
// allowed, a name without a value, a repeated name or a word that is no name.
CommandOptions ParseOptions(const std::vector<std::string>& args,
                            std::initializer_list<std::string_view> allowed);

// The value of option name. Throws UsageError when it was not given.
const std::string& RequiredOption(const CommandOptions& options, std::string_view name);

// The value of option name, or fallback when it was not given. Never throws.
std::string OptionOr(const CommandOptions& options, std::string_view name, std::string fallback);

}  // namespace qivobus
