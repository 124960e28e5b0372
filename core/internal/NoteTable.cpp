/*
 * All nodes form one circular doubly linked chain, and m_lastUsed marks where sounding notes end
 * and free nodes begin. Adding a note only moves that mark forward, and freeing relinks at most
 * one node, so the sounding part keeps its order of arrival.
 */
#include "core/internal/NoteTable.h"

namespace core {

NoteTable::NoteTable() {
  for (std::size_t i = 0; i <= kCapacity; ++i) {
    m_next[i] = static_cast<std::uint16_t>(i == kCapacity ? 0 : i + 1);
    m_prev[i] = static_cast<std::uint16_t>(i == 0 ? kCapacity : i - 1);
  }
}

void NoteTable::Unlink(std::uint16_t node) {
  m_next[m_prev[node]] = m_next[node];
  m_prev[m_next[node]] = m_prev[node];
}

void NoteTable::InsertAfter(std::uint16_t node, std::uint16_t after) {
  m_next[node] = m_next[after];
  m_prev[node] = after;
  m_prev[m_next[after]] = node;
  m_next[after] = node;
}

bool NoteTable::Add(const SoundingNote& note) {
  const std::uint16_t node = m_next[m_lastUsed];
  // The successor is the sentinel again, so no free node is left.
  if (node == 0) return false;
  m_notes[node] = note;
  m_lastUsed = node;
  ++m_used;
  return true;
}

void NoteTable::Free(std::uint16_t node) {
  --m_used;
  if (node == m_lastUsed) {
    m_lastUsed = m_prev[node];
    return;
  }
  Unlink(node);
  // With nodes 1, 2, 3 sounding, freeing 1 gives 2, 3, 1, 4, and the next Add takes 1.
  InsertAfter(node, m_lastUsed);
}

bool NoteTable::TakeOldest(LONG track, BYTE channel, BYTE note, SoundingNote& found) {
  // Without this the walk would enter free nodes, which still hold old notes.
  if (m_used == 0) return false;
  for (std::uint16_t node = m_next[0];; node = m_next[node]) {
    const SoundingNote& n = m_notes[node];
    if (n.track == track && n.channel == channel && n.note == note) {
      found = n;
      Free(node);
      return true;
    }
    if (node == m_lastUsed) return false;
  }
}

} // namespace core
