/*
 * Turns a query mode and the typed texts into a statement and its bound values. The city id always
 * comes first, to match the order of the placeholders.
 */
#include "search_builder.h"

#include <stdexcept>

#include "line_texts.h"

namespace qivobus {

// For "ab" the pattern is "%ab%", and an empty text gives "%%", which matches every non-NULL
// value.
std::string ContainsPattern(std::string_view text) {
  std::string pattern = "%";
  pattern.append(text).append("%");
  return pattern;
}

PendingSearch ListingSearch(const std::string& curcid) {
  return PendingSearch{std::string(statements::kLinesOfCity), BindValues{curcid}};
}

PendingSearch ModeSearch(QueryMode mode, const std::string& curcid, std::string_view q1,
                         std::string_view q2) {
  std::string first = ContainsPattern(TrimControlBytes(q1));
  switch (mode) {
    case QueryMode::Line:
      return PendingSearch{std::string(statements::kLinesByName),
                           BindValues{curcid, std::move(first)}};
    case QueryMode::Station:
      return PendingSearch{std::string(statements::kLinesByStation),
                           BindValues{curcid, std::move(first)}};
    case QueryMode::StationToStation:
      return PendingSearch{
          std::string(statements::kLinesByTwoStations),
          BindValues{curcid, std::move(first), ContainsPattern(TrimControlBytes(q2))}};
  }
  // Reached only for a value outside the three enumerators, such as one cast from a stored number.
  throw std::logic_error("unknown query mode");
}

}  // namespace qivobus
