#include "gbk_like.h"

#include <sqlite3.h>

#include <string>

#include "sqlite_database.h"

namespace qivobus {

namespace {

// Bytes of the character at pos: two for a GBK lead byte followed by a trail
// byte, else one (ASCII, or a stray byte standing alone).
std::size_t CharLength(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead > 0xFE || pos + 1 >= text.size()) return 1;
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameChar(std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1) return AsciiLower(a[0]) == AsciiLower(b[0]);
  return a == b;
}

void LikeFunction(sqlite3_context* context, int, sqlite3_value** args) {
  const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const int patternBytes = sqlite3_value_bytes(args[0]);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
  const int textBytes = sqlite3_value_bytes(args[1]);
  if (pattern == nullptr || text == nullptr) return;  // NULL LIKE anything is NULL
  const bool match = GbkLike(std::string_view(pattern, static_cast<std::size_t>(patternBytes)),
                             std::string_view(text, static_cast<std::size_t>(textBytes)));
  sqlite3_result_int(context, match ? 1 : 0);
}

}  // namespace

bool GbkLike(std::string_view pattern, std::string_view text) {
  // Walks both texts once, going back only to the character after the last
  // "%" on a mismatch, so no pattern makes it slower than length times length.
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t afterPercent = kNone;  // pattern position after the last "%"
  std::size_t percentFrom = 0;       // where in text that "%" began to match
  while (t < text.size()) {
    if (p < pattern.size()) {
      const std::size_t patternChar = CharLength(pattern, p);
      if (patternChar == 1 && pattern[p] == '%') {
        afterPercent = ++p;
        percentFrom = t;
        continue;
      }
      const std::size_t textChar = CharLength(text, t);
      if ((patternChar == 1 && pattern[p] == '_') ||
          SameChar(pattern.substr(p, patternChar), text.substr(t, textChar))) {
        p += patternChar;
        t += textChar;
        continue;
      }
    }
    if (afterPercent == kNone) return false;
    // Let the last "%" take one more character of text and try again from there.
    percentFrom += CharLength(text, percentFrom);
    t = percentFrom;
    p = afterPercent;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

void UseGbkLike(TSQLiteDatabase& db) {
  const int result =
      sqlite3_create_function(db.Handle(), "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                              LikeFunction, nullptr, nullptr);
  if (result != SQLITE_OK) db.ThrowEngineError("Could not register LIKE");
}

}  // namespace qivobus
