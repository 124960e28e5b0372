/*
 * Wraps the task allocator and builds terminated string copies on it.
 */
#include "player/TaskMemory.h"

#include "platform/com/TaskMemory.h"

#include <cstring>

namespace player {

void* TaskAlloc(std::size_t bytes) { return CoTaskMemAlloc(bytes); }

void TaskFree(void* block) { CoTaskMemFree(block); }

OLECHAR* TaskStrDup(std::wstring_view text) {
  // One extra character holds the terminator, so "abc" takes 4 * sizeof(OLECHAR) bytes.
  auto* copy = static_cast<OLECHAR*>(TaskAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return nullptr;
  // An empty view may carry a null data pointer.
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(OLECHAR));
  copy[text.size()] = 0;
  return copy;
}

} // namespace player
