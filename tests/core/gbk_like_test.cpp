#include "gbk_like.h"

#include <gtest/gtest.h>

#include <string>

#include "fixture_file.h"

namespace qivobus {
namespace {

using testing::Gbk;

struct LikeCase {
  const char* name;
  std::string pattern;  // GBK
  std::string text;     // GBK
  bool match;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const LikeCase& c, std::ostream* out) { *out << c.name; }

class GbkLikeTest : public ::testing::TestWithParam<LikeCase> {};

TEST_P(GbkLikeTest, MatchesWholeCharacters) {
  EXPECT_EQ(GbkLike(GetParam().pattern, GetParam().text), GetParam().match);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GbkLikeTest,
    ::testing::Values(
        // The engine's UTF-8 reading misses these two.
        LikeCase{"name_inside_a_station", Gbk("%花墟%"), Gbk("太子站，旺角花墟"), true},
        LikeCase{"second_character", Gbk("%国%"), Gbk("中国"), true},
        // D0 B9 is a character of its own, made here of two neighbours' halves.
        LikeCase{"no_match_across_characters", "%\xD0\xB9%", Gbk("中国"), false},
        LikeCase{"underscore_takes_a_double_byte_character", Gbk("_国"), Gbk("中国"), true},
        LikeCase{"underscore_takes_one_character_only", "__", Gbk("中"), false},
        LikeCase{"ascii_letters_ignore_case", "%bUs%", "Bus 52", true},
        LikeCase{"trail_bytes_keep_their_case", "\x81\x61", "\x81\x41", false},
        LikeCase{"trail_byte_underscore_is_no_wildcard", "\x81\x5F", "\x81\x60", false},
        LikeCase{"trail_byte_underscore_matches_itself", "\x81\x5F", "\x81\x5F", true},
        LikeCase{"percent_matches_nothing", "%", "", true},
        LikeCase{"percents_match_all", "%%", "abc", true},
        LikeCase{"empty_pattern_matches_empty_only", "", "a", false},
        LikeCase{"no_percent_needs_the_whole_text", Gbk("西单"), Gbk("西单站"), false},
        LikeCase{"several_percents", "%a%b%c%", "xaybzc", true},
        LikeCase{"end_must_match", "%a%b%c", "abcab", false},
        LikeCase{"goes_back_to_the_last_percent", "a%c", "abcbc", true},
        LikeCase{"stray_lead_byte_at_the_end", "%\xB1", "x\xB1", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GbkLikeTest, ManyPercentsOnALongTextStayFast) {
  // Would take exponential time when every "%" tried every split.
  EXPECT_FALSE(GbkLike("%a%a%a%a%a%a%a%a%a%a%b", std::string(20000, 'a')));
}

}  // namespace
}  // namespace qivobus
