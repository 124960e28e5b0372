#pragma once
// Buttons that repeat while held. CRgnRepeatButton sends its command 500 ms after the press
// and then every 100 ms while the pointer is over it, and once more on a release over it.
// CRgnAccelButton first sends a step command every step period, and after `threshold`
// milliseconds of stepping the main command every 100 ms. With the stop-while-held option a
// press during playback stops the player (Stop) and the release restarts it (Play); moving off
// restarts and moving back on stops it again. The timers run on a WidgetTimer, so that tests
// can move time by hand. [UI thread]

#include "controls/transport/CRgnBtn.h"
#include "shared/timers/WidgetTimer.h"

#include <memory>

namespace transport {

class CRgnRepeatButton : public CRgnPushButton {
 public:
  CRgnRepeatButton();
  ~CRgnRepeatButton() override;

  /// Replaces the button's timer (the default runs on Qt's timers).
  void UseTimer(std::unique_ptr<timers::WidgetTimer> timer);
  /// Whether a press during playback stops the player until the release.
  void SetStopWhileHeld(bool on) { m_bStopWhileHeld = on; }
  bool TimerRunning() const { return m_timer->Pending(); }

  void CancelMode() override;

 protected:
  /// Starts the repeat of a new press.
  virtual void StartRepeat();
  void StopRepeat();
  /// Restarts playback when this press stopped it.
  void RestartPlayback();

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  std::unique_ptr<timers::WidgetTimer> m_timer;
  bool m_bStoppedPlayback = false;
  bool m_bStopWhileHeld = false;

 private:
  void MakeSchedule();
  std::unique_ptr<timers::RepeatSchedule> m_repeat;
};

class CRgnAccelButton : public CRgnRepeatButton {
 public:
  using CRgnBtn::Setup;
  /// CRgnBtn's Setup forms with the step period (ms), the threshold (ms) and the step command.
  BOOL Setup(int x, int y, CommandCallback callback, const POINT* points, int count, int shape,
             UINT command, UINT pictureId, BYTE stateMask, int pictureKind, UINT stepPeriod,
             UINT threshold, UINT stepCommand);
  BOOL Setup(int x, int y, CommandCallback callback, const POINT* points, int count, int shape,
             UINT command, const pictures::CPngImage* picture, BYTE stateMask, UINT stepPeriod,
             UINT threshold, UINT stepCommand);

 protected:
  void StartRepeat() override;
  UINT ReleaseCommand() const override;

 private:
  void SetAccel(UINT stepPeriod, UINT threshold, UINT stepCommand);
  void OnTimer();

  UINT m_nStepPeriod = 0;
  UINT m_nThreshold = 0;
  UINT m_nElapsed = 0;
  UINT m_nStepCommand = 0;
};

} // namespace transport
