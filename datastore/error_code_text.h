#pragma once

#include <cstdint>
#include <string>

namespace qivobus {

// English text of an engine result code, for failure reports. Never throws.
std::string ErrorCodeText(int32_t code);

}  // namespace qivobus
