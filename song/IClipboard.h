#pragma once
// The clipboard as the song's transfers see it: private formats registered by name and data
// offered as a storage. The user interface implements it over the system clipboard (and drag
// and drop); tests use an in-memory fake.

#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"

#include <cstdint>
#include <string_view>

namespace song {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  /// The id of the private format `name`, the same id for the same name. [UI thread]
  virtual std::uint32_t RegisterFormat(std::string_view name) = 0;
  /// Puts `storage` on the clipboard as the format's data (the clipboard holds a reference);
  /// false when it cannot. [UI thread]
  virtual bool SetStorage(std::uint32_t format, IStorage* storage) = 0;
  /// The storage offered in the format, or null when the clipboard has none. [UI thread]
  virtual com::ComPtr<IStorage> GetStorage(std::uint32_t format) = 0;
};

/// The song's clipboard format "Velmo Clip Format", registered once per object.
class CSongClipFormat {
 public:
  explicit CSongClipFormat(IClipboard& clipboard)
      : m_clipboard(clipboard), m_format(clipboard.RegisterFormat("Velmo Clip Format")) {}
  std::uint32_t Format() const { return m_format; }
  /// The storage on the clipboard in this format, or null.
  com::ComPtr<IStorage> GetStorage() const { return m_clipboard.GetStorage(m_format); }
  /// Offers `storage` on the clipboard; false when it cannot.
  bool CacheStorage(IStorage* storage) const { return m_clipboard.SetStorage(m_format, storage); }

 private:
  IClipboard& m_clipboard;
  std::uint32_t m_format;
};

/// A new compound file in memory, open read-write and exclusive; null when it cannot be made.
com::ComPtr<IStorage> CreateMemoryStorage();

} // namespace song
