// CPart_Setup: the document's notices and the keyboard size.
#include "plugins/lesson/CPart_Setup.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/LessonIds.h"

namespace lesson {

namespace {

constexpr DWORD kInsertionFlag = 0x20000;

/// True when the mixer's part priority still lets the lesson lead: the list reads and its
/// last entry other than 3 is not 1.
bool PriorityStillOurs(CEKB_Doc& doc) {
  DWORD list[3] = {};
  if (!doc.ReadPriority(list)) return false;
  // Entries of 3 are skipped, so the last other entry decides: {2, 1, 3} ends on 1 and gives
  // false, {1, 2, 3} ends on 2 and gives true. A list of nothing but 3 leaves `last` null and also
  // gives true.
  const DWORD* last = nullptr;
  for (const DWORD& entry : list)
    if (entry != 3) last = &entry;
  return !last || *last != 1;
}

} // namespace

void CPart_Setup::OnLessonNotify(int code, const tagMPMSG& message) {
  const bool connected = Connected();
  // Without a connection only notices 2, 3 and 19 are handled; any other goes straight to the
  // clean-up at the end.
  if (connected || code == 2 || code == 3 || code == 19) {
    switch (code) {
    case 2: SetAllToolTips(0); break;
    case 3:
      if (!m_thruOk) {
        SetAllToolTips(kStrTurnOnThru);
        break;
      }
      for (ButtonState& button : m_buttons)
        if (button.disabled) button.toolTip = kStrPartDisable;
      break;
    case 10:
      ClearAllParts();
      DetectParts();
      ReloadPartNotes();
      break;
    case 12: OnTrackSwitched(message); break;
    case 13:
      ClearAllParts();
      DetectParts();
      NotifyPartsChanged();
      break;
    case 14: {
      const DWORD master = m_access->TrackIdOfPart(0);
      // The track id of part 0 is remembered, so the keyboard port is looked up again only when
      // that track has changed.
      if (master != m_masterTrack) {
        m_doc->RefindKeyboardPort();
        m_masterTrack = master;
      }
      const bool anyCandidate = m_candidates[0] != -1 || m_candidates[1] != -1 ||
                                m_candidates[2] != -1 || m_candidates[3] != -1;
      // The order of the tests matters: ClearParts runs only when the flag is clear and some
      // candidate is not -1, and listeners are told only when it reports a change.
      if (!(message.dwFlags & kInsertionFlag) && anyCandidate && ClearParts()) NotifyPartsChanged();
      break;
    }
    case 15:
    case 16:
      DetectParts();
      ReloadPartNotes();
      if (ClearParts()) NotifyPartsChanged();
      break;
    case 17:
      OnKeyLightChannelChanged();
      NotifyPartsChanged();
      break;
    case 18:
      if (PriorityStillOurs(*m_doc)) break;
      DisableAll(kStrPartDisable);
      if (ClearParts()) NotifyPartsChanged();
      break;
    case 19:
      // ReadMidiThru may return any nonzero value, so it is reduced to TRUE or FALSE before the
      // comparison; an unchanged setting needs no new detection.
      if ((m_doc->ReadMidiThru() ? TRUE : FALSE) == m_thruOk) break;
      DetectParts();
      ReloadPartNotes();
      NotifyPartsChanged();
      break;
    case 21: OnSongSetUp(); break;
    default: break;
    }
  }
  // Asked afresh instead of reusing `connected`, so that a connection lost while the notice was
  // handled also clears the parts and disables the buttons.
  if (!Connected()) {
    ClearAllParts();
    DisableAll(0);
  }
}

void CPart_Setup::OnTrackSwitched(const tagMPMSG& message) {
  _MPTRACKINFO track{};
  m_access->FindTrackById(message.SrcId.dwTrackID, &track);
  if (!(track.dwFlags & kTrackMuted)) {
    DetectParts();
    return;
  }
  int parts[4];
  {
    // The lock covers only the copying of the four channels; it is released before SetParts is
    // called.
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    m_doc->GetPartChannels(&parts[kMelody], &parts[kRightHand], &parts[kLeftHand], &parts[kPedal]);
  }
  // The muted channel is compared with the candidates, not with the chosen channels. With
  // candidates {0, 1, 2, -1} and channel 1 muted, only entry 1 becomes -1; the other parts keep
  // their channels.
  for (int part = 0; part < 4; ++part)
    if (m_candidates[part] == static_cast<int>(track.dwCh)) parts[part] = -1;
  SetParts(parts[kMelody], parts[kRightHand], parts[kLeftHand], parts[kPedal]);
  DetectParts();
  NotifyPartsChanged();
}

void CPart_Setup::OnSongSetUp() {
  if (m_doc->SavedStatePending()) {
    if (m_doc->ThruState() == 1) {
      // Thru was switched on by the plug-in itself: give the song's own setting back.
      if (!m_doc->ThruNoticePending() && m_doc->ReadMidiThru() == 1) m_doc->WriteMidiThru(0);
    } else {
      m_doc->SetThruState(1);
    }
    int saved[4];
    m_doc->GetSavedPartChannels(&saved[kMelody], &saved[kRightHand], &saved[kLeftHand], &saved[kPedal]);
    SetParts(saved[kMelody], saved[kRightHand], saved[kLeftHand], saved[kPedal]);
    // Cleared only after the saved channels are applied; the next set-up notice then takes the
    // other branch unless new saved state arrives.
    m_doc->ClearSavedStatePending();
  } else {
    m_doc->ClearSavedPriority();
    m_doc->ApplyLessonPriority();
    ClearAllParts();
  }
  DetectParts();
  ReloadPartNotes();
  NotifyPartsChanged();
}

void CPart_Setup::OnKeyLightChannelChanged() {
  const int value = m_doc->ReadKeyLightChannel();
  // The low 15 bits hold the channel counted from 1, and -1 means none: 0x8003 gives 3 and so
  // channel 2, while 0 gives -1.
  const int keyLight = value == -1 ? -1 : (value & 0x7FFF) - 1;
  int first = -1;
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    first = m_doc->FirstPartChannel();
  }
  if (first != -1 && first + 1 != (value & 0x7FFF)) {
    // Another component moved the guide channel: the lesson's parts no longer hold.
    ClearAllParts();
    for (ButtonState& button : m_buttons) button.checked = false;
  }
  m_doc->SetKeyLightChannel(keyLight);
}

void CPart_Setup::SetKeyboard(int steps, int) {
  if (steps != m_steps) DetectParts();
  int parts[4];
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    m_doc->GetPartChannels(&parts[kMelody], &parts[kRightHand], &parts[kLeftHand], &parts[kPedal]);
  }
  // A chosen pedal part is dropped whenever the keyboard is set, even to the same size. SetParts
  // and the notification then replace the plain button check below.
  if (parts[kPedal] != -1) {
    SetParts(parts[kMelody], parts[kRightHand], parts[kLeftHand], -1);
    NotifyPartsChanged();
    return;
  }
  CheckChosenButtons();
}

} // namespace lesson
