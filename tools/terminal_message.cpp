/*
 * Formats failures for busdata's terminal output and turns them into exit statuses.
 */
#include "terminal_message.h"

#include <exception>
#include <iostream>

#include "command_options.h"

namespace qivobus {

std::string TerminalMessage(std::string_view message) {
  std::string text;
  text.reserve(message.size());
  for (char c : message) {
    // Each CR starts an indented line; for example, "a\rb" becomes "a\n  b".
    if (c == '\r') {
      text += "\n  ";
    } else {
      text += c;
    }
  }
  return text;
}

int RunCommandBody(std::string_view command, std::string_view usage,
                   const std::function<int()>& body) {
  try {
    return body();
  } catch (const UsageError& e) {
    // Usage messages are printed as they are, without CR handling, followed by the usage text.
    std::cerr << "busdata " << command << ": " << e.what() << "\n" << usage;
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "busdata " << command << ": " << TerminalMessage(e.what()) << "\n";
    return 2;
  }
}

}  // namespace qivobus
