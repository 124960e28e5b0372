// COMPSDoc: the TRUE/FALSE wrappers around the contract calls.
#include "player/client/COMPSDoc.h"

#include "player/TaskMemory.h"

#include <cstring>

namespace pluginclients {

namespace {

// Direction argument of the Read helpers. Tracks and blocks are read only with kFirst and kNext;
// their helpers treat anything but kFirst as next.
enum Step { kFirst, kNext, kPrev };

/// The 16-byte position record of MPPARAM_POSITION.
struct PositionRecord {
  // Position and loop records start out marked as music time, so the setters need to fill in only
  // the tick values.
  LONGLONG time = 0;
  DWORD format = MPTIME_MUSIC;
  DWORD reserved = 0;
};
// These records cross the contract as raw bytes with their sizeof, so an added or widened field
// must fail the build. Here 8 + 4 + 4 gives 16.
static_assert(sizeof(PositionRecord) == 16);

/// The 24-byte loop record of MPPARAM_LOOP.
struct LoopRecord {
  LONGLONG start = 0;
  LONGLONG end = 0;
  DWORD format = MPTIME_MUSIC;
  DWORD reserved = 0;
};
static_assert(sizeof(LoopRecord) == 24);
// Three DWORDs, 3 * 4 = 12; GetMeterAt passes the structure itself as the parameter buffer.
static_assert(sizeof(MeterInfo) == 12);

BOOL Ok(HRESULT hr) { return SUCCEEDED(hr) ? TRUE : FALSE; }

/// Takes a task-allocated string into `text` and frees it.
void TakeString(LPOLESTR& from, std::wstring& text) {
  // A null string becomes empty text, so callers can pass on an out-pointer that the call never
  // filled.
  text = from ? from : L"";
  player::TaskFree(from);
  from = nullptr;
}

// Callers that need only the times can free the record this way, as rtStart and rtLength survive;
// RelativeEvent relies on that.
void FreeBlockName(_MPBLOCKINFO& info) {
  player::TaskFree(info.pszName);
  info.pszName = nullptr;
  if (info.pUnkExtData) info.pUnkExtData->Release();
  info.pUnkExtData = nullptr;
}

} // namespace

// A record already in ticks passes even without a time converter; any other format needs m_time.
// On failure the event is cleared here, because the callers then overwrite it with an empty record
// and would lose its data.
bool COMPSDoc::NormalizeTimes(tagMPEVENT& event) {
  if (event.eTimeFormat == MPTIME_MUSIC) return true;
  LONGLONG music = 0;
  if (!m_time || FAILED(m_time->MPConvertTime(event.rtTime, event.eTimeFormat, 0, &music,
                                              MPTIME_MUSIC, 0))) {
    ClearMPEvent(event);
    return false;
  }
  event.rtTime = music;
  event.eTimeFormat = MPTIME_MUSIC;
  return true;
}

// Both values are converted into locals and stored only when both calls succeeded, so the record
// never mixes two formats under one eTimeFormat.
bool COMPSDoc::NormalizeTimes(_MPBLOCKINFO& block) {
  if (block.eTimeFormat == MPTIME_MUSIC) return true;
  LONGLONG start = 0;
  LONGLONG length = 0;
  if (!m_time ||
      FAILED(m_time->MPConvertTime(block.rtStart, block.eTimeFormat, 0, &start, MPTIME_MUSIC, 0)) ||
      FAILED(m_time->MPConvertTime(block.rtLength, block.eTimeFormat, 0, &length, MPTIME_MUSIC,
                                   0))) {
    FreeBlockName(block);
    return false;
  }
  block.rtStart = start;
  block.rtLength = length;
  block.eTimeFormat = MPTIME_MUSIC;
  return true;
}

// ---- Tracks -------------------------------------------------------------------------------

BOOL COMPSDoc::ReadTrack(int step, DWORD& track, _MPTRACKINFO& info, DWORD& cursor, DWORD filter) {
  // The old content is overwritten, not freed. A caller that reuses one record through a walk must
  // release its name and interface before the next read.
  info = _MPTRACKINFO{};
  if (!m_song) return FALSE;
  tagMPID id{track, 0, 0};
  const HRESULT hr = step == kFirst ? m_song->MPGetFirst(&id, MPDATA_TRACK, &info, &cursor, filter)
                                    : m_song->MPGetNext(&id, MPDATA_TRACK, &info, &cursor, filter);
  if (FAILED(hr)) {
    info = _MPTRACKINFO{};
    return FALSE;
  }
  // Reached only on success, so a failed read leaves the caller's handle as it was. A handle of 0
  // here still answers TRUE and marks the end of the walk; tracks have no times to normalise.
  track = id.dwTrackID;
  return TRUE;
}

BOOL COMPSDoc::GetFirstTrack(DWORD& track, _MPTRACKINFO& info, DWORD& cursor, DWORD filter) {
  return ReadTrack(kFirst, track, info, cursor, filter);
}

BOOL COMPSDoc::GetNextTrack(DWORD& track, _MPTRACKINFO& info, DWORD& cursor, DWORD filter) {
  return ReadTrack(kNext, track, info, cursor, filter);
}

BOOL COMPSDoc::GetTrack(DWORD track, _MPTRACKINFO& info, DWORD flags) {
  info = _MPTRACKINFO{};
  if (!m_song) return FALSE;
  tagMPID id{track, 0, 0};
  if (FAILED(m_song->MPGet(&id, MPDATA_TRACK, &info, flags))) {
    info = _MPTRACKINFO{};
    return FALSE;
  }
  return TRUE;
}

// The handle from the id is written back whether or not the call succeeded, so take the returned
// value only together with the answer.
BOOL COMPSDoc::SetTrack(DWORD& track, const _MPTRACKINFO& info, DWORD mask) {
  if (!m_song) return FALSE;
  tagMPID id{track, 0, 0};
  const HRESULT hr = m_song->MPSet(&id, MPDATA_TRACK, &info, mask);
  track = id.dwTrackID;
  return Ok(hr);
}

// The incoming handle travels in the id, so what the caller puts in track reaches MPInsert;
// InsertBlock and InsertEvent send 0 for theirs. After a failed insert the handle is 0, but
// without a song it stays unchanged.
BOOL COMPSDoc::InsertTrack(DWORD& track, const _MPTRACKINFO& info) {
  if (!m_song) return FALSE;
  tagMPID id{track, 0, 0};
  const HRESULT hr = m_song->MPInsert(&id, MPDATA_TRACK, &info);
  track = SUCCEEDED(hr) ? id.dwTrackID : 0;
  return Ok(hr);
}

BOOL COMPSDoc::DeleteTrack(DWORD track) {
  if (!m_song) return FALSE;
  tagMPID id{track, 0, 0};
  return Ok(m_song->MPDelete(MPDATA_TRACK, &id));
}

// ---- Blocks -------------------------------------------------------------------------------

BOOL COMPSDoc::ReadBlock(int step, DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD& cursor,
                         DWORD filter) {
  // Like ReadTrack, this overwrites the record without freeing it, so callers drop the previous
  // block first.
  info = _MPBLOCKINFO{};
  if (!m_song) return FALSE;
  tagMPID id{track, block, 0};
  const HRESULT hr = step == kFirst ? m_song->MPGetFirst(&id, MPDATA_BLOCK, &info, &cursor, filter)
                                    : m_song->MPGetNext(&id, MPDATA_BLOCK, &info, &cursor, filter);
  if (FAILED(hr)) {
    info = _MPBLOCKINFO{};
    return FALSE;
  }
  // The handle is stored before the times are converted. If the conversion fails, the answer is
  // FALSE although block and cursor may already have moved on, so test the answer before using
  // either.
  block = id.dwBlockID;
  // The end of the walk (no block) has nothing to normalise.
  if (block != 0 && !NormalizeTimes(info)) {
    info = _MPBLOCKINFO{};
    return FALSE;
  }
  return TRUE;
}

BOOL COMPSDoc::GetFirstBlock(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD& cursor,
                             DWORD filter) {
  return ReadBlock(kFirst, track, block, info, cursor, filter);
}

BOOL COMPSDoc::GetNextBlock(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD& cursor,
                            DWORD filter) {
  return ReadBlock(kNext, track, block, info, cursor, filter);
}

BOOL COMPSDoc::GetBlock(DWORD track, DWORD block, _MPBLOCKINFO& info, DWORD flags) {
  info = _MPBLOCKINFO{};
  if (!m_song) return FALSE;
  tagMPID id{track, block, 0};
  // The short circuit matters: NormalizeTimes may free the record's pointers, so it must run only
  // on one that MPGet filled successfully.
  if (FAILED(m_song->MPGet(&id, MPDATA_BLOCK, &info, flags)) || !NormalizeTimes(info)) {
    info = _MPBLOCKINFO{};
    return FALSE;
  }
  return TRUE;
}

// Times go to the player exactly as given, under the record's own eTimeFormat; only the read side
// converts to ticks.
BOOL COMPSDoc::SetBlock(DWORD track, DWORD& block, const _MPBLOCKINFO& info, DWORD mask) {
  if (!m_song) return FALSE;
  tagMPID id{track, block, 0};
  const HRESULT hr = m_song->MPSet(&id, MPDATA_BLOCK, &info, mask);
  block = id.dwBlockID;
  return Ok(hr);
}

// The incoming value of block is ignored, and it becomes 0 when the insert fails. Without a song
// it is left alone, so check the answer rather than the handle.
BOOL COMPSDoc::InsertBlock(DWORD track, DWORD& block, const _MPBLOCKINFO& info) {
  if (!m_song) return FALSE;
  tagMPID id{track, 0, 0};
  const HRESULT hr = m_song->MPInsert(&id, MPDATA_BLOCK, &info);
  block = SUCCEEDED(hr) ? id.dwBlockID : 0;
  return Ok(hr);
}

BOOL COMPSDoc::DeleteBlock(DWORD track, DWORD block) {
  if (!m_song) return FALSE;
  tagMPID id{track, block, 0};
  return Ok(m_song->MPDelete(MPDATA_BLOCK, &id));
}

// ---- Events -------------------------------------------------------------------------------

BOOL COMPSDoc::ReadEvent(int step, DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                         DWORD& cursor, DWORD filter) {
  // A plain overwrite: event data from an earlier read must be released with ClearMPEvent before
  // the record is used again.
  info = tagMPEVENT{};
  if (!m_song) return FALSE;
  tagMPID id{track, block, event};
  HRESULT hr = E_FAIL;
  if (step == kFirst)
    hr = m_song->MPGetFirst(&id, MPDATA_EVENT, &info, &cursor, filter);
  else if (step == kNext)
    hr = m_song->MPGetNext(&id, MPDATA_EVENT, &info, &cursor, filter);
  else
    hr = m_song->MPGetPrev(&id, MPDATA_EVENT, &info, &cursor, filter);
  if (FAILED(hr)) {
    info = tagMPEVENT{};
    return FALSE;
  }
  event = id.dwEventID;
  // As with blocks, handle 0 is the successful end of the walk. Skipping the conversion there
  // keeps an empty record from turning the end into a failure.
  if (event != 0 && !NormalizeTimes(info)) {
    info = tagMPEVENT{};
    return FALSE;
  }
  return TRUE;
}

BOOL COMPSDoc::GetFirstEvent(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                             DWORD& cursor, DWORD filter) {
  return ReadEvent(kFirst, track, block, event, info, cursor, filter);
}

BOOL COMPSDoc::GetNextEvent(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                            DWORD& cursor, DWORD filter) {
  return ReadEvent(kNext, track, block, event, info, cursor, filter);
}

BOOL COMPSDoc::GetPrevEvent(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info,
                            DWORD& cursor, DWORD filter) {
  return ReadEvent(kPrev, track, block, event, info, cursor, filter);
}

// Unlike the walking reads, a single read always normalises, so a record in another format fails
// when there is no time converter.
BOOL COMPSDoc::GetEvent(DWORD track, DWORD block, DWORD event, tagMPEVENT& info, DWORD flags) {
  info = tagMPEVENT{};
  if (!m_song) return FALSE;
  tagMPID id{track, block, event};
  if (FAILED(m_song->MPGet(&id, MPDATA_EVENT, &info, flags)) || !NormalizeTimes(info)) {
    info = tagMPEVENT{};
    return FALSE;
  }
  return TRUE;
}

// The event's time must already be in ticks: it is relabelled as music time without being
// converted. GetBlock delivers the block's start in ticks, so the two can be subtracted.
bool COMPSDoc::RelativeEvent(DWORD track, DWORD block, tagMPEVENT& info) {
  _MPBLOCKINFO owner{};
  if (!GetBlock(track, block, owner, 0)) return false;
  FreeBlockName(owner);
  // With a block starting at 1920, an event at 2400 becomes 480, while one at 1900 gives -20 and
  // is stored as 0.
  info.rtTime = info.rtTime - owner.rtStart < 0 ? 0 : info.rtTime - owner.rtStart;
  info.eTimeFormat = MPTIME_MUSIC;
  return true;
}

BOOL COMPSDoc::SetEvent(DWORD track, DWORD block, DWORD& event, const tagMPEVENT& info,
                        DWORD mask, bool absolute) {
  if (!m_song) return FALSE;
  tagMPEVENT record = info;  // shallow: the caller keeps the data
  // Needs a readable block, so the absolute form can fail before anything is written. With
  // absolute false, time and format go through untouched.
  if (absolute && !RelativeEvent(track, block, record)) return FALSE;
  // The record shares its data pointer with the caller's event, so it must not be passed to
  // ClearMPEvent here.
  tagMPID id{track, block, event};
  const HRESULT hr = m_song->MPSet(&id, MPDATA_EVENT, &record, mask);
  event = id.dwEventID;
  return Ok(hr);
}

BOOL COMPSDoc::InsertEvent(DWORD track, DWORD block, const tagMPEVENT& info, DWORD* event,
                           bool absolute) {
  // Cleared before the first exit, so every failure leaves 0 in the caller's handle. A null
  // pointer is allowed for callers that don't need the new handle.
  if (event) *event = 0;
  if (!m_song) return FALSE;
  // A shallow copy, as in SetEvent: only the time and format are changed in it, and the caller
  // still frees the event data.
  tagMPEVENT record = info;
  if (absolute && !RelativeEvent(track, block, record)) return FALSE;
  tagMPID id{track, block, 0};
  const HRESULT hr = m_song->MPInsert(&id, MPDATA_EVENT, &record);
  if (event && SUCCEEDED(hr)) *event = id.dwEventID;
  return Ok(hr);
}

BOOL COMPSDoc::DeleteEvent(DWORD track, DWORD block, DWORD event) {
  if (!m_song) return FALSE;
  tagMPID id{track, block, event};
  return Ok(m_song->MPDelete(MPDATA_EVENT, &id));
}

// ---- Locks and undo -----------------------------------------------------------------------

BOOL COMPSDoc::LockShared() {
  // The count moves only after the player accepted the call, so it tells how many holds were taken
  // through this document. Each TRUE answer needs a matching UnlockShared; a FALSE one must not be
  // paired.
  if (!m_song || FAILED(m_song->MPLock(0, nullptr))) return FALSE;
  ++m_sharedHolds;
  return TRUE;
}

BOOL COMPSDoc::UnlockShared() {
  if (!m_song || FAILED(m_song->MPUnlock(0))) return FALSE;
  --m_sharedHolds;
  return TRUE;
}

BOOL COMPSDoc::LockExclusive(const wchar_t* undoName) {
  // First argument 1 asks for the exclusive hold, where LockShared passes 0. The hold is ended by
  // Unlock, which keeps a separate count from UnlockShared.
  if (!m_song || FAILED(m_song->MPLock(1, undoName))) return FALSE;
  ++m_exclusiveHolds;
  return TRUE;
}

BOOL COMPSDoc::Unlock(DWORD flags) {
  // A refused unlock leaves the count unchanged, so ExclusiveHolds still reports the hold.
  if (!m_song || FAILED(m_song->MPUnlock(flags))) return FALSE;
  --m_exclusiveHolds;
  return TRUE;
}

BOOL COMPSDoc::GetUndoName(std::wstring& name, BOOL redo) {
  name.clear();
  if (!m_song) return FALSE;
  LPOLESTR text = nullptr;
  const HRESULT hr = m_song->MPGetUndoName(&text, redo);
  // Taken before the result is looked at, so a string returned along with a failure is freed too.
  // The name can therefore be non-empty on FALSE.
  TakeString(text, name);
  return Ok(hr);
}

BOOL COMPSDoc::Undo(BOOL redo) { return m_song ? Ok(m_song->MPUndo(redo)) : FALSE; }

// ---- Time ---------------------------------------------------------------------------------

BOOL COMPSDoc::TimeToMeasure(LONGLONG time, _MPTIME_FORMAT format, DWORD context, DWORD& measure,
                             DWORD& beat, DWORD& tick) {
  // Outputs are zeroed before the converter is checked, so without one the caller sees zeros
  // rather than old values. The other time wrappers do the same.
  measure = beat = tick = 0;
  return m_time ? Ok(m_time->MPTimeToMeasure(time, format, context, &measure, &beat, &tick))
                : FALSE;
}

BOOL COMPSDoc::MeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG& time,
                             _MPTIME_FORMAT to, DWORD context) {
  time = 0;
  return m_time ? Ok(m_time->MPMeasureToTime(measure, beat, tick, &time, to, context)) : FALSE;
}

