// CGuide: modes, the note lists, following the song and the transport.
#include "plugins/lesson/CGuide.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/LessonIds.h"

#include <algorithm>

namespace lesson {

namespace {

/// Index of the per-channel state of a channel slot: all sixteen channels have their own.
DWORD Slot(DWORD channel) { return channel % kChannelSlots; }

} // namespace

CGuide::CGuide() {
  m_judge.Attach(this);
  m_timingButton.toolTip = m_keysButton.toolTip = kStrSelectPart;
}

int CGuide::Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access) {
  m_doc = document;
  m_view = view;
  m_access = access;
  m_mode = LESSON_OFF;
  if (m_doc) m_doc->SetLessonMode(LESSON_OFF);
  return 1;
}

// Without a window the command is dropped, but callers such as StopToWait and Resume have already
// changed their flags by then.
void CGuide::Post(UINT command) {
  if (m_window) sys::PostMessage(m_window, WM_COMMAND, command, 0);
}

bool CGuide::AnyPartChosen() const {
  for (int c : m_channels)
    if (c != -1) return true;
  return false;
}

// GetPartChannels hands out melody, right, left, pedal, while m_channels holds right, left, pedal,
// melody; hence the shifted indices. m_expected is indexed by the part constants instead, so the
// two arrays must not share an index.
void CGuide::ReadLinks() {
  m_doc->GetPartChannels(&m_channels[3], &m_channels[0], &m_channels[1], &m_channels[2]);
  for (int part : {kMelody, kRightHand, kLeftHand, kPedal}) m_expected[part] = m_doc->ExpectedNotes(part);
}

void CGuide::SetButtonChecked(UINT command, bool checked) {
  (command == kCmdTimingButton ? m_timingButton : m_keysButton).checked = checked;
}

void CGuide::SetBothButtons(bool disabled, UINT timingTip, UINT keysTip) {
  m_timingButton.disabled = m_keysButton.disabled = disabled;
  m_timingButton.toolTip = timingTip;
  m_keysButton.toolTip = keysTip;
}

void CGuide::Initialize() {
  if (!m_doc) return;
  ReadLinks();
  m_timingButton.disabled = m_keysButton.disabled = !AnyPartChosen();
  const int kind = m_doc->Steps();
  const int count = m_doc->Keys();
  int melody = 0;
  // The player access gives channels counted from 1, the slots count from 0: channel 1 becomes
  // slot 0. If a read fails, the slot keeps its earlier value.
  if (m_access->ReadLyricChannel(&melody)) m_slots[2] = Slot(static_cast<DWORD>(melody - 1));
  int right = 0;
  int left = 0;
  if (m_access->ReadGuideTrackChannels(&right, &left)) {
    m_slots[0] = Slot(static_cast<DWORD>(right - 1));
    m_slots[1] = Slot(static_cast<DWORD>(left - 1));
  }
  SetKeyboard(kind, count);
  // Both spans scale with the song's resolution: 960 gives a chord span of 120 and a late limit of
  // 240. A resolution of 0 keeps the values already set.
  if (const DWORD resolution = m_access->GetResolution()) {
    m_chordSpan = resolution / 8;
    m_lateLimit = resolution / 4;
  }
  // Playback may already be running when the guide is set up, in which case OnTime must judge
  // without waiting for a start notice.
  if (m_doc->TransportState() & 0x1) m_playing = 1;
  RebuildNoteLists();
}

// Keeps only the note-ons, as indices into the expected-note buffers, with all judging flags
// clear. The indices fit only the buffers they were built from, so the lists must be rebuilt when
// the parts' notes change.
void CGuide::RebuildNoteLists() {
  // Right hand, left hand, melody: the order of the lists and of the judging.
  const int parts[3] = {kRightHand, kLeftHand, kMelody};
  for (int i = 0; i < 3; ++i) {
    m_lists[i].clear();
    const NoteBuffer* notes = m_doc->ExpectedNotes(parts[i]);
    if (!notes) continue;
    for (DWORD index = 0; index < notes->events.size(); ++index)
      if (IsNoteOn(notes->events[index])) m_lists[i].push_back({index, 0, 0, 0});
    m_lists[i].shrink_to_fit();
  }
}

