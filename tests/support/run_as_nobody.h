#pragma once

#include <functional>
#include <string>

namespace qivobus::test {

// What RunAsNobody gives when the child could not give up root.
inline constexpr const char* kCannotDropRoot = "<cannot drop root>";

// Runs body in a forked child that has given up root for the unprivileged
// user 65534 (root reads and writes through any file mode), and returns what
// body returned. Meant for tests of files their user may not read or write.
std::string RunAsNobody(const std::function<std::string()>& body);

}  // namespace qivobus::test
