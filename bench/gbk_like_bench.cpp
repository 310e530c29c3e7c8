// The LIKE of every search, on one station list: typical patterns, and ones
// made to make the matcher go back as often as it can.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gbk.h"
#include "gbk_like.h"

namespace qivobus::bench {
namespace {

// A station list of 30 stations, as a line's "sh" holds it (GBK).
std::string StationList() {
  static const char* const kStations[] = {
      "竹园村总站", "天虹小学", "马仔坑游乐场", "摩士公园", "伟东楼",   "九龙城公园",
      "太子道西",   "喇沙利道", "伯爵街",       "协和小学", "太子站",   "旺角花墟",
      "旺角豉油街", "油麻地",   "长乐街",       "德成街",   "金马伦道", "文化中心",
      "尖沙咀码头", "海港城",   "金巴利道",     "宝灵街",   "佐敦站",   "南京街",
      "碧街",       "始创中心", "塘尾道",       "石硖尾街", "桂林街",   "长沙湾站"};
  std::string list;
  for (const char* station : kStations) {
    if (!list.empty()) list += ',';
    list += Utf8ToGbk(station);
  }
  return list;
}

struct Case {
  const char* name;
  std::string pattern;
  std::string text;
};

std::vector<Case> Cases() {
  const std::string list = StationList();
  // Worst case for a matcher that goes back to its last "%": a long run of
  // the same character that nearly matches at every place.
  const std::string run(2000, 'a');
  return {
      {"station_hit_middle", Utf8ToGbk("%旺角花墟%"), list},
      {"station_hit_end", Utf8ToGbk("%长沙湾站%"), list},
      {"station_miss", Utf8ToGbk("%火车北站%"), list},
      {"two_stations", Utf8ToGbk("%太子站%海港城%"), list},
      {"latin_any_case", "%k11 musea%", Utf8ToGbk("尖东站 K11 MUSEA,") + list},
      {"underscores", Utf8ToGbk("%旺角__%"), list},
      {"worst_long_near_miss", "%" + std::string(40, 'a') + "b%", run},
      {"worst_many_percents", "%a%a%a%a%a%a%a%a%a%a%b", run},
  };
}

void GbkLikeCase(benchmark::State& state) {
  const Case c = Cases()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.name);
  bool match = false;
  for (auto _ : state) {
    match = GbkLike(c.pattern, c.text);
    benchmark::DoNotOptimize(match);
  }
  state.counters["match"] = match ? 1 : 0;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(c.text.size()));
}
BENCHMARK(GbkLikeCase)->DenseRange(0, 7)->ArgName("case");

}  // namespace
}  // namespace qivobus::bench
