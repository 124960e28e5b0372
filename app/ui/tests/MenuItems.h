#pragma once
// The frame's menu items as a user finds them: each pop-up brought up to date as it opens.

#include "app/ui/FrameMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstdint>
#include <functional>

namespace app::testing {

/// The first item anywhere under `popup` (its sub-menus too) for which `wanted` holds, each
/// pop-up brought up to date as it opens; null when there is none.
inline QAction* ItemUnderWhere(QMenu* popup, const std::function<bool(QAction*)>& wanted) {
  emit popup->aboutToShow();
  for (QAction* action : popup->actions()) {
    if (QMenu* sub = action->menu()) {
      if (QAction* found = ItemUnderWhere(sub, wanted)) return found;
    } else if (wanted(action)) {
      return action;
    }
  }
  return nullptr;
}

/// The item of `command` anywhere under `popup`; null when there is none.
inline QAction* ItemUnder(QMenu* popup, std::uint16_t command) {
  return ItemUnderWhere(popup, [command](QAction* action) { return CommandOf(action) == command; });
}

/// The first item of the menu bar for which `wanted` holds; null when there is none.
inline QAction* MenuBarItemWhere(const QMenuBar* bar, const std::function<bool(QAction*)>& wanted) {
  for (QAction* action : bar->actions())
    if (action->menu())
      if (QAction* found = ItemUnderWhere(action->menu(), wanted)) return found;
  return nullptr;
}

/// The item of `command` in the menu bar; null when there is none.
inline QAction* MenuBarItem(const QMenuBar* bar, std::uint16_t command) {
  return MenuBarItemWhere(bar, [command](QAction* action) { return CommandOf(action) == command; });
}

/// Chooses the item of `command`; false when there is none or it is greyed.
inline bool ChooseMenuItem(const QMenuBar* bar, std::uint16_t command) {
  QAction* item = MenuBarItem(bar, command);
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  return true;
}

} // namespace app::testing
