// CExtDoc: song access, time conversion and transport over the player's interfaces.
#include "pluginsdk/CExtDoc.h"

#include <cstring>

namespace pluginsdk {

namespace {

/// Room for the largest item record; the player is handed a cleared one of these, so a reader
/// never meets stale bytes past the caller's (smaller) record.
union ItemRecord {
  // Read, Get, Set and Insert copy `size` bytes between this union and the caller's record, so
  // `size` must not exceed the union. A further item type needs its record added here.
  _MPTRACKINFO track;
  _MPBLOCKINFO block;
  tagMPEVENT event;
};

// Levels left out are 0: Id(3, 7) gives {3, 7, 0}, which together with MPDATA_BLOCK names block 7
// of track 3.
constexpr tagMPID Id(DWORD track, DWORD block = 0, DWORD event = 0) {
  return tagMPID{track, block, event};
}

/// The identifier word of `type` in `id`: the track, block or event handle.
DWORD& WordOf(tagMPID& id, _MPDATA_TYPE type) {
  // The result refers into `id`, so it is valid only while that record lives. Any type other than
  // track and block gets the event word. For {3, 7, 9}, MPDATA_TRACK gives 3, MPDATA_BLOCK gives 7
  // and MPDATA_EVENT gives 9.
  switch (type) {
    case MPDATA_TRACK: return id.dwTrackID;
    case MPDATA_BLOCK: return id.dwBlockID;
    default: return id.dwEventID;
  }
}

/// The 16-byte record of the position parameter: the time and the format it is given in.
struct PositionRecord {
  LONGLONG time;
  DWORD format;
  DWORD reserved;
};
// 8 + 4 + 4 bytes. `reserved` names what would otherwise be tail padding, so those bytes reach the
// player as 0. The size is passed along with the record, so a changed layout has to fail here, at
// compile time.
static_assert(sizeof(PositionRecord) == 16);

// Reference time counts 100-ns units, and 10000 of them make one millisecond.
constexpr LONGLONG kReferenceUnitsPerMs = 10000;

} // namespace

// Common path of the First, Next and Prev readers; `step` picks the player's method. `id` is a
// copy the player may overwrite, while `word` is the caller's own variable and is written only
// after success. A loop that ends on a failed step therefore still has its last good identifier,
// although its `info` has already been cleared.
bool CExtDoc::Read(HRESULT (IMPSongData::*step)(tagMPID*, _MPDATA_TYPE, void*, DWORD*, DWORD),
                   _MPDATA_TYPE type, tagMPID id, DWORD& word, void* info, std::size_t size,
                   DWORD* cursor, DWORD filter) {
  std::memset(info, 0, size);
  if (!m_songData) return false;
  ItemRecord record{};
  if (FAILED((m_songData->*step)(&id, type, &record, cursor, filter))) return false;
  // The copy is bitwise: pointers inside the record pass to the caller together with the duty to
  // free what they point to.
  std::memcpy(info, &record, size);
  word = WordOf(id, type);
  return true;
}

// Unlike Read, this hands no identifier back: `id` is a by-value copy, and whatever the player
// writes into it is dropped.
bool CExtDoc::Get(_MPDATA_TYPE type, tagMPID id, void* info, std::size_t size, DWORD flags) {
  std::memset(info, 0, size);
  if (!m_songData) return false;
  ItemRecord record{};
  if (FAILED(m_songData->MPGet(&id, type, &record, flags))) return false;
  std::memcpy(info, &record, size);
  return true;
}

bool CExtDoc::Set(_MPDATA_TYPE type, tagMPID id, DWORD& word, const void* info,
                  std::size_t size, DWORD mask) {
  if (!m_songData) return false;
  ItemRecord record{};
  // The player works on a local copy, so its writes to the record do not reach the caller's const
  // data. Pointers inside the record are shared, however, and must stay valid during the call.
  std::memcpy(&record, info, size);
  if (FAILED(m_songData->MPSet(&id, type, &record, mask))) return false;
  // The player may answer with a different identifier from the one passed in, so callers must go
  // on with the value returned here.
  word = WordOf(id, type);
  return true;
}

// `word` may be null because InsertEvnt lets its caller do without the new identifier. On failure
// a given `word` keeps its value.
bool CExtDoc::Insert(_MPDATA_TYPE type, tagMPID id, DWORD* word, const void* info,
                     std::size_t size) {
  if (!m_songData) return false;
  ItemRecord record{};
  std::memcpy(&record, info, size);
  if (FAILED(m_songData->MPInsert(&id, type, &record))) return false;
  if (word) *word = WordOf(id, type);
  return true;
}

// MPDelete takes the type before the identifier, the reverse of the other item calls.
bool CExtDoc::Delete(_MPDATA_TYPE type, tagMPID id) {
  return m_songData && SUCCEEDED(m_songData->MPDelete(type, &id));
}

// ---- Tracks ---------------------------------------------------------------------------------

bool CExtDoc::GetFirstTrk(DWORD& track, _MPTRACKINFO& info, DWORD* cursor, DWORD filter) {
  // `track` goes in twice: Id(track) copies the starting value, and the reference receives the
  // resulting identifier. `info` is a reference too, so sizeof gives the size of the record and
  // not of a pointer.
  return Read(&IMPSongData::MPGetFirst, MPDATA_TRACK, Id(track), track, &info, sizeof info,
              cursor, filter);
}

bool CExtDoc::GetNextTrk(DWORD& track, _MPTRACKINFO& info, DWORD* cursor, DWORD filter) {
  return Read(&IMPSongData::MPGetNext, MPDATA_TRACK, Id(track), track, &info, sizeof info,
              cursor, filter);
}

bool CExtDoc::GetPrevTrk(DWORD& track, _MPTRACKINFO& info, DWORD* cursor, DWORD filter) {
  return Read(&IMPSongData::MPGetPrev, MPDATA_TRACK, Id(track), track, &info, sizeof info,
              cursor, filter);
}

bool CExtDoc::GetTrk(DWORD track, _MPTRACKINFO& info, DWORD flags) {
  return Get(MPDATA_TRACK, Id(track), &info, sizeof info, flags);
}

bool CExtDoc::SetTrk(DWORD& track, const _MPTRACKINFO& info, DWORD mask) {
  return Set(MPDATA_TRACK, Id(track), track, &info, sizeof info, mask);
}

// `track` is overwritten with the new identifier, so a caller that passed 0x7FFFFFFF must set it
// again before the next insert.
bool CExtDoc::InsertTrk(DWORD& track, const _MPTRACKINFO& info) {
  return Insert(MPDATA_TRACK, Id(track), &track, &info, sizeof info);
}

bool CExtDoc::DeleteTrk(DWORD track) { return Delete(MPDATA_TRACK, Id(track)); }

// ---- Blocks ---------------------------------------------------------------------------------

bool CExtDoc::GetFirstBlk(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD* cursor,
                          DWORD filter) {
  // Only the block word comes back. The track is passed by value, so a track word changed by the
  // player would not reach the caller.
  return Read(&IMPSongData::MPGetFirst, MPDATA_BLOCK, Id(track, block), block, &info,
              sizeof info, cursor, filter);
}

bool CExtDoc::GetNextBlk(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD* cursor,
                         DWORD filter) {
  return Read(&IMPSongData::MPGetNext, MPDATA_BLOCK, Id(track, block), block, &info,
              sizeof info, cursor, filter);
}

bool CExtDoc::GetPrevBlk(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD* cursor,
                         DWORD filter) {
  return Read(&IMPSongData::MPGetPrev, MPDATA_BLOCK, Id(track, block), block, &info,
              sizeof info, cursor, filter);
}

bool CExtDoc::GetBlk(DWORD track, DWORD block, _MPBLOCKINFO& info, DWORD flags) {
  return Get(MPDATA_BLOCK, Id(track, block), &info, sizeof info, flags);
}

bool CExtDoc::SetBlk(DWORD track, DWORD& block, const _MPBLOCKINFO& info, DWORD mask) {
  return Set(MPDATA_BLOCK, Id(track, block), block, &info, sizeof info, mask);
}

bool CExtDoc::InsertBlk(DWORD track, DWORD& block, const _MPBLOCKINFO& info) {
  return Insert(MPDATA_BLOCK, Id(track, block), &block, &info, sizeof info);
}

bool CExtDoc::DeleteBlk(DWORD track, DWORD block) {
  return Delete(MPDATA_BLOCK, Id(track, block));
}

// ---- Events ---------------------------------------------------------------------------------

bool CExtDoc::GetFirstEvnt(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                           DWORD* cursor, DWORD filter) {
  // To walk a block, call this once and then GetNextEvnt with the same `event` variable until it
  // answers false; each success leaves in `event` the identifier from which the next step starts.
  return Read(&IMPSongData::MPGetFirst, MPDATA_EVENT, Id(track, block, event), event, &info,
              sizeof info, cursor, filter);
}

bool CExtDoc::GetNextEvnt(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                          DWORD* cursor, DWORD filter) {
  return Read(&IMPSongData::MPGetNext, MPDATA_EVENT, Id(track, block, event), event, &info,
              sizeof info, cursor, filter);
}

bool CExtDoc::GetPrevEvnt(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                          DWORD* cursor, DWORD filter) {
  return Read(&IMPSongData::MPGetPrev, MPDATA_EVENT, Id(track, block, event), event, &info,
              sizeof info, cursor, filter);
}

bool CExtDoc::GetEvnt(DWORD track, DWORD block, DWORD event, tagMPEVENT& info, DWORD flags) {
  return Get(MPDATA_EVENT, Id(track, block, event), &info, sizeof info, flags);
}

bool CExtDoc::SetEvnt(DWORD track, DWORD block, DWORD& event, const tagMPEVENT& info,
                      DWORD mask) {
  return Set(MPDATA_EVENT, Id(track, block, event), event, &info, sizeof info, mask);
}

bool CExtDoc::InsertEvnt(DWORD track, DWORD block, const tagMPEVENT& info, DWORD* event) {
  // The event word goes in as 0, and the value `event` points to on entry is not read. InsertTrk
  // and InsertBlk, by contrast, pass their identifier in.
  return Insert(MPDATA_EVENT, Id(track, block), event, &info, sizeof info);
}

bool CExtDoc::DeleteEvnt(DWORD track, DWORD block, DWORD event) {
  return Delete(MPDATA_EVENT, Id(track, block, event));
}

// ---- Song time ------------------------------------------------------------------------------

bool CExtDoc::TimeToMeasure(LONGLONG musicTime, DWORD& measure, DWORD& beat, DWORD& tick) {
  measure = beat = tick = 0;
  return m_timeConvert && SUCCEEDED(m_timeConvert->MPTimeToMeasure(musicTime, MPTIME_MUSIC, 0,
                                                                    &measure, &beat, &tick));
}

bool CExtDoc::MeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG& musicTime) {
  musicTime = 0;
  return m_timeConvert && SUCCEEDED(m_timeConvert->MPMeasureToTime(measure, beat, tick,
                                                                    &musicTime, MPTIME_MUSIC, 0));
}

