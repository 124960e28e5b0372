/*
 * Plays the part of the host player, handing out the events and settings that a test puts into the
 * public fields. MPGetFirst and MPGetNext share Walk, which leads from tracks to the block to its
 * events and refuses to answer unless a lock is held. MPGetParameter serves the position, the
 * transposition and the project values. MPSetParameter writes to the same map that StoreValue and
 * Value use, and also logs the write. Times are kept in ticks and multiplied by kUnitsPerTick when
 * reference time is asked for.
 */
#include "plugins/chordform/tests/FakeChordPlayer.h"

#include "platform/com/TaskMemory.h"
#include "player/TaskMemory.h"

#include <algorithm>
#include <cstring>

namespace chordformtest {

namespace {

// The ids are nonzero because Walk uses an id of 0 to say that a walk has ended.
constexpr DWORD kMasterTrack = 1;
constexpr DWORD kPartTrack = 2;
constexpr DWORD kBlock = 7;

struct ProjectValue {
  GUID key;
  VARIANT value;
};

} // namespace

SongEvent KeyEvent(std::int64_t time, int sharpsOrFlats, bool minor) {
  return {time, {0x59, static_cast<std::uint8_t>(sharpsOrFlats), static_cast<std::uint8_t>(minor)}};
}

SongEvent ChordEvent(std::int64_t time, std::uint8_t root, std::uint8_t type, std::uint8_t bass,
                     std::uint8_t bassType) {
  // The fourth byte tells the three long events apart: 0x01 for a chord, 0x10 for capo
  // information, 0x12 for a song form.
  return {time, {0x7F, 0x43, 0x7B, 0x01, root, type, bass, bassType}};
}

SongEvent CapoInfoEvent(std::int64_t time, std::uint8_t capo) {
  return {time, {0x7F, 0x43, 0x7B, 0x10, 0x25, 0x00, capo, 0, 0, 0, 0, 0, 0}};
}

SongEvent SongFormEvent(std::int64_t time, const std::vector<std::uint8_t>& pairs) {
  SongEvent event{time, std::vector<std::uint8_t>(5 + pairs.size())};
  const std::uint8_t head[5] = {0x7F, 0x43, 0x7B, 0x12, 0x00};
  std::copy(head, head + 5, event.data.begin());
  std::copy(pairs.begin(), pairs.end(), event.data.begin() + 5);
  return event;
}

void FakeChordPlayer::Notify(REFGUID message) {
  tagMPMSG msg = InitMPMsg();
  msg.guidType = message;
  Notify(msg);
}

// The bits fill the whole 64-bit member, so a small type such as VT_UI1 finds its value in the low
// byte. Nothing is added to projectWrites.
void FakeChordPlayer::StoreValue(REFGUID key, VARTYPE vt, LONGLONG bits) {
  VARIANT value;
  value.vt = vt;
  value.llVal = bits;
  projectValues[com::GuidToString(key)] = value;
}

VARIANT FakeChordPlayer::Value(REFGUID key) const {
  const auto found = projectValues.find(com::GuidToString(key));
  return found == projectValues.end() ? VARIANT{} : found->second;
}

HRESULT FakeChordPlayer::MPLock(DWORD mode, LPCOLESTR) {
  if (mode != 0) return E_FAIL;
  ++locks;
  return S_OK;
}

HRESULT FakeChordPlayer::MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                                    DWORD) {
  return Walk(id, type, info, cursor, true);
}

HRESULT FakeChordPlayer::MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                                   DWORD) {
  return Walk(id, type, info, cursor, false);
}

