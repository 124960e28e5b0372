// CGrade: taking a score.
#include "plugins/lesson/CGrade.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/LessonIds.h"

namespace lesson {

CGrade::CGrade() {
  // Sets the capacity that OnPartEvent treats as its limit, so recording never reallocates; the
  // clear() in OnScoreButton keeps it.
  m_played.reserve(kPlayedNoteCapacity);
  m_button.toolTip = kStrScoreSelectPart;
}

int CGrade::Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access) {
  m_doc = document;
  m_view = view;
  m_access = access;
  return 1;
}

bool CGrade::Playing() const { return m_doc->TransportState() & 0x1; }

void CGrade::ReadPartChannels() {
  m_doc->GetPartChannels(&m_channels[0], &m_channels[1], &m_channels[2], &m_channels[3]);
}

bool CGrade::AnyPartChosen() const {
  for (int c : m_channels)
    if (c != -1) return true;
  return false;
}

void CGrade::DisableWith(UINT toolTip) {
  m_button.disabled = true;
  m_button.toolTip = toolTip;  // an empty tip while playing is the same as none here
  if (Playing()) m_button.toolTip = 0;
}

void CGrade::Initialize() {
  ReadPartChannels();
  m_button.disabled = !AnyPartChosen();
  if (Playing()) m_button.toolTip = 0;
}

void CGrade::SetScoring(int on) {
  m_scoring = on;
  m_doc->SetScoring(on);
}

void CGrade::OnScoreButton(bool checked) {
  sys::CriticalSectionLock hold(m_doc->LessonLock());
  m_button.checked = checked;
  if (!checked) {
    SetScoring(0);
    m_state = 0;
    return;
  }
  SetScoring(1);
  m_state = 1;
  // Marks the stop requested below as this object's own, so a code 3 it causes is not scored.
  // While m_state is 1, OnPartEvent records nothing.
  m_ownStop = 1;
  {
    // The player may wait for its transport thread, which may wait for the lesson lock.
    sys::CriticalSection& lock = m_doc->LessonLock();
    // The lock must be entered again before this block ends, since hold leaves it once more on
    // return.
    lock.Leave();
    m_access->Stop();
    m_access->LocateToStart();
    lock.Enter();
  }
  m_lastTime = 0;
  ReadPartChannels();
  const DWORD resolution = m_doc->Resolution();
  // Three sixteenths of the resolution, each quotient rounded down: 480 gives 30 + 60 = 90, and
  // 120 gives 7 + 15 = 22.
  m_tolerance = static_cast<int>(resolution / 16 + resolution / 8);
  m_played.clear();
  m_shownScore = -1;
  // Set again in case a Reset ran while the lock was open; with scoring still on, the document
  // ignores the repeat.
  SetScoring(1);
  m_state = 2;
}

void CGrade::OnPartEvent(DWORD batchKind, DWORD, tagMPEVENT* event) {
  if (!(batchKind & kBatchInput) || !event) return;
  LONGLONG position = 0;
  m_access->GetPosition(&position);
  if (m_state != 2 || !m_scoring || !Playing() || !IsKeyPress(*event)) return;
  if (m_played.size() == m_played.capacity()) return;  // full: the note is not recorded
  tagMPEVENT played = *event;
  // The press is stored 10 units before the position just read: 480 becomes 470.
  played.rtTime = position - 10;
  m_played.push_back(played);
}

void CGrade::OnTime(LONGLONG time) {
  // Zero is ignored so that a return to the start does not erase the last time, which ComputeScore
  // receives at the stop.
  if (time > 0) m_lastTime = time;
}

void CGrade::CountUpStep(int randomScore) { m_shownScore = randomScore % 1000; }

void CGrade::FinishCountUp() {
  if (!m_countingUp) return;
  m_countingUp = false;
  m_shownScore = m_pendingScore;
  SetScoring(0);
  m_state = 0;
  m_button.checked = false;
}

void CGrade::Reset() {
  SetScoring(0);
  m_state = 0;
  m_button.checked = false;
  ReadPartChannels();
  if (!AnyPartChosen()) DisableWith(kStrScoreSelectPart);
  else if (m_doc->GetLessonMode() != LESSON_OFF) DisableWith(kStrScoreDisable);
  else m_button = ButtonState{};
}

void CGrade::OnLessonNotify(int code, const tagMPMSG*) {
  if (!m_doc->IsConnected()) {
    m_button.disabled = true;
    m_button.toolTip = 0;
    return;
  }
  switch (code) {
    case 1:
      Reset();
      if (m_loop) DisableWith(kStrScoreDisable);
      break;
    case 2:
      // Once notes are being recorded, the next code 3 has to be scored, even if the stop made by
      // OnScoreButton brought no notice that cleared the flag.
      if (m_scoring && m_state == 2) m_ownStop = 0;
      m_button.toolTip = 0;
      break;
    case 3:
      if (m_ownStop) {
        m_ownStop = 0;
      } else if (m_scoring) {
        // State 3 ends the recording, while scoring stays on until FinishCountUp. If the message
        // cannot be posted, that runs at once, so the score still appears and the state returns to
        // 0.
        m_state = 3;
        CGrade_Point point;
        m_pendingScore = point.ComputeScore(*m_doc, m_played, m_lastTime, m_tolerance);
        m_countingUp = true;
        // The window runs the count-up on its timer, then calls FinishCountUp.
        if (!m_window || !sys::PostMessage(m_window, WM_COMMAND, kCmdCountUp, 0)) FinishCountUp();
      }
      ReadPartChannels();
      m_button.toolTip = !AnyPartChosen() ? kStrScoreSelectPart
                         : m_doc->GetLessonMode() != LESSON_OFF ? kStrScoreDisable
                                                                 : 0;
      break;
    case 8:
      m_loop = true;
      // Reset may enable the button again, so DisableWith has to follow it.
      Reset();
      DisableWith(kStrScoreDisable);
      break;
    case 9:
      m_loop = false;
      Reset();
      break;
    case 10: Reset(); break;
    case 20:
      if (m_scoring && m_state == 2 && !Playing() && m_lastTime > 0) Reset();
      break;
    case 21: m_shownScore = -1; break;
    default: break;
  }
}

void CGrade::SetLessonMode(DWORD mode) {
  if (mode != LESSON_OFF) {
    SetScoring(0);
    DisableWith(kStrScoreDisable);
    return;
  }
  ReadPartChannels();
  m_button.disabled = false;
  m_button.toolTip = 0;
  // The later call wins: with a loop and no part chosen, the tip ends as kStrScoreSelectPart, or
  // as 0 while playing.
  if (m_loop) DisableWith(kStrScoreDisable);
  if (!AnyPartChosen()) DisableWith(kStrScoreSelectPart);
}

} // namespace lesson
