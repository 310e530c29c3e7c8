#pragma once

#include <string>

#include "data_file.h"

namespace qivobus::bench {

// Lines of the two cities that the listing benchmarks show.
inline constexpr int kSmallCityLines = 300;
inline constexpr int kLargeCityLines = 3000;

struct SyntheticCity {
  std::string name;  // GBK
  std::string id;
};

// A keyed data file of made-up but realistic GBK lines: a city of 300 lines
// and one of 3,000 among three other cities of 1,000 lines each. Each line
// has 20 to 40 stations a direction, joined by ",".
struct SyntheticDataFile {
  DataFileSettings file;
  SyntheticCity smallCity;
  SyntheticCity largeCity;
  // Stations of the large city's first line (GBK): one for a station search,
  // two for a station-to-station search.
  std::string station;
  std::string fromStation;
  std::string toStation;
};

// The process's one file, made in a scratch folder on the first call and
// removed at exit. Every call also sets the data file's work factor again,
// since another benchmark may have changed it. Throws ESQLiteException.
const SyntheticDataFile& SharedDataFile();

// Looks up city's lines in a city of the size given (kSmallCityLines or kLargeCityLines).
const SyntheticCity& CityOfSize(const SyntheticDataFile& data, int lines);

}  // namespace qivobus::bench
