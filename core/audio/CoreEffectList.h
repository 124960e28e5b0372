#pragma once
// The installed audio effects: the classes listed under HKLM "Software\Corvane\FX" (one
// subkey per class id in braces, its default value the display name), each created once to
// learn whether it takes a mono and a stereo stream. The list is filled on first use and
// kept until freed.

#include "core/ICoreAudio.h"

#include <string>
#include <vector>

namespace core::audio {

/// Flag bits of an effect.
inline constexpr DWORD kEffectRegistered = 0x80000000u;  ///< created through IEffectFactory first
inline constexpr DWORD kEffectMono = 0x1;
inline constexpr DWORD kEffectStereo = 0x8;

class CoreEffectList {
 public:
  /// The number of effects, reading and probing them when the list is empty. E_POINTER;
  /// E_OUTOFMEMORY (the list emptied). A missing key gives 0. [UI thread]
  HRESULT GetEffectCount(LONG* count);
  /// Writes effect `index`'s record (the name cut to recordSize - 24 characters) when a
  /// record is given, and the size the whole name needs. E_FAIL while the list is empty,
  /// E_INVALIDARG for a bad index or a record below 24 bytes. [UI thread]
  HRESULT GetEffectInfo(LONG index, CoreEffectInfo* record, LONG recordSize, LONG* needed);
  /// Empties the list; the next count reads it again. [UI thread]
  HRESULT FreeEffectList();

 private:
  struct Entry {
    CLSID clsid{};
    DWORD flags = kEffectRegistered;
    std::string name;
  };

  void Enumerate();
  static DWORD Probe(const Entry& entry);

  std::vector<Entry> m_entries;
};

} // namespace core::audio
