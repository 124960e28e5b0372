// CPart_Setup: detecting the parts, the guide channel and the part buttons.
#include "plugins/lesson/CPart_Setup.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/LessonIds.h"

#include <algorithm>
#include <iterator>

namespace lesson {

namespace {

/// Sixteen selections off: no channel has the value 255.
constexpr int kAllChannelsOff = 255;

// The pointer is only a flag here: ReadPartTracks frees the text and stores 1 or 0 in its place,
// so it may be compared with null but never read or freed.
bool Named(const _MPTRACKINFO& record) { return record.pszName != nullptr; }

/// The button that shows a part slot; -1 for the pedal.
int ButtonOf(int part) {
  // Part slots and buttons run in different orders, right before left in the slots but left before
  // right on the strip, so a part must not index m_buttons directly.
  switch (part) {
  case kMelody: return kMelodyButton;
  case kRightHand: return kRightHandButton;
  case kLeftHand: return kLeftHandButton;
  default: return -1;
  }
}

} // namespace

BOOL CPart_Setup::Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access) {
  if (!document || !view || !access) return FALSE;
  m_doc = document;
  m_view = view;
  m_access = access;
  return TRUE;
}

void CPart_Setup::Initialize() {
  m_masterTrack = m_access->TrackIdOfPart(0);
  // Detection comes first because the notes are loaded by the candidates it leaves.
  DetectParts();
  ReloadPartNotes();
  if (Playing()) SetAllToolTips(0);
}

bool CPart_Setup::Playing() const { return (m_doc->TransportState() & 0x1) != 0; }
bool CPart_Setup::Connected() const { return m_doc->IsConnected(); }

void CPart_Setup::SetParts(int melody, int right, int left, int pedal) {
  sys::CriticalSectionLock hold(m_doc->LessonLock());
  m_doc->SetPartChannels(melody, right, left, pedal);
}

void CPart_Setup::SetAllToolTips(UINT text) {
  for (ButtonState& button : m_buttons) button.toolTip = text;
}

void CPart_Setup::DisableAll(UINT toolTip) {
  for (ButtonState& button : m_buttons) {
    button.disabled = true;
    button.toolTip = toolTip;
  }
}

void CPart_Setup::DetectParts() {
  // Candidates and buttons go back to none before the first early return, so a song without usable
  // tracks shows nothing of the previous one.
  std::fill(std::begin(m_candidates), std::end(m_candidates), -1);
  const bool playing = Playing();
  for (ButtonState& button : m_buttons) button = {false, true, playing ? 0u : kStrPartDisable};
  m_thruOk = m_doc->ReadMidiThru() ? TRUE : FALSE;
  if (!m_thruOk) {
    ClearAllParts();
    SetAllToolTips(playing ? 0 : kStrTurnOnThru);
    return;
  }
  int lyric = 0;
  // The song's marks count channels from 1, the candidates from 0: a mark of 4 gives channel 3,
  // and a mark of 0 gives -1, which is none.
  if (m_access->ReadLyricChannel(&lyric)) m_candidates[kMelody] = lyric - 1;
  int right = 0, left = 0;
  if (m_access->ReadGuideTrackChannels(&right, &left)) {
    m_candidates[kRightHand] = right - 1;
    m_candidates[kLeftHand] = left - 1;
  }
  // Steps 3 would ask for a pedal track; the song side never names one.
  m_steps = m_doc->Steps();
  std::fill(std::begin(m_records), std::end(m_records), _MPTRACKINFO{});
  if (!m_access->ReadPartTracks(m_records, 1) || !ValidPartTracks()) return;
  if (std::all_of(std::begin(m_candidates), std::end(m_candidates), [](int c) { return c == -1; })) {
    // With no mark at all, the lowest channel becomes the right hand. Starting at 15 caps the
    // result: records on 4, 2 and 20 give 2.
    DWORD lowest = 15;
    for (const _MPTRACKINFO& record : m_records) lowest = std::min(lowest, record.dwCh);
    m_candidates[kRightHand] = static_cast<int>(lowest);
  }
  m_flaggedChannel = m_access->FirstFlaggedTrackChannel();
  // A flagged track narrows the lesson to its channel: with candidates 3, 0 and 1 and flagged
  // channel 0, only the right hand keeps its candidate.
  if (m_flaggedChannel != -1)
    for (int part : {kMelody, kRightHand, kLeftHand})
      if (m_candidates[part] != m_flaggedChannel) m_candidates[part] = -1;
  for (int part : {kMelody, kRightHand, kLeftHand})
    if (Offered(m_candidates[part])) {
      m_buttons[ButtonOf(part)].disabled = false;
      m_buttons[ButtonOf(part)].toolTip = 0;
    }
  const int guide = ChooseGuideChannel();
  m_doc->SetGuideChannel(guide);
  const int channels[5] = {m_candidates[kMelody], m_candidates[kRightHand], m_candidates[kLeftHand],
                           m_candidates[kPedal], guide};
  // The fifth slot is the guide channel's track. A slot without a track, such as the pedal with
  // its -1, is still passed on, with id 0 and a zeroed record.
  for (int slot = 0; slot < 5; ++slot) {
    _MPTRACKINFO record{};
    const DWORD id = m_access->FindTrackByChannel(channels[slot], &record)
                         ? m_access->TrackIdOfPart(record.dwTrackNumber)
                         : 0;
    m_doc->SetPartTrack(slot, id, record);
  }
  CheckChosenButtons();
  int first = -1;
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    first = m_doc->FirstPartChannel();
  }
  SelectLamps(first);
}