BOOL COMPSDoc::ConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext,
                           LONGLONG& result, _MPTIME_FORMAT to, DWORD toContext) {
  result = 0;
  return m_time ? Ok(m_time->MPConvertTime(time, from, fromContext, &result, to, toContext))
                : FALSE;
}

BOOL COMPSDoc::GetResolution(_MPTIME_FORMAT format, DWORD& ticksPerQuarter) {
  ticksPerQuarter = 0;
  return m_time ? Ok(m_time->MPGetResolution(format, &ticksPerQuarter)) : FALSE;
}

// ---- Parameters ---------------------------------------------------------------------------

BOOL COMPSDoc::GetHostInfo(std::wstring& name, DWORD& version) {
  name.clear();
  version = 0;
  if (!m_params) return FALSE;
  LPOLESTR text = nullptr;
  const HRESULT hr = m_params->MPGetHostInfo(&text, &version);
  TakeString(text, name);
  return Ok(hr);
}

BOOL COMPSDoc::GetSongName(std::wstring& title, std::wstring& path) {
  title.clear();
  path.clear();
  if (!m_params) return FALSE;
  LPOLESTR t = nullptr;
  LPOLESTR p = nullptr;
  const HRESULT hr = m_params->MPGetSongName(&t, &p);
  // Both strings are taken over whatever the result, for the same reason as in GetUndoName; a
  // title without a path simply leaves path empty.
  TakeString(t, title);
  TakeString(p, path);
  return Ok(hr);
}

