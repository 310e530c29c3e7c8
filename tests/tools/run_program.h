#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qivobus::testing {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs argv[0] (a path, or a name looked up in PATH) with argv in folder workDir, feeding it input
// on stdin, and waits for it. Throws std::system_error when it cannot be started.
ProgramRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                      std::string_view input = {});

}  // namespace qivobus::testing
