// The menu bar's menus and the button bar from the menu file: one popup per menu name, the
// entries' items numbered from 0x1000 in file order, the window menu, separators; the popups
// open from the menu-bar buttons.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pages/MenuKeywords.h"
#include "platform/com/WideText.h"
#include "shared/settings/Settings.h"

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr std::uint32_t kFirstMenuId = 0x1000;
constexpr std::uint32_t kFirstSkinId = 0x500;

/// The component list's root element, kept alive by `holder`.
xmlNodePtr ComponentList(IPathwarden* navigation, com::ComPtr<schema::IXmlNode>& holder) {
  if (!navigation || FAILED(navigation->GetComponentList(holder.Put())) || !holder) return nullptr;
  return holder->GetNode();
}

} // namespace

void CLeafwardenOb::ClearMenus() {
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  for (HMENU popup : m_menuPopups) {
    if (popup) sys::DestroyMenu(popup);
    if (menuBar) menuBar->RemoveMenu(0, kByPosition);
  }
  m_menuPopups.clear();
}

void CLeafwardenOb::BuildMenus() {
  ClearMenus();
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  com::ComPtr<schema::IXmlNode> listHolder;
  const xmlNodePtr componentList = ComponentList(m_navigationManager.Get(), listHolder);
  m_menuScript.Load(settings::ReadSettingText(L"Installation", L"Menu", ""), componentList);

  std::uint32_t itemId = kFirstMenuId;
  std::vector<std::string> menuNames;
  for (UIScriptEntry& entry : m_menuScript.Entries()) {
    entry.commandId = 0;
    if (entry.menu == kButtonMenu) {
      // The window manager's button bar shows no buttons; the entry keeps its command.
      entry.commandId = itemId++;
      continue;
    }
    auto found = std::ranges::find(menuNames, entry.menu);
    if (found == menuNames.end()) {
      int count = 0;
      if (menuBar) menuBar->GetMenuCount(&count);
      const OwnedBstr text(entry.menu);
      WMMenuItem item{text.Get(), static_cast<int>(kFirstMenuId + menuNames.size())};
      if (menuBar) menuBar->AddMenu(&item, count);
      m_menuPopups.push_back(sys::CreatePopupMenu());
      menuNames.push_back(entry.menu);
      found = menuNames.end() - 1;
    }
    HMENU& popup = m_menuPopups[static_cast<std::size_t>(found - menuNames.begin())];
    switch (MenuKeywordOf(entry.title)) {
      case MenuKeyword::WindowsMenu:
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
      case MenuKeyword::QuickHelp:
        // Tool components and quick helps are filled in when their lists exist.
        break;
      case MenuKeyword::None:
        entry.commandId = itemId++;
        if (popup) sys::AppendMenu(popup, sys::MF_STRING, entry.commandId, entry.title.c_str());
        break;
    }
  }
}

void CLeafwardenOb::AppendSkinsMenu(HMENU popup, const std::string& text) {
  m_skinList = ListSkins(m_services.moduleFolder + "/Skins");
  const HMENU skins = sys::CreatePopupMenu();
  for (std::size_t i = 0; i < m_skinList.size(); ++i)
    sys::AppendMenu(skins, sys::MF_STRING, kFirstSkinId + i, m_skinList[i].name.c_str());
  // With one skin or none there is nothing to choose.
  const UINT state = m_skinList.size() <= 1 ? sys::MF_GRAYED : sys::MF_ENABLED;
  sys::AppendMenu(popup, sys::MF_POPUP | state, reinterpret_cast<std::uintptr_t>(skins), text.c_str());
}

void CLeafwardenOb::OnMenuCommand(long id) {
  if (id < static_cast<long>(kFirstSkinId) || id >= static_cast<long>(kFirstSkinId + m_skinList.size())) return;
  const SkinRecord skin = m_skinList[static_cast<std::size_t>(id - kFirstSkinId)];
  settings::WriteSetting(L"Installation", L"Skin", com::FromUtf8(skin.skinFile).c_str());
  if (m_windowManager) m_windowManager->LoadSkin(OwnedBstr(skin.skinFile).Get());
  settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(skin.menuFile).c_str());
  BuildMenus();
}

void CLeafwardenOb::OnMenuBarCommand(long id) {
  m_lastMenuBarCommand = id;
  const com::ComPtr<IWMMenuBar> menuBar = FramePart<IWMMenuBar>();
  if (id < static_cast<long>(kFirstMenuId) || id >= static_cast<long>(kFirstMenuId + m_menuPopups.size())) return;
  const HMENU popup = m_menuPopups[static_cast<std::size_t>(id - kFirstMenuId)];
  if (!popup) {
    if (m_windowManager) m_windowManager->ShowWindowMenu(static_cast<int>(id));
    return;
  }
  const bool printable = !m_tabManager || m_tabManager->GetActiveTabIndex() == kPlayerTab;
  for (const UIScriptEntry& entry : m_menuScript.Entries()) {
    if (!entry.commandId) continue;
    if (IsPrintAction(entry.action))
      sys::EnableMenuItem(popup, entry.commandId, sys::MF_BYCOMMAND | (printable ? sys::MF_ENABLED : sys::MF_GRAYED));
    const auto action = FindProgramAction(entry.action);
    if (action == ProgramAction::Load || action == ProgramAction::Save)
      sys::EnableMenuItem(popup, entry.commandId, sys::MF_BYCOMMAND | sys::MF_ENABLED);
  }
  if (menuBar) menuBar->TrackMenu(popup, static_cast<int>(id));
}

} // namespace pages
