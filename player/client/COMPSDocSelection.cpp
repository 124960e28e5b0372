// COMPSDoc: marking, selection queries and the caches of selected blocks and events.
#include "player/client/COMPSDoc.h"

#include "player/TaskMemory.h"

namespace pluginclients {

namespace {

// Filters for the walks below. The selected variants add MPFILTER_SELECTED to the same low bits:
// 31 and 0x1F are one value.
constexpr DWORD kAllTracks = 31;
constexpr DWORD kAllBlocks = 31;
constexpr DWORD kSelectedBlocks = MPFILTER_SELECTED | 0x1F;
constexpr DWORD kSelectedEvents = MPFILTER_SELECTED | MPEVENT_ALL_MASK;

// Frees what a block read handed over but leaves the plain fields alone, so flags and times can
// still be read afterwards. Nulling both pointers keeps a second drop from releasing the same
// object twice.
void DropBlock(_MPBLOCKINFO& info) {
  player::TaskFree(info.pszName);
  info.pszName = nullptr;
  if (info.pUnkExtData) info.pUnkExtData->Release();
  info.pUnkExtData = nullptr;
}

void DropTrack(_MPTRACKINFO& info) {
  player::TaskFree(info.pszName);
  info.pszName = nullptr;
  if (info.pUnkExtData) info.pUnkExtData->Release();
  info.pUnkExtData = nullptr;
}

} // namespace

// The record is zeroed except for the flag, so the mask must stay MPMASK_SELECTION; a wider one
// would offer the zeros as new values. SetBlock writes the handle back into the by-value
// parameter, so the caller's own handle is not updated.
BOOL COMPSDoc::MarkBlock(DWORD track, DWORD block) {
  _MPBLOCKINFO info{};
  info.dwFlags = MPSTATE_SELECTED;
  return SetBlock(track, block, info, MPMASK_SELECTION);
}

BOOL COMPSDoc::UnmarkBlock(DWORD track, DWORD block) {
  _MPBLOCKINFO info{};
  return SetBlock(track, block, info, MPMASK_SELECTION);
}

BOOL COMPSDoc::MarkEvent(DWORD track, DWORD block, DWORD event) {
  tagMPEVENT info{};
  info.eStatus = MPNULL;
  info.dwState = MPSTATE_SELECTED;
  const BOOL ok = SetEvent(track, block, event, info, MPMASK_SELECTION, false);
  ClearMPEvent(info);
  return ok;
}

// Same call as MarkEvent with dwState left at 0: under the selection mask, the missing
// MPSTATE_SELECTED bit is what deselects.
BOOL COMPSDoc::UnmarkEvent(DWORD track, DWORD block, DWORD event) {
  tagMPEVENT info{};
  info.eStatus = MPNULL;
  const BOOL ok = SetEvent(track, block, event, info, MPMASK_SELECTION, false);
  ClearMPEvent(info);
  return ok;
}

BOOL COMPSDoc::IsBlockSelected(DWORD track, DWORD block) {
  _MPBLOCKINFO info{};
  if (!GetBlock(track, block, info, MPFILTER_SELECTED)) return FALSE;
  DropBlock(info);
  return (info.dwFlags & MPSTATE_SELECTED) ? TRUE : FALSE;
}

BOOL COMPSDoc::IsEventSelected(DWORD track, DWORD block, DWORD event) {
  tagMPEVENT info{};
  if (!GetEvent(track, block, event, info, MPFILTER_SELECTED)) return FALSE;
  // The state is copied out first because ClearMPEvent runs before the test.
  const DWORD state = info.dwState;
  ClearMPEvent(info);
  return (state & MPSTATE_SELECTED) ? TRUE : FALSE;
}

// Differs from DeselectAllBlocks only in the top bit of the filter; the null id goes with a first
// argument of 0, where SelectBlockEvents passes an id.
BOOL COMPSDoc::SelectAllBlocks() {
  return m_song && SUCCEEDED(m_song->MPSelect(MPDATA_BLOCK, 0, 0x8000001F, nullptr, 0, 0, 2));
}

BOOL COMPSDoc::DeselectAllBlocks() {
  return m_song && SUCCEEDED(m_song->MPSelect(MPDATA_BLOCK, 0, 31, nullptr, 0, 0, 2));
}

BOOL COMPSDoc::SelectBlockEvents(DWORD track, DWORD block, DWORD types) {
  tagMPID id{track, block, 0};
  return m_song &&
         SUCCEEDED(m_song->MPSelect(MPDATA_BLOCK, 1, types | MPFILTER_SELECTED, &id, 0, 0, 2));
}

BOOL COMPSDoc::DeselectAllEvents() {
  return m_song &&
         SUCCEEDED(m_song->MPSelect(MPDATA_EVENT, 0, MPEVENT_ALL_MASK, nullptr, 0, 0, 2));
}

// The list is a snapshot: marking, unmarking and deleting do not touch it, so call this again
// after such a change. Handle 0 with a TRUE answer is the normal end of a walk, hence both loop
// tests.
std::size_t COMPSDoc::RebuildBlockIndex() {
  m_selectedBlocks.clear();
  DWORD track = 0;
  DWORD trackCursor = 0;
  _MPTRACKINFO trackInfo{};
  for (BOOL t = GetFirstTrack(track, trackInfo, trackCursor, kAllTracks); t && track;
       t = GetNextTrack(track, trackInfo, trackCursor, kAllTracks)) {
    // Only the handle is needed, and the next read overwrites the record, so its string and
    // interface must be freed here first.
    DropTrack(trackInfo);
    DWORD block = 0;
    DWORD cursor = 0;
    _MPBLOCKINFO info{};
    for (BOOL b = GetFirstBlock(track, block, info, cursor, kSelectedBlocks); b && block;
         b = GetNextBlock(track, block, info, cursor, kSelectedBlocks)) {
      DropBlock(info);
      m_selectedBlocks.push_back({track, block});
    }
  }
  return m_selectedBlocks.size();
}

// A failed read ends the walk just as handle 0 does, and the handles gathered up to then stay in
// the list. An empty result answers FALSE whether nothing is selected or the first read failed.
BOOL COMPSDoc::CollectBlockEvents(DWORD track, DWORD block, std::vector<DWORD>& events) {
  events.clear();
  DWORD event = 0;
  DWORD cursor = 0;
  tagMPEVENT info{};
  for (BOOL e = GetFirstEvent(track, block, event, info, cursor, kSelectedEvents); e && event;
       e = GetNextEvent(track, block, event, info, cursor, kSelectedEvents)) {
    ClearMPEvent(info);
    events.push_back(event);
  }
  return events.empty() ? FALSE : TRUE;
}

// Walks every block with kAllBlocks, not just the selected ones, because an event can be selected
// inside an unselected block. Like the block list, the result goes stale with the next selection
// change.
BOOL COMPSDoc::CollectSelectedEvents() {
  m_selectedEvents.clear();
  DWORD track = 0;
  DWORD trackCursor = 0;
  _MPTRACKINFO trackInfo{};
  for (BOOL t = GetFirstTrack(track, trackInfo, trackCursor, kAllTracks); t && track;
       t = GetNextTrack(track, trackInfo, trackCursor, kAllTracks)) {
    DropTrack(trackInfo);
    DWORD block = 0;
    DWORD cursor = 0;
    _MPBLOCKINFO info{};
    for (BOOL b = GetFirstBlock(track, block, info, cursor, kAllBlocks); b && block;
         b = GetNextBlock(track, block, info, cursor, kAllBlocks)) {
      DropBlock(info);
      SelectedBlockEvents entry{track, block, {}};
      // Blocks without a selected event get no entry, so a stored entry has at least one handle.
      if (CollectBlockEvents(track, block, entry.events)) m_selectedEvents.push_back(std::move(entry));
    }
  }
  return m_selectedEvents.empty() ? FALSE : TRUE;
}

} // namespace pluginclients
