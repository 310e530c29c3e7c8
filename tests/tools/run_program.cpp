/*
 * Starts a program with posix_spawnp in a given working folder, feeding it fixed input and
 * catching its output and errors in files. It then waits for the program and returns its exit code
 * with both texts. The stream files live in a TempDir that is removed when RunProgram returns,
 * after they have been read.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "temp_dir.h"

extern char** environ;

namespace qivobus::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// Owns the file actions so they are destroyed on every path.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& workDir,
                      std::string_view input) {
  // Standard streams go through files of their own folder, which avoids
  // pipes that could fill up while nobody reads them.
  const TempDir streams;
  const std::filesystem::path inPath = streams / "stdin";
  const std::filesystem::path outPath = streams / "stdout";
  const std::filesystem::path errPath = streams / "stderr";
  std::ofstream(inPath, std::ios::binary) << input;

  FileActions files;
  // Descriptors 0, 1 and 2 are opened in the child; the output files are new, so no truncation is
  // needed.
  posix_spawn_file_actions_addopen(&files.actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files.actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&files.actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
  // A non-standard extension; only the child changes folder.
  posix_spawn_file_actions_addchdir_np(&files.actions, workDir.c_str());

  std::vector<char*> args;
  // posix_spawnp takes non-const pointers but does not change the strings, which outlive the call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  // An args[0] without a slash is looked up on PATH.
  const int rc = posix_spawnp(&pid, args[0], &files.actions, nullptr, args.data(), environ);
  if (rc != 0) throw std::system_error(rc, std::generic_category(), "posix_spawnp " + argv[0]);
  int status = 0;
  // Retries when a signal interrupts the wait.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  ProgramRun run;
  // -1 when the program did not exit normally, for example when a signal ended it.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

}  // namespace qivobus::testing
