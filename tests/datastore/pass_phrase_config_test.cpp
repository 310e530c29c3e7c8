/*
 * Tests the reading of the pass phrase from configuration text and files. ParsePassPhrase takes
 * text plus a path used only in messages; the good rows vary spacing, line ends, comments, a byte
 * order mark and other keys, while each bad row needs its failure to name the path and a reason
 * and never to repeat the value. ReadPassPhrase is checked on a real file, a missing file, a
 * folder and a file without read permission, the last in a child process that has given up root.
 * DefaultConfigPath must point beside the test program.
 */
#include "pass_phrase_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "temp_dir.h"

namespace qivobus {
namespace {

// Appears only in messages; ParsePassPhrase reads no file at this path.
constexpr const char* kPath = "/etc/qivobus/qivobus.conf";
constexpr const char* kValue = "qivo2026121K";

struct GoodConfigCase {
  const char* name;
  std::string text;
};

// Failures name the row, not its bytes.
void PrintTo(const GoodConfigCase& row, std::ostream* out) { *out << row.name; }

class GoodConfigTest : public ::testing::TestWithParam<GoodConfigCase> {};

TEST_P(GoodConfigTest, GivesThePassPhrase) {
  // Each good row yields the same value, with spaces, tabs, carriage returns and the byte order
  // mark left out of it.
  EXPECT_EQ(ParsePassPhrase(GetParam().text, kPath), kValue);
}

// The first pass_phrase line wins over a later one, and lines of other keys are not checked, even
// with a second equals sign.
const GoodConfigCase kGoodConfigs[] = {
    {"OneLine", "pass_phrase = qivo2026121K\n"},
    {"NoFinalLineFeed", "pass_phrase = qivo2026121K"},
    {"NoSpaces", "pass_phrase=qivo2026121K\n"},
    {"TabsAndSpaces", " \tpass_phrase\t=  qivo2026121K \t\n"},
    {"CrLfLines", "# key of the data file\r\n\r\npass_phrase = qivo2026121K\r\n"},
    {"AfterCommentsBlankLinesAndOtherKeys",
     "# settings\n\n   # indented comment\nother = x = y\npass_phrase = qivo2026121K\n"},
    {"ByteOrderMark", "\xEF\xBB\xBFpass_phrase = qivo2026121K\n"},
    {"FirstOfTwoLines", "pass_phrase = qivo2026121K\npass_phrase = abcd1234567Z\n"},
};

// The row name becomes the test name, so a failure shows which row broke.
INSTANTIATE_TEST_SUITE_P(Rows, GoodConfigTest, ::testing::ValuesIn(kGoodConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

// A broken configuration and a part its message must hold.
struct BadConfigCase {
  const char* name;
  std::string text;
  std::string reason;
};

void PrintTo(const BadConfigCase& row, std::ostream* out) { *out << row.name; }

class BadConfigTest : public ::testing::TestWithParam<BadConfigCase> {};

// A row that parses fails the test; only ConfigError is caught, so any other exception fails it
// too.
TEST_P(BadConfigTest, NamesTheFileAndNeverTheValue) {
  const BadConfigCase& row = GetParam();
  try {
    ParsePassPhrase(row.text, kPath);
    FAIL() << "accepted";
  } catch (const ConfigError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(kPath), std::string::npos) << message;
    EXPECT_NE(message.find(row.reason), std::string::npos) << message;
    // Every value in these rows holds these digits; none may be echoed.
    EXPECT_EQ(message.find("2026121"), std::string::npos) << message;
  }
}

const std::string kFormReason = "pass_phrase must be four lower-case letters";

const BadConfigCase kBadConfigs[] = {
    {"Empty", "", "has no pass_phrase line"},
    {"OnlyComments", "# nothing here\n\n", "has no pass_phrase line"},
    {"CommentedOut", "# pass_phrase = qivo2026121K\n", "has no pass_phrase line"},
    {"KeyInOtherCase", "Pass_Phrase = qivo2026121K\n", "has no pass_phrase line"},
    {"NoEqualsSign", "# key\npass_phrase qivo2026121K\n", "line 2: expected"},
    {"BareValue", "qivo2026121K", "line 1: expected"},
    {"EmptyValue", "pass_phrase =\n", "line 1: " + kFormReason},
    {"UpperCaseLetters", "pass_phrase = QIVO2026121K\n", kFormReason},
    {"LowerCaseLast", "pass_phrase = qivo2026121k\n", kFormReason},
    {"DigitLast", "pass_phrase = qivo20261210\n", kFormReason},
    {"DigitAmongLetters", "pass_phrase = q1vo2026121K\n", kFormReason},
    {"LetterAmongDigits", "pass_phrase = qivo2026x21K\n", kFormReason},
    {"TooShort", "pass_phrase = qivo202612K\n", kFormReason},
    {"TooLong", "pass_phrase = qivo20261211K\n", kFormReason},
    {"TrailingComment", "pass_phrase = qivo2026121K # key\n", kFormReason},
    {"Quoted", "\n\npass_phrase = \"qivo2026121K\"\n", "line 3: " + kFormReason},
    {"NonAsciiLetters", "pass_phrase = \xC3\xA4ivo2026121K\n", kFormReason},
};

INSTANTIATE_TEST_SUITE_P(Rows, BadConfigTest, ::testing::ValuesIn(kBadConfigs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadPassPhraseTest, ReadsTheFile) {
  testing::TempDir dir;
  const std::string path = (dir / "qivobus.conf").string();
  // Written in binary mode so the carriage returns reach the file and ReadPassPhrase must handle
  // CRLF lines itself.
  std::ofstream(path, std::ios::binary) << "# key\r\npass_phrase = " << kValue << "\r\n";
  EXPECT_EQ(ReadPassPhrase(path), kValue);
}

TEST(ReadPassPhraseTest, MissingFileIsNamed) {
  testing::TempDir dir;
  const std::string path = (dir / "qivobus.conf").string();
  try {
    ReadPassPhrase(path);
    FAIL() << "a missing file was accepted";
  } catch (const ConfigError& e) {
    // A missing file is a ConfigError whose message holds the path.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

// A configuration that is there but cannot be read is reported as such, not
// as a file without a pass phrase.
TEST(ReadPassPhraseTest, UnreadableFileSaysSo) {
  testing::TempDir dir;
  const std::string folder = (dir / "folder.conf").string();
  std::filesystem::create_directory(folder);
  try {
    // A path that exists but is a folder must give the "cannot be read" message, not the one for a
    // missing pass_phrase line.
    ReadPassPhrase(folder);
    FAIL() << "a folder was accepted";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()), "Configuration file " + folder + " cannot be read");
  }

  // Root reads any file: the read without permission runs as another user.
  const std::string locked = (dir / "locked.conf").string();
  std::ofstream(locked, std::ios::binary) << "pass_phrase = " << kValue << "\n";
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  // The folder must be searchable by the other user, or the open would fail on the folder instead
  // of on the file.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // Only root must switch; a non-root run already lacks permission on a mode-0 file. Exit codes
    // tell the parent: 0 the expected message, 1 another message, 2 no failure, 3 root could not
    // be given up.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    try {
      ReadPassPhrase(locked);
    } catch (const ConfigError& e) {
      // _exit ends the child without running exit handlers or flushing streams copied from the
      // parent.
      _exit(std::string(e.what()) == "Configuration file " + locked + " cannot be read" ? 0 : 1);
    }
    _exit(2);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // 3 means the user could not be switched, so the case is skipped rather than failed.
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: other message, 2: no failure";
}

TEST(ReadPassPhraseTest, ShippedConfigurationIsWellFormed) {
  // QIVOBUS_SHIPPED_CONFIG is a path set at build time; the shipped file must parse.
  EXPECT_NO_THROW(ReadPassPhrase(QIVOBUS_SHIPPED_CONFIG));
}

TEST(DefaultConfigPathTest, IsBesideTheRunningProgram) {
  const std::string path = DefaultConfigPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  // The path must be absolute, end in kConfigFileName and sit in the folder that holds the
  // datastore_tests program.
  EXPECT_EQ(path.substr(path.rfind('/') + 1), kConfigFileName);
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(path).parent_path() / "datastore_tests"))
      << path;
}

}  // namespace
}  // namespace qivobus
