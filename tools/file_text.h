#pragma once

#include <filesystem>
#include <string>

namespace qivobus {

// The whole content of the file at path. Throws std::runtime_error naming the
// file and the reason when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

}  // namespace qivobus
