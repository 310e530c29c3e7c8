#pragma once

#include <filesystem>

namespace qivobus {

// A file written under a temporary name in the folder of its final place, so
// that it appears there whole or not at all. Removed on every path but Commit.
class PendingFile {
 public:
  // Creates a new, empty file beside target. Throws std::system_error.
  explicit PendingFile(std::filesystem::path target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Where to write the content meanwhile.
  const std::filesystem::path& Path() const { return temporary_; }

  // Moves the file to its final place, replacing what was there.
  // Throws std::filesystem::filesystem_error; the old file is then untouched.
  void Commit();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  bool committed_ = false;
};

}  // namespace qivobus
