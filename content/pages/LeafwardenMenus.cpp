// The menu bar's menus and the button bar from the menu file: one popup per menu name, the
// entries' items numbered from 0x1000 in file order, the tool components, the window menu,
// separators, the skins and the quick helps; the popups open from the menu-bar buttons with
// their items enabled and checked from the manager's state.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pages/ComponentCatalog.h"
#include "content/pages/HelpPages.h"
#include "content/pages/MenuKeywords.h"
#include "content/pages/SortedMenuInsert.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

namespace pages {

namespace {

using navigation::OwnedBstr;

// The id ranges must stay apart, because OnMenuCommand tells the kinds of item by id alone. Tools
// have 0x50 to 0x4FF, skins start at 0x500, which leaves them 256 ids before the quick helps at
// 0x600, and menu file entries start at 0x1000. The menu-bar buttons are also numbered from
// 0x1000, but those ids arrive through OnMenuBarCommand.
constexpr std::uint32_t kFirstMenuId = 0x1000;
constexpr std::uint32_t kFirstToolId = 0x50;
constexpr std::uint32_t kLastToolId = 0x4FF;
constexpr std::uint32_t kFirstSkinId = 0x500;
constexpr std::uint32_t kFirstQuickHelpId = 0x600;
constexpr int kButtonPressed = 2;
constexpr int kButtonReleased = 1;
constexpr wchar_t kQuickHelpsSection[] = L"QuickHelps";

// Tests the whole reserved range and not the current number of tools, so RefreshToolsMenu also
// recognises items left from an earlier, longer tool list.
bool IsToolId(UINT id) { return id >= kFirstToolId && id <= kLastToolId; }

/// The range of ids from `first` that a list of `count` entries uses.
bool InRange(long id, std::uint32_t first, std::size_t count) {
  // The upper end is excluded: first 0x500 with three entries accepts 0x500 to 0x502. An empty
  // list accepts no id.
  return id >= static_cast<long>(first) && id < static_cast<long>(first + count);
}

/// The component list's root element, kept alive by `holder`.
xmlNodePtr ComponentList(IPathwarden* navigation, com::ComPtr<schema::IXmlNode>& holder) {
  if (!navigation || FAILED(navigation->GetComponentList(holder.Put())) || !holder) return nullptr;
  return holder->GetNode();
}

} // namespace

// Takes one button off the bar for each slot of m_menuPopups, null slots included, since the
// window menu has a button but no popup of its own. Removing at position 0 each time works because
// the remaining buttons move up.
void CLeafwardenOb::ClearMenus() {
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  for (HMENU popup : m_menuPopups) {
    if (popup) sys::DestroyMenu(popup);
    if (menuBar) menuBar->RemoveMenu(0, kByPosition);
  }
  m_menuPopups.clear();
}

// Keeps menuNames and m_menuPopups in step: slot k of both belongs to the button with id 0x1000 +
// k, and OnMenuBarCommand relies on this to get from a button to its popup. The old menus are
// cleared first, so the method can run again after a change of skin.
void CLeafwardenOb::BuildMenus() {
  ClearMenus();
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  com::ComPtr<schema::IXmlNode> listHolder;
  const xmlNodePtr componentList = ComponentList(m_navigationManager.Get(), listHolder);
  m_menuScript.Load(settings::ReadSettingText(L"Installation", L"Menu", ""), componentList);

  std::uint32_t itemId = kFirstMenuId;
  std::vector<std::string> menuNames;
  for (UIScriptEntry& entry : m_menuScript.Entries()) {
    // Zero means that the entry has no command of its own. Separators, submenus and the window
    // menu keep it, and OnMenuBarCommand skips such entries.
    entry.commandId = 0;
    if (entry.menu == kButtonMenu) {
      // The window manager's button bar shows no buttons; the entry keeps its command.
      entry.commandId = itemId++;
      continue;
    }
    // Menus appear on the bar in the order in which the file first names them; later entries with
    // the same name join the existing popup.
    auto found = std::ranges::find(menuNames, entry.menu);
    if (found == menuNames.end()) {
      int count = 0;
      if (menuBar) menuBar->GetMenuCount(&count);
      const OwnedBstr text(entry.menu);
      // The id follows from the number of names seen so far, so the third menu gets 0x1002. The
      // name is pushed to menuNames only afterwards; pushing it earlier would shift the id by one.
      WMMenuItem item{text.Get(), static_cast<int>(kFirstMenuId + menuNames.size())};
      if (menuBar) menuBar->AddMenu(&item, count);
      m_menuPopups.push_back(sys::CreatePopupMenu());
      menuNames.push_back(entry.menu);
      found = menuNames.end() - 1;
    }
    // A reference, so that the window-menu case below can set the slot itself to null.
    HMENU& popup = m_menuPopups[static_cast<std::size_t>(found - menuNames.begin())];
    switch (MenuKeywordOf(entry.title)) {
      case MenuKeyword::WindowsMenu:
        // The null slot marks the menu as the window manager's. OnMenuBarCommand then asks for the
        // window menu instead of tracking a popup, and later entries of the same menu append
        // nothing.
        if (popup) sys::DestroyMenu(popup);
        popup = nullptr;
        break;
      case MenuKeyword::Separator:
        if (popup) sys::AppendMenu(popup, sys::MF_SEPARATOR, 0, nullptr);
        break;
      case MenuKeyword::Skins:
        if (popup) AppendSkinsMenu(popup, std::string(SubmenuText(entry.title)));
        break;
      case MenuKeyword::ToolsMenu:
        // The ids carry the index into m_toolComponents. They also mark this popup as the one that
        // RefreshToolsMenu refills.
        if (popup)
          for (std::size_t k = 0; k < m_toolComponents.size(); ++k)
            InsertMenuItemSorted(popup, kFirstToolId + k, m_toolComponents[k].title.value_or(""), false);
        break;
      case MenuKeyword::QuickHelp:
        if (popup) AppendQuickHelpMenu(popup, std::string(SubmenuText(entry.title)));
        break;
      case MenuKeyword::None:
        // Only plain items and button entries use up a number. A button entry, a separator and a
        // plain item in that order give 0x1000, no id and 0x1001. The number is taken even when
        // the menu has no popup.
        entry.commandId = itemId++;
        if (popup) sys::AppendMenu(popup, sys::MF_STRING, entry.commandId, entry.title.c_str());
        break;
    }
  }
}

void CLeafwardenOb::AppendSkinsMenu(HMENU popup, const std::string& text) {
  // The list is stored in the member because OnMenuCommand turns a chosen id back into an index of
  // it: 0x502 is m_skinList[2]. Menu and list must be renewed together.
  m_skinList = ListSkins(m_services.moduleFolder + "/Skins");
  const HMENU skins = sys::CreatePopupMenu();
  for (std::size_t i = 0; i < m_skinList.size(); ++i)
    sys::AppendMenu(skins, sys::MF_STRING, kFirstSkinId + i, m_skinList[i].name.c_str());
  // With one skin or none there is nothing to choose.
  const UINT state = m_skinList.size() <= 1 ? sys::MF_GRAYED : sys::MF_ENABLED;
  sys::AppendMenu(popup, sys::MF_POPUP | state, reinterpret_cast<std::uintptr_t>(skins), text.c_str());
}

// The id is tied to the position in m_quickHelpList, not to the place in the menu, so sorted
// insertion does not disturb the lookup in OnMenuCommand.
void CLeafwardenOb::AppendQuickHelpMenu(HMENU popup, const std::string& text) {
  RefreshQuickHelpList();
  const HMENU helps = sys::CreatePopupMenu();
  for (std::size_t i = 0; i < m_quickHelpList.size(); ++i)
    InsertMenuItemSorted(helps, kFirstQuickHelpId + i, m_quickHelpList[i].title, false);
  sys::AppendMenu(popup, sys::MF_POPUP, reinterpret_cast<std::uintptr_t>(helps), text.c_str());
}

void CLeafwardenOb::RefreshQuickHelpList() {
  m_quickHelpList.clear();
  com::ComPtr<schema::IXmlNode> listHolder;
  const xmlNodePtr componentList = ComponentList(m_navigationManager.Get(), listHolder);
  // The value names of the settings section are the class ids. The loop has no count to go by and
  // ends at the first index that gives an empty name.
  for (int index = 0;; ++index) {
    OwnedBstr name;
    *name.Out() = settings::GetSettingValueName(kQuickHelpsSection, index);
    const std::string clsid = name.Text();
    if (clsid.empty()) break;
    // Names shorter than two characters are passed over because the code below cuts off the first
    // and last character; for them size() - 2 would wrap around. A name of 38 characters leaves
    // the 36 in between.
    if (!componentList || clsid.size() < 2) continue;
    const std::optional<std::string> title = [&] {
      // The node belongs to the shared component list, so its lock is held for the lookup and
      // released before the settings are read.
      const std::lock_guard lock(listHolder->GetLock());
      return ComponentTitle(componentList, clsid.substr(1, clsid.size() - 2));
    }();
    // A component the catalogue does not define gets no entry.
    if (!title) continue;
    m_quickHelpList.push_back({clsid, *title, settings::ReadSettingText(kQuickHelpsSection, com::FromUtf8(clsid).c_str(), "")});
  }
  // The navigator's own help needs no component, so it is added even when the component list is
  // unavailable. Its class id is empty.
  m_quickHelpList.push_back({"", LocalizeText("Navigator"), LocalizeText("\\zolmnavigator.chm")});
}

// A missing frame part or a failed query counts as closed.
bool CLeafwardenOb::IsSideBarOpen(int side) const {
  const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>();
  BOOL expanded = FALSE;
  return bars && SUCCEEDED(bars->IsSideBarExpanded(&expanded, side)) && expanded == TRUE;
}

// Rebuilds the tool items and then sets the check marks, in that order, since the marks go on the
// items that are in the menu by then. OnMenuBarCommand runs it before a popup opens, so the menu
// shows the present state.
void CLeafwardenOb::RefreshToolsMenu() {
  RefreshToolComponents();
  HMENU toolsMenu = nullptr;
  for (HMENU popup : m_menuPopups) {
    if (!popup) continue;
    bool deleted = false;
    // Goes from the last item to the first: deleting one shifts only the items after it, which
    // have been visited already.
    for (int position = sys::GetMenuItemCount(popup) - 1; position >= 0; --position) {
      if (!IsToolId(sys::GetMenuItemID(popup, position))) continue;
      sys::DeleteMenu(popup, static_cast<UINT>(position), sys::MF_BYPOSITION);
      deleted = true;
    }
    // A popup that held no tool item is no tools menu and gets none. The check marks further down
    // go to the last popup that did hold some.
    if (!deleted) continue;
    toolsMenu = popup;
    for (std::size_t k = 0; k < m_toolComponents.size(); ++k)
      InsertMenuItemSorted(popup, kFirstToolId + k, m_toolComponents[k].title.value_or(""),
                           IsComponentOpen(m_toolComponents[k].clsid));
  }
  if (!toolsMenu) return;
  const std::string navigator = LocalizeText("Navigator");
  const std::string advanced = LocalizeText("Advanced Controls");
  const bool pagePlugins = static_cast<bool>(HostPart<IPageObject>());
  const auto check = [&](UINT id, bool checked) {
    sys::CheckMenuItem(toolsMenu, id, sys::MF_BYCOMMAND | (checked ? sys::MF_CHECKED : sys::MF_UNCHECKED));
  };
  for (const sys::MenuItem& item : sys::GetMenuItems(toolsMenu)) {
    // These two items are recognised by their localized text, as they have no fixed id; a menu
    // file with another wording leaves them unchecked.
    if (item.text == navigator) {
      check(item.id, IsSideBarOpen(1));
    } else if (item.text == advanced) {
      check(item.id, IsSideBarOpen(2));
    } else if (pagePlugins) {
      // Goes from the item's id back to its menu file entry. The test for a non-zero id matters
      // because entries without a command have commandId 0 and would otherwise match an item whose
      // id is 0.
      const auto entry = std::ranges::find(m_menuScript.Entries(), item.id, &UIScriptEntry::commandId);
      if (item.id && entry != m_menuScript.Entries().end() && !entry->plugins.empty())
        check(item.id, IsComponentOpen(entry->plugins.front().clsid));
    }
  }
}

// A button is pressed when at least one of its plug-ins counts as loaded. For a tool that is the
// case when the host would not load it now; without a host a tool counts as not loaded. An entry
// without plug-ins is never pressed.
bool CLeafwardenOb::IsButtonPressed(const UIScriptEntry& entry) const {
  const com::ComPtr<IPageObject> pages = HostPart<IPageObject>();
  return std::ranges::any_of(entry.plugins, [&](const ComponentRecord& plugin) {
    const bool tool = std::ranges::any_of(m_toolComponents, [&](const ComponentRecord& record) {
      return record.clsid == plugin.clsid;
    });
    // Force-docked and other page plug-ins that are no tools stay loaded.
    return !tool || (pages && pages->CanLoadPagePlugin(plugin.clsid) != S_OK);
  });
}

void CLeafwardenOb::UpdateButtonStates() {
  const com::ComPtr<IWMFrameExtension2> buttons = FramePart<IWMFrameExtension2>();
  if (!buttons) return;
  for (const UIScriptEntry& entry : m_menuScript.Entries())
    if (entry.menu == kButtonMenu)
      buttons->Extension3(IsButtonPressed(entry) ? kButtonPressed : kButtonReleased, static_cast<int>(entry.commandId), 2);
}

// The index must be valid, which OnMenuCommand ensures with InRange. A help file without a topic
// is opened as a local file; otherwise the topic is added to the help base address, so base B and
// topic T open B?T.
void CLeafwardenOb::OpenQuickHelp(std::size_t index) {
  const QuickHelpEntry& entry = m_quickHelpList[index];
  const std::string topic = FindHelpTopic(entry.helpFile);
  if (topic.empty()) {
    OpenHelpFile(entry.helpFile);
    return;
  }
  if (const std::string base = GetHelpBaseURL(); !base.empty()) OpenInSystemBrowser(base + "?" + topic);
}

void CLeafwardenOb::OnMenuCommand(long id) {
  if (InRange(id, kFirstToolId, m_toolComponents.size())) {
    LoadPagePlugin(m_toolComponents, static_cast<std::size_t>(id - kFirstToolId));
    return;
  }
  if (InRange(id, kFirstQuickHelpId, m_quickHelpList.size())) {
    OpenQuickHelp(static_cast<std::size_t>(id - kFirstQuickHelpId));
    return;
  }
  if (!InRange(id, kFirstSkinId, m_skinList.size())) return;
  const SkinRecord skin = m_skinList[static_cast<std::size_t>(id - kFirstSkinId)];
  settings::WriteSetting(L"Installation", L"Skin", com::FromUtf8(skin.skinFile).c_str());
  if (m_windowManager) m_windowManager->LoadSkin(OwnedBstr(skin.skinFile).Get());
  // Must be stored before BuildMenus, which reads the menu file's name from this setting.
  settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(skin.menuFile).c_str());
  BuildMenus();
}

