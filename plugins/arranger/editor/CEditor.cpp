/*
 * Turns calls on plain ids and ticks into calls on the host's song, time and parameter interfaces,
 * and host result codes into 1 or 0. A First call opens a walk and Next calls carry on from the id
 * and cursor it left, with id 0 taken as the end. Time conversions go through GetSongOrigin to
 * move between host ticks and editor ticks. Edit steps nest through a counter, so each successful
 * BeginEdit needs its own EndEdit.
 */
#include "plugins/arranger/editor/CEditor.h"

#include "platform/com/TaskMemory.h"

#include <algorithm>
#include <cstring>

namespace arranger {

namespace {

// S_FALSE passes SUCCEEDED, so it is ruled out separately; a walk would otherwise go on with a
// record the host did not deliver.
bool Ok(HRESULT hr) { return SUCCEEDED(hr) && hr != S_FALSE; }

} // namespace

void FreeEventData(tagMPEVENT& event) {
  // Only long events other than MPWAVE have their block freed here. Clearing the pointer makes a
  // second call on the same event harmless.
  if ((event.eStatus & MPEVENT_LONG_MASK) != 0 && event.eStatus != MPWAVE && event.pData) {
    CoTaskMemFree(event.pData);
    event.pData = nullptr;
    event.dwSize = 0;
  }
}

CEditor::~CEditor() {
  while (m_openEdits > 0) EndEdit();
}

int CEditor::GetFirstTrk(DWORD* trackId, _MPTRACKINFO* info, DWORD* cursor, DWORD filter) {
  if (!m_link.song || !trackId || !info) return 0;
  *info = {};
  tagMPID id{};
  // The caller's id is written only on success, while the info record has already been cleared and
  // does not survive a failed call.
  if (!Ok(m_link.song->MPGetFirst(&id, MPDATA_TRACK, info, cursor, filter))) return 0;
  *trackId = id.dwTrackID;
  return 1;
}

int CEditor::GetNextTrk(DWORD* trackId, _MPTRACKINFO* info, DWORD* cursor, DWORD filter) {
  if (!m_link.song || !trackId || !info) return 0;
  *info = {};
  // The id passed in names the current track, so the caller must hand back the id and cursor of
  // the previous step unchanged.
  tagMPID id{*trackId, 0, 0};
  if (!Ok(m_link.song->MPGetNext(&id, MPDATA_TRACK, info, cursor, filter))) return 0;
  *trackId = id.dwTrackID;
  return 1;
}

int CEditor::GetTrk(DWORD trackId, _MPTRACKINFO* info) {
  if (!m_link.song || !info) return 0;
  *info = {};
  tagMPID id{trackId, 0, 0};
  return Ok(m_link.song->MPGet(&id, MPDATA_TRACK, info, 2)) ? 1 : 0;
}

int CEditor::GetFirstBlk(DWORD trackId, DWORD* blockId, _MPBLOCKINFO* info, DWORD* cursor,
                         DWORD filter) {
  if (!m_link.song || !blockId || !info) return 0;
  *info = {};
  tagMPID id{trackId, 0, 0};
  if (!Ok(m_link.song->MPGetFirst(&id, MPDATA_BLOCK, info, cursor, filter))) return 0;
  *blockId = id.dwBlockID;
  return 1;
}

int CEditor::GetNextBlk(DWORD trackId, DWORD* blockId, _MPBLOCKINFO* info, DWORD* cursor,
                        DWORD filter) {
  if (!m_link.song || !blockId || !info) return 0;
  *info = {};
  tagMPID id{trackId, *blockId, 0};
  if (!Ok(m_link.song->MPGetNext(&id, MPDATA_BLOCK, info, cursor, filter))) return 0;
  *blockId = id.dwBlockID;
  return 1;
}

int CEditor::GetBlk(DWORD trackId, DWORD blockId, _MPBLOCKINFO* info) {
  if (!m_link.song || !info) return 0;
  *info = {};
  tagMPID id{trackId, blockId, 0};
  return Ok(m_link.song->MPGet(&id, MPDATA_BLOCK, info, 0)) ? 1 : 0;
}

int CEditor::GetFirstEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, tagMPEVENT* event,
                          DWORD* cursor, DWORD filter) {
  if (!m_link.song || !eventId || !event) return 0;
  *event = {};
  tagMPID id{trackId, blockId, 0};
  if (!Ok(m_link.song->MPGetFirst(&id, MPDATA_EVENT, event, cursor, filter))) return 0;
  *eventId = id.dwEventID;
  return 1;
}

