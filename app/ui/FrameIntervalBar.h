#pragma once
// The frame's interval bar (control 110): the curve-shape buttons of the draw/edit tools
// (commands 33100 to 33105, the views' work) and the "Interval" field (edit 116, spin 117),
// docked at the top or bottom. The field starts from "Track View Setup" "DE Interval"
// (default 120) and is written back there when the frame goes; command 33322 "Draw/Edit Bar"
// shows and hides the bar and is checked while it shows. [UI thread]

class QMainWindow;

namespace registry {
class Profile;
}

namespace app {

class CIntervalToolBar;
class CommandDispatcher;

/// Makes the bar in `frame` (which owns it) and installs 33322.
CIntervalToolBar* CreateIntervalBar(QMainWindow& frame, CommandDispatcher& commands,
                                    const registry::Profile& profile);
/// Writes the bar's interval to the profile.
void SaveInterval(const CIntervalToolBar& bar, registry::Profile& profile);

} // namespace app
