#pragma once
// What both databases do with values and names: the deep copy into a document's current
// value, names handed out as task-memory wide text, and the byte buffers of buffer values.

#include "devicedb/DeviceDatabase.h"

#include <string>
#include <string_view>

namespace devicedb {

/// A document's current value: a copy of a value that owns its own buffer (process heap).
class CurrentValue {
 public:
  CurrentValue();
  ~CurrentValue();
  CurrentValue(const CurrentValue&) = delete;
  CurrentValue& operator=(const CurrentValue&) = delete;

  /// Becomes a deep copy of `value`: the old buffer is freed, the 64 bytes copied and a buffer
  /// value's bytes copied into a zero-filled block of its length; when that block cannot be
  /// had the flags become DBV_EMPTY. [UI thread]
  void Set(const ItemValue& value);

  /// The value (its buffer belongs to this object).
  const ItemValue& Get() const { return m_value; }

  /// The buffer's bytes (empty for a value without a buffer).
  std::string_view Bytes() const;

 private:
  void Free();
  ItemValue m_value;
};

/// The bytes of a buffer value (empty when it has none or no buffer).
std::string_view BufferBytes(const ItemValue& value);

/// Stores `text` as a task-memory wide string in *name. E_OUTOFMEMORY when it cannot be had
/// (*name is then null). [any thread]
HRESULT SetItemName(OLECHAR** name, std::wstring_view text);

/// SetItemName of `bytes` read in the legacy code page.
HRESULT SetItemNameFromLegacy(OLECHAR** name, std::string_view bytes);

/// A task-memory copy of `bytes` into value.data.buffer with value.length; E_OUTOFMEMORY.
HRESULT SetItemBuffer(ItemValue& value, std::string_view bytes);

/// The name text of an item record given as input (empty for null).
std::wstring ItemNameText(const DatabaseItem& item);

/// printf-style formatting into a std::string (at most 511 characters).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace devicedb
