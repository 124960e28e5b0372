#pragma once
// The layout of the frame's tool bars in the profile: under a name P ("ToolBar\"), the section
// "P-Summary" holds "Bars", "ScreenCX", "ScreenCY" and Qt's state of the bars ("State"), and
// one section "P-Bar<n>" per bar holds its id, visibility, floating flag, place and size, with
// "IsTbToolBar" (1 only for a floating CTbToolBar) and "HasCaption". Restoring gives every
// floating CTbToolBar its captioned or caption-less window again.

#include <string>

class QMainWindow;

namespace registry {
class Profile;
}

namespace app {

/// Writes the layout of `frame`'s tool bars (each bar's id is its object name). [UI thread]
void SaveBarState(const QMainWindow& frame, registry::Profile& profile, const std::string& name);
/// Restores a saved layout; nothing without a summary. [UI thread]
void LoadBarState(QMainWindow& frame, const registry::Profile& profile, const std::string& name);

} // namespace app