void CLeafwardenOb::OnMenuBarCommand(long id) {
  RefreshToolsMenu();
  m_lastMenuBarCommand = id;
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  // The refresh above may not change the number of popups, and it does not: it edits only their
  // items. An id beyond the last popup belongs to no menu built here.
  if (id < static_cast<long>(kFirstMenuId) || id >= static_cast<long>(kFirstMenuId + m_menuPopups.size())) return;
  const HMENU popup = m_menuPopups[static_cast<std::size_t>(id - kFirstMenuId)];
  if (!popup) {
    if (m_windowManager) m_windowManager->ShowWindowMenu(static_cast<int>(id));
    return;
  }
  // Print items are available only on the player tab; without a tab manager the player is taken to
  // be showing.
  const bool printable = !m_tabManager || m_tabManager->GetActiveTabIndex() == kPlayerTab;
  // Walks the entries of all menus, not just this one. That is harmless because command ids are
  // unique across the menus, so an entry from elsewhere matches no item of this popup.
  for (const UIScriptEntry& entry : m_menuScript.Entries()) {
    if (!entry.commandId) continue;
    if (IsPrintAction(entry.action))
      sys::EnableMenuItem(popup, entry.commandId, sys::MF_BYCOMMAND | (printable ? sys::MF_ENABLED : sys::MF_GRAYED));
    const auto action = FindProgramAction(entry.action);
    if (action == ProgramAction::Load || action == ProgramAction::Save)
      sys::EnableMenuItem(popup, entry.commandId, sys::MF_BYCOMMAND | sys::MF_ENABLED);
  }
  // A tool component that is loaded already cannot be opened again.
  if (const com::ComPtr<IPageObject> pages = HostPart<IPageObject>())
    for (std::size_t k = 0; k < m_toolComponents.size(); ++k) {
      const bool loadable = pages->CanLoadPagePlugin(m_toolComponents[k].clsid) == S_OK;
      sys::EnableMenuItem(popup, kFirstToolId + k, sys::MF_BYCOMMAND | (loadable ? sys::MF_ENABLED : sys::MF_GRAYED));
    }
  // Comes last, so the popup opens with its items already enabled, greyed and checked.
  if (menuBar) menuBar->TrackMenu(popup, static_cast<int>(id));
}

} // namespace pages
