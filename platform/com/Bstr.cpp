/*
 * Builds each string as one task-memory block of byte count, characters and terminator, and hands
 * out a pointer to the characters. The length functions and SysFreeString step back over the
 * prefix, so they work only on pointers made here.
 */
#include "platform/com/Bstr.h"

#include "platform/com/TaskMemory.h"

#include <cstring>
#include <cwchar>
#include <limits>

namespace {

/// The length prefix sits right before the characters.
constexpr std::size_t kPrefix = sizeof(std::uint32_t);

std::uint32_t& ByteLength(BSTR text) {
  return *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(text) - kPrefix);
}

} // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  const std::size_t length = std::wcslen(text);
  if (length > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringLen(text, static_cast<UINT>(length));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Leaves room for prefix and terminator, so the whole block size fits in 32 bits; with a 4-byte
  // OLECHAR the limit is 1073741821.
  constexpr std::size_t kMaxLength =
      (std::numeric_limits<std::uint32_t>::max() - kPrefix) / sizeof(OLECHAR) - 1;
  if (length > kMaxLength) return nullptr;
  const std::size_t bytes = std::size_t{length} * sizeof(OLECHAR);
  void* block = CoTaskMemAlloc(kPrefix + bytes + sizeof(OLECHAR));
  if (!block) return nullptr;
  auto* chars = reinterpret_cast<BSTR>(static_cast<char*>(block) + kPrefix);
  ByteLength(chars) = static_cast<std::uint32_t>(bytes);
  if (text) {
    std::memcpy(chars, text, bytes);
  } else {
    std::memset(chars, 0, bytes);
  }
  chars[length] = 0;
  return chars;
}

void SysFreeString(BSTR text) {
  if (text) CoTaskMemFree(reinterpret_cast<char*>(text) - kPrefix);
}

// The stored count is in bytes: 12 with a 4-byte OLECHAR means 3 characters.
UINT SysStringLen(BSTR text) { return text ? ByteLength(text) / sizeof(OLECHAR) : 0; }

UINT SysStringByteLen(BSTR text) { return text ? ByteLength(text) : 0; }