// `time` is taken by value, so clearing `result` first does no harm even when the caller uses one
// variable for both, as in MusicToReference(t, t).
bool CExtDoc::ConvertTime(LONGLONG time, _MPTIME_FORMAT from, LONGLONG& result,
                          _MPTIME_FORMAT to) {
  result = 0;
  return m_timeConvert &&
         SUCCEEDED(m_timeConvert->MPConvertTime(time, from, 0, &result, to, 0));
}

bool CExtDoc::MusicToReference(LONGLONG musicTime, LONGLONG& referenceTime) {
  return ConvertTime(musicTime, MPTIME_MUSIC, referenceTime, MPTIME_REFERENCE);
}

bool CExtDoc::ReferenceToMusic(LONGLONG referenceTime, LONGLONG& musicTime) {
  return ConvertTime(referenceTime, MPTIME_REFERENCE, musicTime, MPTIME_MUSIC);
}

// The result wraps outside the 32-bit range: a reference time of 21474836480000 is 2147483648 ms,
// which comes out as -2147483648.
bool CExtDoc::MusicTimeToMs(LONGLONG musicTime, LONG& milliseconds) {
  milliseconds = 0;
  LONGLONG reference = 0;
  if (!MusicToReference(musicTime, reference)) return false;
  // C++ division truncates toward zero: -15000 units are -1 ms, not -2.
  milliseconds = static_cast<LONG>(static_cast<DWORD>(reference / kReferenceUnitsPerMs));
  return true;
}

