#include "pass_phrase_config.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

namespace qivobus {

namespace {

constexpr std::string_view kPassPhraseKey = "pass_phrase";

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Four lower-case letters, seven digits, one upper-case letter.
bool HasPassPhraseForm(std::string_view value) {
  if (value.size() != 12) return false;
  for (size_t i = 0; i < 4; ++i) {
    if (value[i] < 'a' || value[i] > 'z') return false;
  }
  for (size_t i = 4; i < 11; ++i) {
    if (value[i] < '0' || value[i] > '9') return false;
  }
  return value[11] >= 'A' && value[11] <= 'Z';
}

}  // namespace

std::string ParsePassPhrase(std::string_view configText, const std::string& path) {
  std::string_view rest = configText;
  // Editors on other systems may start the file with a UTF-8 byte order mark.
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  int lineNumber = 0;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    const std::string_view line = Trimmed(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      throw ConfigError("Configuration file " + path + ", line " + std::to_string(lineNumber) +
                        ": expected \"name = value\"");
    }
    if (Trimmed(line.substr(0, equals)) != kPassPhraseKey) continue;
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // The value itself is never echoed: it is the data file's key.
    if (!HasPassPhraseForm(value)) {
      throw ConfigError("Configuration file " + path + ", line " + std::to_string(lineNumber) +
                        ": pass_phrase must be four lower-case letters, seven digits and one "
                        "upper-case letter");
    }
    return std::string(value);
  }
  throw ConfigError("Configuration file " + path + " has no pass_phrase line");
}

std::string ReadPassPhrase(const std::string& path) {
  const std::string cannotRead = "Configuration file " + path + " cannot be read";
  std::ifstream file(path, std::ios::binary);
  if (!file) throw ConfigError(cannotRead);
  std::string text;
  try {
    // Read through the buffer so that a read error is raised, not taken for
    // an empty file: a folder, for one, opens like a file and fails here.
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::exception&) {
    throw ConfigError(cannotRead);
  }
  return ParsePassPhrase(text, path);
}

std::string DefaultConfigPath() {
  char buffer[4096];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return kConfigFileName;
  std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return path.substr(0, slash + 1) + kConfigFileName;
}

}  // namespace qivobus
