#pragma once
// The titles of menu-file entries that place generated content instead of a command item.

#include <string_view>

namespace pages {

/// The menu name that makes an entry a button of the button bar.
inline constexpr char kButtonMenu[] = "[button]";

enum class MenuKeyword { None, ToolsMenu, WindowsMenu, Separator, Skins, QuickHelp };

/// The keyword of a title, compared without regard to case; "[Skins]" and "[QuickHelp]" count
/// only with text after them.
MenuKeyword MenuKeywordOf(std::string_view title);

/// The submenu text of a "[Skins]" or "[QuickHelp]" title: the rest after the keyword.
std::string_view SubmenuText(std::string_view title);

} // namespace pages
