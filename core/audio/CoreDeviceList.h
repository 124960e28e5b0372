#pragma once
// A device list of the audio device: entries in discovery order that are never removed, so an
// index keeps naming the same device for the object's life. A device that disappears is
// flagged gone (its lookups fail) and takes its old place again when it comes back.

#include "platform/com/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core::audio {

/// One device of a list.
struct CoreDeviceEntry {
  static constexpr DWORD kProbed = 0x1;  ///< the capability area is filled
  static constexpr DWORD kGone = 0x2;    ///< not present now
  static constexpr DWORD kSeen = 0x4;    ///< found again by the merge that runs now

  std::string name;
  LONG deviceId = 0;      ///< the capture device number (waveIn list)
  DWORD caps[8] = {};     ///< mono and stereo rate masks, or the driver capability record
  DWORD flags = 0;
};

class CoreDeviceList {
 public:
  /// The entries, gone ones included. [UI thread]
  std::size_t Count() const { return m_entries.size(); }
  /// The entry at `index` when it exists and is present; null otherwise (-1 fails, as every
  /// index is taken unsigned). [UI thread]
  CoreDeviceEntry* Find(LONG index);
  /// Appends a fresh entry. [UI thread]
  void Append(CoreDeviceEntry entry) { m_entries.push_back(std::move(entry)); }
  /// Takes a fresh enumeration: each fresh entry matches the first old entry of the same name
  /// not matched yet, which takes the fresh device id (and, when it was gone, the fresh
  /// capabilities, unprobed); unmatched fresh entries are appended; old entries left unmatched
  /// become gone. [UI thread]
  void Merge(std::vector<CoreDeviceEntry> fresh);
  /// Drops every entry. [UI thread]
  void Clear() { m_entries.clear(); }

 private:
  std::vector<CoreDeviceEntry> m_entries;
};

} // namespace core::audio
