// The track view's scrolling: its two bars in units of 20 pixels, the wheel, the drag scroll
// of message 1125 and the horizontal range from the song's length.

#include "views/ui/CTrkBlkView.h"

#include "pluginhost/ui/CMasterTrackSection.h"
#include "views/model/ScrollSteps.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace views {

namespace {

/// The scroll-bar code of a slider action; -1 for actions the view does not step by.
int ScrollCode(int action) {
  // A dragged thumb becomes code 5; code 4 is never produced here. Jumps to the minimum or maximum
  // fall to -1.
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return 0;
    case QAbstractSlider::SliderSingleStepAdd: return 1;
    case QAbstractSlider::SliderPageStepSub: return 2;
    case QAbstractSlider::SliderPageStepAdd: return 3;
    case QAbstractSlider::SliderMove: return 5;
    default: return -1;
  }
}

} // namespace

void CTrkBlkView::UpdateHorizontalRange() {
  std::int32_t end = 0;
  {
    // The lock is held only to read the song's end, not during the widget calls below.
    song::SongLockHold hold(m_song.Lock(), song::CSongLock::Shared);
    end = m_song.GetSongEndTick();
  }
  // Setting the range can make Qt clamp the value, so signals stay blocked until the value matches
  // the pane again.
  const QSignalBlocker quiet(m_hbar);
  m_hbar->setRange(0, HorizontalRangeUnits(end, m_pane->TimeLine()));
  // Whole units only: an origin of 130 pixels gives position 6. Qt limits the value to the range
  // just set, whereas PlaceBar would extend it.
  m_hbar->setValue(m_pane->GetScrollOrigin().x() / kScrollUnit);
}

// ---- Scrolling --------------------------------------------------------------------------------

void CTrkBlkView::PlaceBar(QScrollBar& bar, int position) {
  const QSignalBlocker quiet(&bar);
  // Qt clamps a value to the maximum, so the range grows first: with a maximum of 10, position 14
  // raises it to 14.
  if (bar.maximum() < position) bar.setMaximum(position);
  bar.setValue(position);
}

void CTrkBlkView::FollowOrigin(QScrollBar& bar, int origin) { PlaceBar(bar, PositionForOrigin(origin)); }

void CTrkBlkView::OnBarAction(QScrollBar& bar, int action) {
  const int code = ScrollCode(action);
  // Must be read before the reset below. During actionTriggered the slider position is already the
  // target, while value is still the old one.
  const int thumb = bar.sliderPosition();
  // The view places the bar itself: the slider's own step is taken back.
  bar.setSliderPosition(bar.value());
  // The reset has already happened, so an action without a code leaves the bar where it was.
  if (code < 0) return;
  if (&bar == m_hbar) ScrollHorizontal(code, thumb);
  else ScrollVertical(code, thumb);
}

void CTrkBlkView::ScrollHorizontal(int code, int thumb) {
  // Codes 4 and 5 carry their own position in thumb; the line and page codes start from the bar's
  // current value.
  const int position = code >= 4 ? thumb : m_hbar->value();
  const ScrollStep step = HorizontalScrollStep(code, position, m_hbar->width(), m_pane->GetScrollOrigin().x());
  if (!step.moved) return;
  PlaceBar(*m_hbar, step.position);
  m_pane->ScrollContents(step.deltaPixels, 0);
  // The section moves by the same pixels as the pane, which keeps their time axes aligned.
  m_master->Scroll(step.deltaPixels, 0);
}

void CTrkBlkView::ScrollVertical(int code, int thumb) {
  const int position = code >= 4 ? thumb : m_vbar->value();
  const ScrollStep step = VerticalScrollStep(code, position, m_pane->height(), m_pane->GetScrollOrigin().y());
  if (!step.moved) return;
  PlaceBar(*m_vbar, step.position);
  m_pane->ScrollContents(0, step.deltaPixels);
  // The parameter view's rows follow by the same amount to stay level with the pane's bands.
  m_paramView->ScrollPanes(step.deltaPixels);
}

void CTrkBlkView::AutoScroll(std::uint32_t directions) {
  const AutoScrollStep step = AutoScrollPixels(directions);
  // The pane scrolls first, because the bars are then placed from its new origin.
  m_pane->ScrollContents(step.dx, step.dy);
  if (step.dx != 0) {
    m_master->Scroll(step.dx, 0);
    FollowOrigin(*m_hbar, m_pane->GetScrollOrigin().x());
  }
  if (step.dy != 0) {
    FollowOrigin(*m_vbar, m_pane->GetScrollOrigin().y());
    m_paramView->ScrollPanes(step.dy);
  }
}

void CTrkBlkView::wheelEvent(QWheelEvent* event) {
  // A vertical turn is preferred and a sideways one is the fallback; both scroll horizontally.
  // Only the sign counts, so a delta of 120 or of 240 is one line back.
  const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
  if (delta == 0 || !IsCreated()) {
    QWidget::wheelEvent(event);
    return;
  }
  ScrollHorizontal(delta > 0 ? 0 : 1);
  event->accept();
}

} // namespace views
