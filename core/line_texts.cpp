#include "line_texts.h"

#include "texts.h"

namespace qivobus {

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";

bool IsControlOrSpace(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

// A value from the data file that ends in the first byte of a double-byte
// character would take the first byte of the ideographic spaces after it as
// its second one, showing a wrong character and losing the next one. That
// lone byte is left out; every whole character stays as stored. (Values
// followed by a blank or a line end need nothing: those bytes never pair.)
std::string_view WithoutCutCharacter(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x81 || byte > 0xFE) {
      ++pos;
      continue;
    }
    if (pos + 1 == text.size()) return text.substr(0, pos);
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    pos += trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
  }
  return text;
}

// Length of stations once every comma is shown as " -- ".
std::size_t ShownStationsLength(std::string_view stations) {
  std::size_t length = stations.size();
  for (std::size_t comma = stations.find(','); comma != std::string_view::npos;
       comma = stations.find(',', comma + 1)) {
    length += 3;
  }
  return length;
}

// Appends stations with every ASCII comma shown as " -- ".
void AppendShownStations(std::string& out, std::string_view stations) {
  // A GBK trail byte is never 0x2C, so every comma byte is a real comma.
  std::size_t from = 0;
  for (std::size_t comma = stations.find(','); comma != std::string_view::npos;
       comma = stations.find(',', from)) {
    out.append(stations.data() + from, comma - from).append(" -- ", 4);
    from = comma + 1;
  }
  out.append(stations.data() + from, stations.size() - from);
}

}  // namespace

std::string TrimControlBytes(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsControlOrSpace(text[begin])) ++begin;
  while (end > begin && IsControlOrSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ShowStationSeparators(std::string_view stations) {
  std::string shown;
  shown.reserve(ShownStationsLength(stations));
  AppendShownStations(shown, stations);
  return shown;
}

std::string LineTitle(std::string_view curcity, const BusLine& line) {
  std::string title;
  title.append(curcity).append(" ").append(WithoutCutCharacter(line.lm));
  title.append(texts::TwoIdeographicSpaces()).append(line.start).append(" ");
  return title;
}

std::string LineDetails(const BusLine& line) {
  const std::string& gap = texts::TwoIdeographicSpaces();
  std::string details;
  // Room for the whole text at once: it is kept for every row of a result,
  // where the slack of growing by doubling would stay.
  details.reserve(line.bz.size() + line.sj.size() + line.pj.size() + 2 * gap.size() +
                  2 * kBlankLine.size() + texts::DownDirectionLabel().size() +
                  ShownStationsLength(line.sh) + ShownStationsLength(line.xh));
  details.append(WithoutCutCharacter(line.bz)).append(gap);
  details.append(WithoutCutCharacter(line.sj)).append(gap).append(line.pj);
  // Station lists go straight into the text, not through a copy of their own.
  details.append(kBlankLine);
  AppendShownStations(details, line.sh);
  details.append(kBlankLine);
  if (!TrimControlBytes(line.xh).empty()) details.append(texts::DownDirectionLabel());
  AppendShownStations(details, line.xh);
  return details;
}

std::string LinePageAddress(std::string_view serviceAddress, std::string_view lineId) {
  std::string address(serviceAddress);
  address.append("/x.php/").append(lineId).append(".html");
  return address;
}

}  // namespace qivobus
