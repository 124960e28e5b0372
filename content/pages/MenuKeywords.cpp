#include "content/pages/MenuKeywords.h"

#include "content/pages/TextCompare.h"

namespace pages {

namespace {

constexpr std::string_view kSkins = "[Skins]";
constexpr std::string_view kQuickHelp = "[QuickHelp]";

} // namespace

MenuKeyword MenuKeywordOf(std::string_view title) {
  if (EqualsIgnoringCase(title, "[toolsmenu]")) return MenuKeyword::ToolsMenu;
  if (EqualsIgnoringCase(title, "[windowsmenu]")) return MenuKeyword::WindowsMenu;
  if (EqualsIgnoringCase(title, "[Separator]")) return MenuKeyword::Separator;
  if (title.size() > kSkins.size() && StartsIgnoringCase(title, kSkins)) return MenuKeyword::Skins;
  if (title.size() > kQuickHelp.size() && StartsIgnoringCase(title, kQuickHelp)) return MenuKeyword::QuickHelp;
  return MenuKeyword::None;
}

std::string_view SubmenuText(std::string_view title) {
  switch (MenuKeywordOf(title)) {
    case MenuKeyword::Skins: return title.substr(kSkins.size());
    case MenuKeyword::QuickHelp: return title.substr(kQuickHelp.size());
    default: return {};
  }
}

} // namespace pages
