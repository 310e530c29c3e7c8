#include "line_texts.h"

#include "texts.h"

namespace qivobus {

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";

bool IsControlOrSpace(char byte) { return static_cast<unsigned char>(byte) <= 0x20; }

}  // namespace

std::string TrimControlBytes(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsControlOrSpace(text[begin])) ++begin;
  while (end > begin && IsControlOrSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ShowStationSeparators(std::string_view stations) {
  // A GBK trail byte is never 0x2C, so every comma byte is a real comma.
  std::string shown;
  shown.reserve(stations.size() + stations.size() / 4);
  for (char byte : stations) {
    if (byte == ',') {
      shown += " -- ";
    } else {
      shown += byte;
    }
  }
  return shown;
}

std::string LineTitle(std::string_view curcity, const BusLine& line) {
  std::string title;
  title.append(curcity).append(" ").append(line.lm);
  title.append(texts::TwoIdeographicSpaces()).append(line.start).append(" ");
  return title;
}

std::string LineDetails(const BusLine& line) {
  const std::string& gap = texts::TwoIdeographicSpaces();
  std::string details;
  details.append(line.bz).append(gap).append(line.sj).append(gap).append(line.pj);
  details.append(kBlankLine).append(ShowStationSeparators(line.sh)).append(kBlankLine);
  if (!TrimControlBytes(line.xh).empty()) details.append(texts::DownDirectionLabel());
  details.append(ShowStationSeparators(line.xh));
  return details;
}

std::string LinePageAddress(std::string_view serviceAddress, std::string_view lineId) {
  std::string address(serviceAddress);
  address.append("/x.php/").append(lineId).append(".html");
  return address;
}

}  // namespace qivobus
