#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_file.h"

namespace qivobus::testing {

// Pass phrase of every fixture file; of the form the configuration requires.
inline constexpr const char* kFixturePassPhrase = "test1234567X";

// GBK bytes of a UTF-8 text written in a test.
std::string Gbk(std::string_view utf8);

struct FixtureCity {
  std::string province;  // scity
  std::string name;      // city
  std::string id;
};

// A bus line; an unset text column is stored as NULL.
struct FixtureLine {
  std::string cid;
  std::string id;
  std::optional<std::string> lm, start, bz, sj, pj, sh, xh;
};

struct FixtureSavedCity {
  std::string city;
  std::string cid;
};

// Rows of a fixture file. Texts are GBK.
struct FixtureData {
  std::vector<std::string> provinces;
  std::vector<FixtureCity> cities;
  std::optional<FixtureSavedCity> saved;  // unset: no settings row
  std::vector<FixtureLine> lines;
};

// Creates a keyed data file at path with the four tables holding the rows,
// and returns what opens it. Throws ESQLiteException.
DataFileSettings CreateFixtureFile(const std::filesystem::path& path, const FixtureData& data);

// Runs one statement on the file (to break or inspect it). Throws ESQLiteException.
void ExecuteOn(const DataFileSettings& file, std::string_view sql);

// Number of rows of a query on the file. Throws ESQLiteException.
int CountRows(const DataFileSettings& file, std::string_view sql);

// The first row's value of column of a query on the file; empty without rows.
std::string FirstValue(const DataFileSettings& file, std::string_view sql, std::string_view column);

}  // namespace qivobus::testing
