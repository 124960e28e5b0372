/*
 * Copies values, names and buffers using two allocators that must not be mixed. CurrentValue holds
 * its buffer from calloc and releases it with free, while SetItemName and SetItemBuffer hand out
 * CoTaskMemAlloc blocks that are released with CoTaskMemFree. BufferBytes gives a view of either
 * kind and takes no ownership.
 */
#include "devicedb/ItemValues.h"

#include "platform/com/TaskMemory.h"
#include "platform/sys/CodePage.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace devicedb {

CurrentValue::CurrentValue() { m_value.flags = DBV_EMPTY; }

CurrentValue::~CurrentValue() { Free(); }

void CurrentValue::Free() {
  if (m_value.HasBuffer()) {
    std::free(m_value.data.buffer);
    m_value.data.buffer = nullptr;
    m_value.flags = DBV_EMPTY;
  }
}

void CurrentValue::Set(const ItemValue& value) {
  // Given its own value, Set would free the buffer before copying from it.
  if (&value == &m_value) return;
  Free();
  m_value = value;
  if (!value.HasBuffer()) return;
  // The assignment above also copied the caller's pointer; dropping it keeps Free from releasing a
  // block this object does not own.
  m_value.data.buffer = nullptr;
  // At least one byte is requested, so null means failure even for a length of 0.
  void* copy = std::calloc(value.length ? value.length : 1, 1);
  if (!copy) {
    m_value.flags = DBV_EMPTY;
    m_value.length = 0;
    return;
  }
  if (value.length && value.data.buffer) std::memcpy(copy, value.data.buffer, value.length);
  m_value.data.buffer = static_cast<BYTE*>(copy);
}

std::string_view CurrentValue::Bytes() const { return BufferBytes(m_value); }

std::string_view BufferBytes(const ItemValue& value) {
  if (!value.HasBuffer() || !value.data.buffer) return {};
  return {reinterpret_cast<const char*>(value.data.buffer), value.length};
}

HRESULT SetItemName(OLECHAR** name, std::wstring_view text) {
  *name = static_cast<OLECHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!*name) return E_OUTOFMEMORY;
  std::wmemcpy(*name, text.data(), text.size());
  (*name)[text.size()] = L'\0';
  return S_OK;
}

HRESULT SetItemNameFromLegacy(OLECHAR** name, std::string_view bytes) {
  return SetItemName(name, sys::WideFromLegacy(bytes));
}

// Leaves value.flags alone: BufferBytes yields the bytes only if the flags mark a buffer value. An
// earlier pointer is overwritten without being freed.
HRESULT SetItemBuffer(ItemValue& value, std::string_view bytes) {
  value.data.buffer = static_cast<BYTE*>(CoTaskMemAlloc(bytes.empty() ? 1 : bytes.size()));
  if (!value.data.buffer) {
    value.length = 0;
    return E_OUTOFMEMORY;
  }
  if (!bytes.empty()) std::memcpy(value.data.buffer, bytes.data(), bytes.size());
  value.length = static_cast<DWORD>(bytes.size());
  return S_OK;
}

std::wstring ItemNameText(const DatabaseItem& item) { return item.name ? item.name : L""; }

std::string FormatText(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return text;
}

} // namespace devicedb
