#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qivobus::test {

// Owns one file descriptor and closes it.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// One reply the stub sends for a request target.
struct StubResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Length
  std::string body;
};

// One request as it arrived.
struct RecordedRequest {
  std::string raw;          // request line, headers and body, byte for byte
  std::string requestLine;  // without CR LF, e.g. "GET /a?b=c HTTP/1.1"
  std::string method;
  std::string target;                                        // path and query as sent
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
  std::string body;

  // First header of that name (case-insensitive); empty when absent.
  std::string Header(const std::string& name) const;
  bool HasHeader(const std::string& name) const;
};

// A loopback HTTP/1.1 server for tests: listens on 127.0.0.1 on a port the
// system picks, answers each request with the reply set for its target (the
// whole target first, then its path without the query; otherwise 404) and
// closes the connection. In NeverAnswer mode it reads and records requests
// but keeps every connection open without a reply, until it is destroyed.
// The destructor stops the server and joins its thread.
class HttpStub {
 public:
  enum class Mode { Answer, NeverAnswer };

  // Throws std::system_error when the socket cannot be set up.
  explicit HttpStub(Mode mode = Mode::Answer);
  ~HttpStub();
  HttpStub(const HttpStub&) = delete;
  HttpStub& operator=(const HttpStub&) = delete;

  void SetResponse(const std::string& target, StubResponse response);

  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:<port>", no trailing slash.
  std::string Address() const;

  std::vector<RecordedRequest> Requests() const;
  // How many requests asked for exactly this target.
  int CountRequests(const std::string& target) const;
  // Waits until at least count requests have arrived; false on timeout.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Connection {
    UniqueFd fd;
    std::string received;
  };

  void Serve();
  // Parses a complete request off the front of buffer; false while incomplete.
  static bool TakeRequest(std::string& buffer, RecordedRequest& request);
  StubResponse ResponseFor(const std::string& target) const;
  static void SendAll(int fd, const std::string& bytes);

  Mode mode_;
  UniqueFd listen_;
  UniqueFd wakeRead_;  // a byte written to wakeWrite_ stops the server
  UniqueFd wakeWrite_;
  uint16_t port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::map<std::string, StubResponse> responses_;
  std::vector<RecordedRequest> requests_;

  std::thread thread_;
};

}  // namespace qivobus::test
