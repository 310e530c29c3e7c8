#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qivobus {

// A missing or malformed configuration file; the message names the file.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Name of the configuration file, looked for beside the executable.
inline constexpr const char* kConfigFileName = "qivobus.conf";

// Reads the pass phrase from the text of a configuration file (lines
// "key = value", "#" comments). path is only used in messages.
// Throws ConfigError when it is missing or not of the form aaaa9999999A.
std::string ParsePassPhrase(std::string_view configText, const std::string& path);

// Reads and parses the configuration file at path. Throws ConfigError.
std::string ReadPassPhrase(const std::string& path);

// Path of the configuration file beside the running executable.
std::string DefaultConfigPath();

}  // namespace qivobus