// Cursors name the next item (0: none follows); an id of 0 with S_OK ends a walk.
HRESULT FakeChordPlayer::Walk(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                              bool first) {
  if (locks <= unlocks) return E_FAIL;  // reads need the song lock
  if (!first && *cursor == 0) return MPE_NO_ITEM;
  const DWORD index = first ? 0 : *cursor;
  if (type == MPDATA_TRACK) {
    auto& track = *static_cast<_MPTRACKINFO*>(info);
    track = {};
    if (index > 1) {
      id->dwTrackID = 0;
      *cursor = 0;
      return S_OK;
    }
    // The first call gives the master track and cursor 1, the next one the part track and cursor
    // 0. A further call then gets MPE_NO_ITEM.
    id->dwTrackID = index == 0 ? kMasterTrack : kPartTrack;
    track.dwTrackNumber = index;  // the master track is part 0
    *cursor = index + 1 < 2 ? index + 1 : 0;
    return S_OK;
  }
  if (type == MPDATA_BLOCK) {
    auto& block = *static_cast<_MPBLOCKINFO*>(info);
    block = {};
    block.dwKind = 2;
    block.pszName = player::TaskStrDup(L"Chords");
    id->dwBlockID = kBlock;
    *cursor = 0;
    return S_OK;
  }
  // Counted before the checks below, so a call that finds no event counts as a read too.
  ++eventReads;
  if (id->dwTrackID != kPartTrack || id->dwBlockID != kBlock) return MPE_NO_ITEM;
  if (index >= events.size()) {
    id->dwEventID = 0;
    *cursor = 0;
    return S_OK;
  }
  const SongEvent& source = events[index];
  auto& event = *static_cast<tagMPEVENT*>(info);
  event = {};
  event.eStatus = MPMETA;
  event.rtTime = source.time;
  event.eTimeFormat = MPTIME_MUSIC;
  event.dwSize = static_cast<DWORD>(source.data.size());
  // The receiver gets its own copy in task memory, so freeing it leaves the test's event list
  // untouched.
  event.pData = static_cast<BYTE*>(CoTaskMemAlloc(source.data.size()));
  if (!source.data.empty()) std::memcpy(event.pData, source.data.data(), source.data.size());
  // With three events the ids are 1, 2, 3 and the cursors 1, 2, 0. The offset of one keeps the
  // first event from looking like the end.
  id->dwEventID = index + 1;
  *cursor = index + 1 < events.size() ? index + 1 : 0;
  return S_OK;
}

HRESULT FakeChordPlayer::MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size,
                                        void* value) {
  if (param == MPPARAM_POSITION && size == 16) {
    if (positionFails) return E_FAIL;
    LONGLONG time = positionTicks;
    DWORD format = 0;
    // The buffer works both ways: the caller puts the wanted format at offset 8, and the time goes
    // back into the first 8 bytes. Tick 3840 in reference time is 3840 * 5000 = 19200000.
    std::memcpy(&format, static_cast<BYTE*>(value) + 8, 4);
    if (format == MPTIME_REFERENCE) time *= kUnitsPerTick;
    std::memcpy(value, &time, 8);
    return S_OK;
  }
  if (param == MPPARAM_TRANSPOSE && size == 4) {
    std::memcpy(value, &transposition, 4);
    return S_OK;
  }
  if (param == MPPARAM_PROJECT_VALUE && size == 32) {
    auto& record = *static_cast<ProjectValue*>(value);
    const auto found = projectValues.find(com::GuidToString(record.key));
    if (found == projectValues.end()) return E_FAIL;
    record.value = found->second;
    return S_OK;
  }
  return E_INVALIDARG;
}

HRESULT FakeChordPlayer::MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) {
  if (param != MPPARAM_PROJECT_VALUE || size != 32) return E_INVALIDARG;
  const auto& record = *static_cast<const ProjectValue*>(value);
  projectValues[com::GuidToString(record.key)] = record.value;
  // Only writes through this call are logged, so a test can tell them from values it stored
  // itself.
  projectWrites.emplace_back(com::GuidToString(record.key), record.value);
  return S_OK;
}

HRESULT FakeChordPlayer::MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD, LONGLONG* result,
                                       _MPTIME_FORMAT to, DWORD) {
  if (!result) return E_POINTER;
  if (from == to) *result = time;
  else if (from == MPTIME_REFERENCE && to == MPTIME_MUSIC) *result = time / kUnitsPerTick;
  else if (from == MPTIME_MUSIC && to == MPTIME_REFERENCE) *result = time * kUnitsPerTick;
  else return E_INVALIDARG;
  return S_OK;
}

} // namespace chordformtest
