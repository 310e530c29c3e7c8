#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tsv_table.h"

namespace qivobus {

// Sources that cannot be built into a data file; holds every problem found.
class InvalidSources : public std::runtime_error {
 public:
  explicit InvalidSources(std::vector<SourceError> errors);
  const std::vector<SourceError>& Errors() const { return errors_; }

 private:
  std::vector<SourceError> errors_;
};

struct BuildRequest {
  std::filesystem::path sourcesFolder;  // holds provinces.tsv, cities.tsv, lines.tsv
  std::string cityId;                   // the saved city; an id in cities.tsv
  std::filesystem::path output;
  std::string passPhrase;
};

// The saved city of a finished build, as GBK texts.
struct SavedCityName {
  std::string city;
  std::string id;
};

// What a finished build wrote.
struct BuildSummary {
  size_t provinces = 0;
  size_t cities = 0;
  size_t lines = 0;
  SavedCityName savedCity;
};

// Builds the data file request.output from the sources and replaces any file
// there only once the new one is complete; on failure nothing is left behind.
// Throws InvalidSources, ESQLiteException, std::runtime_error (reading the
// sources) or std::system_error / std::filesystem::filesystem_error (writing).
BuildSummary BuildDataFile(const BuildRequest& request);

// busdata build --sources DIR --city ID --output FILE [--config PATH].
// Returns 0 when built, 1 for invalid sources, 2 for any other failure.
int RunBuildCommand(const std::vector<std::string>& args);

}  // namespace qivobus
