#include "plugins/chordform/ui/ImageButtons.h"

#include "plugins/chordform/ChordFormState.h"
#include "shared/pictures/CPngImage.h"

#include <QEvent>
#include <QMouseEvent>

namespace chordform {

namespace {

TimerFactory& Factory() {
  static TimerFactory factory;
  return factory;
}

std::unique_ptr<timers::WidgetTimer> MakeTimer() {
  if (const TimerFactory& factory = Factory()) return factory();
  return std::make_unique<timers::QtWidgetTimer>();
}

} // namespace

void SetButtonTimerFactory(TimerFactory factory) { Factory() = std::move(factory); }

// ---- ImageButton -----------------------------------------------------------------------------

ImageButton::ImageButton(QWidget* parent, CommandSink sink)
    : PictureWnd(parent), m_sink(std::move(sink)) {}

bool ImageButton::CreateFromPicture(int positionId, const pictures::CPngImage& first) {
  m_picture = &first;
  return Create(positionId, QSize(first.GetWidth(), first.GetHeight()));
}

void ImageButton::ShowPicture(const pictures::CPngImage* picture) {
  if (picture == m_picture) return;
  m_picture = picture;
  repaint();
}

void ImageButton::CancelMode() {
  if (!m_captured) return;
  m_captured = false;
  OnRelease(false);
}

void ImageButton::Send(UINT command) const {
  if (m_sink) m_sink(command);
}

void ImageButton::Draw(pictures::DeviceContext& dc) {
  if (m_picture) m_picture->Draw(&dc, 0, 0);
}

void ImageButton::changeEvent(QEvent* event) {
  PictureWnd::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) OnEnable(isEnabled());
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return PictureWnd::mousePressEvent(event);
  // Qt keeps sending this widget the mouse while the button is down: that is the capture.
  m_captured = true;
  OnPress();
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_captured) return PictureWnd::mouseReleaseEvent(event);
  m_captured = false;
  OnRelease(rect().contains(event->position().toPoint()));
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
  if (!m_captured) return PictureWnd::mouseMoveEvent(event);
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
  return CreateFromPicture(positionId, m_pictures[0]);
}

void RepeatButton::OnEnable(bool enabled) { ShowPicture(&m_pictures[enabled ? 0 : 2]); }

void RepeatButton::OnPress() {
  ShowPicture(&m_pictures[1]);
  Send(m_command);
  m_index = 0;
  StartTimer();
}

void RepeatButton::OnRelease(bool) {
  m_timer->Stop();
  Send(m_releaseCommand);
  ShowPicture(&m_pictures[0]);
}

void RepeatButton::OnDrag(bool inside) {
  if (!inside) {
    m_timer->Stop();
    ShowPicture(&m_pictures[0]);
    return;
  }
  if (!m_timer->Pending()) {
    StartTimer();
    Send(m_command);
  }
  ShowPicture(&m_pictures[1]);
}

void RepeatButton::StartTimer() {
  if (m_intervals.empty()) return;
  m_timer->Start(m_intervals[m_index], [this] { OnTimer(); });
}

void RepeatButton::OnTimer() {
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
  return CreateFromPicture(positionId, *Picture(Normal));
}

const pictures::CPngImage* PositionSwitch::Picture(Kind kind) const {
  return &m_pictures[(m_state.high ? 0 : 3) + kind];
}

void PositionSwitch::OnEnable(bool enabled) { ShowPicture(Picture(enabled ? Normal : Disabled)); }

void PositionSwitch::OnPress() { ShowPicture(Picture(Pressed)); }

void PositionSwitch::OnRelease(bool inside) {
  if (inside) Send(m_command);
  ShowPicture(Picture(Normal));
}

void PositionSwitch::OnDrag(bool inside) { ShowPicture(Picture(inside ? Pressed : Normal)); }

void PositionSwitch::Refresh() {
  for (int kind = Normal; kind <= Disabled; ++kind) {
    const pictures::CPngImage* other = &m_pictures[(m_state.high ? 3 : 0) + kind];
    if (CurrentPicture() == other) ShowPicture(Picture(static_cast<Kind>(kind)));
  }
}

} // namespace chordform
