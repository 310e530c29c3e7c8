#pragma once

#include <cstddef>

namespace qivobus::bench {

// What this program's C++ heap holds, counted by its own operator new and
// delete (engine allocations through malloc are not seen here).
std::size_t HeapBytesInUse();
// The highest HeapBytesInUse() since the last ResetHeapPeak().
std::size_t HeapPeakBytes();
void ResetHeapPeak();

}  // namespace qivobus::bench
