#pragma once
// The frame's menu items as a user finds them: each pop-up brought up to date as it opens.

#include "app/ui/FrameMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstdint>

namespace app::testing {

/// The item of `command` anywhere under `popup` (its sub-menus too), each pop-up brought up to
/// date as it opens; null when there is none.
inline QAction* ItemUnder(QMenu* popup, std::uint16_t command) {
  emit popup->aboutToShow();
  for (QAction* action : popup->actions()) {
    if (QMenu* sub = action->menu()) {
      if (QAction* found = ItemUnder(sub, command)) return found;
    } else if (CommandOf(action) == command) {
      return action;
    }
  }
  return nullptr;
}

/// The item of `command` in the menu bar; null when there is none.
inline QAction* MenuBarItem(const QMenuBar* bar, std::uint16_t command) {
  for (QAction* action : bar->actions())
    if (action->menu())
      if (QAction* found = ItemUnder(action->menu(), command)) return found;
  return nullptr;
}

/// Chooses the item of `command`; false when there is none or it is greyed.
inline bool ChooseMenuItem(const QMenuBar* bar, std::uint16_t command) {
  QAction* item = MenuBarItem(bar, command);
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  return true;
}

} // namespace app::testing
