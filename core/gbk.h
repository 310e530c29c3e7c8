#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qivobus {

// A text that cannot be converted to or from GBK.
class EncodingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// UTF-8 to GBK bytes. Throws EncodingError for a character GBK cannot hold
// or for bytes that are not UTF-8.
std::string Utf8ToGbk(std::string_view utf8);

// UTF-8 to GBK for text typed by the user: a character GBK cannot hold
// becomes "?", so nothing typed can fail a search. Never throws.
std::string Utf8ToGbkLossy(std::string_view utf8);

// GBK bytes to UTF-8 for display. A double-byte character cut in half (at the
// end or anywhere else) and any byte that is not GBK is dropped. Never throws.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace qivobus
