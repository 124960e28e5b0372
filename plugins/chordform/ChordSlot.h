#pragma once
// One chord of the timeline around the song position: its time, the chord as read and as
// shown, the song's own form and the form and grid the diagram shows, and the keys in force
// from its time until the next chord.

#include "plugins/chordform/FretGrid.h"
#include "shared/chords/MusicSpelling.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace chordform {

/// Time of the end slot: no chord follows.
inline constexpr std::int64_t kEndTime = std::numeric_limits<std::int64_t>::max();

/// Flags of ChordSlot::flags.
inline constexpr std::uint32_t kSlotComplete = 0x01;   ///< a chord event has been stored
inline constexpr std::uint32_t kSlotShown = 0x02;      ///< shown chord and used form computed
inline constexpr std::uint32_t kSlotGrid = 0x04;       ///< grid computed
inline constexpr std::uint32_t kSlotChord = 0x08;      ///< a chord is present
inline constexpr std::uint32_t kSlotSongForm = 0x10;   ///< the song's own form is present

/// A key and the song time (ticks) from which it holds.
struct KeyEntry {
  std::int64_t time = 0;
  chords::KeySignature key;
};

/// The keys of one slot: never empty, the first in force at the slot's time, later ones key
/// changes before the next chord; a cursor marks the key at the position.
class KeyList {
 public:
  KeyList() : m_entries(1) {}
  /// Makes the list the single entry `entry`, the cursor on it.
  void Reset(const KeyEntry& entry);
  /// Adds a later key change.
  void Append(const KeyEntry& entry);
  /// Adds every entry of `other` after this list's.
  void AppendAll(const KeyList& other);
  /// Moves the cursor to the last entry not later than `time` (the first entry when `time`
  /// is earlier than all); true when it moved.
  bool MoveCursor(std::int64_t time);

  const KeyEntry& First() const { return m_entries.front(); }
  const KeyEntry& Last() const { return m_entries.back(); }
  const KeyEntry& Current() const { return m_entries[m_cursor]; }
  bool CursorOnLast() const { return m_cursor + 1 == m_entries.size(); }
  std::size_t Size() const { return m_entries.size(); }

 private:
  std::vector<KeyEntry> m_entries;
  std::size_t m_cursor = 0;
};

/// One slot of the timeline. [UI thread]
struct ChordSlot {
  std::int64_t time = 0;  ///< ticks, kEndTime for the end slot
  chords::ChordSymbol readChord;
  chords::ChordSymbol shownChord;
  FingeringForm songForm;
  FingeringForm usedForm;
  FretGrid grid;
  std::uint32_t flags = 0;
  KeyList keys;

  /// Clears the chords, forms and flags; time and keys stay.
  void Clear();
  bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }
};

} // namespace chordform
