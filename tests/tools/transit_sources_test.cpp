/*
 * Tests ReadTransitSources, which reads three tab-separated texts (provinces, cities, lines)
 * passed under their file names, converts their text to GBK, reads a lone \N as NULL and reports
 * bad rows into a vector instead of stopping. The Sources fixture starts from three good texts;
 * each test edits one of them, reads, and compares the parsed records or the exact error texts,
 * which carry file name and line. A row that fails is dropped while the others stay, and a bad
 * header stops the checks that would refer to that file. FindCity, a lookup by city id, is tested
 * last.
 */
#include "transit_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gbk.h"

namespace qivobus {
namespace {

const std::string kProvinces = "sheng\n北京市\n香港特别行政区\n";
// The columns are scity, city and id: a city's first column must match a provinces.tsv row
// exactly, and lines.tsv refers to a city by its id.
const std::string kCities =
    "scity\tcity\tid\n"
    "北京市\t北京市\t110000\n"
    "香港特别行政区\t香港特别行政区\t810000\n";
// The kmb row has empty sj and pj; the lrt row has \N in sj and xh but an empty pj, so the first
// test can tell empty from NULL.
const std::string kLines =
    "cid\tid\tlm\tstart\tbz\tsj\tpj\tsh\txh\n"
    "810000\tkmb-1\t九巴1\t竹园邨-->尖沙咀码头\t九龙巴士\t\t\t竹园邨,黄大仙\t尖沙咀码头,竹园邨\n"
    "810000\tlrt-705\t轻铁705\t天水围-->天水围\t港铁轻铁\t\\N\t\t天水围,天荣,天水围\t\\N\n";

// Holds one text per file; a test edits a member, often through a pointer to member, before
// calling Read.
struct Sources {
  std::string provinces = kProvinces;
  std::string cities = kCities;
  std::string lines = kLines;

