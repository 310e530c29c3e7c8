#pragma once

#include <filesystem>
#include <string>

namespace qivobus::bench {

// A folder of its own under the temporary folder, removed with its files.
class ScratchFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string PathOf(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace qivobus::bench
