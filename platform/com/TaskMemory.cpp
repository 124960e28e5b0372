/*
 * Serves task memory from the C heap while also accepting blocks from the real-time pools when
 * resizing or freeing. Each block must return to the allocator it came from, so the pool is asked
 * first.
 */
#include "platform/com/TaskMemory.h"

#include "platform/rt/RealTimeBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

void* CoTaskMemAlloc(std::size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

void* CoTaskMemRealloc(void* block, std::size_t bytes) {
  // A real-time block moves to the heap: the pools give blocks of fixed sizes only.
  if (const std::size_t size = rt::RealTimeBlockSize(block)) {
    void* moved = CoTaskMemAlloc(bytes);
    if (moved == nullptr) return nullptr;
    // Copies the smaller size: a 64-byte block resized to 16 copies 16 bytes, to 100 copies 64.
    std::memcpy(moved, block, std::min(size, bytes));
    rt::GiveRealTimeBlock(block);
    return moved;
  }
  return std::realloc(block, bytes == 0 ? 1 : bytes);
}

void CoTaskMemFree(void* block) {
  if (!rt::GiveRealTimeBlock(block)) std::free(block);
}

namespace com {

LPOLESTR TaskMemString(std::wstring_view text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (copy == nullptr) return nullptr;
  std::copy(text.begin(), text.end(), copy);
  copy[text.size()] = L'\0';
  return copy;
}

} // namespace com
