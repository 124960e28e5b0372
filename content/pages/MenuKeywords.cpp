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

} // namespace pages
