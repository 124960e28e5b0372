#pragma once
// The frame's main tool bar (59392, the buttons of tool bar 128: file, clipboard, undo, the
// editing tools and About, each running its command) and its grid bar (109, the views' grid:
// its two lists show the pictures of tool bars 157 and 158). Both are dragged from anywhere
// on them; command 59392 "Toolbar" shows and hides the main tool bar, 33323 "Grid Bar" the grid
// bar and 59393 "Status Bar" the status bar, each checked while its bar shows. [UI thread]

#include <cstdint>
#include <functional>

class QMainWindow;
class QToolBar;

namespace views {
class CGridBar;
}

namespace app {

class CommandDispatcher;
class ShownBars;

/// Makes the main tool bar in `frame` (which owns it), docks it at the top and installs 59392.
QToolBar* CreateMainToolBar(QMainWindow& frame, CommandDispatcher& commands, ShownBars& shown);
/// Makes the grid bar in `frame`, docks it at the top (it may dock at the top or bottom) and
/// installs 33323; a choice in either list hands the bar's grid code to `gridChosen`.
views::CGridBar* CreateGridBar(QMainWindow& frame, CommandDispatcher& commands, ShownBars& shown,
                               std::function<void(std::uint16_t code)> gridChosen);
/// Installs 59393 for `frame`'s status bar.
void InstallStatusBarCommand(QMainWindow& frame, CommandDispatcher& commands);

} // namespace app
