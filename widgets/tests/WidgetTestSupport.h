#pragma once
// What the widget tests share: mouse events with an explicit button state, and a scroll target
// that records each report with the time of the hand-moved clock.

#include "shared/timers/WidgetTimer.h"
#include "widgets/CScrlBar.h"
#include "widgets/ScrollTarget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace widgets::test {

/// Sends a mouse event of `type` at `pos` (client coordinates of `widget`).
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget.mapToGlobal(pos)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}
inline void Press(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonPress, p, b, b);
}
inline void Move(QWidget& w, QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, held);
}
inline void Release(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  SendMouse(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}

/// One report of a bar.
struct Report {
  std::int64_t at;
  Qt::Orientation orientation;
  ScrollCode code;
  std::uint32_t position;
};

/// A parent window that records what its bars report and, like a view, pages by `page`.
class RecordingTarget : public QWidget, public ScrollTarget {
 public:
  explicit RecordingTarget(timers::ManualClock& clock, std::uint32_t page = 10) : m_clock(clock), m_page(page) {}
  void OnScrollBar(Qt::Orientation orientation, ScrollCode code, CScrlBar& bar) override {
    if (code == kPageDown) bar.SetPos(bar.GetPos() + m_page);
    if (code == kPageUp) bar.SetPos(bar.GetPos() > m_page ? bar.GetPos() - m_page : 0);
    reports.push_back({m_clock.Now(), orientation, code, bar.GetPos()});
  }
  std::vector<std::int64_t> TimesOf(ScrollCode code) const {
    std::vector<std::int64_t> times;
    for (const Report& r : reports)
      if (r.code == code) times.push_back(r.at);
    return times;
  }
  std::vector<Report> reports;

 private:
  timers::ManualClock& m_clock;
  std::uint32_t m_page;
};

} // namespace widgets::test
