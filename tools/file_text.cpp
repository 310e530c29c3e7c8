#include "file_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qivobus {

std::string ReadFileText(const std::filesystem::path& path) {
  // A folder opens like a file here and then reads as nothing.
  if (std::filesystem::is_directory(path)) {
    throw std::runtime_error("cannot read " + path.string() + ": it is a folder");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string() + ": " + std::strerror(errno));
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return std::move(content).str();
}

}  // namespace qivobus