void CGuide::SetKeyboard(int kind, int count) {
  if (kind != m_kind || count != m_keyCount) {
    // The stop is only queued, while the locate is called directly.
    if (m_mode != LESSON_OFF) {
      Post(kCmdStop);
      m_access->LocateToStart();
    }
    SetMode(LESSON_OFF);
    m_timingButton.checked = m_keysButton.checked = false;
  }
  m_kind = kind;
  m_keyCount = count;
  // The limits are inclusive: 36 to 96 is 61 keys. Another kind or count leaves the earlier range
  // in force.
  if (kind == 1) {
    if (count == 61) {
      m_lowest = 36;
      m_highest = 96;
    } else if (count == 76) {
      m_lowest = 28;
      m_highest = 103;
    } else if (count == 88) {
      m_lowest = 21;
      m_highest = 108;
    }
  }
  m_stopOffset = m_doc->StopPos();
  m_reserveOffset = m_doc->ResvPos();
  // Runs even when the keyboard is unchanged, so every Initialize also drops the lesson's
  // progress.
  ResetLessonState();
}

void CGuide::SetMode(DWORD mode) {
  m_mode = mode;
  m_doc->SetLessonMode(mode);
}

void CGuide::SwitchModeOff() {
  SetMode(LESSON_OFF);
  m_timingButton.checked = m_keysButton.checked = false;
}

void CGuide::OnModeButton(UINT command) {
  if (command == kCmdTimingButton) {
    m_keysButton.checked = false;
    m_lastPress = 0;
  } else {
    m_timingButton.checked = false;
  }
  const DWORD old = m_mode;
  DWORD mode = LESSON_OFF;
  if (m_timingButton.checked) {
    mode = LESSON_TIMING;
    m_lastReserved = -1;
  } else if (m_keysButton.checked) {
    mode = LESSON_KEYS;
    m_lastPending = -1;
    // Lights left from timing practice go out before key practice starts. UnlightKey alters the
    // entry it is given, so the entry is emptied afterwards.
    for (tagMPEVENT& lit : m_litKeys) {
      if (!IsNoteOn(lit)) continue;
      UnlightKey(&lit);
      lit = tagMPEVENT{};
    }
  }
  m_mode = mode;
  // If the song was waiting for the player, the condition it waited on belongs to the old mode and
  // would not be met any more, so the song goes on.
  if (m_running == 0 && (mode != old || mode == LESSON_OFF)) Resume();
  m_doc->SetLessonMode(mode);
}

void CGuide::SetScoring(int on) {
  if (on) {
    m_scoring = 1;
    const bool playing = m_doc->TransportState() & 0x1;
    SetBothButtons(true, playing ? 0 : kStrDisableTiming, playing ? 0 : kStrDisableKeys);
    return;
  }
  m_scoring = 0;
  // The parts may have changed while the score was being taken, so they are read again before the
  // buttons are enabled.
  ReadLinks();
  const bool playing = m_doc->TransportState() & 0x1;
  if (AnyPartChosen())
    SetBothButtons(false, playing ? 0 : kStrPracticeTiming, playing ? 0 : kStrPracticeKeys);
  else
    SetBothButtons(true, playing ? 0 : kStrSelectPartTiming, playing ? 0 : kStrSelectPart);
}

// m_stoppedToWait tells this stop from one made by the user; OnTime treats a new position
// differently in the two cases.
void CGuide::StopToWait() {
  m_running = 0;
  m_stoppedToWait = 1;
  Post(kCmdStop);
}

