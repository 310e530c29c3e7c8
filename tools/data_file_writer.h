#pragma once

#include "data_file.h"
#include "transit_sources.h"

namespace qivobus {

// Fills the new, empty data file that settings name: the tables and their
// indexes, every row of data, and the settings row (id 1) naming savedCity.
// All in one transaction, every value bound as a parameter.
// Throws ESQLiteException; the file then holds nothing committed.
void WriteDataFile(const DataFileSettings& settings, const TransitData& data,
                   const CityRecord& savedCity);

}  // namespace qivobus
