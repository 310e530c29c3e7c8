/*
 * Tests BuildDataFile on copies of the three demo TSV sources in a temporary folder. Each test
 * checks the counts the build returns, then the written file, read back with ReadDataFileSummary
 * or opened through TSQLiteDatabase with the configured pass phrase. Broken rows are appended to a
 * copied source, and FailedBuild turns the InvalidSources exception into its texts for comparison.
 * Several tests list the folder to show that a failed build leaves neither an output nor a
 * leftover file.
 */
#include "build_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "data_file.h"
#include "gbk.h"
#include "info_command.h"
#include "pass_phrase_config.h"
#include "sqlite_database.h"
#include "sqlite_table.h"
#include "temp_dir.h"

namespace qivobus {
namespace {

using testing::TempDir;

const std::filesystem::path kDemoSources = QIVOBUS_DEMO_SOURCES;
const std::string kConfigFile = QIVOBUS_CONFIG_FILE;

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// Keeps names only, without folders, so a test can compare the whole contents of the folder.
std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

class BuildDataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"provinces.tsv", "cities.tsv", "lines.tsv"}) {
      std::filesystem::copy_file(kDemoSources / name, dir_ / name);
    }
  }

  // Appends in binary mode, so each row must carry its own final line break.
  void Append(const char* source, std::string_view row) {
    std::ofstream(dir_ / source, std::ios::binary | std::ios::app) << row;
  }

  // Builds into doraver.fre beside the sources; 810000 is a city id in the demo cities.tsv.
  BuildRequest Request(std::string cityId = "810000") const {
    return {dir_.Path(), std::move(cityId), dir_ / "doraver.fre", passPhrase_};
  }

  DataFileSummary Summary() const {
    return ReadDataFileSummary({(dir_ / "doraver.fre").string(), passPhrase_});
  }

  // The problems a build of the folder reports; none when it succeeded.
  std::vector<std::string> FailedBuild(const BuildRequest& request) const {
    std::vector<std::string> texts;
    // Other exception types propagate, so an empty result means the build succeeded.
    try {
      BuildDataFile(request);
    } catch (const InvalidSources& e) {
      for (const SourceError& error : e.Errors()) texts.push_back(error.Text());
    }
    return texts;
  }

  std::string Source(const char* name) const { return (dir_ / name).string(); }

  TempDir dir_;
  // Initialised when the fixture is constructed, before SetUp, from the project's configuration
  // file.
  std::string passPhrase_ = ReadPassPhrase(kConfigFile);
};

TEST_F(BuildDataFileTest, DemoSourcesGiveEveryRowAndTheSavedCity) {
  const BuildSummary built = BuildDataFile(Request());
  EXPECT_EQ(built.provinces, 34u);
  EXPECT_EQ(built.cities, 340u);
  EXPECT_EQ(built.lines, 39u);

  const DataFileSummary summary = Summary();
  EXPECT_EQ(summary.sheng, 34u);
  EXPECT_EQ(summary.city, 340u);
  EXPECT_EQ(summary.uconf, 1u);
  EXPECT_EQ(summary.bus, 39u);
  ASSERT_TRUE(summary.savedCity.has_value());
  EXPECT_EQ(summary.savedCity->city, Utf8ToGbk("香港特别行政区"));
  EXPECT_EQ(summary.savedCity->cid, "810000");
  EXPECT_EQ(FileNames(dir_.Path()),
            (std::set<std::string>{"provinces.tsv", "cities.tsv", "lines.tsv", "doraver.fre"}));
}

TEST_F(BuildDataFileTest, StoresGbkTextsAndNullsAsTheSourcesSayAndIdsAsText) {
  // Fields in order are cid, id, lm, start, bz, sj, pj, sh and xh. Here bz and pj are \N, while sj
  // and xh are empty.
  Append("lines.tsv", "110000\ttest-1\t测试1\t甲-->乙\t\\N\t\t\\N\t甲,乙\t\n");
  BuildDataFile(Request("110000"));

  TSQLiteDatabase db((dir_ / "doraver.fre").string(), passPhrase_.c_str());
  const auto line =
      db.Query("SELECT lm, bz IS NULL, sj IS NULL, pj IS NULL, typeof(cid) FROM bus WHERE id = ?",
               {std::string("test-1")});
  ASSERT_EQ(line->Rows(), 1u);
  EXPECT_EQ(line->TextAt(0), Utf8ToGbk("测试1"));
  EXPECT_EQ(line->TextAt(1), "1");
  EXPECT_EQ(line->TextAt(2), "0");  // an empty field is an empty text
  EXPECT_EQ(line->TextAt(3), "1");
  // cid holds only digits, yet it is stored as text.
  EXPECT_EQ(line->TextAt(4), "text");
  // The saved city row is the one the program reads.
  const auto saved = db.Query("SELECT city, cid FROM uconf WHERE id = 1");
  ASSERT_EQ(saved->Rows(), 1u);
  EXPECT_EQ(saved->TextAt(0), Utf8ToGbk("北京市"));
  EXPECT_EQ(saved->TextAt(1), "110000");
  // A line's cid matches its city's id as the searches compare them.
  const auto joined = db.Query("SELECT count(*) FROM bus JOIN city ON bus.cid = city.id");
  // 39 demo lines plus the appended one, each with a cid that matches a city id.
  EXPECT_EQ(joined->TextAt(0), "40");
}

