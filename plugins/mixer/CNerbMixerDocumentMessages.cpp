// The host's broadcasts turned into messages for the mixer window. Track changes that come
// in bursts are coalesced: the first changed track posts one message and the others are only
// collected until the window takes the list; a refresh of all tracks or a full reload
// suppresses the single updates until the window has done it.
#include "plugins/mixer/CNerbMixerDocument.h"

#include <algorithm>

namespace mixer {

namespace {

constexpr GUID kMsgB0F45010 = com::GuidLiteral("{B0F45010-5A5D-41AA-95B4-061F641FCFBA}");
constexpr GUID kMsgABB7EA3B = com::GuidLiteral("{ABB7EA3B-898A-4411-BEE4-50FF8C8B8C04}");
constexpr GUID kMsgReloadTrackMap = com::GuidLiteral("{BAEC1094-13ED-464B-BFB2-F5F06A377369}");
constexpr GUID kMsgSongKind = com::GuidLiteral("{BFC608DD-E2A9-4754-92D2-6D06B9FEBC95}");

constexpr DWORD kFieldMute = 0x2000;
constexpr DWORD kFieldSolo = 0x1000;
constexpr DWORD kFieldName = 0x200;
constexpr DWORD kFieldWord16 = 0x10;
constexpr DWORD kFieldWord20 = 0x20;
constexpr DWORD kFieldNumber = 0x100;
// RouteTrackChange compares the masked flags with single bits, so a message with two of these bits
// set matches none of its cases.
constexpr DWORD kStructureBits = MPFLAG_INSERTED | MPFLAG_DELETED | MPFLAG_COPIED;
// Blocks and events can also be moved, which counts as a change for them; for whole tracks the
// moved bit is left out.
constexpr DWORD kAnyStructureBits = kStructureBits | MPFLAG_MOVED;

}  // namespace

// The settings keys differ only in Data1 and run upward from the base, so the distance from the
// base is the setting's index: a key whose Data1 is the base plus 5 gives 5. A GUID that differs
// in another field, or lies past the last key, gives -1.
int SettingsKeyIndex(const GUID& key) {
  GUID probe = kSettingsKeyBase;
  for (int i = 0; i < kSettingsKeyCount; ++i) {
    probe.Data1 = kSettingsKeyBase.Data1 + static_cast<DWORD>(i);
    if (probe == key) return i;
  }
  return -1;
}

// Holds the document lock for the whole dispatch. The routing and request methods below take no
// lock themselves, yet they change the pending list and the two update flags, so they rely on the
// caller holding it.
void CNerbMixerDocument::RouteHostMessage(const tagMPMSG& m) {
  sys::CriticalSectionLock lock(DocumentLock());
  if (m.guidType == MPMSG_DATA_CHANGED) {
    if (m.eType == MPDATA_TRACK)
      RouteTrackChange(m);
    else if (m.eType == MPDATA_BLOCK || m.eType == MPDATA_EVENT)
      RouteBlockChange(m);
  } else if (m.guidType == MPMSG_SELECTION_CHANGED) {
    PostNotify(kNotifyCurrentTrack, m.SrcId.dwTrackID);
  } else if (m.guidType == kMsgB0F45010) {
    PostNotify(kNotify1039, 0);
  } else if (m.guidType == kMsgABB7EA3B) {
    PostNotify(kNotify1051, 0);
  } else if (const int key = SettingsKeyIndex(m.guidType); key >= 0) {
    // Posted directly and not through PostNotify, so a changed setting is announced even while a
    // refresh or reload is outstanding.
    PostToNotifyWindow(kNotifySettingChanged, static_cast<WPARAM>(key));
  } else if (m.guidType == kMsgReloadTrackMap) {
    RequestFullReload();
  } else if (m.guidType == kMsgSongKind) {
    m_trackMap.songContentKind = static_cast<std::int32_t>(m.dwValue);
  }
}

void CNerbMixerDocument::RouteTrackChange(const tagMPMSG& m) {
  const DWORD track = m.SrcId.dwTrackID;
  // Structure bits are looked at only when neither changed flag is set; a message with a changed
  // flag is judged by its field bits alone.
  if (!(m.dwFlags & (MPFLAG_CHANGED | MPFLAG_EVENTS_CHANGED))) {
    const DWORD structure = m.dwFlags & kStructureBits;
    if (structure == MPFLAG_INSERTED || structure == MPFLAG_COPIED) {
      RequestTrackUpdate(kNotifyRefreshAll, 0);
    } else if (structure == MPFLAG_DELETED) {
      // The entry is removed at once, before the request, because the request may be dropped when
      // an update is already outstanding.
      m_trackMap.RemoveEntry(track);
      RequestTrackUpdate(kNotifyRefreshAll, 0);
    }
    return;
  }
  if (m.DstId.dwTrackID != 0) return;
  if (m.dwFlags & kFieldMute) PostNotify(kNotifyTrackMute, track);
  if (m.dwFlags & kFieldSolo) PostNotify(kNotifyTrackSolo, track);
  // Name and word 16 both ask for the same track; if both bits are set, the second request finds
  // the track already listed and adds nothing.
  if (m.dwFlags & kFieldName) RequestTrackUpdate(kNotifyPendingTracks, track);
  if (m.dwFlags & kFieldWord16) RequestTrackUpdate(kNotifyPendingTracks, track);
  // These fields call for a refresh of all tracks, which also empties the pending list. A change
  // with the bits 0x200 and 0x100 first lists the track and then replaces that by the full
  // refresh.
  if (m.dwFlags & kFieldWord20) RequestTrackUpdate(kNotifyRefreshAll, 0);
  if (m.dwFlags & kFieldNumber) RequestTrackUpdate(kNotifyRefreshAll, 0);
}

void CNerbMixerDocument::RouteBlockChange(const tagMPMSG& m) {
  // Only the control track matters here: it carries the pickup meta events.
  if (m.dwFlags & MPFLAG_EVENTS_CHANGED) {
    // The destination track is preferred and the source is used when the destination is 0.
    // RequestControlTrackUpdate then drops any track but the control track.
    RequestControlTrackUpdate(m.DstId.dwTrackID ? m.DstId.dwTrackID : m.SrcId.dwTrackID);
  } else if (m.dwFlags & MPFLAG_CHANGED) {
    // The field bits count differently by type: for a block 0x10 or 0x20 is enough, for an event
    // only 0x10.
    const bool field = m.eType == MPDATA_BLOCK ? (m.dwFlags & (kFieldWord16 | kFieldWord20)) != 0
                                               : (m.dwFlags & kFieldWord16) != 0;
    if (field) RequestControlTrackUpdate(m.SrcId.dwTrackID);
  } else {
    const DWORD structure = m.dwFlags & kAnyStructureBits;
    if (structure == MPFLAG_INSERTED || structure == MPFLAG_DELETED || structure == MPFLAG_MOVED ||
        structure == MPFLAG_COPIED)
      RequestControlTrackUpdate(m.DstId.dwTrackID ? m.DstId.dwTrackID : m.SrcId.dwTrackID);
  }
}

// Messages from kNotifyTrackSolo to kNotifyCurrentTrack carry their value, so this depends on the
// numeric order of those constants. The two named in the second test go out with 0, and other
// numbers are dropped.
void CNerbMixerDocument::PostNotify(UINT message, DWORD value) {
  if (!m_notifyWindow || m_updateSuppressed || m_reloadPending) return;
  if (message >= kNotifyTrackSolo && message <= kNotifyCurrentTrack)
    PostToNotifyWindow(message, value);
  else if (message == kNotifyRecordingSwitch || message == kNotify1051)
    PostToNotifyWindow(message, 0);
}

void CNerbMixerDocument::RequestTrackUpdate(UINT message, DWORD track) {
  if (!m_notifyWindow || m_updateSuppressed || m_reloadPending) return;
  // Single updates need parts to apply to; until they are built, a request of either sort becomes
  // a full reload.
  if (!m_trackMap.PartsBuilt()) {
    RequestFullReload();
    return;
  }
  if (message == kNotifyPendingTracks) {
    // Changes to tracks 5, 5 and 9 before the window takes the list post one message and leave 5
    // and 9 in it.
    if (std::find(m_pendingTracks.begin(), m_pendingTracks.end(), track) != m_pendingTracks.end()) return;
    if (m_pendingTracks.empty()) PostToNotifyWindow(kNotifyPendingTracks);
    m_pendingTracks.push_back(track);
  } else if (message == kNotifyRefreshAll) {
    PostToNotifyWindow(kNotifyRefreshAll);
    // From here until the flag is cleared further requests return early, so a burst of refreshes
    // posts one message.
    m_updateSuppressed = true;
    m_pendingTracks.clear();
  }
}

// Unlike the single updates, a reload is not held back by an outstanding refresh. It takes over
// from it: the suppress flag is cleared and the reload flag alone blocks further updates.
void CNerbMixerDocument::RequestFullReload() {
  if (!m_notifyWindow || m_reloadPending) return;
  PostToNotifyWindow(kNotifyReload);
  m_updateSuppressed = false;
  m_reloadPending = true;
  m_pendingTracks.clear();
}

void CNerbMixerDocument::RequestControlTrackUpdate(DWORD track) {
  // Track 0 means no track and must not match a control track that is itself unset.
  if (track && track == m_trackMap.ControlTrack()) RequestTrackUpdate(kNotifyPendingTracks, track);
}

bool CNerbMixerDocument::IsReloadPending() const {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_reloadPending;
}

bool CNerbMixerDocument::IsUpdateBlocked() const {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_updateSuppressed || m_reloadPending;
}

std::vector<DWORD> CNerbMixerDocument::PendingTracks() const {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_pendingTracks;
}

int CNerbMixerDocument::UpdatePendingTracks() {
  return InSongStep("NerbMixer Loading TrackMap", [&] {
    std::vector<DWORD> tracks;
    // Swapping empties the member list in one step, so the next changed track finds it empty and
    // posts a new message.
    tracks.swap(m_pendingTracks);
    for (DWORD track : tracks) {
      if (!m_trackMap.UpdateTrack(track)) return 0;
      // A track that came to a part (named, or on another channel) takes the part's settings.
      m_trackMap.ApplyTrackParts(track);
    }
    return 1;
  });
}

}  // namespace mixer
