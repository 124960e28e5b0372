#pragma once
// The sounding notes of the output engine: 512 nodes in one chain behind a sentinel. The nodes
// from the sentinel's successor to the last used one are sounding, the rest free; a node is
// taken from just behind the last used one, and a released node goes back there, so it is the
// next to be reused. Nothing allocates after construction.

#include "platform/com/WinTypes.h"

#include <array>
#include <cstdint>

namespace core {

/// One sounding note: where it went, its track, the transposition it was sent with, its
/// channel and the note number as received.
struct SoundingNote {
  LONG port = 0;
  LONG track = 0;
  LONG transpose = 0;
  BYTE channel = 0;
  BYTE note = 0;
};

class NoteTable {
 public:
  static constexpr std::size_t kCapacity = 512;

  NoteTable();

  /// Records a sounding note; false when all nodes are in use.
  bool Add(const SoundingNote& note);
  /// Removes the oldest sounding note of `track`, `channel` and `note` (any port) into
  /// `found`; false when there is none.
  bool TakeOldest(LONG track, BYTE channel, BYTE note, SoundingNote& found);
  /// Removes every sounding note of `track` (or of every track for -1), calling `off` with
  /// each, oldest first.
  template <class Off>
  void TakeAll(LONG track, Off&& off) {
    std::uint16_t node = m_next[0];
    while (node != 0 && m_used != 0) {
      const std::uint16_t next = node == m_lastUsed ? 0 : m_next[node];
      if (track < 0 || m_notes[node].track == track) {
        off(m_notes[node]);
        Free(node);
      }
      node = next;
    }
  }
  /// Sounding notes now.
  std::size_t Count() const { return m_used; }

 private:
  void Unlink(std::uint16_t node);
  void InsertAfter(std::uint16_t node, std::uint16_t after);
  void Free(std::uint16_t node);

  // Index 0 is the sentinel.
  std::array<SoundingNote, kCapacity + 1> m_notes{};
  std::array<std::uint16_t, kCapacity + 1> m_next{};
  std::array<std::uint16_t, kCapacity + 1> m_prev{};
  std::uint16_t m_lastUsed = 0;
  std::size_t m_used = 0;
};

} // namespace core
