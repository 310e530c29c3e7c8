#include "pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace qivobus {

PendingFile::PendingFile(std::filesystem::path target) : target_(std::move(target)) {
  // O_EXCL so that two builds never share a file; the pid keeps a clash
  // unlikely, the counter steps past leftovers of a killed build.
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path candidate = target_;
    candidate += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      close(fd);
      temporary_ = std::move(candidate);
      return;
    }
    if (errno != EEXIST || attempt >= 99) {
      throw std::system_error(errno, std::generic_category(),
                              "cannot create " + candidate.string());
    }
  }
}

PendingFile::~PendingFile() {
  if (committed_) return;
  std::error_code ignored;
  std::filesystem::remove(temporary_, ignored);
  // The engine's rollback journal, should a failed write have left one.
  std::filesystem::path journal = temporary_;
  journal += "-journal";
  std::filesystem::remove(journal, ignored);
}

void PendingFile::Commit() {
  std::filesystem::rename(temporary_, target_);
  committed_ = true;
}

}  // namespace qivobus
