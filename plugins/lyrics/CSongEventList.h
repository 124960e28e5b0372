#pragma once
// CSongEventList: the lyrics document's time-ordered copy of the song events that the lyric
// page is built from, each with its song ids and its absolute time. Items own deep copies of
// the events' long data (task memory), so the list never points into the player's memory.

#include "player/PlayerContract.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lyrics {

/// One event of the list. The event record is a deep copy: its long data or wave path is
/// task memory owned by the item and its extension object holds one reference.
struct SONGEVENTITEM {
  SONGEVENTITEM() = default;
  SONGEVENTITEM(const SONGEVENTITEM&) = delete;
  SONGEVENTITEM& operator=(const SONGEVENTITEM&) = delete;
  ~SONGEVENTITEM() { ClearMPEvent(event); }

  std::int64_t time = 0;  ///< absolute ticks: the block's start plus the event's own time
  DWORD trackId = 0;
  DWORD blockId = 0;
  DWORD eventId = 0;
  tagMPEVENT event{};

  /// The long data bytes (meta type first for a meta event); empty for a short event.
  std::string_view Data() const;
  /// The meta type, or -1 for an event that is not a meta event with data.
  int MetaType() const;
  /// The text of a meta event (the bytes after the meta type); empty otherwise.
  std::string_view Text() const;
};

/// True when `data` (meta type first) is the chord event: 0x7F 0x43 0x7B 0x01.
bool IsChordEventData(std::string_view data);

class CSongEventList {
 public:
  /// Wildcard of RemoveEvents.
  static constexpr DWORD kAny = 0xFFFFFFFF;

  /// Adds a deep copy of `event` at time `blockStart` + its own time, after every item of an
  /// earlier or equal time; a chord event goes after the earlier items and the chords of its
  /// time but before the other items of that time. False, the list unchanged, when memory or
  /// the payload copy fails. [UI thread]
  bool AddEvent(DWORD trackId, DWORD blockId, DWORD eventId, const tagMPEVENT& event,
                std::int64_t blockStart);

  /// Removes every item whose three ids match; kAny in an argument matches every value.
  void RemoveEvents(DWORD trackId, DWORD blockId, DWORD eventId);
  void RemoveAll() { m_items.clear(); }

  /// The item at `index`, null outside the list.
  const SONGEVENTITEM* GetAt(std::size_t index) const {
    return index < m_items.size() ? m_items[index].get() : nullptr;
  }
  std::size_t GetCount() const { return m_items.size(); }

 private:
  std::vector<std::unique_ptr<SONGEVENTITEM>> m_items;
};

} // namespace lyrics
