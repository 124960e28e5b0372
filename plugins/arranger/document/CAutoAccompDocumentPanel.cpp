// The document's side towards its panel: the host's change notifications become queued track
// changes, switch lists and private messages, an invalidation clears the arrangement and asks
// the panel to rebuild it, and the panel reads and writes its choices here.
#include "plugins/arranger/document/CAutoAccompDocument.h"

#include "pluginsdk/CMPLockScope.h"

#include <algorithm>

namespace arranger {

namespace {

// Bits of a notification's dwFlags. NotifyPanel tests them in groups, so one message can match
// several; the order of its tests decides which one counts.
constexpr DWORD kNameField = 0x200, kPortField = 0x10, kChannelField = 0x20;
constexpr DWORD kSwitch2Field = 0x2000, kSwitch1Field = 0x1000;
constexpr DWORD kOrdinaryTracks = 2;
/// Tracks 17 to 32: the channel the arranger expects each to play (255: none).
constexpr std::uint8_t kExpectedChannels[16] = {255, 255, 255, 255, 255, 255, 255, 255, 8, 9, 10, 11, 12, 13, 14, 15};

bool AboutTrackOrEvent(const tagMPMSG& m) { return (m.eType & 1) != 0; }

bool IsAccompChannel(DWORD channel) { return channel >= kFirstAccompChannel && channel <= kLastAccompChannel; }

} // namespace

// The panel sees each message before the document acts on it. A change to the arrangement itself
// goes first and ends the handling; after that a name, port or channel bit outranks the switch
// bits, and switch 2 outranks switch 1. For example, flags 0x2200 only queue a track change, and
// 0x3000 only fill the switch 2 list.
void CAutoAccompDocument::NotifyPanel(const tagMPMSG& message) {
  IArrangerPanel* panel = GetPanel();
  if (!panel) return;
  panel->OnSongChanged(message);
  if (IsArrangementChange(message)) {
    InvalidateArrangement();
  } else if (message.guidType == MPMSG_DATA_CHANGED && AboutTrackOrEvent(message) &&
             (message.dwFlags & MPFLAG_CHANGED)) {
    if (message.dwFlags & (kNameField | kPortField | kChannelField)) {
      QueueTrackChange(message);
    } else if ((message.dwFlags & kSwitch2Field) && !m_invalidated) {
      // Each switch change posts its own message, unlike the queued track changes, and a track
      // that changes twice is listed twice. While an invalidation is pending nothing is added.
      m_switch2Tracks.push_back(message.SrcId.dwTrackID);
      panel->PostPanelMessage(kSwitch2Message);
    } else if ((message.dwFlags & kSwitch1Field) && !m_invalidated) {
      m_switch1Tracks.push_back(message.SrcId.dwTrackID);
      panel->PostPanelMessage(kSwitch1Message);
    }
  }
}

void CAutoAccompDocument::PassToPanel(const tagMPMSG& message) {
  IArrangerPanel* panel = GetPanel();
  if (!panel) return;
  if (message.guidType != MPMSG_TRANSPORT_CHANGED) return;
  panel->OnTransportChanged();
  if (message.dwValue & 1)
    panel->OnPlayStarted();
  else
    panel->OnPlayStopped();
}

// True for the insertion of a selected melody block's track, for the deletion of such a track or
// the master track, and for key or meter events that change. An inserted track is identified by
// DstId, a deleted one by SrcId.
bool CAutoAccompDocument::IsArrangementChange(const tagMPMSG& message) {
  const auto isMelodyTrack = [&](DWORD track) {
    const auto& blocks = m_editor.GetSelBlockList();
    return std::any_of(blocks.begin(), blocks.end(), [&](const _SEL_BLOCK_INFO& b) { return b.trackId == track; });
  };
  if (message.guidType == MPMSG_DATA_CHANGED && message.eType == MPDATA_TRACK) {
    if (message.dwFlags & MPFLAG_INSERTED) return isMelodyTrack(message.DstId.dwTrackID);
    if (message.dwFlags & MPFLAG_DELETED) {
      DWORD masterTrack = 0, masterBlock = 0;
      // If no master block is found the ids stay unused, and only the melody test decides.
      const bool master = m_editor.GetMasterBlock(&masterTrack, &masterBlock) && masterTrack == message.SrcId.dwTrackID;
      return master || isMelodyTrack(message.SrcId.dwTrackID);
    }
    return false;
  }
  return (message.guidType == MPMSG_KEY_CHANGED || message.guidType == MPMSG_METER_CHANGED) &&
         message.eType == MPDATA_EVENT &&
         (message.dwFlags & (MPFLAG_CHANGED | MPFLAG_INSERTED | MPFLAG_DELETED | MPFLAG_EVENTS_CHANGED)) != 0;
}

void CAutoAccompDocument::QueueTrackChange(const tagMPMSG& message) {
  IArrangerPanel* panel = GetPanel();
  if (!panel || m_invalidated) return;
  // The name bit wins: a message with both name and port bits is queued once, as
  // kTrackNameChanged.
  m_trackChanges.push_back({message.SrcId.dwTrackID, (message.dwFlags & kNameField) ? kTrackNameChanged : kTrackPlaceChanged});
  if (!m_trackChangesPosted) {
    m_trackChangesPosted = true;
    panel->PostPanelMessage(kTrackChangesMessage);
  }
}

BOOL CAutoAccompDocument::InvalidateArrangement() {
  if (m_skipNextReset) {
    m_skipNextReset = false;
    return TRUE;
  }
  // The skip flag is tested before this, so it is used up even when an invalidation is already
  // pending.
  if (m_invalidated) return TRUE;
  if (!ClearArrangement()) return FALSE;
  IArrangerPanel* panel = GetPanel();
  if (!panel) return FALSE;
  panel->PostPanelMessage(kResetMessage);
  // Set only once the reset message is posted. From here on, track and switch changes are dropped
  // until the panel clears the flag.
  m_invalidated = true;
  return TRUE;
}

BOOL CAutoAccompDocument::ClearArrangement() {
  // Must come first: the playback passes stop using the style blocks before RemoveStyle destroys
  // them.
  SetArrangementPresent(false);
  if (IsPlaying()) ReleaseAccompTracks();
  if (IArrangerPanel* panel = GetPanel()) panel->ResetChordDisplay();
  RemoveStyle();
  m_accompTracks.ResetAccompTracks();
  // The posted flag stays as it is, so a message already under way can find the queue empty.
  m_trackChanges.clear();
  return TRUE;
}

void CAutoAccompDocument::ReleaseAccompTracks() {
  pluginsdk::CMPLockScope scope(GetSongData(), 0, nullptr);
  for (DWORD channel = kFirstAccompChannel; channel <= kLastAccompChannel; ++channel)
    if (const DWORD track = m_editor.GetChTrk(channel)) m_accompTracks.ReleaseTrack(track);
}

void CAutoAccompDocument::ApplyTrackChanges() {
  // The callback can reach ClearArrangement, which empties this same m_trackChanges, so no
  // iterator or reference into it survives that call.
  m_accompTracks.ApplyTrackChanges(m_trackChanges, m_tracksReady != 0, [this] { InvalidateArrangement(); });
}

void CAutoAccompDocument::ApplySwitchChanges(int which) {
  const auto chase = [this](const ResendState& state) { return ChaseAtSongPos(state) != FALSE; };
  if (which == 1)
    m_accompTracks.OnSwitch1Changes(m_switch1Tracks, chase);
  else
    m_accompTracks.OnSwitch2Changes(m_switch2Tracks, chase);
}

BOOL CAutoAccompDocument::CheckChModify() {
  pluginsdk::CMPLockScope scope(GetSongData(), 0, "CheckChModify");
  DWORD track = 0, cursor = 0;
  _MPTRACKINFO info{};
  for (bool ok = GetFirstTrk(track, info, &cursor, kOrdinaryTracks); ok && track != 0;
       ok = GetNextTrk(track, info, &cursor, kOrdinaryTracks)) {
    const DWORD number = info.dwTrackNumber;
    if (number < 17 || number > 32 || !IsAccompChannel(info.dwCh)) continue;
    // Track 26 gives index 9 and must play channel 9. Tracks 17 to 24 expect 255, so an
    // accompaniment channel on one of them yields FALSE.
    if (info.dwCh != kExpectedChannels[number - 17]) return FALSE;
  }
  return TRUE;
}

void CAutoAccompDocument::SetPartSwitchA(DWORD channel, bool on) {
  if (m_editor.GetChTrk(channel) == 0) return;
  m_settings.SetPartSwitchA(static_cast<int>(channel), on ? 1 : 0);
}

} // namespace arranger
