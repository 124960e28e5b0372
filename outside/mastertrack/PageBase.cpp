/*
 * Copies a wide string with its terminating null into CoTaskMemAlloc memory, which the receiver
 * frees with CoTaskMemFree; null if allocation fails.
 */
#include "outside/mastertrack/PageBase.h"

#include "platform/com/TaskMemory.h"

#include <cstring>

namespace mastertrack {

LPOLESTR TaskCopy(const std::wstring& text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (copy) std::memcpy(copy, text.c_str(), bytes);
  return copy;
}

} // namespace mastertrack
