// A data file that the program's user may not read. Root reads any file, so
// the main window's start-up runs in a child that has given up root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <functional>
#include <string>

#include "main_window_test_base.h"

namespace qivobus::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr const char* kCannotDropRoot = "<cannot drop root>";

// Runs body in a child process as an unprivileged user and returns what it wrote.
std::string RunAsNobody(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return "<no pipe>";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string said;
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      said = kCannotDropRoot;
    } else {
      said = body();
    }
    const char* rest = said.data();
    size_t left = said.size();
    while (left > 0) {
      const ssize_t written = write(channel[1], rest, left);
      if (written <= 0) break;
      rest += written;
      left -= static_cast<size_t>(written);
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
  if (child < 0) return "<no fork>";
  waitpid(child, nullptr, 0);
  return received;
}

class UnreadableFileTest : public MainWindowTestBase {};

// The open itself fails: the report names the file, and the window's
// creation stops before anything else happened.
TEST_F(UnreadableFileTest, StartUpReportsTheFailedOpenWithTheFileName) {
  FixtureData data;
  data.saved = FixtureSavedCity{Gbk("北京"), "1"};
  Open(data);
  ASSERT_EQ(chmod(file.fileName.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);  // the folder stays open to others

  const std::string said = RunAsNobody([this] {
    try {
      logic->FormCreate();
      return std::string("<no failure>");
    } catch (const std::exception& error) {
      const bool untouched = view.calls.empty() && logic->State().curcity.empty();
      return std::string(error.what()) + (untouched ? "" : " <window changed>");
    }
  });
  if (said == kCannotDropRoot) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(said,
            "Failed to open database \"" + file.fileName + "\" : unable to open database file");
}

}  // namespace
}  // namespace qivobus::testing
