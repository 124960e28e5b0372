// CEditor: the changing song calls, the lookups by track number, transport, and the handling of
// the host's change messages as far as they touch the selected melody blocks.
#include "plugins/arranger/editor/CEditor.h"

#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "player/client/CMPmsg.h"

#include <algorithm>

namespace arranger {

namespace {

// Limits SetTrk and SetBlk to the extension data; other fields changed in the info record do not
// reach the song through them.
constexpr DWORD kExtensionDataMask = 2;
// Flag of a block message that gives the block a new id, which OnSongChange carries into the
// selection.
constexpr DWORD kStartChanged = 0x10;

bool EditorChangesOk(HRESULT hr) { return SUCCEEDED(hr) && hr != S_FALSE; }

} // namespace

int CEditor::SetTrk(DWORD* trackId, const _MPTRACKINFO& info) {
  if (!m_link.song || !trackId) return 0;
  tagMPID id{*trackId, 0, 0};
  if (!EditorChangesOk(m_link.song->MPSet(&id, MPDATA_TRACK, &info, kExtensionDataMask))) return 0;
  *trackId = id.dwTrackID;
  return 1;
}

int CEditor::SetBlk(DWORD trackId, DWORD* blockId, const _MPBLOCKINFO& info) {
  if (!m_link.song || !blockId) return 0;
  tagMPID id{trackId, *blockId, 0};
  if (!EditorChangesOk(m_link.song->MPSet(&id, MPDATA_BLOCK, &info, kExtensionDataMask))) return 0;
  *blockId = id.dwBlockID;
  return 1;
}

int CEditor::SetEvnt(DWORD trackId, DWORD blockId, DWORD* eventId, const tagMPEVENT& event) {
  if (!m_link.song || !eventId) return 0;
  tagMPID id{trackId, blockId, *eventId};
  if (!EditorChangesOk(m_link.song->MPSet(&id, MPDATA_EVENT, &event, 0))) return 0;
  *eventId = id.dwEventID;
  return 1;
}

int CEditor::InsertTrk(DWORD* trackId, const _MPTRACKINFO& info) {
  if (!m_link.song) return 0;
  // No id goes in, since the track does not exist yet; the host fills it in.
  tagMPID id{};
  if (!EditorChangesOk(m_link.song->MPInsert(&id, MPDATA_TRACK, &info))) return 0;
  if (trackId) *trackId = id.dwTrackID;
  return 1;
}

int CEditor::DeleteTrk(DWORD trackId) {
  if (!m_link.song) return 0;
  tagMPID id{trackId, 0, 0};
  return EditorChangesOk(m_link.song->MPDelete(MPDATA_TRACK, &id)) ? 1 : 0;
}

int CEditor::InsertBlk(DWORD trackId, DWORD* blockId, const _MPBLOCKINFO& info) {
  if (!m_link.song) return 0;
  // Only the owning track is named; the block id comes back from the host.
  tagMPID id{trackId, 0, 0};
  if (!EditorChangesOk(m_link.song->MPInsert(&id, MPDATA_BLOCK, &info))) return 0;
  if (blockId) *blockId = id.dwBlockID;
  return 1;
}

int CEditor::DeleteBlk(DWORD trackId, DWORD blockId) {
  if (!m_link.song) return 0;
  tagMPID id{trackId, blockId, 0};
  return EditorChangesOk(m_link.song->MPDelete(MPDATA_BLOCK, &id)) ? 1 : 0;
}

DWORD CEditor::FindTrack(DWORD number, DWORD filter) {
  // The lock spans the whole walk, so the track list cannot change between two steps; the early
  // return releases it too.
  SharedSongLock lock(m_link.song);
  DWORD track = 0, cursor = 0;
  _MPTRACKINFO info{};
  for (int ok = GetFirstTrk(&track, &info, &cursor, filter); ok && track != 0;
       ok = GetNextTrk(&track, &info, &cursor, filter))
    if (info.dwTrackNumber == number) return track;
  return 0;
}

DWORD CEditor::GetTrkPos(DWORD number) { return FindTrack(number, 31); }

DWORD CEditor::FindTrkNo(DWORD number) { return FindTrack(number, 2); }

DWORD CEditor::GetHeadBlkPos(DWORD trackId) {
  SharedSongLock lock(m_link.song);
  DWORD block = 0, cursor = 0;
  _MPBLOCKINFO info{};
  return GetFirstBlk(trackId, &block, &info, &cursor, 31) ? block : 0;
}

DWORD CEditor::GetTrkNo(DWORD trackId) {
  SharedSongLock lock(m_link.song);
  _MPTRACKINFO info{};
  return GetTrk(trackId, &info) ? info.dwTrackNumber : 0;
}

std::int64_t CEditor::GetSongPos() {
  if (!m_link.parameters) return 0;
  // The host fills this record by size, so the field order and widths must stay. The format is set
  // beforehand to ask for musical time.
  struct {
    LONGLONG time;
    DWORD format;
    DWORD reserved;
  } position{0, MPTIME_MUSIC, 0};
  LONGLONG change = 0;
  if (FAILED(m_link.parameters->MPGetParameter(MPPARAM_POSITION, 0, &change, sizeof position, &position)))
    return 0;
  return position.time;
}

bool CEditor::Transport(bool play) {
  if (!m_link.parameters) return false;
  DWORD word = 0;
  LONGLONG change = 0;
  if (FAILED(m_link.parameters->MPGetParameter(MPPARAM_TRANSPORT, 0, &change, sizeof word, &word))) return false;
  // Bit 0 tells whether the transport runs. If it already has the wanted state, nothing is sent
  // and the call counts as done.
  if (((word & 1) != 0) == play) return true;
  // Only bit 0 changes and the other bits go back as read: a word of 6 becomes 7 to play, and 7
  // becomes 6 to stop.
  word = play ? word | 1 : word & ~DWORD{1};
  return SUCCEEDED(m_link.parameters->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof word, &word));
}

