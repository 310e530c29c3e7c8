#pragma once

#include <string>
#include <string_view>

namespace qivobus {

// utf8 as a JSON string literal, quotes included: quote, backslash and every
// control character escaped. Never throws (but std::bad_alloc).
std::string JsonQuote(std::string_view utf8);

}  // namespace qivobus
