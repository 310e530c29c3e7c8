#pragma once

#include <stdexcept>
#include <string>

namespace qivobus {

// The one failure the data store raises; its message is shown to the user as is.
class ESQLiteException : public std::runtime_error {
 public:
  explicit ESQLiteException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qivobus