// Valid means that no two records share a channel, since lookups by channel need one answer, and
// that at least one record on channels 0 to 15 has a name or a note. The loop runs on after
// finding that record because a later duplicate still refuses the set.
bool CPart_Setup::ValidPartTracks() {
  bool usable = false;
  for (int i = 0; i < 16; ++i) {
    const _MPTRACKINFO& record = m_records[i];
    for (int j = 0; j < i; ++j)
      if (m_records[j].dwCh == record.dwCh) return false;
    if (!usable && record.dwCh < 16)
      usable = Named(record) || m_access->CountNoteOns(record.dwTrackNumber) > 0;
  }
  return usable;
}

const _MPTRACKINFO* CPart_Setup::RecordOnChannel(int channel) const {
  // The cast below would turn -1 into 0xFFFFFFFF, so none is sorted out first. The returned
  // pointer leads into m_records, which the next detection rewrites.
  if (channel < 0) return nullptr;
  const auto found = std::find_if(std::begin(m_records), std::end(m_records), [&](const _MPTRACKINFO& r) {
    return r.dwCh == static_cast<DWORD>(channel);
  });
  return found == std::end(m_records) ? nullptr : &*found;
}

bool CPart_Setup::Offered(int channel) {
  const _MPTRACKINFO* record = RecordOnChannel(channel);
  // The count must be above 0 because CountNoteOns answers -1 for a track it does not find. It
  // walks the song, so it is asked last.
  return record && Named(*record) && !(record->dwFlags & kTrackMuted) &&
         m_access->CountNoteOns(record->dwTrackNumber) > 0;
}

int CPart_Setup::ChooseGuideChannel() {
  _MPTRACKINFO second[16] = {};
  // A full second set of tracks, 17 to 32, settles the channel at 8. Otherwise the first eight
  // records are tried, unnamed ones first, then those without notes, and the first with an unused
  // channel wins. When none is unused, the last one tried stays; with none to try, the answer is
  // 8.
  if (m_access->ReadPartTracks(second, 17)) return 8;
  int result = 8;
  for (int i = 0; i < 8; ++i)
    if (!Named(m_records[i])) {
      result = static_cast<int>(m_records[i].dwCh);
      if (!m_access->IsChannelUnused(result)) return result;
    }
  for (int i = 0; i < 8; ++i)
    if (m_access->CountNoteOns(m_records[i].dwTrackNumber) == 0) {
      result = static_cast<int>(m_records[i].dwCh);
      if (!m_access->IsChannelUnused(result)) break;
    }
  return result;
}

