#pragma once

#include <string_view>

namespace qivobus {

class TSQLiteDatabase;

// text LIKE pattern for GBK byte texts: "%" matches any run of characters,
// "_" exactly one character, and ASCII letters match either case. A
// double-byte character is matched whole, never by one of its bytes. Never throws.
bool GbkLike(std::string_view pattern, std::string_view text);

// Makes "X LIKE Y" on db compare with GbkLike. The engine's own LIKE reads
// texts as UTF-8: in GBK texts it groups the bytes of neighbouring characters
// and misses names inside a station list ("花墟" in "旺角花墟"). A NULL on
// either side gives NULL, as before. Throws ESQLiteException.
void UseGbkLike(TSQLiteDatabase& db);

}  // namespace qivobus