void CEditor::Stop() { Transport(false); }

void CEditor::Play() { Transport(true); }

int CEditor::SendEvnt(const tagMPEVENT& event, DWORD mode) {
  if (!m_link.output) return 0;
  // The port may be replaced, so a copy is sent and the caller's event stays as it was. The data
  // pointer in it is shared, and ownership stays with the caller.
  tagMPEVENT out = event;
  const DWORD port = GetChPort(out.dwCh);
  // A channel without an accompaniment port, or one above 15, yields 0 and the event keeps its own
  // port.
  if (port != 0 && port != out.dwPortID) out.dwPortID = port;
  return SUCCEEDED(m_link.output->MPOutput(&out, static_cast<_MPASYNC_MODE>(mode))) ? 1 : 0;
}

std::string CEditor::GetPortName(DWORD portId) {
  std::string name = "NONE";
  MPPORTLIST list{};
  if (portId == 0 || !m_link.ports || FAILED(m_link.ports->MPGetPorts(TRUE, &list))) return name;
  // The loop does not stop at the match, because each name is a separate allocation that must be
  // freed before the array. The matching name is converted to its own string first.
  for (DWORD i = 0; list.pPorts && i < list.cPorts; ++i) {
    if (list.pPorts[i].dwPortID == portId && list.pPorts[i].pszName) name = com::ToUtf8(list.pPorts[i].pszName);
    CoTaskMemFree(list.pPorts[i].pszName);
  }
  CoTaskMemFree(list.pPorts);
  return name;
}

void CEditor::OnSongChange(const CObject* message) {
  // The cast gives null both for a null message and for an object of another class, so either ends
  // here.
  const auto* wrapped = dynamic_cast<const pluginclients::CMPmsg*>(message);
  if (!wrapped) return;
  const tagMPMSG msg = wrapped->Msg();
  if (msg.guidType != MPMSG_DATA_CHANGED) return;
  auto& list = m_selectedBlocks;
  const auto removeIf = [&](auto match) { list.erase(std::remove_if(list.begin(), list.end(), match), list.end()); };
  if (msg.eType == MPDATA_TRACK) {
    if (msg.dwFlags & MPFLAG_INSERTED) {
      // An inserted track is named by DstId, a deleted one by SrcId. Insertion leaves the
      // selection alone, while deletion drops each selected block of that track.
      m_insertedTrack = msg.DstId.dwTrackID;
    } else if (msg.dwFlags & MPFLAG_DELETED) {
      removeIf([&](const _SEL_BLOCK_INFO& b) { return b.trackId == msg.SrcId.dwTrackID; });
    }
  } else if (msg.eType == MPDATA_BLOCK) {
    const auto same = [&](const _SEL_BLOCK_INFO& b) {
      return b.trackId == msg.SrcId.dwTrackID && b.blockId == msg.SrcId.dwBlockID;
    };
    // A new block never joins the melody by itself. This also skips the shrinking at the end, as
    // the list has not changed.
    if (msg.dwFlags & MPFLAG_INSERTED) return;
    if (msg.dwFlags & MPFLAG_DELETED) {
      removeIf(same);
    } else if (msg.dwFlags & kStartChanged) {
      // The entry is changed in place, so the order of the selection holds. If block 7 becomes 9,
      // the entry for track 3, block 7 then reads track 3, block 9; without this it would point to
      // an id no longer in use.
      for (_SEL_BLOCK_INFO& b : list)
        if (same(b)) b.blockId = msg.DstId.dwBlockID;
    }
  }
  if (list.empty()) list.shrink_to_fit();
}

} // namespace arranger