// The buffer is passed through as it is and not cleared here: size must match the parameter's
// record, and a caller that wants defined content on failure must set it beforehand.
BOOL COMPSDoc::GetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime, DWORD size,
                            void* value) {
  return m_params ? Ok(m_params->MPGetParameter(param, time, changeTime, size, value)) : FALSE;
}

BOOL COMPSDoc::SetParameter(REFGUID param, LONGLONG time, DWORD size, const void* value) {
  return m_params ? Ok(m_params->MPSetParameter(param, time, size, value)) : FALSE;
}

BOOL COMPSDoc::GetTransport(DWORD& bits) {
  bits = 0;
  // The time argument is 0 for parameters that describe the present state, such as transport,
  // position and loop; only the meter is asked for at a tick.
  return GetParameter(MPPARAM_TRANSPORT, 0, nullptr, sizeof bits, &bits);
}

BOOL COMPSDoc::SetTransport(DWORD bits) {
  return SetParameter(MPPARAM_TRANSPORT, 0, sizeof bits, &bits);
}

BOOL COMPSDoc::GetPosition(LONGLONG& tick) {
  PositionRecord record;
  const BOOL ok = GetParameter(MPPARAM_POSITION, 0, nullptr, sizeof record, &record);
  // The result is read only on success, so a partly filled record from a failed call does not
  // reach the caller.
  tick = ok ? record.time : 0;
  return ok;
}

