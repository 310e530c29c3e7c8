// A data file that the program's user may not read. Root reads any file, so
// the main window's start-up runs in a child that has given up root.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <exception>
#include <string>

#include "main_window_test_base.h"
#include "run_as_nobody.h"

namespace qivobus::testing {
namespace {

class UnreadableFileTest : public MainWindowTestBase {};

// The open itself fails: the report names the file, and the window's
// creation stops before anything else happened.
TEST_F(UnreadableFileTest, StartUpReportsTheFailedOpenWithTheFileName) {
  FixtureData data;
  data.saved = FixtureSavedCity{Gbk("北京"), "1"};
  Open(data);
  ASSERT_EQ(chmod(file.fileName.c_str(), 0), 0);
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);  // the folder stays open to others

  const std::string said = test::RunAsNobody([this] {
    try {
      logic->FormCreate();
      return std::string("<no failure>");
    } catch (const std::exception& error) {
      const bool untouched = view.calls.empty() && logic->State().curcity.empty();
      return std::string(error.what()) + (untouched ? "" : " <window changed>");
    }
  });
  if (said == test::kCannotDropRoot) GTEST_SKIP() << "cannot run as another user";
  EXPECT_EQ(said,
            "Failed to open database \"" + file.fileName + "\" : unable to open database file");
}

}  // namespace
}  // namespace qivobus::testing
