#pragma once
// The chord-form window's buttons: ImageButton (a picture button over the window picture, with
// a normal, a pressed and a disabled picture, that tracks the mouse itself while it holds the
// press), RepeatButton (an arrow that sends its command at once and then on the
// skin's intervals while held, the last interval repeating, and a release command when let
// go) and PositionSwitch (the high/low switch, showing the High or the Low pictures by the
// model's high flag). Commands go to the sink the owner gives, as the parent's commands.
// [UI thread]

#include "platform/com/WinTypes.h"
#include "shared/timers/WidgetTimer.h"
#include "widgets/PictureButton.h"

#include <QRect>

#include <functional>
#include <memory>
#include <vector>

namespace pictures {
class CPngImage;
}

namespace chordform {

struct ChordFormState;

/// Receives a button's command ids.
using CommandSink = std::function<void(UINT command)>;
/// Makes the timer of a repeating button.
using TimerFactory = std::function<std::unique_ptr<timers::WidgetTimer>()>;

/// The factory of the buttons made from now on; null restores Qt timers. Tests pass timers on
/// a clock they move.
void SetButtonTimerFactory(TimerFactory factory);

class ImageButton : public widgets::PictureButton {
 public:
  ImageButton(QWidget* parent, CommandSink sink);

  /// Creates the button at layout position `positionId` showing `pictures` (normal, pressed,
  /// disabled; borrowed), its size that of the normal picture.
  bool CreateFromPictures(int positionId, const pictures::CPngImage* pictures);
  /// The placement in the parent's coordinates, recorded at creation.
  const QRect& Placement() const { return m_placement; }
  /// The picture shown now: the disabled, the pressed or the normal one of the current set.
  const pictures::CPngImage* CurrentPicture() const;
  /// The system took the press away: a held press ends as released outside.
  void CancelMode();

 protected:
  /// Shows `pictures` (normal, pressed, disabled; borrowed) from now on.
  void ShowPictures(const pictures::CPngImage* pictures);
  /// Shows the pressed picture, or the normal one.
  void ShowPressed(bool pressed) { setDown(pressed); }
  virtual void OnEnable(bool) {}
  virtual void OnPress() = 0;
  virtual void OnRelease(bool inside) = 0;
  virtual void OnDrag(bool inside) = 0;

  void Send(UINT command) const;
  /// The window picture under the button, then the current picture.
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  CommandSink m_sink;
  const pictures::CPngImage* m_pictures = nullptr;
  QRect m_placement;
  bool m_captured = false;
};

class RepeatButton final : public ImageButton {
 public:
  /// `pictures` (normal, pressed, disabled) and `intervalsMs` are borrowed from the skin.
  RepeatButton(QWidget* parent, CommandSink sink, const pictures::CPngImage* pictures,
               const std::vector<int>& intervalsMs);
  bool Create(int positionId, UINT command, UINT releaseCommand);
  bool Repeating() const { return m_timer->Pending(); }

 protected:
  void OnPress() override;
  void OnRelease(bool inside) override;
  void OnDrag(bool inside) override;

 private:
  void StartTimer();
  void OnTimer();

  const pictures::CPngImage* m_pictures;
  const std::vector<int>& m_intervals;
  std::unique_ptr<timers::WidgetTimer> m_timer;
  UINT m_command = 0;
  UINT m_releaseCommand = 0;
  std::size_t m_index = 0;
};

class PositionSwitch final : public ImageButton {
 public:
  /// `pictures` (High normal, pressed, disabled, then Low) are borrowed from the skin; the
  /// state's high flag decides which set shows.
  PositionSwitch(QWidget* parent, CommandSink sink, const pictures::CPngImage* pictures,
                 const ChordFormState& state);
  bool Create(int positionId, UINT command);
  /// After the model changed elsewhere: shows the same kind of picture of the current set.
  void Refresh() { ShowPictures(CurrentSet()); }

 protected:
  void OnEnable(bool enabled) override;
  void OnPress() override;
  void OnRelease(bool inside) override;
  void OnDrag(bool inside) override;

 private:
  /// The High pictures or the Low ones, by the state's high flag.
  const pictures::CPngImage* CurrentSet() const;

  const pictures::CPngImage* m_pictures;
  const ChordFormState& m_state;
  UINT m_command = 0;
};

} // namespace chordform
