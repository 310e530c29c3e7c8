#include <gtest/gtest.h>

#include "data_file.h"
#include "sqlite_database.h"

// The tests open data files in this process, keyed as busdata keys them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  qivobus::SetKeyDerivationIterations(qivobus::DataFileKdfIterations());
  return RUN_ALL_TESTS();
}
