#pragma once

#include <string>
#include <string_view>

namespace qivobus {

// A failure message made fit for a terminal. The data store separates the
// parts of its failure reports with CR, which a terminal prints over each
// other; here each part goes on a line of its own, indented. Never throws
// but std::bad_alloc.
std::string TerminalMessage(std::string_view message);

}  // namespace qivobus