TEST_F(BuildDataFileTest, ABadSourceRowFailsTheBuildAndLeavesNoFile) {
  struct Case {
    const char* name;
    const char* source;
    const char* row;
    const char* error;  // after the source's path
  };
  // The demo sources hold 34, 340 and 39 rows after their header line.
  const Case cases[] = {
      {"character GBK cannot hold", "lines.tsv", "810000\tkmb-99\t九巴99🚌\t\t\t\t\t\t\n",
       ":41: column lm: character U+1F68C has no GBK form"},
      {"wrong number of fields", "cities.tsv", "北京市\t110100\n",
       ":342: expected 3 fields separated by TAB, found 2"},
      {"unknown province", "cities.tsv", "江南省\t江南市\t990100\n",
       ":342: province \"江南省\" is not in provinces.tsv"},
      {"unknown city", "lines.tsv", "990100\tx-1\t\t\t\t\t\t\t\n",
       ":41: city id \"990100\" is not in cities.tsv"},
      {"repeated city id", "cities.tsv", "北京市\t北京\t810000\n",
       ":342: city id \"810000\" repeats the one on line 340"},
      {"repeated line id", "lines.tsv", "810000\tkmb-1\t\t\t\t\t\t\t\n",
       ":41: line id \"kmb-1\" repeats the one on line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Saved so the appended row can be removed at the end of the case.
    const std::string original = FileBytes(dir_ / c.source);
    Append(c.source, c.row);

    EXPECT_EQ(FailedBuild(Request()), std::vector<std::string>{Source(c.source) + c.error});
    // Only the three sources remain: no data file and no temporary file.
    EXPECT_EQ(FileNames(dir_.Path()),
              (std::set<std::string>{"provinces.tsv", "cities.tsv", "lines.tsv"}));
    // Restores the source even when a check above failed, since EXPECT does not leave the loop.
    std::ofstream(dir_ / c.source, std::ios::binary | std::ios::trunc) << original;
  }
}

TEST_F(BuildDataFileTest, AFailedBuildKeepsTheFileAlreadyThere) {
  BuildDataFile(Request());
  const std::string good = FileBytes(dir_ / "doraver.fre");
  // kmb-1 already exists, so the second build fails.
  Append("lines.tsv", "810000\tkmb-1\t\t\t\t\t\t\t\n");

  EXPECT_EQ(FailedBuild(Request()).size(), 1u);
  EXPECT_EQ(FileBytes(dir_ / "doraver.fre"), good);
  EXPECT_EQ(Summary().bus, 39u);
  // Three sources plus the earlier doraver.fre, and nothing else.
  EXPECT_EQ(FileNames(dir_.Path()).size(), 4u);
}

TEST_F(BuildDataFileTest, ASuccessfulBuildReplacesTheFileAlreadyThere) {
  BuildDataFile(Request("110000"));
  // The second build must replace the first rather than add a second uconf row.
  BuildDataFile(Request("810000"));
  const DataFileSummary summary = Summary();
  EXPECT_EQ(summary.uconf, 1u);
  ASSERT_TRUE(summary.savedCity.has_value());
  EXPECT_EQ(summary.savedCity->cid, "810000");
}

TEST_F(BuildDataFileTest, TheSavedCityMustBeACityOfTheSources) {
  // The error is reported against cities.tsv, and no file is written.
  EXPECT_EQ(FailedBuild(Request("999999")),
            std::vector<std::string>{Source("cities.tsv") +
                                     ": no city has the id \"999999\" given by --city"});
  EXPECT_FALSE(std::filesystem::exists(dir_ / "doraver.fre"));
}

TEST_F(BuildDataFileTest, AMissingSourceFileIsReportedByName) {
  std::filesystem::remove(dir_ / "lines.tsv");
  // A missing source is a plain runtime_error naming the path, not an InvalidSources report.
  try {
    BuildDataFile(Request());
    FAIL() << "built without lines.tsv";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(Source("lines.tsv")), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "doraver.fre"));
}

}  // namespace
}  // namespace qivobus
