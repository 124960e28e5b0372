/*
 * Drives the commands of a held button from one timer. A tracked press may first stop the player
 * and then calls the virtual StartRepeat; ticks send a command only while m_bPressed is set. A
 * release stops the timer and restarts playback that the press had stopped. The accelerating
 * button does without the fixed schedule and re-arms the same timer itself, with m_nElapsed
 * choosing the command for a tick or a release.
 */
#include "controls/transport/CRgnRepeatButton.h"

#include <QMouseEvent>

namespace transport {

namespace {

constexpr int kFirstDelayMs = 500;
constexpr int kRepeatMs = 100;

} // namespace

CRgnRepeatButton::CRgnRepeatButton() : m_timer(std::make_unique<timers::QtWidgetTimer>()) {
  MakeSchedule();
}

CRgnRepeatButton::~CRgnRepeatButton() {
  m_repeat.reset();
  m_timer->Stop();
}

void CRgnRepeatButton::UseTimer(std::unique_ptr<timers::WidgetTimer> timer) {
  // The schedule was built on the old timer, so it must go before the assignment destroys that
  // timer; a repeat under way is not resumed on the new one.
  m_repeat.reset();
  m_timer = std::move(timer);
  MakeSchedule();
}

void CRgnRepeatButton::MakeSchedule() {
  // The repeat keeps running while the button is held; it fires only while shown pressed.
  m_repeat = std::make_unique<timers::RepeatSchedule>(
      *m_timer, std::vector<int>{kFirstDelayMs, kRepeatMs}, [this] {
        if (m_bPressed) SendCommand(m_nCommand);
      });
}

void CRgnRepeatButton::StartRepeat() { m_repeat->Start(); }

void CRgnRepeatButton::StopRepeat() {
  // Both are stopped because CRgnAccelButton runs m_timer directly, without m_repeat.
  m_repeat->Stop();
  m_timer->Stop();
}

void CRgnRepeatButton::RestartPlayback() {
  if (m_bStopWhileHeld && m_bStoppedPlayback) {
    // Cleared before sending, so a callback that leads back here cannot send Play twice.
    m_bStoppedPlayback = false;
    SendCommand(kCommandPlay);
  }
}

void CRgnRepeatButton::mousePressEvent(QMouseEvent* event) {
  CRgnPushButton::mousePressEvent(event);
  if (m_bDisabled || !m_bTracking) return;
  if (m_bStopWhileHeld) {
    m_bStoppedPlayback = ParentIsPlaying(this);
    if (m_bStoppedPlayback) SendCommand(kCommandStop);
  }
  StartRepeat();
}

void CRgnRepeatButton::mouseMoveEvent(QMouseEvent* event) {
  CRgnPushButton::mouseMoveEvent(event);
  if (m_bDisabled || !m_bStoppedPlayback || !m_bStopWhileHeld) return;
  // A command goes out only when player and pointer disagree, so once the player has followed,
  // further moves send nothing.
  const bool playing = ParentIsPlaying(this);
  if (playing && m_bPressed) SendCommand(kCommandStop);
  if (!playing && !m_bPressed) SendCommand(kCommandPlay);
}

void CRgnRepeatButton::mouseReleaseEvent(QMouseEvent* event) {
  CRgnPushButton::mouseReleaseEvent(event);
  if (m_bDisabled) return;
  StopRepeat();
  RestartPlayback();
}

void CRgnRepeatButton::CancelMode() {
  CRgnPushButton::CancelMode();
  StopRepeat();
}

// ---- CRgnAccelButton -----------------------------------------------------------------------

void CRgnAccelButton::SetAccel(UINT stepPeriod, UINT threshold, UINT stepCommand) {
  m_nStepPeriod = stepPeriod;
  m_nThreshold = threshold;
  m_nStepCommand = stepCommand;
  m_nElapsed = 0;
}

BOOL CRgnAccelButton::Setup(int x, int y, CommandCallback callback, const POINT* points, int count,
                            int shape, UINT command, UINT pictureId, BYTE stateMask,
                            int pictureKind, UINT stepPeriod, UINT threshold, UINT stepCommand) {
  SetAccel(stepPeriod, threshold, stepCommand);
  return CRgnBtn::Setup(x, y, std::move(callback), points, count, shape, command, pictureId,
                        stateMask, pictureKind);
}

BOOL CRgnAccelButton::Setup(int x, int y, CommandCallback callback, const POINT* points, int count,
                            int shape, UINT command, const pictures::CPngImage* picture,
                            BYTE stateMask, UINT stepPeriod, UINT threshold, UINT stepCommand) {
  SetAccel(stepPeriod, threshold, stepCommand);
  return CRgnBtn::Setup(x, y, std::move(callback), points, count, shape, command, picture,
                        stateMask);
}

void CRgnAccelButton::StartRepeat() {
  m_nElapsed = 0;
  m_timer->Start(kFirstDelayMs, [this] { OnTimer(); });
}

// With a period of 200 and a threshold of 600, steps go out 500, 700 and 900 ms after the press;
// m_nElapsed is then 600 and the main command follows at 1000, 1100 and so on. Off the button the
// timer keeps running but m_nElapsed stands still.
void CRgnAccelButton::OnTimer() {
  if (m_bPressed) {
    if (m_nElapsed < m_nThreshold) {
      SendCommand(m_nStepCommand);
      m_nElapsed += m_nStepPeriod;
    } else {
      SendCommand(m_nCommand);
    }
  }
  const int next = m_nElapsed < m_nThreshold ? static_cast<int>(m_nStepPeriod) : kRepeatMs;
  m_timer->Start(next, [this] { OnTimer(); });
}

// A short click leaves m_nElapsed at 0 and so sends the step command, unless the threshold is 0.
UINT CRgnAccelButton::ReleaseCommand() const {
  return m_nElapsed < m_nThreshold ? m_nStepCommand : m_nCommand;
}

} // namespace transport
