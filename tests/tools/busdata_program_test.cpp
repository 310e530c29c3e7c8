// busdata run as a program: exit codes, what it prints, and the files it
// finds by default (qivobus.conf beside it, doraver.fre in the working folder).

#include <gtest/gtest.h>

#include <fstream>

#include "data_file.h"
#include "pass_phrase_config.h"
#include "run_program.h"
#include "sqlite_database.h"
#include "temp_dir.h"

namespace qivobus {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

const std::string kBusdata = BUSDATA_PROGRAM;
const std::string kDemoSources = QIVOBUS_DEMO_SOURCES;

// Runs busdata in dir, so defaults such as doraver.fre are looked up there.
ProgramRun Busdata(const TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), kBusdata);
  return RunProgram(args, dir.Path());
}

TEST(BusdataProgram, BuildsTheDemoFileThatInfoThenDescribes) {
  TempDir dir;
  // The output path is absolute and is repeated in the summary line.
  const ProgramRun build = Busdata(dir, {"build", "--sources", kDemoSources, "--city", "810000",
                                         "--output", (dir / "doraver.fre").string()});
  EXPECT_EQ(build.exitCode, 0) << build.err;
  EXPECT_EQ(build.out,
            "wrote " + (dir / "doraver.fre").string() +
                ": 34 provinces, 340 cities, 39 lines; saved city 香港特别行政区 (810000)\n");

  // Without --file or --config, info finds doraver.fre in the working folder and uses the default
  // configuration.
  const ProgramRun info = Busdata(dir, {"info"});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_EQ(info.out,
            "file: doraver.fre\n"
            "sheng: 34 rows\n"
            "city: 340 rows\n"
            "uconf: 1 rows\n"
            "bus: 39 rows\n"
            "saved city: 香港特别行政区 (810000)\n");
}

TEST(BusdataProgram, InfoSaysWhenThereIsNoSettingsRow) {
  TempDir dir;
  ASSERT_EQ(Busdata(dir, {"build", "--sources", kDemoSources, "--city", "110000", "--output",
                          (dir / "lines.fre").string()})
                .exitCode,
            0);
  {
    // The block ends this connection before busdata opens the same file.
    TSQLiteDatabase db((dir / "lines.fre").string(), ReadPassPhrase(QIVOBUS_CONFIG_FILE).c_str());
    // Keeps the tables but removes the row with id 1, which info reports instead of failing.
    db.Execute("DELETE FROM uconf");
  }
  const ProgramRun info = Busdata(dir, {"info", "--file", "lines.fre"});
  EXPECT_EQ(info.exitCode, 0) << info.err;
  EXPECT_NE(info.out.find("uconf: 0 rows\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("saved city: none (uconf has no row whose id is 1)\n"), std::string::npos)
      << info.out;
}

TEST(BusdataProgram, BuildReportsBadRowsWithFileAndLineAndWritesNothing) {
  TempDir dir;
  // Minimal sources with two faults: 天津市 is absent from provinces.tsv, and a line name holds an
  // emoji that GBK cannot hold.
  std::ofstream(dir / "provinces.tsv") << "sheng\n北京市\n";
  std::ofstream(dir / "cities.tsv")
      << "scity\tcity\tid\n北京市\t北京市\t110000\n天津市\t天津市\t120000\n";
  std::ofstream(dir / "lines.tsv") << "cid\tid\tlm\tstart\tbz\tsj\tpj\tsh\txh\n"
                                      "110000\tb-1\t1路🚌\t\t\t\t\t\t\n";
  const ProgramRun build =
      Busdata(dir, {"build", "--sources", ".", "--city", "110000", "--output", "doraver.fre"});
  // Bad sources exit with 1, unlike the failures below, which exit with 2. Both problems are
  // listed under their ./ paths before the summary line.
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_EQ(build.out, "");
  EXPECT_EQ(build.err,
            "./cities.tsv:3: province \"天津市\" is not in provinces.tsv\n"
            "./lines.tsv:2: column lm: character U+1F68C has no GBK form\n"
            "busdata build: 2 problems in the sources; nothing written\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "doraver.fre"));
}

TEST(BusdataProgram, FailuresExitWithTwoAndSayWhy) {
  TempDir dir;
  // A key that cannot open the file built with the default configuration.
  std::ofstream(dir / "wrong.conf") << "pass_phrase = abcd1234567X\n";
  ASSERT_EQ(Busdata(dir, {"build", "--sources", kDemoSources, "--city", "810000", "--output",
                          "doraver.fre"})
                .exitCode,
            0);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string errStart;
  };
  // Each case checks only the start of stderr; the size check then demands some reason after it.
  const Case cases[] = {
      {"no command", {}, "usage: busdata COMMAND"},
      {"unknown command", {"make"}, "busdata: unknown command \"make\"\n\nusage: busdata COMMAND"},
      {"unknown option", {"info", "--fiel", "x"}, "busdata info: unknown option --fiel\nusage:"},
      {"missing option", {"build", "--sources", "."}, "busdata build: missing option --city\n"},
      {"no data file", {"info", "--file", "none.fre"}, "busdata info: no data file at "},
      {"wrong key",
       {"info", "--config", "wrong.conf"},
       "busdata info: Error executing SQL.\n  Error [26]: "},
      {"missing configuration", {"info", "--config", "none.conf"}, "busdata info: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = Busdata(dir, c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    EXPECT_GT(run.err.size(), c.errStart.size()) << "no reason given";
    // The data store's CR separators would print over each other.
    EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
  }
  // A missing file is reported, never created.
  EXPECT_FALSE(std::filesystem::exists(dir / "none.fre"));
}

}  // namespace
}  // namespace qivobus
