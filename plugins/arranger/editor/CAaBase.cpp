/*
 * Keeps a time-sorted index of the master block's chord events and answers chord lookups from it.
 * Attach and InitEvent fill the index through CEditor's event walk; GetChord then finds the
 * neighbouring entries by binary search and reads their codes afresh from the song. Entries hold
 * event ids instead of chord data, so a change of the events in the block calls for another
 * InitEvent.
 */
#include "plugins/arranger/editor/CAaBase.h"

#include "plugins/arranger/editor/CEditor.h"
#include "plugins/arranger/editor/ChordEvent.h"

#include <algorithm>

namespace arranger {

void CAaBase::Attach(CEditor* editor) {
  if (!editor) return;
  m_editor = editor;
  InitEvent();
}

void CAaBase::ClearEvents() {
  m_entries.clear();
  m_track = 0;
  m_block = 0;
}

bool CAaBase::IsChordEvent(const BYTE* data, DWORD size) const { return IsChordEventData(data, size); }

void CAaBase::InitEvent() {
  ClearEvents();
  if (!m_editor || !m_editor->GetSongData()) return;
  SharedSongLock lock(m_editor->GetSongData());
  DWORD track = 0, block = 0;
  if (!m_editor->GetMasterBlock(&track, &block)) return;
  m_track = track;
  m_block = block;
  m_editor->ForEachEvent(track, block, MPEVENT_LONG_MASK, [&](DWORD eventId, const tagMPEVENT& event) {
    if ((event.dwState & MPSTATE_SELECTED) && m_selectionSink) m_selectionSink(track, block, eventId);
    if (event.eStatus == MPMETA && IsChordEvent(event.pData, event.dwSize)) {
      const Entry entry{event.rtTime, eventId};
      // upper_bound places an event after those with the same time, so equal times keep the walk's
      // order and GetChord picks the last of them.
      const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry.time,
                                       [](std::int64_t t, const Entry& e) { return t < e.time; });
      m_entries.insert(at, entry);
    }
    return true;
  });
}

// Packs the code before the data block is freed; an event that is no longer a chord gives false
// and leaves the code untouched.
bool CAaBase::CodeOf(const Entry& entry, std::uint32_t* code) {
  tagMPEVENT event{};
  if (!m_editor->GetEvnt(m_track, m_block, entry.eventId, &event)) return false;
  const bool chord = event.eStatus == MPMETA && IsChordEvent(event.pData, event.dwSize);
  if (chord) *code = PackChordCode(event.pData);
  FreeEventData(event);
  return chord;
}

bool CAaBase::GetChord(std::int64_t time, ChordAt* out) {
  if (!m_editor || !out || !m_editor->GetSongData()) return false;
  if (m_entries.empty()) {
    *out = {0, kNoChordCode, m_editor->GetSongEnd(), kNoChordCode};
    return true;
  }
  SharedSongLock lock(m_editor->GetSongData());
  if (m_entries.back().time <= time) {
    std::uint32_t code = 0;
    if (!CodeOf(m_entries.back(), &code)) return false;
    *out = {m_entries.back().time, code, m_editor->GetSongEnd(), code};
    return true;
  }
  const auto next = std::upper_bound(m_entries.begin(), m_entries.end(), time,
                                     [](std::int64_t t, const Entry& e) { return t < e.time; });
  // Ahead of the first entry the result starts at 0 without a chord. With entries at 0, 960 and
  // 1920, time 960 gives start 960 and next 1920.
  ChordAt result{0, kNoChordCode, next->time, 0};
  if (!CodeOf(*next, &result.nextCode)) return false;
  if (next != m_entries.begin()) {
    result.start = std::prev(next)->time;
    if (!CodeOf(*std::prev(next), &result.code)) return false;
  }
  *out = result;
  return true;
}

} // namespace arranger
