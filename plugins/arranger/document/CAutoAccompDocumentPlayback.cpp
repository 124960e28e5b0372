// The document's live accompaniment: the player's event windows drive the style blocks on the
// accompaniment tracks, and the blocks reach the song's chords, tracks and part switches here.
#include "plugins/arranger/document/CAutoAccompDocument.h"

namespace arranger {

namespace {

/// The leading fields of the window record the player hands to MPProcess: the window's first
/// and last tick.
struct EventWindow {
  LONGLONG from;
  LONGLONG thru;
};

bool IsAccompChannel(DWORD channel) { return channel >= kFirstAccompChannel && channel <= kLastAccompChannel; }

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
  if (IsAccompChannel(channel)) m_noteTables[channel - kFirstAccompChannel][note & 127] = on ? 1 : 0;
}

bool CAutoAccompDocument::IsNoteTracked(DWORD channel, BYTE note) const {
  return IsAccompChannel(channel) && m_noteTables[channel - kFirstAccompChannel][note & 127] != 0;
}

bool CAutoAccompDocument::GetChordAt(std::int64_t tick, ChordInForce* chord) {
  ChordOfList(tick, m_songEnd, chord);
  return true;
}

HRESULT CAutoAccompDocument::ProcessEventWindow(IMPEventList* list, void* window) {
  if (!list || !window) return E_POINTER;
  const auto* range = static_cast<const EventWindow*>(window);
  if (range->from < 0 || range->thru < range->from) return S_OK;
  const auto from = static_cast<DWORD>(range->from);
  const auto thru = static_cast<DWORD>(range->thru);
  ResendRequest& resend = m_editor.Resend();
  if (!m_windowsRunning) {
    // Playback starts: the channels get the whole state in force here, then the blocks that
    // cover the place start.
    resend.RequestFull();
    m_styles.ChaseStyles(from, list, true, resend.Take());
    m_styles.StartStyles(from, list, m_editor.GetPlaySwitch() != 0);
    m_windowsRunning = true;
  } else if (range->from != m_nextWindow) {
    // A jump: blocks that sound stop, those covering the new place start.
    m_styles.StopStyles(list);
    CStyleBlk::ResetControllerCache();
    m_styles.StartStyles(from, list, m_editor.GetPlaySwitch() != 0);
  } else if (resend.IsPending()) {
    m_styles.ChaseStyles(from, list, true, resend.Take());
  }
  m_styles.RunStyles(from, thru, list);
  m_nextWindow = range->thru + 1;
  return S_OK;
}

BOOL CAutoAccompDocument::ChaseAtSongPos(const ResendState& state) {
  const std::int64_t position = m_editor.GetSongPos();
  if (position < 0 || position > 0xFFFFFFFF) return FALSE;
  return m_styles.ChaseStyles(static_cast<DWORD>(position), nullptr, true, state) ? TRUE : FALSE;
}

void CAutoAccompDocument::StopAccompaniment(IMPEventList* list) {
  m_styles.StopStyles(list);
  m_windowsRunning = false;
}

} // namespace arranger
