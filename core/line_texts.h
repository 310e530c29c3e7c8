#pragma once

#include <string>
#include <string_view>

namespace qivobus {

// One bus line as read from the data file. Texts are GBK; a NULL reads as empty.
struct BusLine {
  std::string id;
  std::string lm;     // line name
  std::string start;  // origin and terminus
  std::string bz;     // remarks
  std::string sj;
  std::string pj;
  std::string sh;  // stations, comma separated
  std::string xh;  // stations of the other direction, comma separated
};

// Removes every byte of value 0x20 or below from both ends. Multi-byte blanks
// such as the ideographic space are kept. Never throws.
std::string TrimControlBytes(std::string_view text);

// Every ASCII comma shown as " -- ". Never throws.
std::string ShowStationSeparators(std::string_view stations);

// The line's title: city, " ", lm, two ideographic spaces, start, " ".
// A value followed by the ideographic spaces (lm here, bz and sj in
// LineDetails) goes in without a lone first byte of a double-byte character
// at its end, so that byte cannot pair up with the spaces.
std::string LineTitle(std::string_view curcity, const BusLine& line);

// The line's detail text: remarks and the two further fields, then both
// station lists, the second one labelled only when it is not blank.
std::string LineDetails(const BusLine& line);

// The line's page on the service's site; the id goes in unescaped.
std::string LinePageAddress(std::string_view serviceAddress, std::string_view lineId);

}  // namespace qivobus
