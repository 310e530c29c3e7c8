#pragma once

#include <string>
#include <vector>

namespace qivobus {

// busdata query [--file PATH] [--config PATH] [--city ID]
//   (--list | --line TEXT | --station TEXT | --stations TEXT1 TEXT2) [--json]
// Runs one listing or search as the main window runs it, for the saved city
// or, with --city, for that city (nothing is saved). Returns 0 when lines were
// found or listed, 1 when none were, 2 on any failure.
int RunQueryCommand(const std::vector<std::string>& args);

}  // namespace qivobus
