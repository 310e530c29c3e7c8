#pragma once

namespace qivobus {

// libcurl's process-wide set-up, for as long as this object lives. Create one
// at the start of main, before any thread exists.
class CurlGlobal {
 public:
  CurlGlobal();  // throws std::runtime_error when libcurl cannot start
  ~CurlGlobal();
  CurlGlobal(const CurlGlobal&) = delete;
  CurlGlobal& operator=(const CurlGlobal&) = delete;
};

}  // namespace qivobus
