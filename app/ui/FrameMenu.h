#pragma once
// The frame's menus as QMenus: built from the command tables, each command item carrying its
// id, and brought up to date before they show: the update handlers decide enabled and checked,
// the shortcut text follows a tab and Undo and Redo carry the song's step names.

#include "app/store/CommandTables.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace app {

class CommandDispatcher;

inline constexpr std::uint16_t kUndoCommand = 57643;
inline constexpr std::uint16_t kRedoCommand = 57644;

/// The command id an action carries (0 for separators and pop-ups).
std::uint16_t CommandOf(const QAction* action);
/// A new action for `command` under `text` in `menu` (not yet placed).
QAction* MakeCommandAction(QMenu* menu, const QString& text, std::uint16_t command);
/// The action of `menu` at `position` (separators and pop-ups count), or null.
QAction* ActionAt(const QMenu* menu, int position);
/// The sub-menu at `position`, or null when that item is no pop-up.
QMenu* PopupAt(const QMenu* menu, int position);

/// Dispatches the command of every action `menu` and its sub-menus own when it is triggered
/// (also actions added later). A menu already connected is not connected again, so this is
/// called again after pop-ups were added.
void ConnectCommands(QMenu* menu, const CommandDispatcher& dispatcher);
/// Fills `menu` with `items`; every command item triggers `dispatcher`.
void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, const CommandDispatcher& dispatcher);
/// Fills a menu bar with the top-level pop-ups of `items`.
void FillMenuBar(QMenuBar* bar, const std::vector<MenuItem>& items,
                 const CommandDispatcher& dispatcher);

/// What the refresh of a menu asks of the program.
struct MenuTextSource {
  /// The shortcut text of a command ("" without one).
  std::function<std::string(std::uint16_t)> shortcutText;
  /// The undo (false) or redo (true) step name; false when there is none.
  std::function<bool(bool redo, std::string& name)> stepName;
};

/// Brings the items of `menu` up to date (not its sub-menus, which refresh as they show):
/// state from the update handlers, the text up to its first tab plus the step name for Undo
/// and Redo, then a tab and the shortcut text when there is one. [UI thread]
void RefreshMenu(QMenu* menu, const CommandDispatcher& dispatcher, const MenuTextSource& source);
/// Runs RefreshMenu every time `menu` or one of its sub-menus is about to show.
void RefreshBeforeShowing(QMenu* menu, const CommandDispatcher& dispatcher,
                          const MenuTextSource& source);

} // namespace app