  // Errors are appended to the caller's vector; the returned data holds only the rows that passed.
  TransitData Read(std::vector<SourceError>& errors) const {
    return ReadTransitSources(
        {{"provinces.tsv", provinces}, {"cities.tsv", cities}, {"lines.tsv", lines}}, errors);
  }
};

// Flattens the errors to their texts, so a whole list is compared with one EXPECT_EQ and printed
// in full on failure.
std::vector<std::string> Texts(const std::vector<SourceError>& errors) {
  std::vector<std::string> texts;
  for (const SourceError& error : errors) texts.push_back(error.Text());
  return texts;
}

TEST(ReadTransitSources, ConvertsEveryTextToGbkAndReadsBackslashNAsNull) {
  std::vector<SourceError> errors;
  const TransitData data = Sources{}.Read(errors);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(Texts(errors));

  // Headers give no records: two rows in each file give two records.
  ASSERT_EQ(data.provinces.size(), 2u);
  EXPECT_EQ(data.provinces[1].sheng, Utf8ToGbk("香港特别行政区"));
  ASSERT_EQ(data.cities.size(), 2u);
  EXPECT_EQ(data.cities[0].scity, Utf8ToGbk("北京市"));
  EXPECT_EQ(data.cities[0].id, "110000");
  ASSERT_EQ(data.lines.size(), 2u);
  const LineRecord& kmb = data.lines[0];
  EXPECT_EQ(kmb.cid, "810000");
  EXPECT_EQ(kmb.lm, Utf8ToGbk("九巴1"));
  EXPECT_EQ(kmb.start, Utf8ToGbk("竹园邨-->尖沙咀码头"));
  EXPECT_EQ(kmb.sh, Utf8ToGbk("竹园邨,黄大仙"));
  EXPECT_EQ(kmb.sj, std::string());  // empty stays empty, not NULL
  const LineRecord& lrt = data.lines[1];
  // \N in sj and xh becomes nullopt, while the empty pj between them stays an empty string.
  EXPECT_EQ(lrt.sj, std::nullopt);
  EXPECT_EQ(lrt.pj, std::string());
  EXPECT_EQ(lrt.xh, std::nullopt);
}

TEST(ReadTransitSources, ReportsEachBadRowWithItsFileAndLine) {
  struct Case {
    const char* name;
    std::string Sources::*file;
    std::string row;  // appended as line 4 of lines.tsv, cities.tsv or line 4 of provinces.tsv
    std::string error;
  };
  // Each case yields exactly one error. A repeated id names the line of its first use (2), and the
  // trailing-space case shows that provinces are compared without trimming.
  const Case cases[] = {
      {"character GBK cannot hold", &Sources::lines,
       "810000\tkmb-2\t九巴2\t🚌站-->竹园邨\t九龙巴士\t\t\t竹园邨\t\n",
       "lines.tsv:4: column start: character U+1F68C has no GBK form"},
      {"invalid UTF-8", &Sources::cities, "北京市\t\xE5\x8C\t110100\n",
       "cities.tsv:4: column city: invalid UTF-8 at byte 0"},
      {"too few fields", &Sources::cities, "北京市\t北京市\n",
       "cities.tsv:4: expected 3 fields separated by TAB, found 2"},
      {"too many fields", &Sources::lines, "810000\tkmb-2\t九巴2\t\t\t\t\t\t\t\n",
       "lines.tsv:4: expected 9 fields separated by TAB, found 10"},
      {"blank line", &Sources::cities, "\n",
       "cities.tsv:4: expected 3 fields separated by TAB, found 1"},
      {"unknown province", &Sources::cities, "河北省\t石家庄市\t130100\n",
       "cities.tsv:4: province \"河北省\" is not in provinces.tsv"},
      {"province differing by a trailing space", &Sources::cities, "北京市 \t北京\t110100\n",
       "cities.tsv:4: province \"北京市 \" is not in provinces.tsv"},
      {"unknown city", &Sources::lines, "440300\tszb-1\t深巴1\t\t\t\t\t\t\n",
       "lines.tsv:4: city id \"440300\" is not in cities.tsv"},
      {"repeated city id", &Sources::cities, "北京市\t北京\t110000\n",
       "cities.tsv:4: city id \"110000\" repeats the one on line 2"},
      {"repeated line id", &Sources::lines, "810000\tkmb-1\t九巴1\t\t\t\t\t\t\n",
       "lines.tsv:4: line id \"kmb-1\" repeats the one on line 2"},
      {"repeated province", &Sources::provinces, "北京市\n",
       "provinces.tsv:4: province \"北京市\" repeats the one on line 2"},
      {"empty line id", &Sources::lines, "810000\t\t九巴2\t\t\t\t\t\t\n",
       "lines.tsv:4: column id is empty"},
      {"NULL city id", &Sources::lines, "\\N\tkmb-2\t九巴2\t\t\t\t\t\t\n",
       "lines.tsv:4: column cid must not be \\N (NULL)"},
      {"CR LF line end", &Sources::cities, "北京市\t北京\t110100\r\n",
       "cities.tsv:4: line ends with CR LF; the sources end their lines with LF only"},
  };
  // SCOPED_TRACE adds the case name to any failure inside this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sources sources;
    (sources.*c.file) += c.row;
    std::vector<SourceError> errors;
    const TransitData data = sources.Read(errors);
    // Exactly one error: a bad row is not reported a second time by a later check.
    EXPECT_EQ(Texts(errors), std::vector<std::string>{c.error});
    // The bad row is left out; the good ones stay.
    EXPECT_EQ(data.provinces.size() + data.cities.size() + data.lines.size(), 6u);
  }
}

TEST(ReadTransitSources, ReportsABadHeaderOnceAndChecksNothingAgainstThatFile) {
  struct Case {
    const char* name;
    std::string Sources::*file;
    std::string header;
    std::string error;
  };
  const Case cases[] = {
      {"other column name", &Sources::provinces, "province\n",
       "provinces.tsv:1: bad header: expected the columns sheng, separated by TAB"},
      {"columns in another order", &Sources::cities, "city\tscity\tid\n",
       "cities.tsv:1: bad header: expected the columns scity, city, id, separated by TAB"},
      {"byte-order mark", &Sources::cities, "\xEF\xBB\xBFscity\tcity\tid\n",
       "cities.tsv:1: bad header: the file starts with a byte-order mark"},
      {"empty file", &Sources::lines, "",
       "lines.tsv:1: bad header: expected the columns cid, id, lm, start, bz, sj, pj, sh, xh, "
       "separated by TAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sources sources;
    std::string& text = sources.*c.file;
    // Swaps the first line for c.header and keeps the data rows that follow it.
    text = c.header + text.substr(text.find('\n') + 1);
    // The empty case must leave no data rows either, so the whole file becomes empty.
    if (c.header.empty()) text.clear();
    std::vector<SourceError> errors;
    sources.Read(errors);
    // Only the header error appears. For example, with a bad provinces.tsv header, the cities rows
    // naming 北京市 are not reported as unknown provinces.
    EXPECT_EQ(Texts(errors), std::vector<std::string>{c.error});
  }
}

TEST(ReadTransitSources, CollectsTheProblemsOfAllThreeFilesInOnePass) {
  Sources sources;
  // A row that fails GBK conversion, as the first expected error shows.
  sources.provinces += "\xF0\x9F\x98\x80\n";
  sources.cities += "北京市\t北京\t110000\n北京市\n";
  sources.lines += "999999\tx-1\t\t\t\t\t\t\t\n810000\tkmb-1\t\t\t\t\t\t\t\n";
  std::vector<SourceError> errors;
  sources.Read(errors);
  // Errors come file by file in the order provinces, cities, lines, and by line within each file;
  // all five come from a single read.
  EXPECT_EQ(Texts(errors), (std::vector<std::string>{
                               "provinces.tsv:4: column sheng: character U+1F600 has no GBK form",
                               "cities.tsv:4: city id \"110000\" repeats the one on line 2",
                               "cities.tsv:5: expected 3 fields separated by TAB, found 1",
                               "lines.tsv:4: city id \"999999\" is not in cities.tsv",
                               "lines.tsv:5: line id \"kmb-1\" repeats the one on line 2",
                           }));
}

TEST(FindCity, FindsACityByItsSourceId) {
  std::vector<SourceError> errors;
  const TransitData data = Sources{}.Read(errors);
  const CityRecord* city = FindCity(data, "810000");
  ASSERT_NE(city, nullptr);
  // The returned record holds the city name in GBK.
  EXPECT_EQ(city->city, Utf8ToGbk("香港特别行政区"));
  // Ids must match in full: the prefix 81000 finds nothing, and a nonexistent id yields nullptr.
  EXPECT_EQ(FindCity(data, "81000"), nullptr);
  EXPECT_EQ(FindCity(data, "🚌"), nullptr);
}

}  // namespace
}  // namespace qivobus
