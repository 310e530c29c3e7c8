#pragma once

#include <string>

#include "data_file.h"

namespace qivobus {

// What the search logic needs from outside: the data file and the service address.
struct CoreSettings {
  DataFileSettings dataFile;
  std::string serviceAddress;  // scheme and host, no trailing slash
};

}  // namespace qivobus