bool CExtDoc::MsToMusicTime(LONG milliseconds, LONGLONG& musicTime) {
  // The value is widened before it is multiplied: 300000 ms make 3000000000 units, more than a
  // signed 32-bit number holds.
  return ReferenceToMusic(static_cast<LONGLONG>(milliseconds) * kReferenceUnitsPerMs,
                          musicTime);
}

bool CExtDoc::GetResolution(DWORD& ticksPerQuarter) {
  ticksPerQuarter = 0;
  return m_timeConvert && SUCCEEDED(m_timeConvert->MPGetResolution(MPTIME_MUSIC, &ticksPerQuarter));
}

// ---- Song and transport ---------------------------------------------------------------------

bool CExtDoc::GetSongName(LPOLESTR* title, LPOLESTR* path) {
  // Clearing comes before the interface check, so the caller finds null pointers even when not
  // connected. A string from an earlier call must be freed first, since its pointer is lost here.
  if (title) *title = nullptr;
  if (path) *path = nullptr;
  return m_parameters && SUCCEEDED(m_parameters->MPGetSongName(title, path));
}

bool CExtDoc::GetSongPorts(MPPORTLIST& ports) {
  // An earlier result must be freed before `ports` is used again, because its array pointer is
  // overwritten here.
  ports = MPPORTLIST{};
  return m_ports && SUCCEEDED(m_ports->MPGetPorts(TRUE, &ports));
}

