#include "gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace qivobus {
namespace {

// One conversion descriptor. Opening one costs more than converting a short
// text, so each thread keeps one per direction and resets it before use.
class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == kInvalid) {
      throw std::system_error(errno, std::generic_category(),
                              std::string("iconv_open ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // What one call to Step did.
  enum class Stop { kDone, kInvalid, kIncomplete };

  // Converts input[pos..] onto the end of out until the input ends or a
  // sequence cannot be converted; pos is left at that sequence.
  Stop Step(std::string_view input, size_t& pos, std::string& out) {
    char buffer[256];
    for (;;) {
      char* in = const_cast<char*>(input.data() + pos);
      size_t inLeft = input.size() - pos;
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      const size_t rc = iconv(handle_, &in, &inLeft, &outPtr, &outLeft);
      const int error = errno;
      pos = input.size() - inLeft;
      out.append(buffer, outPtr);
      if (rc != static_cast<size_t>(-1)) return Stop::kDone;
      if (error == E2BIG) continue;
      return error == EINVAL ? Stop::kIncomplete : Stop::kInvalid;
    }
  }

  void Reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t handle_;
};

Converter& Utf8ToGbkConverter() {
  thread_local Converter converter("GBK", "UTF-8");
  converter.Reset();
  return converter;
}

Converter& GbkToUtf8Converter() {
  thread_local Converter converter("UTF-8", "GBK");
  converter.Reset();
  return converter;
}

// Length of the well-formed UTF-8 sequence at text[pos] and its code point,
// or 0 when the bytes there are not UTF-8.
size_t DecodeUtf8(std::string_view text, size_t pos, char32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

std::string DescribeFailure(std::string_view utf8, size_t pos) {
  char32_t codePoint = 0;
  char text[96];
  if (DecodeUtf8(utf8, pos, codePoint) == 0) {
    std::snprintf(text, sizeof text, "invalid UTF-8 at byte %zu", pos);
  } else {
    std::snprintf(text, sizeof text, "character U+%04X has no GBK form",
                  static_cast<unsigned>(codePoint));
  }
  return text;
}

bool IsGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  Converter& converter = Utf8ToGbkConverter();
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  if (converter.Step(utf8, pos, out) != Converter::Stop::kDone) {
    throw EncodingError(DescribeFailure(utf8, pos));
  }
  return out;
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
  try {
    Converter& converter = Utf8ToGbkConverter();
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (converter.Step(utf8, pos, out) != Converter::Stop::kDone) {
      // Skip the whole character when it is one, else the one stray byte.
      char32_t codePoint = 0;
      const size_t length = DecodeUtf8(utf8, pos, codePoint);
      pos += length == 0 ? 1 : length;
      out += '?';
      converter.Reset();
    }
    return out;
  } catch (...) {
    // Only an unusable iconv gets here; what the user typed must not fail.
    std::string out;
    for (char c : utf8) out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
    return out;
  }
}

std::string GbkToUtf8(std::string_view gbk) {
  try {
    Converter& converter = GbkToUtf8Converter();
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    size_t pos = 0;
    for (;;) {
      const Converter::Stop stop = converter.Step(gbk, pos, out);
      if (stop == Converter::Stop::kDone) break;
      if (stop == Converter::Stop::kIncomplete) break;  // a lead byte cut off at the end
      // A pair shaped like a double-byte character that GBK does not assign
      // goes as a whole; otherwise only the stray byte goes, so a lead byte
      // cut from its partner does not swallow the ASCII after it.
      const bool pair = pos + 1 < gbk.size() && IsGbkLead(static_cast<unsigned char>(gbk[pos])) &&
                        IsGbkTrail(static_cast<unsigned char>(gbk[pos + 1]));
      pos += pair ? 2 : 1;
      converter.Reset();
    }
    return out;
  } catch (...) {
    std::string out;
    for (char c : gbk) {
      if (static_cast<unsigned char>(c) < 0x80) out += c;
    }
    return out;
  }
}

}  // namespace qivobus
