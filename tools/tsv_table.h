#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qivobus {

// One problem found in a source file.
struct SourceError {
  std::string file;
  size_t line = 0;  // 1-based; 0 when the problem is not on one line
  std::string message;

  // "file:line: message", or "file: message" without a line.
  std::string Text() const;
};

// One data row of a TAB-separated source: its line number and its fields,
// which point into the source text.
struct TsvRow {
  size_t line = 0;
  std::vector<std::string_view> fields;
};

// Splits a TAB-separated text with LF line ends whose first line must name
// exactly the columns of header. Problems go to errors as "file" problems:
// a bad header gives nullopt (the columns cannot be trusted); a row with the
// wrong number of fields or a CR before its line end is left out.
std::optional<std::vector<TsvRow>> ReadTsv(std::string_view text, std::string_view file,
                                           std::span<const std::string_view> header,
                                           std::vector<SourceError>& errors);

}  // namespace qivobus
