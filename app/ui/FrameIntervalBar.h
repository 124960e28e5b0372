#pragma once
// The frame's interval bar (control 110): the curve-shape buttons of the draw/edit tools
// (commands 33100 to 33105, the views' work) and the "Interval" field (edit 116, spin 117),
// docked at the top or bottom. The field starts from "Track View Setup" "DE Interval"
// (default 120) and is written back there when the frame goes; command 33322 "Draw/Edit Bar"
// shows and hides the bar and is checked while it shows. The curve-shape commands choose the
// draw/edit tool (0 to 5, the checked button), kept in "Track View Setup" "DE Tool". [UI thread]

#include <cstdint>

class QMainWindow;

namespace registry {
class Profile;
}

namespace app {

class CIntervalToolBar;
class CommandDispatcher;
class ShownBars;

/// Makes the bar in `frame` (which owns it), docks it at the top and installs 33322 and the
/// curve-shape commands, which set `drawEditTool` (read from the profile here; it must live as
/// long as the frame).
CIntervalToolBar* CreateIntervalBar(QMainWindow& frame, CommandDispatcher& commands, ShownBars& shown,
                                    const registry::Profile& profile, std::uint8_t& drawEditTool);
/// Writes the bar's interval and the draw/edit tool to the profile.
void SaveInterval(const CIntervalToolBar& bar, std::uint8_t drawEditTool, registry::Profile& profile);

} // namespace app