int CEditor::GetNextEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, tagMPEVENT* event,
                         DWORD* cursor, DWORD filter) {
  if (!m_link.song || !eventId || !event) return 0;
  *event = {};
  // All three ids are needed: the host continues after this event within this block. The event
  // record is cleared first, so a data block still held in it must be freed before the call, as
  // ForEachEvent does.
  tagMPID id{trackId, blockId, *eventId};
  if (!Ok(m_link.song->MPGetNext(&id, MPDATA_EVENT, event, cursor, filter))) return 0;
  *eventId = id.dwEventID;
  return 1;
}

int CEditor::GetEvnt(DWORD trackId, DWORD blockId, DWORD eventId, tagMPEVENT* event) {
  if (!m_link.song || !event) return 0;
  *event = {};
  tagMPID id{trackId, blockId, eventId};
  return Ok(m_link.song->MPGet(&id, MPDATA_EVENT, event, 0)) ? 1 : 0;
}

int CEditor::InsertEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, const tagMPEVENT& event) {
  if (!m_link.song) return 0;
  // The event id starts at 0 because the host assigns it and returns it in the same structure; a
  // caller that does not need it may pass null.
  tagMPID id{trackId, blockId, 0};
  if (!Ok(m_link.song->MPInsert(&id, MPDATA_EVENT, &event))) return 0;
  if (eventId) *eventId = id.dwEventID;
  return 1;
}

int CEditor::DeleteEvnt(DWORD trackId, DWORD blockId, DWORD eventId) {
  if (!m_link.song) return 0;
  tagMPID id{trackId, blockId, eventId};
  return Ok(m_link.song->MPDelete(MPDATA_EVENT, &id)) ? 1 : 0;
}

int CEditor::BeginEdit(const std::wstring& name) {
  if (!m_link.song) return 0;
  // The counter rises only once the exclusive lock is granted, so a failed BeginEdit must not be
  // paired with EndEdit.
  if (FAILED(m_link.song->MPLock(1, name.c_str()))) return 0;
  m_undoName = name;
  ++m_openEdits;
  return 1;
}

void CEditor::EndEdit() {
  if (m_openEdits == 0 || !m_link.song) return;
  m_link.song->MPUnlock(0);
  --m_openEdits;
  // The undo name belongs to the whole nest and is dropped when the outermost step closes. A
  // nested BeginEdit replaces it.
  if (m_openEdits == 0) m_undoName.clear();
}

bool CEditor::GetMasterBlock(DWORD* trackId, DWORD* blockId, _MPBLOCKINFO* info) {
  // Callers such as CAaBase::InitEvent already hold a shared lock here, so the lock is taken a
  // second time and released by its own destructor.
  SharedSongLock lock(m_link.song);
  _MPTRACKINFO track{};
  DWORD cursor = 0;
  DWORD t = 0;
  // Both ids are found before either output is written; on false the caller's variables keep their
  // values.
  if (!GetFirstTrk(&t, &track, &cursor, 31) || t == 0) return false;
  _MPBLOCKINFO block{};
  DWORD blockCursor = 0;
  DWORD b = 0;
  if (!GetFirstBlk(t, &b, &block, &blockCursor, 31) || b == 0) return false;
  *trackId = t;
  *blockId = b;
  if (info) *info = block;
  return true;
}

int CEditor::GetSongOrigin(std::int64_t* origin) {
  if (!m_link.time || !origin) return 0;
  LONGLONG t = 0;
  if (FAILED(m_link.time->MPMeasureToTime(1, 1, 0, &t, MPTIME_MUSIC, 0))) return 0;
  *origin = t;
  return 1;
}

void CEditor::TimeToMeas(std::int64_t tick, _EDT_MEAS* meas) {
  if (!meas) return;
  *meas = {};
  if (!m_link.time) return;
  std::int64_t origin = 0;
  // The host counts from its own origin, so the origin is added before asking. With an origin of
  // 1920, editor tick 0 becomes host tick 1920, which is measure 1, beat 1, tick 0. If the origin
  // cannot be read, the tick is used as it is.
  if (GetSongOrigin(&origin)) tick += origin;
  DWORD m = 1, b = 1, t = 0;
  if (FAILED(m_link.time->MPTimeToMeasure(tick, MPTIME_MUSIC, 0, &m, &b, &t))) return;
  meas->measure = static_cast<std::int32_t>(m);
  meas->beat = static_cast<std::int32_t>(b);
  meas->tick = static_cast<std::int32_t>(t);
}

