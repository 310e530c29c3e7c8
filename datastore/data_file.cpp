/*
 * Opens keyed connections on the data file and reports the build's key-derivation work factor.
 */
#include "data_file.h"

namespace qivobus {

int DataFileKdfIterations() { return QIVOBUS_KDF_ITER; }

std::unique_ptr<TSQLiteDatabase> OpenDataFile(const DataFileSettings& settings) {
  return std::make_unique<TSQLiteDatabase>(settings.fileName, settings.passPhrase.c_str());
}

}  // namespace qivobus
