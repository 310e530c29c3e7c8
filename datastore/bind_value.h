#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace qivobus {

// A blob parameter: its bytes are copied by the engine when bound.
struct Blob {
  std::vector<unsigned char> bytes;
};

// One positional statement value. std::monostate binds NULL; std::string is a
// byte text bound as is; std::wstring is converted to UTF-8 first.
using BindValue =
    std::variant<std::monostate, int32_t, int64_t, bool, double, std::string, std::wstring, Blob>;
using BindValues = std::vector<BindValue>;

}  // namespace qivobus
