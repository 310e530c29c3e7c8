#include "http_stub.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace qivobus::test {
namespace {

// errno is read when the exception is built, so this must be called right after the failing call.
[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// Only spaces and tabs are trimmed, so "  text/plain\t" becomes "text/plain". Text that is all
// blanks gives an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The equal-length check comes first, so strncasecmp over a.size() compares both names in full and
// without regard to case.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// Content-Length is always computed from the body and Connection: close is always added. A header
// of either name in response.headers would therefore be sent twice.
std::string FormatResponse(const StubResponse& response) {
  std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += response.body;
  return out;
}

}  // namespace

// A default or moved-from UniqueFd holds -1 and closes nothing.
UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

// The self-check stops a self-move from closing the descriptor it is meant to keep.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

// Returns the first match in arrival order. Both an empty value and a missing header give empty
// text; HasHeader tells the two apart.
std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (SameName(key, name)) return value;
  }
  return {};
}

bool RecordedRequest::HasHeader(const std::string& name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return SameName(header.first, name); });
}

HttpStub::HttpStub(Mode mode) : mode_(mode) {
  listen_ = UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listen_.get() < 0) ThrowErrno("socket");
  const int on = 1;
  ::setsockopt(listen_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // the system picks a free port
  if (::bind(listen_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ThrowErrno("bind");
  }
  // Up to 16 connections may wait to be accepted.
  if (::listen(listen_.get(), 16) != 0) ThrowErrno("listen");
  socklen_t length = sizeof address;
  if (::getsockname(listen_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ThrowErrno("getsockname");
  }
  // getsockname reads back the port the system chose, in network byte order, hence ntohs.
  port_ = ntohs(address.sin_port);

  // The pipe lets the destructor wake the poll in Serve, which otherwise waits with no timeout.
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC) != 0) ThrowErrno("pipe2");
  wakeRead_ = UniqueFd(wake[0]);
  wakeWrite_ = UniqueFd(wake[1]);

  // The thread starts last, once every descriptor Serve uses exists.
  thread_ = std::thread(&HttpStub::Serve, this);
}

HttpStub::~HttpStub() {
  const char stop = 1;
  // The write is retried only on EINTR. One byte on the pipe makes Serve return, and Serve's open
  // connections close as its local vector is destroyed; after that, join can finish.
  while (::write(wakeWrite_.get(), &stop, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
}

// A later reply for the same target replaces the earlier one.
void HttpStub::SetResponse(const std::string& target, StubResponse response) {
  std::lock_guard lock(mutex_);
  responses_[target] = std::move(response);
}

std::string HttpStub::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Returns a copy made under the lock, so the caller can read it while the server thread keeps
// recording.
std::vector<RecordedRequest> HttpStub::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// Matches the full target, query included; "/a" does not count "/a?b=c".
int HttpStub::CountRequests(const std::string& target) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&](const auto& r) { return r.target == target; }));
}

bool HttpStub::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // The predicate is checked under the lock before waiting and again on each wakeup. Requests that
  // arrived before the call therefore count, and a spurious wakeup does not end the wait early.
  return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// For "/a?b=c" this tries "/a?b=c" and then "/a". A target without '?' is looked up twice, because
// substr with npos keeps the whole target. Anything else gets the built-in 404.
StubResponse HttpStub::ResponseFor(const std::string& target) const {
  std::lock_guard lock(mutex_);
  if (auto it = responses_.find(target); it != responses_.end()) return it->second;
  if (auto it = responses_.find(target.substr(0, target.find('?'))); it != responses_.end()) {
    return it->second;
  }
  return StubResponse{404, "Not Found", {{"Content-Type", "text/plain"}}, "not found"};
}

