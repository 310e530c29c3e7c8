// Replaces the global operator new and delete of the benchmark programs to
// count the bytes in use and their peak. The array, nothrow and sized forms
// of the standard library end in these two.
#include "heap_counter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace qivobus::bench {

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void Counted(void* block) {
  const std::size_t now = inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                          malloc_usable_size(block);
  std::size_t high = peak.load(std::memory_order_relaxed);
  while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
  }
}

}  // namespace

std::size_t HeapBytesInUse() { return inUse.load(std::memory_order_relaxed); }

std::size_t HeapPeakBytes() { return peak.load(std::memory_order_relaxed); }

void ResetHeapPeak() { peak.store(HeapBytesInUse(), std::memory_order_relaxed); }

}  // namespace qivobus::bench

void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  qivobus::bench::Counted(block);
  return block;
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  qivobus::bench::inUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
  std::free(block);
}

void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }
