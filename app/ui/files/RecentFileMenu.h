#pragma once
// The recent-file entries of the File menu: "&1 path", "&2 path", ... in the list's order,
// where the menu holds the "Recent File" item; rebuilt each time the menu opens.

#include <cstdint>
#include <string>
#include <vector>

class QMenu;

namespace app {

/// The commands of the entries: the first for the newest file, one more for each older one.
inline constexpr std::uint16_t kRecentFileFirst = 57616;
inline constexpr std::uint16_t kRecentFileLast = 57631;

/// Replaces the entries of `fileMenu` (its recent-file commands, the "Recent File" item among
/// them) by one per path, at most kRecentFileLast - kRecentFileFirst + 1; with no path the
/// "Recent File" item comes back in their place (its update handler disables it). Nothing
/// when the menu has no such item. [UI thread]
void UpdateRecentFileMenu(QMenu* fileMenu, const std::vector<std::string>& paths);

} // namespace app
