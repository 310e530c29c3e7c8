// The core's runs with a window that shows nothing: the listing of a city,
// the station searches, and what a listing holds in memory at its peak.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

#include "heap_counter.h"
#include "main_window_logic.h"
#include "noop_main_window_view.h"
#include "synthetic_data_file.h"

namespace qivobus::bench {
namespace {

constexpr const char* kServiceAddress = "http://bus.test";

// A main window logic on the shared file with city current.
struct Run {
  explicit Run(const SyntheticCity& city)
      : data(SharedDataFile()), logic(view, CoreSettings{data.file, kServiceAddress}) {
    logic.SetCurrentCity(city.name, city.id);
  }
  const SyntheticDataFile& data;
  NoopMainWindowView view;
  MainWindowLogic logic;
};

void ReportLines(benchmark::State& state, const MainWindowLogic& logic) {
  const auto lines = static_cast<int64_t>(logic.State().titles.size());
  // A run that found nothing would measure the warning, not a fill.
  if (lines == 0) state.SkipWithError("the run found no line");
  state.counters["lines"] = static_cast<double>(lines);
  state.SetItemsProcessed(state.iterations() * lines);
}

void ListCity(benchmark::State& state) {
  Run run(CityOfSize(SharedDataFile(), static_cast<int>(state.range(0))));
  for (auto _ : state) run.logic.Button200Click();
  ReportLines(state, run.logic);
}
BENCHMARK(ListCity)
    ->ArgName("lines")
    ->Arg(kSmallCityLines)
    ->Arg(kLargeCityLines)
    ->Unit(benchmark::kMillisecond);

void StationSearch(benchmark::State& state) {
  Run run(SharedDataFile().largeCity);
  run.logic.N3Click();
  for (auto _ : state) {
    run.view.q1 = run.data.station;
    run.logic.Button1Click();
  }
  ReportLines(state, run.logic);
}
BENCHMARK(StationSearch)->Unit(benchmark::kMillisecond);

void StationToStationSearch(benchmark::State& state) {
  Run run(SharedDataFile().largeCity);
  run.logic.N4Click();
  for (auto _ : state) {
    run.view.q1 = run.data.fromStation;
    run.view.q2 = run.data.toStation;
    run.logic.Button1Click();
  }
  ReportLines(state, run.logic);
}
BENCHMARK(StationToStationSearch)->Unit(benchmark::kMillisecond);

// Peak memory of one listing of the large city over what was held before it
// (the previous result stays until the new one is read): the C++ heap as
// counted here, and the engine's own allocations (page cache, statements);
// and what the result on show holds afterwards.
void ListCityPeakMemory(benchmark::State& state) {
  const SyntheticDataFile& data = SharedDataFile();
  const std::size_t baseline = HeapBytesInUse();
  Run run(data.largeCity);
  double heapPeak = 0;
  double enginePeak = 0;
  double held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapBytesInUse();
    ResetHeapPeak();
    sqlite3_memory_highwater(1);
    const sqlite3_int64 engineBefore = sqlite3_memory_used();
    run.logic.Button200Click();
    heapPeak = static_cast<double>(HeapPeakBytes() - before);
    enginePeak = static_cast<double>(sqlite3_memory_highwater(0) - engineBefore);
    held = static_cast<double>(HeapBytesInUse() - baseline);
  }
  state.counters["heap_peak_MiB"] = heapPeak / (1024.0 * 1024.0);
  state.counters["engine_peak_MiB"] = enginePeak / (1024.0 * 1024.0);
  state.counters["heap_held_MiB"] = held / (1024.0 * 1024.0);
  ReportLines(state, run.logic);
}
BENCHMARK(ListCityPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qivobus::bench
