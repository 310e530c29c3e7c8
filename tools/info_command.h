#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data_file.h"

namespace qivobus {

// The saved city of a data file, as GBK texts.
struct SavedCity {
  std::string city;
  std::string cid;
};

// What busdata info reports about a data file.
struct DataFileSummary {
  uint64_t sheng = 0;
  uint64_t city = 0;
  uint64_t uconf = 0;
  uint64_t bus = 0;
  std::optional<SavedCity> savedCity;  // none when uconf has no row whose id is 1
};

// Reads the row counts and the saved city. Throws ESQLiteException.
DataFileSummary ReadDataFileSummary(const DataFileSettings& settings);

// busdata info [--file PATH] [--config PATH]. Returns 0, or 2 on any failure.
int RunInfoCommand(const std::vector<std::string>& args);

}  // namespace qivobus