BOOL COMPSDoc::SetPosition(LONGLONG tick) {
  PositionRecord record;
  record.time = tick;
  return SetParameter(MPPARAM_POSITION, 0, sizeof record, &record);
}

BOOL COMPSDoc::GetLoop(LONGLONG& start, LONGLONG& end) {
  LoopRecord record;
  const BOOL ok = GetParameter(MPPARAM_LOOP, 0, nullptr, sizeof record, &record);
  start = ok ? record.start : 0;
  end = ok ? record.end : 0;
  return ok;
}

// Start and end go out in one record, so both ends change in a single call. Their order is not
// checked here.
BOOL COMPSDoc::SetLoop(LONGLONG start, LONGLONG end) {
  LoopRecord record;
  record.start = start;
  record.end = end;
  return SetParameter(MPPARAM_LOOP, 0, sizeof record, &record);
}

BOOL COMPSDoc::GetMeterAt(LONGLONG tick, MeterInfo& meter) {
  // Resets to measure 1 in 4/4 (numerator 4, code 2, 2^2 = 4). Without a parameter interface this
  // default stays in place although the answer is FALSE.
  meter = MeterInfo{};
  return GetParameter(MPPARAM_METER, tick, nullptr, sizeof meter, &meter);
}

BOOL COMPSDoc::GetMeterInfo(LONGLONG tick, MeterInfo& meter, LONG& beatTicks) {
  // Stays 0 when the meter cannot be read, so test the answer before dividing by it.
  beatTicks = 0;
  if (!GetMeterAt(tick, meter)) return FALSE;
  DWORD resolution = 0;
  // A missing resolution does not fail the call. With the fallback of 480, the rule stated for
  // BeatLength gives 480 ticks for code 2 and 480 / 2 = 240 for code 3.
  if (!GetResolution(MPTIME_MUSIC, resolution)) resolution = 480;
  beatTicks = BeatLength(resolution, meter.denominatorCode);
  return TRUE;
}

// The event goes out as given, with no time conversion and no copy made here. It needs only the
// output interface, so it can work on a document that has no song access.
BOOL COMPSDoc::Output(tagMPEVENT* event, _MPASYNC_MODE mode) {
  return m_async ? Ok(m_async->MPOutput(event, mode)) : FALSE;
}

} // namespace pluginclients
