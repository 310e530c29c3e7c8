#pragma once

#include <filesystem>
#include <string_view>

namespace qivobus::testing {

// A new, empty folder under the system's temporary folder, removed with all
// it holds when the object goes, so every test has files of its own.
class TempDir {
 public:
  // Throws std::system_error when the folder cannot be made.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Path of name inside the folder.
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace qivobus::testing
