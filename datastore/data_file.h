#pragma once

#include <memory>
#include <string>

#include "sqlite_database.h"

namespace qivobus {

// Name of the data file, opened as is: the engine finds it in the working directory.
inline constexpr const char* kDataFileName = "doraver.fre";

// Key-derivation work factor every data file is keyed with (set by the build).
int DataFileKdfIterations();

// What every connection to the data file needs. Tests and the data tool may
// point fileName elsewhere; the program keeps the bare name.
struct DataFileSettings {
  std::string fileName = kDataFileName;
  std::string passPhrase;  // 12 characters; only the first four key the file
};

// Opens a keyed connection on the data file. Throws ESQLiteException.
std::unique_ptr<TSQLiteDatabase> OpenDataFile(const DataFileSettings& settings);

}  // namespace qivobus
