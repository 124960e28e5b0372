/*
 * Swaps the recent-file entries of a menu for a fresh set in the same place. It first removes the
 * old entries, noting the action that follows them, then inserts the new ones before that action.
 */
#include "app/ui/files/RecentFileMenu.h"

#include "app/ui/FrameMenu.h"

#include <QMenu>

#include <algorithm>

namespace app {

void UpdateRecentFileMenu(QMenu* fileMenu, const std::vector<std::string>& paths) {
  // The new entries go where the old ones began.
  QAction* anchor = nullptr;
  bool found = false;
  // actions() returns a copy of the list, so removing and deleting actions inside the loop does
  // not disturb it.
  for (QAction* action : fileMenu->actions()) {
    const std::uint16_t command = CommandOf(action);
    const bool entry = !action->menu() && command >= kRecentFileFirst && command <= kRecentFileLast;
    if (entry) {
      found = true;
      fileMenu->removeAction(action);
      delete action;
    } else if (found && !anchor) {
      anchor = action;
    }
  }
  if (!found) return;
  if (paths.empty()) {
    // A null anchor means that nothing followed the old entries; insertAction then appends. This
    // placeholder carries the first command, so the next call finds the place again.
    fileMenu->insertAction(anchor, MakeCommandAction(fileMenu, QStringLiteral("Recent File"), kRecentFileFirst));
    return;
  }
  // The command range is inclusive, hence the + 1: 57631 - 57616 + 1 = 16 entries at most.
  const std::size_t count = std::min<std::size_t>(paths.size(), kRecentFileLast - kRecentFileFirst + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(paths[i]));
    fileMenu->insertAction(anchor, MakeCommandAction(fileMenu, text, static_cast<std::uint16_t>(kRecentFileFirst + i)));
  }
}

} // namespace app
