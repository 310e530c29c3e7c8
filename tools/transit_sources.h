#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tsv_table.h"

namespace qivobus {

// Every text below is GBK, converted from the UTF-8 sources. An optional
// text without a value was "\N" in the source and is stored as NULL.
struct ProvinceRecord {
  std::string sheng;
};

struct CityRecord {
  std::string scity;  // the sheng of its province
  std::string city;
  std::string id;
};

struct LineRecord {
  std::string cid;  // the id of its city
  std::string id;
  std::optional<std::string> lm, start, bz, sj, pj, sh, xh;
};

struct TransitData {
  std::vector<ProvinceRecord> provinces;
  std::vector<CityRecord> cities;
  std::vector<LineRecord> lines;
};

// The text of one source file and the name its problems are reported under.
struct SourceFile {
  std::string name;
  std::string_view text;
};

// The three sources: provinces.tsv, cities.tsv and lines.tsv.
struct SourceFiles {
  SourceFile provinces;
  SourceFile cities;
  SourceFile lines;
};

// Reads, checks and converts the three sources. Every problem goes to errors
// and its row is left out: a text GBK cannot hold, a wrong number of fields,
// a bad header, an empty or NULL name or id, a repeated province, city id or
// line id, a city whose province or a line whose city is not in the sources.
// Never throws for what the sources hold.
TransitData ReadTransitSources(const SourceFiles& files, std::vector<SourceError>& errors);

// The city whose id is the UTF-8 text id, or nullptr. Never throws.
const CityRecord* FindCity(const TransitData& data, std::string_view id);

}  // namespace qivobus
