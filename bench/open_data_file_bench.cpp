// What every operation on the data file pays before its first value: the
// open, the key derivation and the first read.
#include <benchmark/benchmark.h>
#include <string>

#include "data_file.h"
#include "schema.h"
#include "scratch_folder.h"
#include "sqlite_database.h"
#include "sqlite_table.h"

namespace qivobus {
namespace {

constexpr const char* kPassPhrase = "qivo2026121K";

// The engine's own work factor, read before anything in this process sets one.
int EngineDefaultKdfIterations() {
  TSQLiteDatabase db(":memory:", nullptr);
  return std::stoi(db.Query("PRAGMA cipher_default_kdf_iter")->TextAt(0));
}

void OpenKeyFirstRead(benchmark::State& state) {
  // The work factor is process-wide: set it before this file's first connection.
  SetKeyDerivationIterations(static_cast<int>(state.range(0)));
  const bench::ScratchFolder folder;
  const std::string path = folder.PathOf(kDataFileName);
  {
    TSQLiteDatabase db(path, kPassPhrase);
    CreateSchema(db);
    db.Execute("INSERT INTO uconf (id, city, cid) VALUES (?, ?, ?)",
               {int32_t{1}, std::string("\xB1\xB1\xBE\xA9"), std::string("1")});
  }
  for (auto _ : state) {
    TSQLiteDatabase db(path, kPassPhrase);
    const auto table = db.Query("SELECT * FROM uconf where id=1");
    std::string city = table->TextAt(table->ColumnIndex("city"));
    benchmark::DoNotOptimize(city);
  }
}

// The data file's work factor against the engine's default.
BENCHMARK(OpenKeyFirstRead)
    ->ArgName("kdf_iter")
    ->Arg(DataFileKdfIterations())
    ->Arg(EngineDefaultKdfIterations())
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qivobus
