#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bind_value.h"

namespace qivobus {

// Query mode; the numbers are the ones the mode commands store.
enum class QueryMode : int32_t {
  Line = 1,              // line name contains q1
  Station = 2,           // station list contains q1
  StationToStation = 3,  // station list contains q1 and q2
};

// A search waiting to run: its statement and the values bound to it.
struct PendingSearch {
  std::string statement;
  BindValues values;
};

// The main window's search state. Texts are GBK.
struct SearchState {
  QueryMode qtype = QueryMode::Line;
  std::string weburl;
  std::string curcid;
  std::string curcity;
  std::optional<PendingSearch> qsql;  // empty: none pending
  std::vector<std::string> infos;     // detail text per result row
  std::vector<std::string> titles;    // title per result row
  std::vector<std::string> busids;    // line id per result row
};

}  // namespace qivobus
