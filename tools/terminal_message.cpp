#include "terminal_message.h"

namespace qivobus {

std::string TerminalMessage(std::string_view message) {
  std::string text;
  text.reserve(message.size());
  for (char c : message) {
    if (c == '\r') {
      text += "\n  ";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace qivobus
