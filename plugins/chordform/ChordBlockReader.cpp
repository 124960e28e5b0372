#include "plugins/chordform/ChordBlockReader.h"

#include "player/TaskMemory.h"
#include "plugins/chordform/ChordEvents.h"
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
  DWORD masterTrack = 0;
  HRESULT hr = song->MPGetFirst(&id, MPDATA_TRACK, &track, &cursor, kTrackAndBlockFilter);
  // The master track has part number 0; the chords live on the first part track.
  while (hr == S_OK && id.dwTrackID != 0 && track.dwTrackNumber == 0) {
    if (masterTrack == 0) masterTrack = id.dwTrackID;
    if (cursor == 0) return false;
    track = {};
    hr = song->MPGetNext(&id, MPDATA_TRACK, &track, &cursor, kTrackAndBlockFilter);
  }
  if (hr != S_OK || id.dwTrackID == 0 || !TakeFirstBlock(song, id.dwTrackID)) return false;
  // A song read as channel tracks (as a song handed to the player is) keeps its key and chord
  // events on the master track: they are read there when the first part track holds no chord.
  if (!HoldsChord()) {
    const tagMPID part = m_id;
    const std::int64_t partStart = m_blockStart;
    if (masterTrack == 0 || !TakeFirstBlock(song, masterTrack) || !HoldsChord()) {
      m_id = part;
      m_blockStart = partStart;
    }
  }
  Rewind();
  return true;
}

bool ChordBlockReader::TakeFirstBlock(IMPSongData* song, DWORD trackId) {
  tagMPID id{trackId, 0, 0};
  _MPBLOCKINFO block{};
  DWORD cursor = 0;
  const HRESULT hr = song->MPGetFirst(&id, MPDATA_BLOCK, &block, &cursor, kTrackAndBlockFilter);
  player::TaskFree(block.pszName);
  if (hr != S_OK || id.dwBlockID == 0) return false;
  m_song = song;
  m_id = {id.dwTrackID, id.dwBlockID, 0};
  m_blockStart = block.rtStart;
  return true;
}

bool ChordBlockReader::HoldsChord() {
  Rewind();
  tagMPEVENT event;
  std::int64_t time = 0;
  bool found = false;
  while (!found && Next(event, time)) {
    found = ReadChordEvent(event.pData, event.dwSize).kind == ChordEventKind::Chord;
    ClearMPEvent(event);
  }
  return found;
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
