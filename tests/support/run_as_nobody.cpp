/*
 * Runs a callback in a forked child that, when started as root, first switches to group and user
 * 65534. The callback's string goes back to the parent through a pipe, and the parent reads until
 * the child closes its end, then reaps it.
 */
#include "run_as_nobody.h"

#include <sys/wait.h>
#include <unistd.h>

namespace qivobus::test {

namespace {

constexpr uid_t kNobody = 65534;

void WriteAll(int fd, const std::string& text) {
  const char* rest = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = write(fd, rest, left);
    if (written <= 0) break;
    rest += written;
    left -= static_cast<size_t>(written);
  }
}

}  // namespace

std::string RunAsNobody(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return "<no pipe>";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // Group comes before user, because once the user is no longer root, setgid would be refused.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      WriteAll(channel[1], kCannotDropRoot);
    } else {
      WriteAll(channel[1], body());
    }
    _exit(0);
  }
  close(channel[1]);
  std::string received;
  char buffer[512];
  ssize_t got;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) {
    received.append(buffer, static_cast<size_t>(got));
  }
  close(channel[0]);
  // If fork failed, the write end was already closed above, so the read loop has ended at once.
  if (child < 0) return "<no fork>";
  waitpid(child, nullptr, 0);
  return received;
}

}  // namespace qivobus::test
