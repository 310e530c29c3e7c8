// The listing of a city through the real main window: the core's run plus
// what the grid model and the view do with it, up to the window painted.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPushButton>

#include "heap_counter.h"
#include "synthetic_data_file.h"
#include "tform1.h"

namespace qivobus::bench {
namespace {

void UiListCity(benchmark::State& state) {
  const SyntheticDataFile& data = SharedDataFile();
  const SyntheticCity& city = CityOfSize(data, static_cast<int>(state.range(0)));
  TForm1 form(CoreSettings{data.file, "http://bus.test"}, {});
  form.Logic().SetCurrentCity(city.name, city.id);
  form.show();
  QCoreApplication::processEvents();
  auto* button200 = form.findChild<QPushButton*>("Button200");
  if (button200 == nullptr) {
    state.SkipWithError("no Button200");
    return;
  }
  std::size_t heapPeak = 0;
  for (auto _ : state) {
    const std::size_t before = HeapBytesInUse();
    ResetHeapPeak();
    button200->click();
    QCoreApplication::processEvents();  // layout and paint of the new result
    heapPeak = HeapPeakBytes() - before;
  }
  const auto lines = static_cast<int64_t>(form.Logic().State().titles.size());
  if (lines == 0) state.SkipWithError("the run found no line");
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["heap_peak_MiB"] = static_cast<double>(heapPeak) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(UiListCity)
    ->ArgName("lines")
    ->Arg(kSmallCityLines)
    ->Arg(kLargeCityLines)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivobus::bench
