/*
 * Splits a TAB-separated text into rows of string_views that point into the caller's text. ReadTsv
 * walks the text one LF-ended line at a time, checks the first line against the expected header
 * and checks each later line's field count, using SplitFields for every line. Each problem becomes
 * a SourceError, which Text formats for display. A bad header stops the read with nullopt, while a
 * bad data row is reported and skipped. Because the rows point into the text, the text must
 * outlive them.
 */
#include "tsv_table.h"

#include <algorithm>

namespace qivobus {
namespace {

// Each TAB ends one field and starts the next, so a line with n TABs gives n+1 fields. An empty
// line gives one empty field, and "a\t" gives "a" and "".
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::string HeaderText(std::span<const std::string_view> header) {
  std::string text;
  for (std::string_view column : header) {
    if (!text.empty()) text += ", ";
    text += column;
  }
  return text;
}

}  // namespace

std::string SourceError::Text() const {
  return line == 0 ? file + ": " + message : file + ":" + std::to_string(line) + ": " + message;
}

std::optional<std::vector<TsvRow>> ReadTsv(std::string_view text, std::string_view file,
                                           std::span<const std::string_view> header,
                                           std::vector<SourceError>& errors) {
  const auto report = [&](size_t line, std::string message) {
    errors.push_back({std::string(file), line, std::move(message)});
  };
  std::vector<TsvRow> rows;
  size_t lineNumber = 0;
  bool headerSeen = false;
  // The !headerSeen test makes an empty text still produce one empty header line, which then fails
  // the header check. A final LF leaves the text empty and adds no extra row.
  while (!text.empty() || !headerSeen) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // With no LF left, the whole rest is consumed; npos + 1 would wrap to 0 and the loop would
    // never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;

    if (line.ends_with('\r')) {
      report(lineNumber, "line ends with CR LF; the sources end their lines with LF only");
      // A CR on the header line leaves the columns unknown, so the file is rejected like any other
      // bad header.
      if (!headerSeen) return std::nullopt;
      continue;
    }
    std::vector<std::string_view> fields = SplitFields(line);
    if (!headerSeen) {
      headerSeen = true;
      // The byte-order mark is tested before the column comparison so that it gets its own message
      // rather than a generic header mismatch.
      if (line.starts_with("\xEF\xBB\xBF")) {
        report(lineNumber, "bad header: the file starts with a byte-order mark");
        return std::nullopt;
      }
      if (!std::equal(fields.begin(), fields.end(), header.begin(), header.end())) {
        report(lineNumber,
               "bad header: expected the columns " + HeaderText(header) + ", separated by TAB");
        return std::nullopt;
      }
      continue;
    }
    if (fields.size() != header.size()) {
      report(lineNumber, "expected " + std::to_string(header.size()) +
                             " fields separated by TAB, found " + std::to_string(fields.size()));
      continue;
    }
    rows.push_back({lineNumber, std::move(fields)});
  }
  return rows;
}

}  // namespace qivobus
