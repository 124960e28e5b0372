// The document's live accompaniment: the player's event windows drive the style blocks on the
// accompaniment tracks, and the blocks reach the song's chords, tracks and part switches here.
#include "plugins/arranger/document/CAutoAccompDocument.h"

#include <cstddef>

namespace arranger {

namespace {

/// The window record the player hands to MPProcess: the window's first tick and the tick
/// after its last (or both the place of a start, stop or jump pass), their time format, a word,
/// the stage flags of the pass and a word.
struct EventWindow {
  LONGLONG from;
  LONGLONG thru;
  DWORD timeFormat;
  DWORD timeContext;
  DWORD stageFlags;
  DWORD extra;
};
static_assert(sizeof(EventWindow) == 32 && offsetof(EventWindow, stageFlags) == 24);

bool AutoAccompDocumentPlaybackIsAccompChannel(DWORD channel) { return channel >= kFirstAccompChannel && channel <= kLastAccompChannel; }

} // namespace

BOOL CAutoAccompDocument::SetUpAccompTracks() {
  m_songEnd = m_editor.GetSongEnd();
  return m_accompTracks.SetUpAccompTracks() ? TRUE : FALSE;
}

bool CAutoAccompDocument::IsNoteTrackingOff(DWORD channel) const {
  return m_settings.GetPartSwitchB(static_cast<int>(channel)) != 0;
}

void CAutoAccompDocument::SetPartSwitch(DWORD channel, bool on) {
  std::lock_guard guard(m_styles.Lock());
  m_settings.SetPartSwitchB(static_cast<int>(channel), on ? 1 : 0);
}

void CAutoAccompDocument::SetArrangementPresent(bool present) {
  std::lock_guard guard(m_styles.Lock());
  m_settings.SetArrangementPresent(present ? 1 : 0);
}

void CAutoAccompDocument::TrackNote(DWORD channel, BYTE note, bool on) {
  if (AutoAccompDocumentPlaybackIsAccompChannel(channel)) m_noteTables[channel - kFirstAccompChannel][note & 127] = on ? 1 : 0;
}

bool CAutoAccompDocument::IsNoteTracked(DWORD channel, BYTE note) const {
  return AutoAccompDocumentPlaybackIsAccompChannel(channel) && m_noteTables[channel - kFirstAccompChannel][note & 127] != 0;
}

bool CAutoAccompDocument::GetChordAt(std::int64_t tick, ChordInForce* chord) {
  ChordOfList(tick, m_songEnd, chord);
  return true;
}

HRESULT CAutoAccompDocument::ProcessEventWindow(IMPEventList* list, void* window) {
  if (!list || !window) return E_POINTER;
  const auto& pass = *static_cast<const EventWindow*>(window);
  bool present = false;
  {
    std::lock_guard guard(m_styles.Lock());
    present = IsArrangementPresent();
  }
  if (!present) return S_OK;
  const std::int64_t from = ToTicks(pass.timeFormat, pass.from);
  const std::int64_t thru = ToTicks(pass.timeFormat, pass.thru);
  if (from < 0 || thru < from || thru > 0xFFFFFFFF) return S_OK;
  const auto start = static_cast<DWORD>(from);
  const bool sendSetup = m_editor.GetPlaySwitch() != 0;
  ResendRequest& resend = m_editor.Resend();
  if (pass.stageFlags & kWindowPlayStart) {
    // Playback starts: the channels get the whole state in force here (which answers any
    // request pending), then the blocks that cover the place start.
    ResendState pending;
    resend.TryTake(pending);
    m_styles.ChaseStyles(start, list, true, ResendState::Full());
    m_styles.StartStyles(start, list, sendSetup, false);
  } else if (pass.stageFlags & kWindowPlayStop) {
    m_styles.StopStyles(list);
  } else if (pass.stageFlags & kWindowRange) {
    // The window holds the ticks from its start up to, not including, its end.
    if (ResendState pending; resend.TryTake(pending)) m_styles.ChaseStyles(start, list, true, pending);
    if (thru > from) m_styles.RunStyles(start, static_cast<DWORD>(thru - 1), list);
  } else if (pass.stageFlags & kWindowJump) {
    m_styles.StopStyles(list);
    m_styles.StartStyles(start, list, sendSetup, true);
  }
  return S_OK;
}

BOOL CAutoAccompDocument::ChaseAtSongPos(const ResendState& state) {
  const std::int64_t position = m_editor.GetSongPos();
  if (position < 0 || position > 0xFFFFFFFF) return FALSE;
  return m_styles.ChaseStyles(static_cast<DWORD>(position), nullptr, true, state) ? TRUE : FALSE;
}

} // namespace arranger