bool CExtDoc::GetSongPosition(LONGLONG& time, DWORD format) {
  time = 0;
  if (!m_parameters) return false;
  // The record works both ways: the format goes in with it and the time comes back in it. `time`
  // is taken from it only after success, so a partly written record never reaches the caller.
  PositionRecord record{0, format, 0};
  if (FAILED(m_parameters->MPGetParameter(MPPARAM_POSITION, 0, nullptr, sizeof record, &record)))
    return false;
  time = record.time;
  return true;
}

bool CExtDoc::SetSongPosition(LONGLONG time, DWORD format) {
  const PositionRecord record{time, format, 0};
  return m_parameters &&
         SUCCEEDED(m_parameters->MPSetParameter(MPPARAM_POSITION, 0, sizeof record, &record));
}

bool CExtDoc::GetTransportFlags(DWORD& flags) {
  flags = 0;
  return m_parameters && SUCCEEDED(m_parameters->MPGetParameter(MPPARAM_TRANSPORT, 0, nullptr,
                                                                 sizeof flags, &flags));
}

bool CExtDoc::SetTransportFlags(DWORD bits, bool on) {
  DWORD word = 0;
  if (!GetTransportFlags(word)) return false;
  // The other bits keep their value. With the word at 0x11 (playing, loop on), clearing 0x01 gives
  // 0x10, so the loop stays on; setting 0x20 gives 0x31.
  word = on ? (word | bits) : (word & ~bits);
  // m_parameters needs no check here, because GetTransportFlags has already answered false without
  // it.
  return SUCCEEDED(m_parameters->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word));
}

} // namespace pluginsdk
