/*
 * Translates both ways between a Qt window's geometry and state and a stored placement.
 */
#include "pluginhost/ui/WindowPlacementMapping.h"

#include <QWidget>

namespace pluginui {

pluginhost::WindowPlacement PlacementOf(const QWidget& window) {
  pluginhost::WindowPlacement p;
  const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
  p.showCommand = window.isMinimized() ? kShowMinimized : window.isMaximized() ? kShowMaximized : kShowNormal;
  p.minX = p.minY = p.maxX = p.maxY = -1;
  p.left = normal.left();
  p.top = normal.top();
  // QRect::right() is left + width - 1, so the exclusive edge is summed instead: left 10 and width
  // 100 store 110, and ApplyPlacement subtracts back to a width of 100.
  p.right = normal.left() + normal.width();
  p.bottom = normal.top() + normal.height();
  return p;
}

void ApplyPlacement(QWidget& window, const pluginhost::WindowPlacement& p) {
  if (p.right > p.left && p.bottom > p.top) window.setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
  if (p.showCommand == kShowMinimized)
    window.showMinimized();
  else if (p.showCommand == kShowMaximized)
    window.showMaximized();
}

} // namespace pluginui
