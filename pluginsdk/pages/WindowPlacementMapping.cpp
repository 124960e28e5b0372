/*
 * Saves a window's position as a WindowPlacement and restores it, moving windows that would lie
 * off their screen back into it.
 */
#include "pluginsdk/pages/WindowPlacementMapping.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace pluginpages {

WindowPlacement PlacementOf(const QWidget& window) {
  WindowPlacement p;
  // A maximised or minimised window stores the rectangle it returns to, not its present one.
  const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
  p.showCommand = window.isMinimized() ? kShowMinimized : window.isMaximized() ? kShowMaximized : kShowNormal;
  p.minX = p.minY = p.maxX = p.maxY = -1;
  p.left = normal.left();
  p.top = normal.top();
  p.right = normal.left() + normal.width();
  p.bottom = normal.top() + normal.height();
  return p;
}

void ApplyPlacement(QWidget& window, const WindowPlacement& p) {
  // An empty rectangle, as in a default WindowPlacement, leaves the geometry alone.
  if (p.right > p.left && p.bottom > p.top) {
    window.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    KeepOnScreen(window);
  }
  if (p.showCommand == kShowMinimized)
    window.showMinimized();
  else if (p.showCommand == kShowMaximized)
    window.showMaximized();
}

QRect MovedInto(const QRect& frame, const QRect& area) {
  QPoint place = frame.topLeft();
  // In an area from 0 to 1919, a frame 400 wide at 1800 moves to 1520. A frame wider than the area
  // would get a negative place, and the outer max keeps its left edge visible.
  place.setX(std::max(area.left(), std::min(place.x(), area.right() + 1 - frame.width())));
  place.setY(std::max(area.top(), std::min(place.y(), area.bottom() + 1 - frame.height())));
  return QRect(place, frame.size());
}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return;
  const QRect frame = window.frameGeometry();
  const QRect moved = MovedInto(frame, screen->availableGeometry());
  if (moved != frame) window.move(window.pos() + (moved.topLeft() - frame.topLeft()));
}

QPoint CascadePosition(const QRect& area, int count) {
  constexpr int kStep = 24;
  constexpr int kSteps = 10;
  // Count 12 gives 2 * 24 = 48 pixels; the offset starts again at 0 after ten steps.
  const int step = (count % kSteps) * kStep;
  return area.topLeft() + QPoint(step, step);
}

} // namespace pluginpages
