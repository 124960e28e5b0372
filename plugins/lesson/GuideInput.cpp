// CGuide: lighting keys and the player's key input.
#include "plugins/lesson/CGuide.h"

#include "plugins/lesson/CEKB_Doc.h"

#include <algorithm>

namespace lesson {

namespace {

// Taken off the position read when a key event arrives: at position 500 the key is dated 490.
constexpr LONGLONG kInputLatency = 10;

bool IsMidiNote(int note) { return note >= 0 && note <= 127; }

} // namespace

// Overwrites the caller's record with the guide channel and a velocity of 2. The velocity must not
// be 0, since MIDI treats a note-on with velocity 0 as a release.
void CGuide::LightKey(tagMPEVENT* note) {
  if (!note || !IsMidiNote(note->byPost1)) return;
  note->byPost2 = 2;
  note->dwCh = static_cast<DWORD>(m_doc->GuideChannel());
  const DWORD port = m_doc->KeyboardPort();
  m_access->KeyLampOn(port, note->byPost1);
  m_access->SendNoteEvent(port, note);
  if (LessonKeyboard* keyboard = m_view ? m_view->Keyboard() : nullptr)
    keyboard->SetGuideLit(note->byPost1, 1);
}

// Switches off the keyboard's lamp but leaves the key lit on screen; UnlightKey does both. It also
// overwrites the caller's velocity and channel.
void CGuide::UnlightLamp(tagMPEVENT* note) {
  if (!note || !IsMidiNote(note->byPost1)) return;
  note->byPost2 = 0;
  note->dwCh = static_cast<DWORD>(m_doc->GuideChannel());
  const DWORD port = m_doc->KeyboardPort();
  m_access->KeyLampOff(port, note->byPost1);
  m_access->SendNoteEvent(port, note);
}

void CGuide::UnlightKey(tagMPEVENT* note) {
  if (!note || !IsMidiNote(note->byPost1)) return;
  UnlightLamp(note);
  if (LessonKeyboard* keyboard = m_view ? m_view->Keyboard() : nullptr)
    keyboard->SetGuideLit(note->byPost1, 0);
}

void CGuide::OnPartEvent(DWORD batchKind, DWORD cursor, tagMPEVENT* event) {
  if (m_mode == LESSON_OFF || !event) return;
  if (batchKind & kBatchSong) {
    // The document took the part's events out of the batch; timing practice plays them as
    // written, key practice withholds the notes on the keyboard but its two end keys.
    const int note = event->byPost1;
    // With end keys 36 and 96, notes 37 to 95 are withheld, while 36, 96 and anything beyond them
    // go back into the batch.
    if (m_mode == LESSON_TIMING || !(note > m_lowest && note < m_highest))
      m_doc->InsertBatchEvent(cursor, *event);
    return;
  }
  if (batchKind & kBatchInput) {
    if (m_mode == LESSON_TIMING) KeyInputTiming(event);
    else KeyInputKeys(event);
  }
}

// A press only restarts a stopped song and inserts nothing; its sound comes from AfterTimingInput.
// A release is inserted again on the guide channel, because AfterTimingInput deletes the original
// event.
void CGuide::KeyInputTiming(tagMPEVENT* event) {
  LONGLONG position = 0;
  m_access->GetPosition(&position);
  const LONGLONG inputTime = position - kInputLatency;
  event->dwCh = static_cast<DWORD>(m_doc->GuideChannel());
  if (IsKeyPress(*event)) {
    if (m_now != 0) {
      m_lastPress = inputTime;
      if (m_running == 0) {
        m_lastReserved = -1;
        m_resumedByKey = 1;
        Resume();
      }
    }
    return;
  }
  m_lastRelease = inputTime;
  m_doc->InsertBatchEvent(0, *event);
}

// Plays the reserved chord in place of the pressed key. One press sounds it, further presses add
// nothing, and the first release of any key ends it.
void CGuide::AfterTimingInput(DWORD cursor, tagMPEVENT* event) {
  m_doc->DeleteBatchEvent(cursor);
  if (!event || m_resumedByKey != 1 || m_lastReservedCopy < 0) return;
  const int last = std::min(m_lastReservedCopy, kTableSize - 1);
  if (IsKeyPress(*event)) {
    if (m_soundedByKey) return;
    m_soundedByKey = 1;
    for (int i = 0; i <= last; ++i) {
      const tagMPEVENT& reserved = m_reserved[i];
      // Notes not yet due are left out: a time of 480 with an offset of 20 gives 500, which is
      // skipped when m_now is 490.
      if (reserved.rtTime + m_stopOffset > m_now) continue;
      m_pressTable[i] = *event;
      // The chord sounds in place of the key: at its time and from its port, so that the
      // input batch takes it (a song note's own time and port mean nothing there).
      tagMPEVENT sounded = reserved;
      sounded.rtTime = event->rtTime;
      sounded.eTimeFormat = event->eTimeFormat;
      sounded.dwPortID = event->dwPortID;
      const LONGLONG end = reserved.rtTime + reserved.lLength;
      // Velocity follows how late the key came relative to the note's end. With an end of 1200,
      // m_now at 960 scales 100 to 80, and 1800 would give 150, limited to 127. An end of 0 would
      // divide by zero, so it takes a fixed 0.8.
      const double scale = end == 0 ? 0.8 : static_cast<double>(m_now) / static_cast<double>(end);
      // The scaled velocity stays a sounding MIDI velocity.
      const long velocity = static_cast<long>(reserved.byPost2 * scale);
      sounded.byPost2 = static_cast<BYTE>(std::clamp(velocity, 1L, 127L));
      m_sounded[i] = sounded;
    }
    for (int i = 0; i < kTableSize; ++i)
      if (m_pressTable[i].byPost1 != 0) m_doc->InsertBatchEvent(cursor, m_sounded[i]);
    return;
  }
  // The stored copies are sent again with velocity 0, so exactly the notes that sounded are
  // released.
  for (int i = 0; i < kTableSize; ++i) {
    if (m_pressTable[i].byPost1 == 0) continue;
    m_sounded[i].byPost2 = 0;
    m_doc->InsertBatchEvent(cursor, m_sounded[i]);
    m_pressTable[i] = tagMPEVENT{};
  }
  m_resumedByKey = 0;
  m_soundedByKey = 0;
}

void CGuide::KeyInputKeys(tagMPEVENT* event) {
  if (m_now == 0) return;
  LONGLONG position = 0;
  m_access->GetPosition(&position);
  const LONGLONG inputTime = position - kInputLatency;
  if (IsKeyPress(*event)) {
    // A slot with eStatus 0 is free. A press that finds none is not recorded but still counts
    // towards the chord below.
    for (tagMPEVENT& held : m_heldKeys)
      if (held.eStatus == 0) {
        held = *event;
        break;
      }
    for (int i = 0; i <= m_lastPending && i < kTableSize; ++i) {
      if (m_pending[i].byPost1 != event->byPost1) continue;
      // UnlightLamp changes velocity and channel, so it gets a copy and the batch's event stays as
      // played.
      tagMPEVENT copy = *event;
      UnlightLamp(&copy);
      m_pending[i].byPost1 = 0;
    }
    // A struck note has its number set to 0, so the keys of a chord such as 60, 64, 67 may come in
    // any order and need not be held together. The last one resumes the song.
    bool allHeld = true;
    for (int i = 0; i <= m_lastPending && i < kTableSize; ++i)
      if (m_pending[i].byPost1 != 0) allHeld = false;
    if (allHeld) {
      m_lastPending = -1;
      Resume();
    }
    return;
  }
  // Only a key recorded at its press is handled here; other releases change nothing.
  for (tagMPEVENT& held : m_heldKeys) {
    if (held.eStatus == 0 || held.byPost1 != event->byPost1) continue;
    m_lastRelease = inputTime;
    tagMPEVENT copy = *event;
    UnlightKey(&copy);
    held = tagMPEVENT{};
    break;
  }
}

} // namespace lesson
