/*
 * Keeps a slot's key changes in time order with a cursor on the key in force, so following the
 * song forward scans only the entries ahead.
 */
#include "plugins/chordform/ChordSlot.h"

namespace chordform {

void KeyList::Reset(const KeyEntry& entry) {
  m_entries.assign(1, entry);
  m_cursor = 0;
}

void KeyList::Append(const KeyEntry& entry) {
  // Grown four entries at a time: a song seldom changes key twice between two chords.
  if (m_entries.size() == m_entries.capacity()) m_entries.reserve(m_entries.size() + 4);
  m_entries.push_back(entry);
}

void KeyList::AppendAll(const KeyList& other) {
  m_entries.insert(m_entries.end(), other.m_entries.begin(), other.m_entries.end());
}

bool KeyList::MoveCursor(std::int64_t time) {
  // Going back restarts at the first entry: with entries at 0, 480 and 960 and the cursor on 960,
  // time 500 settles on 480.
  std::size_t cursor = time < m_entries[m_cursor].time ? 0 : m_cursor;
  while (cursor + 1 < m_entries.size() && m_entries[cursor + 1].time <= time) ++cursor;
  const bool moved = cursor != m_cursor;
  m_cursor = cursor;
  return moved;
}

void ChordSlot::Clear() {
  readChord = {};
  shownChord = {};
  songForm = {};
  usedForm = {};
  grid = {};
  flags = 0;
}

} // namespace chordform
