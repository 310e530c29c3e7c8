/*
 * Turns UTF-8 text into a JSON string literal, byte by byte. Bytes of 0x80 and above pass through
 * unchanged, so multi-byte characters stay intact.
 */
#include "json_text.h"

#include <cstdio>

namespace qivobus {

std::string JsonQuote(std::string_view utf8) {
  std::string quoted = "\"";
  quoted.reserve(utf8.size() + 2);
  for (char c : utf8) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\b':
        quoted += "\\b";
        break;
      case '\f':
        quoted += "\\f";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

}  // namespace qivobus