std::int64_t CEditor::MeasToTime(_EDT_MEAS meas) {
  if (!m_link.time) return 0;
  LONGLONG t = 0;
  if (FAILED(m_link.time->MPMeasureToTime(static_cast<DWORD>(meas.measure),
                                          static_cast<DWORD>(meas.beat),
                                          static_cast<DWORD>(meas.tick), &t, MPTIME_MUSIC, 0)))
    return 0;
  std::int64_t origin = 0;
  // The reverse of TimeToMeas: the host tick minus the origin gives editor time. A failure above
  // returns 0, which looks the same as the start of the song.
  if (GetSongOrigin(&origin)) t -= origin;
  return t;
}

std::uint32_t CEditor::GetTimeBase() {
  DWORD tpq = 0;
  if (!m_link.time || FAILED(m_link.time->MPGetResolution(MPTIME_MUSIC, &tpq)) || tpq == 0)
    return 480;
  return tpq;
}

void CEditor::GetMeasInfo(std::uint32_t measure, _EDT_MEASINFO* info) {
  if (!info) return;
  // The defaults go in first because each early return below leaves them as the answer; a
  // measureLength of 0 tells the caller that no meter was read.
  info->numerator = 2;
  info->denominatorExponent = 2;
  info->measureLength = 0;
  info->beatLength = 0;
  if (!m_link.time || !m_link.parameters) return;
  const std::int64_t start = MeasToTime({static_cast<std::int32_t>(measure), 1, 0});
  std::int64_t origin = 0;
  // MeasToTime returned editor time, but the parameter interface expects host time, so the origin
  // is added back.
  const std::int64_t hostTick = GetSongOrigin(&origin) ? start + origin : start;
  DWORD meter[3] = {0, 0, 0};
  LONGLONG changeTime = 0;
  if (FAILED(m_link.parameters->MPGetParameter(MPPARAM_METER, hostTick, &changeTime,
                                               sizeof(meter), meter)))
    return;
  // Both values must fit the one-byte fields, and the bound on the exponent keeps the shift below
  // small. A numerator of 0 would give a measure without length.
  if (meter[1] == 0 || meter[1] > 255 || meter[2] > 7) return;
  const std::uint32_t tpq = GetTimeBase();
  info->start = static_cast<std::uint32_t>(start);
  // Four quarters make a whole note, which the exponent halves repeatedly. At 480 ticks per
  // quarter, 6/8 has exponent 3: 1920 >> 3 is 240 per beat, and 6 beats make a measure of 1440.
  info->beatLength = (4 * tpq) >> meter[2];
  info->numerator = static_cast<std::uint8_t>(meter[1]);
  info->denominatorExponent = static_cast<std::uint8_t>(meter[2]);
  info->measureLength = info->beatLength * info->numerator;
}

std::int64_t CEditor::GetMasterEnd() {
  DWORD track = 0, block = 0;
  _MPBLOCKINFO info{};
  if (!GetMasterBlock(&track, &block, &info)) return 0;
  return info.rtStart + info.rtLength;
}

std::int64_t CEditor::GetTrkEnd() {
  SharedSongLock lock(m_link.song);
  std::int64_t end = 0;
  _MPTRACKINFO track{};
  DWORD cursor = 0;
  DWORD t = 0;
  bool first = true;
  for (int ok = GetFirstTrk(&t, &track, &cursor, 31); ok && t != 0;
       ok = GetNextTrk(&t, &track, &cursor, 31)) {
    // The first track holds the master block, whose end GetMasterEnd reports, so it is passed over
    // here.
    if (first) {
      first = false;
      continue;
    }
    _MPBLOCKINFO block{};
    DWORD blockCursor = 0;
    DWORD b = 0;
    for (int okb = GetFirstBlk(t, &b, &block, &blockCursor, 31); okb && b != 0;
         okb = GetNextBlk(t, &b, &block, &blockCursor, 31))
      end = std::max<std::int64_t>(end, block.rtStart + block.rtLength);
  }
  return static_cast<std::uint32_t>(end);
}

std::int64_t CEditor::GetStyleEnd() const {
  std::int64_t end = 0;
  // Every block is compared instead of taking the last one, since start order does not promise
  // that the last block also ends last.
  for (const StyleBlockSpan& block : m_styleBlocks) end = std::max(end, block.end);
  return end;
}

// A part that is missing reports 0 and so cannot shorten the result; an empty song ends at 0.
std::int64_t CEditor::GetSongEnd() { return std::max({GetMasterEnd(), GetTrkEnd(), GetStyleEnd()}); }

} // namespace arranger
