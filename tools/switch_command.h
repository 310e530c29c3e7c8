#pragma once

#include <string>
#include <vector>

namespace qivobus {

// busdata switch [--file PATH] [--config PATH] --province NAME --city-index K [--json]
// Switches the city as the city chooser does: the province NAME, its city at
// position K (from 0), applied and saved in the data file. Returns 0 when the
// new city's lines were listed, 1 when it has none (it is saved all the same),
// 2 on any failure.
int RunSwitchCommand(const std::vector<std::string>& args);

}  // namespace qivobus
