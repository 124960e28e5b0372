#include "player/TaskMemory.h"

#include <cstdlib>
#include <cstring>

namespace player {

// Task memory is the C heap, so blocks allocated here may be freed by any module.
void* TaskAlloc(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }

void TaskFree(void* block) { std::free(block); }

OLECHAR* TaskStrDup(std::wstring_view text) {
  auto* copy = static_cast<OLECHAR*>(TaskAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!copy) return nullptr;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(OLECHAR));
  copy[text.size()] = 0;
  return copy;
}

} // namespace player