void CPart_Setup::CheckChosenButtons() {
  int channels[4];
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    m_doc->GetPartChannels(&channels[kMelody], &channels[kRightHand], &channels[kLeftHand],
                           &channels[kPedal]);
  }
  for (int part : {kMelody, kRightHand, kLeftHand})
    if (channels[part] != -1) m_buttons[ButtonOf(part)].checked = true;
}

void CPart_Setup::SelectLamps(int firstPart) {
  const DWORD port = m_doc->KeyboardPort();
  if (firstPart == -1) {
    m_access->SelectGuideChannel(port, kAllChannelsOff);
    return;
  }
  // The project gets the part's channel, while the lamps follow the guide channel. Switching
  // everything off first leaves the guide channel as the only selection.
  m_doc->WriteKeyLightChannel(firstPart);
  m_access->SelectGuideChannel(port, kAllChannelsOff);
  m_access->SelectGuideChannel(port, m_doc->GuideChannel());
}

void CPart_Setup::OnPartButton(UINT command, bool checked) {
  int parts[4];
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    m_doc->GetPartChannels(&parts[kMelody], &parts[kRightHand], &parts[kLeftHand], &parts[kPedal]);
  }
  // The change is built in a copy so that it can be compared with the stored parts. Melody and
  // hands exclude each other, but the hands combine: from {3, -1, -1, -1}, checking a left hand on
  // channel 1 gives {-1, -1, 1, -1}, and then a right hand on 0 gives {-1, 0, 1, -1}.
  int next[4] = {parts[0], parts[1], parts[2], parts[3]};
  if (command == kCmdMelodyButton) {
    m_buttons[kMelodyButton].checked = checked;
    if (checked) {
      m_buttons[kLeftHandButton].checked = m_buttons[kRightHandButton].checked = false;
      next[kMelody] = m_candidates[kMelody];
      next[kRightHand] = next[kLeftHand] = next[kPedal] = -1;
    } else {
      next[kMelody] = -1;
    }
  } else if (command == kCmdLeftHandButton || command == kCmdRightHandButton) {
    const bool left = command == kCmdLeftHandButton;
    const int part = left ? kLeftHand : kRightHand;
    m_buttons[left ? kLeftHandButton : kRightHandButton].checked = checked;
    if (checked) {
      m_buttons[kMelodyButton].checked = false;
      next[kMelody] = -1;
      next[part] = m_candidates[part];
    } else {
      next[part] = -1;
    }
  } else {
    return;
  }
  // A click that changes no channel ends here, without a write, a lamp change or a notice.
  if (std::equal(std::begin(next), std::end(next), std::begin(parts))) return;
  SetParts(next[kMelody], next[kRightHand], next[kLeftHand], next[kPedal]);
  int first = -1;
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    first = m_doc->FirstPartChannel();
  }
  SelectLamps(first);
  // With a part left, the key-light notice (17) the write brings back completes the change.
  if (first == -1) NotifyPartsChanged();
}

void CPart_Setup::NotifyPartsChanged() { m_doc->NotifyComponents(1, tagMPMSG{}); }

BOOL CPart_Setup::ClearParts() {
  int parts[4];
  {
    sys::CriticalSectionLock hold(m_doc->LessonLock());
    m_doc->GetPartChannels(&parts[0], &parts[1], &parts[2], &parts[3]);
  }
  if (std::all_of(std::begin(parts), std::end(parts), [](int c) { return c == -1; })) return FALSE;
  for (ButtonState& button : m_buttons) button.checked = false;
  ClearAllParts();
  return TRUE;
}

void CPart_Setup::ReloadPartNotes() {
  // The two calls must stay paired, with no return between them, or the keyboard and the guide
  // would remain suspended. Slots whose candidate is -1 are passed on too.
  SetReloading(1);
  for (int part : {kMelody, kRightHand, kLeftHand, kPedal}) m_doc->LoadPartNotes(part, m_candidates[part]);
  SetReloading(0);
}

void CPart_Setup::SetReloading(int on) {
  m_doc->SetReloading(on != 0);
  sys::CriticalSectionLock hold(m_doc->LessonLock());
  if (LessonKeyboard* keyboard = m_view->Keyboard()) keyboard->SuspendForPartChange(on);
  m_view->Guide().SuspendForPartChange(on);
}

} // namespace lesson
