/*
 * Checks the conversions between UTF-8 and GBK. Utf8ToGbk is strict: it throws EncodingError
 * naming either the code point GBK cannot hold or the byte offset of bad UTF-8. Utf8ToGbkLossy
 * writes '?' in place of what it cannot convert. GbkToUtf8 silently drops cut double-byte
 * characters and bytes or codes GBK does not assign. The round-trip test ties GbkToUtf8 to what
 * Utf8ToGbk wrote.
 */
#include "gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace qivobus {
namespace {

// GBK bytes of a few characters, from the GBK code table.
const std::string kBeijingGbk = "\xB1\xB1\xBE\xA9";  // 北京
// Its trail byte 0x66 is an ASCII letter, so the cases below show that such a byte is still read
// as the second half of the character and not as ASCII.
const std::string kSheGbk = "\xDD\x66";              // 輋, trail byte in the ASCII range

TEST(Utf8ToGbk, ConvertsChineseAndKeepsAscii) {
  EXPECT_EQ(Utf8ToGbk("北京"), kBeijingGbk);
  EXPECT_EQ(Utf8ToGbk("九巴1 (经:沙田)"),
            Utf8ToGbk("九巴") + "1 (" + Utf8ToGbk("经") + ":" + Utf8ToGbk("沙田") + ")");
  EXPECT_EQ(Utf8ToGbk("禾輋邨"), Utf8ToGbk("禾") + kSheGbk + Utf8ToGbk("邨"));
  EXPECT_EQ(Utf8ToGbk(""), "");
  // The three-byte view keeps the embedded NUL; building from a plain C string would stop at it.
  EXPECT_EQ(Utf8ToGbk(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8ToGbk, RejectsWhatGbkCannotHold) {
  struct Case {
    const char* name;
    std::string utf8;
    const char* message;
  };
  // Offsets count bytes from 0. In "ab\x80" the stray byte is at 2, and in "北\xE4\xBA" the cut
  // sequence starts at 3, right after the three UTF-8 bytes of 北.
  const Case cases[] = {
      {"emoji", "巴士🚌站", "character U+1F68C has no GBK form"},
      {"extension B ideograph", "禾\xF0\xAA\xA8\xB6", "character U+2AA36 has no GBK form"},
      {"stray continuation byte", "ab\x80", "invalid UTF-8 at byte 2"},
      {"sequence cut at the end", "北\xE4\xBA", "invalid UTF-8 at byte 3"},
      {"overlong slash", "\xC0\xAF", "invalid UTF-8 at byte 0"},
      {"encoded surrogate", "x\xED\xA0\x80", "invalid UTF-8 at byte 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Utf8ToGbk(c.utf8);
      ADD_FAILURE() << "no EncodingError";
    } catch (const EncodingError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(Utf8ToGbkLossy, ReplacesEachUnconvertibleCharacterWithOneQuestionMark) {
  EXPECT_EQ(Utf8ToGbkLossy("北京"), kBeijingGbk);
  // The four UTF-8 bytes of 🚌 become a single '?'.
  EXPECT_EQ(Utf8ToGbkLossy("北🚌京"), "\xB1\xB1?\xBE\xA9");
  EXPECT_EQ(Utf8ToGbkLossy("🚌🚌"), "??");
  EXPECT_EQ(Utf8ToGbkLossy("a\xFF"
                           "b"),
            "a?b");
  // Here the cut sequence E4 BA gives two question marks, one per leftover byte, while the strict
  // converter reports it once, at byte 3.
  EXPECT_EQ(Utf8ToGbkLossy("北\xE4\xBA"), "\xB1\xB1??");
}

TEST(GbkToUtf8, ConvertsBackWhatUtf8ToGbkWrote) {
  const std::string text = "元朗站 (轻铁元朗站，港铁元朗站) 禾輋邨 沙田巿中心";
  EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text)), text);
  EXPECT_EQ(GbkToUtf8(""), "");
}

TEST(GbkToUtf8, DropsCutCharactersAndBytesThatAreNotGbk) {
  struct Case {
    const char* name;
    std::string gbk;
    std::string utf8;
  };
  // Only the lone lead byte is dropped and the ASCII byte after it is kept. For example,
  // "\xB1\x20\xBE\x0A" loses B1 and BE and gives " \n", so a following ASCII byte is never taken
  // as a trail byte.
  const Case cases[] = {
      {"lead byte cut off at the end", kBeijingGbk.substr(0, 3), "北"},
      {"only a lead byte", "\xB1", ""},
      {"cut character before ASCII", kBeijingGbk.substr(0, 3) + " -- " + kSheGbk, "北 -- 輋"},
      {"cut character before a line end", "\xB1\n" + kBeijingGbk, "\n北京"},
      {"unassigned double-byte code", "x\xA2\xA0y", "xy"},
      {"byte never used by GBK", "a\xFF" + kSheGbk, "a輋"},
      {"two cut characters in a row", "\xB1\x20\xBE\x0A", " \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

}  // namespace
}  // namespace qivobus
