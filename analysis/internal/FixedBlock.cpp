#include "analysis/internal/FixedBlock.h"

#include <atomic>
#include <cstdlib>

namespace analysis {

namespace {

// Larger requests are refused as a memory shortage instead of being handed to the system.
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 30;

// Negative: no limit. The analysis runs one call at a time, so a relaxed counter is enough.
std::atomic<std::int64_t> g_allowedAllocations{-1};

bool AllocationAllowed() {
  std::int64_t left = g_allowedAllocations.load(std::memory_order_relaxed);
  while (left >= 0) {
    if (left == 0) return false;
    if (g_allowedAllocations.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
      return true;
    }
  }
  return true;
}

} // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > kMaxBlockBytes || !AllocationAllowed()) return nullptr;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void* AllocateZeroedBlock(std::size_t bytes) {
  if (bytes > kMaxBlockBytes || !AllocationAllowed()) return nullptr;
  return std::calloc(bytes == 0 ? 1 : bytes, 1);
}

void FreeBlock(void* block) { std::free(block); }

void LimitAllocations(std::int64_t allowed) {
  g_allowedAllocations.store(allowed < 0 ? 0 : allowed, std::memory_order_relaxed);
}

void ResetAllocationLimit() { g_allowedAllocations.store(-1, std::memory_order_relaxed); }

} // namespace analysis
