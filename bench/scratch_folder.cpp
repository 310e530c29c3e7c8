/*
 * Makes a uniquely named temporary folder with mkdtemp and removes it recursively on destruction.
 */
#include "scratch_folder.h"

#include <stdlib.h>

#include <stdexcept>

namespace qivobus::bench {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qivobus-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the path of the folder it created.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace qivobus::bench
