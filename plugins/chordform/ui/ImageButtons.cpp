/*
 * Turns mouse input into command ids and picture changes for the arrows and the high/low switch.
 * The base class keeps a capture flag and passes raw events on as press, drag and release hooks,
 * which the two button kinds fill in with their own timing. The picture sets are borrowed, so
 * their owner has to outlive the buttons. A button is constructed first and then gets its position
 * and commands from Create.
 */
#include "plugins/chordform/ui/ImageButtons.h"

#include "plugins/chordform/ChordFormState.h"
#include "plugins/chordform/ui/SkinPlacement.h"
#include "shared/pictures/CPngImage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace chordform {

namespace {

TimerFactory& Factory() {
  static TimerFactory factory;
  return factory;
}

// The factory is asked once, when a button is constructed; replacing it later leaves existing
// buttons on the timer they have.
std::unique_ptr<timers::WidgetTimer> MakeTimer() {
  if (const TimerFactory& factory = Factory()) return factory();
  return std::make_unique<timers::QtWidgetTimer>();
}

} // namespace

void SetButtonTimerFactory(TimerFactory factory) { Factory() = std::move(factory); }

// ---- ImageButton -----------------------------------------------------------------------------

ImageButton::ImageButton(QWidget* parent, CommandSink sink)
    : PictureButton(parent, widgets::ButtonInput::Window), m_sink(std::move(sink)) {
  // Every pixel is painted here: the window picture under the button, then its picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The pictures are set before placing because placing also shows the button. When the position
// cannot be read, the recorded placement stays empty.
bool ImageButton::CreateFromPictures(int positionId, const pictures::CPngImage* pictures) {
  ShowPictures(pictures);
  const QSize size(pictures[0].GetWidth(), pictures[0].GetHeight());
  const std::optional<QRect> placement = PlaceAtLayoutPosition(*this, positionId, size);
  if (!placement) return false;
  m_placement = *placement;
  return true;
}

void ImageButton::ShowPictures(const pictures::CPngImage* pictures) {
  if (pictures == m_pictures) return;
  m_pictures = pictures;
  SetStatePicture(widgets::kPictureNormal, QPixmap::fromImage(pictures[0].Image()));
  SetStatePicture(widgets::kPictureDown, QPixmap::fromImage(pictures[1].Image()));
  SetStatePicture(widgets::kPictureDisabled, QPixmap::fromImage(pictures[2].Image()));
}

const pictures::CPngImage* ImageButton::CurrentPicture() const {
  if (!m_pictures) return nullptr;
  switch (CurrentState()) {
    case widgets::kPictureDisabled: return &m_pictures[2];
    case widgets::kPictureDown: return &m_pictures[1];
    default: return &m_pictures[0];
  }
}

// The flag is cleared before the hook runs, so a second cancel raised from a command sent there
// does nothing.
void ImageButton::CancelMode() {
  if (!m_captured) return;
  m_captured = false;
  OnRelease(false);
}

void ImageButton::Send(UINT command) const {
  if (m_sink) m_sink(command);
}

void ImageButton::paintEvent(QPaintEvent* event) {
  {
    // The inner scope ends this painter before the base class paints, as Qt allows one active
    // painter on a widget.
    QPainter painter(this);
    PaintSkinUnder(painter, m_placement.topLeft(), size());
  }
  PictureButton::paintEvent(event);
}

void ImageButton::changeEvent(QEvent* event) {
  PictureButton::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) OnEnable(isEnabled());
}

// The press is tracked here, not by the push button: a press sends at once and a release
// outside still reaches the button's rules.
void ImageButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // Qt keeps sending this widget the mouse while the button is down: that is the capture.
  m_captured = true;
  OnPress();
}

// Qt reports the second press of a quick pair as a double click; without this, fast clicking would
// lose every other press.
void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_captured) return QWidget::mouseReleaseEvent(event);
  m_captured = false;
  OnRelease(rect().contains(event->position().toPoint()));
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
  if (!m_captured) return QWidget::mouseMoveEvent(event);
  OnDrag(rect().contains(event->position().toPoint()));
}

// ---- RepeatButton ----------------------------------------------------------------------------

RepeatButton::RepeatButton(QWidget* parent, CommandSink sink, const pictures::CPngImage* pictures,
                           const std::vector<int>& intervalsMs)
    : ImageButton(parent, std::move(sink)), m_pictures(pictures), m_intervals(intervalsMs),
      m_timer(MakeTimer()) {}

bool RepeatButton::Create(int positionId, UINT command, UINT releaseCommand) {
  m_command = command;
  m_releaseCommand = releaseCommand;
  return CreateFromPictures(positionId, m_pictures);
}

void RepeatButton::OnPress() {
  ShowPressed(true);
  Send(m_command);
  m_index = 0;
  StartTimer();
}

// Where the release happens does not matter: the release command goes out inside or outside, and
// also after a drag out has already stopped the timer.
void RepeatButton::OnRelease(bool) {
  m_timer->Stop();
  Send(m_releaseCommand);
  ShowPressed(false);
}

// Leaving the button pauses the repetition without the release command. Coming back sends the
// command again and resumes at the interval reached, since only a press resets the index.
void RepeatButton::OnDrag(bool inside) {
  if (!inside) {
    m_timer->Stop();
    ShowPressed(false);
    return;
  }
  if (!m_timer->Pending()) {
    StartTimer();
    Send(m_command);
  }
  ShowPressed(true);
}

void RepeatButton::StartTimer() {
  if (m_intervals.empty()) return;
  m_timer->Start(m_intervals[m_index], [this] { OnTimer(); });
}

void RepeatButton::OnTimer() {
  // With intervals 400, 100 the first wait is 400 ms and each later one 100 ms: the index goes
  // from 0 to 1 and stays there.
  if (m_index + 1 < m_intervals.size()) ++m_index;
  // The next interval is set before the command goes out, so a command that ends the press
  // (a release, a cancel, the window closing) also ends the repetition.
  StartTimer();
  Send(m_command);
}

// ---- PositionSwitch --------------------------------------------------------------------------

PositionSwitch::PositionSwitch(QWidget* parent, CommandSink sink, const pictures::CPngImage* pictures,
                               const ChordFormState& state)
    : ImageButton(parent, std::move(sink)), m_pictures(pictures), m_state(state) {}

bool PositionSwitch::Create(int positionId, UINT command) {
  m_command = command;
  return CreateFromPictures(positionId, CurrentSet());
}

// The six pictures lie in one row, High at 0 to 2 and Low at 3 to 5.
const pictures::CPngImage* PositionSwitch::CurrentSet() const { return &m_pictures[m_state.high ? 0 : 3]; }

// Each change of look takes the set the high flag names at that moment.
void PositionSwitch::OnEnable(bool) { Refresh(); }

void PositionSwitch::OnPress() {
  Refresh();
  ShowPressed(true);
}

// The command goes out before the refresh, so when it flips the high flag the switch shows the new
// set at once.
void PositionSwitch::OnRelease(bool inside) {
  if (inside) Send(m_command);
  Refresh();
  ShowPressed(false);
}

void PositionSwitch::OnDrag(bool inside) {
  Refresh();
  ShowPressed(inside);
}

} // namespace chordform