// Returns false, with buffer untouched, until buffer holds both the blank line that ends the head
// and Content-Length bytes of body.
bool HttpStub::TakeRequest(std::string& buffer, RecordedRequest& request) {
  const auto headEnd = buffer.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  const std::string_view head(buffer.data(), headEnd);

  RecordedRequest parsed;
  std::size_t lineStart = 0;
  bool first = true;
  std::size_t bodyLength = 0;
  // Using <= lets the last line be read, since it has no CR LF inside head. lineStart then lands 2
  // past the end, which stops the loop.
  while (lineStart <= head.size()) {
    auto lineEnd = head.find("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = head.size();
    const auto line = head.substr(lineStart, lineEnd - lineStart);
    if (first) {
      parsed.requestLine = std::string(line);
      const auto space1 = line.find(' ');
      // For "GET /a?b=c HTTP/1.1", method is GET and target is /a?b=c. With a single space, space2
      // is npos and target runs to the end of the line. With no space at all, method takes the
      // whole line and target stays empty.
      const auto space2 = line.find(' ', space1 == std::string_view::npos ? 0 : space1 + 1);
      parsed.method = std::string(line.substr(0, space1));
      if (space1 != std::string_view::npos) {
        parsed.target = std::string(line.substr(space1 + 1, space2 - space1 - 1));
      }
      first = false;
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      parsed.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
      if (SameName(parsed.headers.back().first, "Content-Length")) {
        const auto& value = parsed.headers.back().second;
        // A value from_chars cannot parse leaves bodyLength as it was, and a later Content-Length
        // line overrides an earlier one.
        std::from_chars(value.data(), value.data() + value.size(), bodyLength);
      }
    }
    lineStart = lineEnd + 2;
  }

  // A 40-byte head with Content-Length 5 gives a total of 40 + 4 + 5 = 49, counting the CR LF CR
  // LF once.
  const std::size_t total = headEnd + 4 + bodyLength;
  if (buffer.size() < total) return false;
  parsed.raw = buffer.substr(0, total);
  parsed.body = buffer.substr(headEnd + 4, bodyLength);
  // A pipelined request left after the consumed bytes stays at the front for the next call.
  buffer.erase(0, total);
  request = std::move(parsed);
  return true;
}

void HttpStub::SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE in the test process.
    const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the client went away; nothing to report
    sent += static_cast<std::size_t>(n);
  }
}

void HttpStub::Serve() {
  std::vector<Connection> connections;
  for (;;) {
    // Index 0 is the wake pipe, 1 is the listener, and i + 2 is connection i. The set is rebuilt
    // on every pass because connections come and go.
    std::vector<pollfd> polled{{wakeRead_.get(), POLLIN, 0}, {listen_.get(), POLLIN, 0}};
    for (const auto& connection : connections) polled.push_back({connection.fd.get(), POLLIN, 0});
    // A timeout of -1 waits indefinitely; any error other than EINTR stops the server.
    if (::poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake pipe is checked first, so a stop takes effect even while requests are pending.
    if (polled[0].revents != 0) return;

    // Connections are only marked as finished during this loop, so the indexes into polled stay
    // aligned, and they are erased afterwards.
    std::vector<bool> finished(connections.size(), false);
    for (std::size_t i = 0; i < connections.size(); ++i) {
      if (polled[i + 2].revents == 0) continue;
      Connection& connection = connections[i];
      char chunk[4096];
      const auto n = ::recv(connection.fd.get(), chunk, sizeof chunk, 0);
      if (n <= 0) {
        // A zero read is an orderly close. A failure other than EINTR also drops the connection,
        // while EINTR keeps it.
        finished[i] = n == 0 || errno != EINTR;
        continue;
      }
      connection.received.append(chunk, static_cast<std::size_t>(n));
      RecordedRequest request;
      // One read may hold several requests, and each is taken in turn. In Answer mode, taking
      // stops after the first request is answered.
      while (!finished[i] && TakeRequest(connection.received, request)) {
        // The target is copied before the request is moved into requests_.
        const std::string target = request.target;
        {
          std::lock_guard lock(mutex_);
          requests_.push_back(std::move(request));
        }
        // The notify comes after the lock is released, so waiters can take it at once.
        arrived_.notify_all();
        if (mode_ == Mode::Answer) {
          SendAll(connection.fd.get(), FormatResponse(ResponseFor(target)));
          ::shutdown(connection.fd.get(), SHUT_WR);
          finished[i] = true;
        }
      }
    }
    // Erasing from the back keeps the lower indexes valid.
    for (std::size_t i = connections.size(); i-- > 0;) {
      if (finished[i]) connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Only one connection is accepted per pass, and it joins the poll set on the next pass.
    if (polled[1].revents & POLLIN) {
      UniqueFd accepted(::accept4(listen_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (accepted.get() >= 0) connections.push_back(Connection{std::move(accepted), {}});
    }
  }
}

}  // namespace qivobus::test
