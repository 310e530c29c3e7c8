#include "transit_sources.h"

#include <algorithm>
#include <array>
#include <map>

#include "gbk.h"

namespace qivobus {
namespace {

constexpr std::string_view kNull = "\\N";

constexpr std::array<std::string_view, 1> kProvinceColumns = {"sheng"};
constexpr std::array<std::string_view, 3> kCityColumns = {"scity", "city", "id"};
constexpr std::array<std::string_view, 9> kLineColumns = {"cid", "id", "lm", "start", "bz",
                                                          "sj",  "pj", "sh", "xh"};

// Converts the fields of one row, reporting each problem against its line.
class RowReader {
 public:
  RowReader(const SourceFile& file, const TsvRow& row, std::span<const std::string_view> columns,
            std::vector<SourceError>& errors)
      : file_(file), row_(row), columns_(columns), errors_(errors) {}

  // A field that must hold a non-empty text.
  std::string Required(size_t column) {
    const std::string_view field = row_.fields[column];
    if (field == kNull) {
      Report("column " + std::string(columns_[column]) + " must not be \\N (NULL)");
      return {};
    }
    if (field.empty()) {
      Report("column " + std::string(columns_[column]) + " is empty");
      return {};
    }
    return Convert(column);
  }

  // A field that may be NULL.
  std::optional<std::string> Optional(size_t column) {
    if (row_.fields[column] == kNull) return std::nullopt;
    return Convert(column);
  }

  void Report(std::string message) {
    errors_.push_back({file_.name, row_.line, std::move(message)});
    ok_ = false;
  }

  bool Ok() const { return ok_; }

 private:
  std::string Convert(size_t column) {
    try {
      return Utf8ToGbk(row_.fields[column]);
    } catch (const EncodingError& e) {
      Report("column " + std::string(columns_[column]) + ": " + e.what());
      return {};
    }
  }

  const SourceFile& file_;
  const TsvRow& row_;
  std::span<const std::string_view> columns_;
  std::vector<SourceError>& errors_;
  bool ok_ = true;
};

// Remembers the line of each key seen so far and reports a key seen before.
class KeyRegister {
 public:
  explicit KeyRegister(std::string what) : what_(std::move(what)) {}

  // False, with the problem reported, when key was seen already.
  bool Add(const std::string& key, RowReader& reader, size_t line) {
    const auto [it, added] = lines_.emplace(key, line);
    if (!added) {
      reader.Report(what_ + " \"" + GbkToUtf8(key) + "\" repeats the one on line " +
                    std::to_string(it->second));
    }
    return added;
  }

  bool Contains(const std::string& key) const { return lines_.contains(key); }

 private:
  std::string what_;
  std::map<std::string, size_t, std::less<>> lines_;
};

// Puts the problems of one file, from first onwards, in the order of its lines.
void SortByLine(std::vector<SourceError>& errors, size_t first) {
  std::stable_sort(errors.begin() + first, errors.end(),
                   [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
}

}  // namespace

TransitData ReadTransitSources(const SourceFiles& files, std::vector<SourceError>& errors) {
  TransitData data;

  // A file whose header is bad gives no rows; then nothing is checked against
  // it, so one bad header does not bury its own report under hundreds more.
  size_t first = errors.size();
  KeyRegister provinces("province");
  const auto provinceRows =
      ReadTsv(files.provinces.text, files.provinces.name, kProvinceColumns, errors);
  for (const TsvRow& row : provinceRows.value_or(std::vector<TsvRow>{})) {
    RowReader reader(files.provinces, row, kProvinceColumns, errors);
    ProvinceRecord record{reader.Required(0)};
    if (reader.Ok() && provinces.Add(record.sheng, reader, row.line)) {
      data.provinces.push_back(std::move(record));
    }
  }

  SortByLine(errors, first);

  first = errors.size();
  KeyRegister cities("city id");
  const auto cityRows = ReadTsv(files.cities.text, files.cities.name, kCityColumns, errors);
  for (const TsvRow& row : cityRows.value_or(std::vector<TsvRow>{})) {
    RowReader reader(files.cities, row, kCityColumns, errors);
    CityRecord record{reader.Required(0), reader.Required(1), reader.Required(2)};
    if (!reader.Ok()) continue;
    if (provinceRows && !provinces.Contains(record.scity)) {
      reader.Report("province \"" + std::string(row.fields[0]) + "\" is not in provinces.tsv");
    }
    // Register the id even when the province is unknown, so that a repeat of
    // it is still reported and lines of this city are not reported twice.
    if (cities.Add(record.id, reader, row.line) && reader.Ok()) {
      data.cities.push_back(std::move(record));
    }
  }

  SortByLine(errors, first);

  first = errors.size();
  KeyRegister lines("line id");
  const auto lineRows = ReadTsv(files.lines.text, files.lines.name, kLineColumns, errors);
  for (const TsvRow& row : lineRows.value_or(std::vector<TsvRow>{})) {
    RowReader reader(files.lines, row, kLineColumns, errors);
    LineRecord record{reader.Required(0), reader.Required(1), reader.Optional(2),
                      reader.Optional(3), reader.Optional(4), reader.Optional(5),
                      reader.Optional(6), reader.Optional(7), reader.Optional(8)};
    if (!reader.Ok()) continue;
    if (cityRows && !cities.Contains(record.cid)) {
      reader.Report("city id \"" + std::string(row.fields[0]) + "\" is not in cities.tsv");
    }
    if (lines.Add(record.id, reader, row.line) && reader.Ok()) {
      data.lines.push_back(std::move(record));
    }
  }
  SortByLine(errors, first);
  return data;
}

const CityRecord* FindCity(const TransitData& data, std::string_view id) {
  try {
    const std::string gbkId = Utf8ToGbk(id);
    for (const CityRecord& city : data.cities) {
      if (city.id == gbkId) return &city;
    }
  } catch (const EncodingError&) {
    // No city id is unconvertible, so such an id names no city.
  }
  return nullptr;
}

}  // namespace qivobus
