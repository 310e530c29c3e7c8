#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qivobus {

// A failure message made fit for a terminal. The data store separates the
// parts of its failure reports with CR, which a terminal prints over each
// other; here each part goes on a line of its own, indented. Never throws
// but std::bad_alloc.
std::string TerminalMessage(std::string_view message);

// Runs one busdata command's body and gives its exit status. A UsageError
// prints "busdata <command>: " with its message and the usage text; any other
// failure prints its message fit for a terminal. Both give status 2.
int RunCommandBody(std::string_view command, std::string_view usage,
                   const std::function<int()>& body);

}  // namespace qivobus