// Does nothing at the song's start or when the song is not held, so callers need not check first.
void CGuide::Resume() {
  if (m_now <= 0 || m_running == 1) return;
  // A lit chord already behind the current time would keep LightChord from lighting the next one.
  for (LONGLONG& t : m_litChordTime)
    if (t < m_now) t = 0;
  // The judge ignores notes at or before this time. After resuming at 1920, the chord waited for
  // at 1920 cannot stop the song again, while a note at 1921 still counts.
  m_judgingStart = m_now;
  m_lastPress = 0;
  m_running = 1;
  m_stoppedToWait = 0;
  Post(kCmdPlay);
}

void CGuide::ClearTable(EventTable& table, int& lastIndex) {
  for (tagMPEVENT& e : table)
    if (IsNoteOn(e)) e = tagMPEVENT{};
  lastIndex = -1;
}

void CGuide::ClearLitKeys() {
  for (tagMPEVENT& lit : m_litKeys) {
    if (lit.byPost2 == 0) continue;
    UnlightKey(&lit);
    lit = tagMPEVENT{};
  }
}

// Puts the judging state back to the song's start without touching the mode, m_playing or the
// flags in the note lists, which ResetPart clears. Because m_now becomes 0, a Resume straight
// after this does nothing.
void CGuide::ResetLessonState() {
  m_judge.Reset();
  m_now = m_lastPress = m_lastRelease = 0;
  m_running = 1;
  m_stoppedToWait = 0;
  ClearLitKeys();
  ClearTable(m_reserved, m_lastReserved);
  ClearTable(m_pending, m_lastPending);
  m_heldKeys.fill(tagMPEVENT{});
  m_sounded.fill(tagMPEVENT{});
  m_pressTable.fill(tagMPEVENT{});
  for (LONGLONG& t : m_litChordTime) t = 0;
  m_judgingStart = 0;
  m_resumedByKey = m_soundedByKey = 0;
  m_lastReservedCopy = -1;
}

void CGuide::RewindReset() {
  ResetLessonState();
  ClearLitKeys();
  if (m_mode == LESSON_TIMING) ClearTable(m_reserved, m_lastReserved);
  if (m_mode == LESSON_KEYS) ClearTable(m_pending, m_lastPending);
}

// The reset comes first because it turns the lit keys off; ResetPart and the final fill only empty
// table entries and send nothing to the instrument.
void CGuide::RestartJudging() {
  RewindReset();
  m_judge.Attach(this);
  ReadLinks();
  const int parts[3] = {kRightHand, kLeftHand, kMelody};
  for (int i = 0; i < 3; ++i)
    m_judge.ResetPart(m_expected[parts[i]], m_lists[i].data(), static_cast<int>(m_lists[i].size()),
                      m_slots[i]);
  m_litKeys.fill(tagMPEVENT{});
}

void CGuide::ReevaluateParts() {
  m_doc->GetPartChannels(&m_channels[3], &m_channels[0], &m_channels[1], &m_channels[2]);
  // While the song runs, the next judging pass picks up the new parts by itself. Only a waiting
  // song needs the work below, since it may be waiting for notes of a part no longer chosen.
  if (m_running != 0) return;
  ReadLinks();
  ClearLitKeys();
  if (m_mode == LESSON_TIMING) ClearTable(m_reserved, m_lastReserved);
  if (m_mode == LESSON_KEYS) ClearTable(m_pending, m_lastPending);
  const int parts[3] = {kRightHand, kLeftHand, kMelody};
  for (int i = 0; i < 3; ++i)
    m_judge.ResetPart(m_expected[parts[i]], m_lists[i].data(), static_cast<int>(m_lists[i].size()),
                      m_slots[i]);
  m_judge.JudgeAll(this);
  const EventTable& waiting = m_mode == LESSON_TIMING ? m_reserved : m_pending;
  // The judging pass has just refilled the table for the current time; if it holds no note,
  // nothing is left to wait for.
  if (std::none_of(waiting.begin(), waiting.end(), IsNoteOn)) Resume();
}

void CGuide::SuspendForPartChange(int on) {
  if (on) return;
  Initialize();
  RebuildNoteLists();
}

