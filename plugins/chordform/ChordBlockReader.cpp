#include "plugins/chordform/ChordBlockReader.h"

#include "player/TaskMemory.h"
#include "pluginsdk/CMPLockScope.h"

namespace chordform {

namespace {

constexpr DWORD kTrackAndBlockFilter = 0x1F;

} // namespace

void ChordBlockReader::Clear() {
  m_song = nullptr;
  m_id = {};
  Rewind();
}

void ChordBlockReader::Rewind() {
  m_cursor = 0;
  m_started = false;
  m_ended = false;
  m_id.dwEventID = 0;
}

void ChordBlockReader::ResumeAt(const Place& place) {
  m_id = place.id;
  m_cursor = place.cursor;
  m_started = place.started;
  m_ended = place.ended;
}

bool ChordBlockReader::Find(IMPSongData* song) {
  Clear();
  if (!song) return false;
  pluginsdk::CMPLockScope lock(song, 0, nullptr);
  if (!lock.IsOpen()) return false;

  tagMPID id{};
  DWORD cursor = 0;
  _MPTRACKINFO track{};
  HRESULT hr = song->MPGetFirst(&id, MPDATA_TRACK, &track, &cursor, kTrackAndBlockFilter);
  // The master track has part number 0; the chords live on the first part track.
  while (hr == S_OK && id.dwTrackID != 0 && track.dwTrackNumber == 0) {
    if (cursor == 0) return false;
    track = {};
    hr = song->MPGetNext(&id, MPDATA_TRACK, &track, &cursor, kTrackAndBlockFilter);
  }
  if (hr != S_OK || id.dwTrackID == 0) return false;

  _MPBLOCKINFO block{};
  cursor = 0;
  hr = song->MPGetFirst(&id, MPDATA_BLOCK, &block, &cursor, kTrackAndBlockFilter);
  player::TaskFree(block.pszName);
  if (hr != S_OK || id.dwBlockID == 0) return false;

  m_song = song;
  m_id = {id.dwTrackID, id.dwBlockID, 0};
  m_blockStart = block.rtStart;
  return true;
}

bool ChordBlockReader::Next(tagMPEVENT& event, std::int64_t& time) {
  event = {};
  if (!m_song || m_ended) return false;
  HRESULT hr = E_FAIL;
  if (!m_started) {
    m_started = true;
    hr = m_song->MPGetFirst(&m_id, MPDATA_EVENT, &event, &m_cursor, MPMETA);
  } else if (m_cursor != 0) {
    hr = m_song->MPGetNext(&m_id, MPDATA_EVENT, &event, &m_cursor, MPMETA);
  }
  if (hr != S_OK || m_id.dwEventID == 0) {
    ClearMPEvent(event);
    m_ended = true;
    return false;
  }
  // Event times are relative to the start of their block.
  time = m_blockStart + event.rtTime;
  return true;
}

} // namespace chordform
