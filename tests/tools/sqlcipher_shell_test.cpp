// A file built by busdata opens in Debian's stock sqlcipher shell with the
// commands the README gives.

#include <gtest/gtest.h>

#include "build_command.h"
#include "data_file.h"
#include "pass_phrase_config.h"
#include "run_program.h"
#include "temp_dir.h"

namespace qivobus {
namespace {

using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;

ProgramRun Shell(const TempDir& dir, const std::string& key, int kdfIter) {
  return RunProgram({"sqlcipher", "doraver.fre"}, dir.Path(),
                    "PRAGMA key='" + key + "';\nPRAGMA kdf_iter=" + std::to_string(kdfIter) +
                        ";\nSELECT count(*) FROM bus;\nSELECT cid FROM uconf WHERE id = 1;\n");
}

TEST(SqlcipherShell, OpensABuiltFileWithTheKeyAndWorkFactor) {
  TempDir dir;
  const std::string passPhrase = ReadPassPhrase(QIVOBUS_CONFIG_FILE);
  BuildDataFile({QIVOBUS_DEMO_SOURCES, "810000", dir / "doraver.fre", passPhrase});
  const std::string key = passPhrase.substr(0, 4);

  const ProgramRun run = Shell(dir, key, DataFileKdfIterations());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "39\n810000\n");
  EXPECT_EQ(run.err, "");

  // Neither the whole pass phrase nor the shell's default work factor opens it.
  for (const ProgramRun& wrong :
       {Shell(dir, passPhrase, DataFileKdfIterations()), Shell(dir, key, 64000)}) {
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_EQ(wrong.out, "");
    EXPECT_NE(wrong.err.find("not a database"), std::string::npos) << wrong.err;
  }
}

}  // namespace
}  // namespace qivobus