void CGuide::UpdateButtonsForParts() {
  // While a score is taken, SetScoring decides the state of the buttons.
  if (m_scoring) return;
  ReadLinks();
  if (AnyPartChosen()) {
    SetBothButtons(false, kStrPracticeTiming, kStrPracticeKeys);
  } else {
    SwitchModeOff();
    SetBothButtons(true, kStrSelectPartTiming, kStrSelectPart);
  }
  if (m_playing) m_timingButton.toolTip = m_keysButton.toolTip = 0;
}

void CGuide::OnLessonNotify(int code, const tagMPMSG*) {
  if (!m_doc->IsConnected()) {
    ResetLessonState();
    SwitchModeOff();
    SetBothButtons(true, 0, 0);
    return;
  }
  switch (code) {
    case 1:
      RebuildNoteLists();  // the judging pass of the re-evaluation walks the new parts
      ReevaluateParts();
      break;
    case 2:
      m_playing = 1;
      if (LessonKeyboard* keyboard = m_view ? m_view->Keyboard() : nullptr) keyboard->ClearKeys(1, 1);
      // Resume sets m_running before posting the play command, so 0 here normally means playback
      // was started some other way. The notes waited for are then given up.
      if (m_running == 0 && m_mode == LESSON_KEYS) {
        for (tagMPEVENT& lit : m_litKeys)
          if (IsNoteOn(lit)) lit = tagMPEVENT{};
        m_pending.fill(tagMPEVENT{});
        m_lastPending = -1;
      }
      break;
    case 3:
      // After a stop made by StopToWait the lights stay on, as they show which keys the song waits
      // for.
      if (m_running == 1) ClearLitKeys();
      m_lastPress = m_lastRelease = 0;
      m_playing = 0;
      break;
    case 8: m_loop = 1; break;
    case 9: m_loop = 0; break;
    case 10:
      if (m_mode == LESSON_OFF) break;
      ResetLessonState();
      SwitchModeOff();
      if (!m_loop) {
        Post(kCmdStop);
        m_access->LocateToStart();
        m_now = 0;
      } else {
        LoopRange loop{};
        // Without a readable loop the flag is dropped and the position stays where it is.
        if (!m_access->GetLoop(&loop)) {
          m_loop = 0;
        } else {
          m_loopStart = loop.start;
          m_loopEnd = loop.end;
          m_access->Locate(&m_loopStart, MPTIME_MUSIC);
        }
      }
      break;
    default: break;
  }
  UpdateButtonsForParts();
}

void CGuide::OnTime(LONGLONG time) {
  if (m_mode == LESSON_OFF) return;
  LessonKeyboard* keyboard = m_view ? m_view->Keyboard() : nullptr;
  auto clearKeyboard = [&] {
    if (keyboard) keyboard->ClearKeys(1, 1);
  };
  if (time == 0) {
    clearKeyboard();
    RewindReset();
  }
  if (!m_stoppedToWait && !m_playing && time != 0) {
    clearKeyboard();
    RestartJudging();
  }
  // Resume has to come before RestartJudging, which sets m_now to 0 and m_running to 1; either
  // would make Resume return without posting the play command.
  if (m_stoppedToWait && !m_playing && time != 0) {
    clearKeyboard();
    Resume();
    // Time running backwards during playback is a loop or a jump: from 7680 to 3840, say. A jump
    // forwards is not singled out and is simply judged at the new time.
    RestartJudging();
  } else if (time < m_now && m_playing) {
    clearKeyboard();
    Resume();
    RestartJudging();
  }
  // Stored only now, because the test for a backward jump needs the previous time.
  m_now = time;
  if (m_playing) m_judge.JudgeAll(this);
}

void CGuide::LampsOff() {
  // Goes through the whole range rather than m_litKeys, so lamps without a table entry go out too.
  for (int note = m_lowest; note <= m_highest; ++note)
    m_access->KeyLampOff(m_doc->KeyboardPort(), note);
}

} // namespace lesson
