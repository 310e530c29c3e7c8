/*
 * Tests the text builders for bus lines on GBK byte strings. ShowStationSeparators turns each
 * ASCII comma into " -- ". TrimControlBytes strips bytes up to space from both ends. LineTitle and
 * LineDetails assemble the caption and detail texts of a BusLine, and LinePageAddress builds a
 * line's page address. Cases are written in UTF-8 and passed through Gbk, so the expected values
 * stay readable while the functions see GBK bytes.
 */
#include "line_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture_file.h"

namespace qivobus {
namespace {

using testing::Gbk;

// Both strings are converted to GBK before the call, so the full-width comma stays a double-byte
// character and is never seen as the ASCII comma.
struct SeparatorCase {
  const char* name;
  std::string stations;  // UTF-8
  std::string shown;     // UTF-8
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const SeparatorCase& c, std::ostream* out) { *out << c.name; }

class StationSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

// Empty segments are kept: a doubled comma gives two separators with nothing between them, hence
// the two spaces in a row.
TEST_P(StationSeparatorTest, EveryAsciiCommaIsShownAsDashes) {
  EXPECT_EQ(ShowStationSeparators(Gbk(GetParam().stations)), Gbk(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Commas, StationSeparatorTest,
    ::testing::Values(SeparatorCase{"none", "天安门", "天安门"},
                      SeparatorCase{"between", "天安门,西单", "天安门 -- 西单"},
                      SeparatorCase{"leading", ",西单", " -- 西单"},
                      SeparatorCase{"trailing", "西单,", "西单 -- "},
                      SeparatorCase{"doubled", "西单,,复兴门", "西单 --  -- 复兴门"},
                      SeparatorCase{"full_width_kept", "西单，复兴门", "西单，复兴门"},
                      SeparatorCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct TrimCase {
  const char* name;
  std::string text;
  std::string trimmed;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class TrimTest : public ::testing::TestWithParam<TrimCase> {};

// Only bytes 0x00 to 0x20 are removed; the ideographic space is a double-byte character and stays,
// even at the ends.
TEST_P(TrimTest, RemovesBytesUpToSpaceFromBothEnds) {
  EXPECT_EQ(TrimControlBytes(Gbk(GetParam().text)), Gbk(GetParam().trimmed));
}

INSTANTIATE_TEST_SUITE_P(
    Blanks, TrimTest,
    ::testing::Values(TrimCase{"spaces", "  西单  ", "西单"},
                      TrimCase{"controls", "\t\r\n\x01西 单\x1f", "西 单"},
                      TrimCase{"ideographic_space_kept", "　西单　", "　西单　"},
                      TrimCase{"blanks_only", " \t ", ""}, TrimCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineTextsTest, TitleJoinsCityNameAndRouteWithTrailingBlank) {
  BusLine line;
  line.lm = Gbk("1路");
  line.start = Gbk("甲-->乙");
  // The title is the city, one space, the route name, two ideographic spaces, the start-->end text
  // and a trailing ASCII space.
  EXPECT_EQ(LineTitle(Gbk("北京"), line), Gbk("北京 1路　　甲-->乙 "));
}

struct DetailCase {
  const char* name;
  std::string xh;       // UTF-8
  std::string details;  // UTF-8
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const DetailCase& c, std::ostream* out) { *out << c.name; }

class LineDetailsTest : public ::testing::TestWithParam<DetailCase> {};

// The label 下行 and the separators are applied only when xh holds something other than bytes up to
// space. Otherwise xh is appended exactly as stored. An ideographic space counts as content. The
// labelled text is not trimmed either: padded_untrimmed keeps its outer spaces.
TEST_P(LineDetailsTest, SecondListIsLabelledOnlyWhenNotBlank) {
  BusLine line;
  line.bz = Gbk("备");
  line.sj = Gbk("5:00");
  line.pj = Gbk("1元");
  line.sh = Gbk("甲,乙");
  line.xh = Gbk(GetParam().xh);
  // The layout is fixed: bz, sj and pj joined by two ideographic spaces, a blank line, the first
  // list with separators, another blank line, then the part for the second list.
  EXPECT_EQ(LineDetails(line),
            Gbk("备　　5:00　　1元\r\n\r\n甲 -- 乙\r\n\r\n" + GetParam().details));
}

INSTANTIATE_TEST_SUITE_P(
    SecondList, LineDetailsTest,
    ::testing::Values(DetailCase{"stations", "乙,甲", "下行:　　乙 -- 甲"},
                      DetailCase{"empty", "", ""},
                      // Blank: no label, but the blanks are kept as stored.
                      DetailCase{"blanks", " \t ", " \t "},
                      DetailCase{"padded_untrimmed", " 乙,甲 ", "下行:　　 乙 -- 甲 "},
                      DetailCase{"ideographic_space_is_not_blank", "　", "下行:　　　"}),
    [](const auto& info) { return std::string(info.param.name); });

// A value ending in a lone first byte of a double-byte character: that byte
// would pair with the ideographic space after it, so it is left out; whole
// characters, and lone bytes elsewhere, stay as stored.
TEST(LineTextsTest, LoneFirstByteAtTheEndDoesNotPairWithTheGapAfterIt) {
  struct Case {
    const char* name;
    std::string value;
    std::string kept;
  };
  // 北 is B1 B1, so its second byte equals the lone first byte used below; the case with Gbk("北")
  // checks that a whole character is not cut.
  const std::string beijing = Gbk("北京");
  const Case cases[] = {
      {"lone first byte", beijing + "\xB1", beijing},
      {"after ASCII", "A\xB1", "A"},
      {"only that byte", "\xB1", ""},
      {"whole character whose second byte looks like a first", Gbk("北"), Gbk("北")},
      {"lone first byte before ASCII kept",
       "\xB1"
       "A" +
           beijing,
       "\xB1"
       "A" +
           beijing},
      {"byte never used by GBK kept", beijing + "\xFF", beijing + "\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusLine line;
    line.lm = c.value;
    line.bz = c.value;
    line.sj = c.value;
    line.pj = c.value;
    // Trimmed fields lose the lone lead byte: lm in the title, and bz and sj in the details. pj is
    // followed by CR LF rather than the ideographic gap and keeps its value as stored. The empty
    // sh and xh leave only the two line-break pairs.
    EXPECT_EQ(LineTitle("", line), " " + c.kept + Gbk("　　") + " ");
    EXPECT_EQ(LineDetails(line),
              c.kept + Gbk("　　") + c.kept + Gbk("　　") + c.value + "\r\n\r\n\r\n\r\n");
  }
}

TEST(LineTextsTest, EmptyFieldsGiveOnlyTheFixedParts) {
  // With every field empty only the fixed parts remain: two gaps of two ideographic spaces, then
  // two CR LF pairs.
  EXPECT_EQ(LineDetails(BusLine{}), Gbk("　　　　\r\n\r\n\r\n\r\n"));
  EXPECT_EQ(LineTitle("", BusLine{}), Gbk(" 　　 "));
}

TEST(LineTextsTest, PageAddressPastesTheIdUnescaped) {
  // The id is placed between "/x.php/" and ".html" as is. An empty id still yields the suffix, and
  // spaces or '?' are not percent-encoded.
  EXPECT_EQ(LinePageAddress("http://bus.test", "kmb-1"), "http://bus.test/x.php/kmb-1.html");
  EXPECT_EQ(LinePageAddress("http://bus.test", ""), "http://bus.test/x.php/.html");
  EXPECT_EQ(LinePageAddress("http://bus.test", "a b?c"), "http://bus.test/x.php/a b?c.html");
}

}  // namespace
}  // namespace qivobus
