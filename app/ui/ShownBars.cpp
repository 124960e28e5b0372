/*
 * Keeps a list of weak pointers to the bars the user wants, separate from their momentary
 * visibility, so that floating bars can be hidden and brought back without changing the list.
 */
#include "app/ui/ShownBars.h"

#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

namespace app {

bool ShownBars::Contains(const QToolBar& bar) const {
  return std::any_of(m_bars.begin(), m_bars.end(), [&bar](const QPointer<QToolBar>& b) { return b == &bar; });
}

void ShownBars::ShowBar(QToolBar& bar, bool show) {
  bar.setVisible(show);
  // Erasing before adding keeps one entry per bar, and also clears out entries whose bar has been
  // destroyed.
  std::erase_if(m_bars, [&bar](const QPointer<QToolBar>& b) { return !b || b == &bar; });
  if (show) m_bars.emplace_back(&bar);
}

void ShownBars::ToggleBar(QToolBar& bar) { ShowBar(bar, bar.isHidden()); }

void ShownBars::ShowFloatingBars(bool show) {
  for (const QPointer<QToolBar>& bar : m_bars) {
    // A docked bar is not a window of its own and is left alone.
    if (!bar || !bar->isWindow()) continue;
    if (show) {
      bar->setAttribute(Qt::WA_ShowWithoutActivating);
      bar->show();
    } else {
      bar->hide();
    }
  }
}

void ShownBars::EnterVisibleBars(const QMainWindow& frame) {
  for (QToolBar* bar : frame.findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    if (bar->isVisibleTo(&frame) && !Contains(*bar)) m_bars.emplace_back(bar);
}

} // namespace app
