#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace qivobus {

// The visit ping failed; the message says what happened in words a user can act on.
class VisitPingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How long the ping may take. Start-up waits for it, so these bound how long
// the main window takes to appear when the service is unreachable.
struct VisitPingLimits {
  std::chrono::milliseconds connect{3000};  // making the connection
  std::chrono::milliseconds total{5000};    // the whole request, connection included
};

// The ping's address: serviceAddress + "/bustj.php?ref=qivobus", not escaped.
std::string VisitPingAddress(const std::string& serviceAddress);

// Sends one GET to the ping address and discards the reply. Needs
// curl_global_init to have run (CurlGlobal). Throws VisitPingError unless the
// reply has a 2xx status.
void SendVisitPing(const std::string& serviceAddress, VisitPingLimits limits = {});

}  // namespace qivobus
