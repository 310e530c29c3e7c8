// What every operation on the data file pays before its first value: the
// open, the key derivation and the first read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "data_file.h"
#include "schema.h"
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

// A folder of its own under the temporary folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qivobus-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string PathOf(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void OpenKeyFirstRead(benchmark::State& state) {
  // The work factor is process-wide: set it before this file's first connection.
  SetKeyDerivationIterations(static_cast<int>(state.range(0)));
  const ScratchFolder folder;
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
