#pragma once
// Popup menus as plain data: a host builds one with these calls and hands its handle to the
// window that shows it. Items are commands with an id and a text, separators, or popups
// holding another menu; each can be greyed and checked. Handles are checked against the live
// menus, so a stale or foreign handle fails instead of reaching freed memory. [UI thread]

#include "platform/sys/SysTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sys {

using UINT_PTR = std::uintptr_t;

struct HMENU__;
using HMENU = HMENU__*;

/// Item flags of AppendMenu and InsertMenu, and the state GetMenuState reports.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;

/// One item as a reader of the menu sees it.
struct MenuItem {
  UINT flags = MF_STRING;  ///< MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED
  UINT id = 0;             ///< command id (0 for separators and popups)
  std::string text;        ///< UTF-8
  HMENU popup = nullptr;   ///< the submenu of an MF_POPUP item (owned by this menu)
};

/// A new empty menu; DestroyMenu frees it with its submenus.
HMENU CreatePopupMenu();
HMENU CreateMenu();
/// Frees the menu and every submenu it holds. FALSE for an unknown handle.
BOOL DestroyMenu(HMENU menu);
/// True while `menu` names a live menu.
BOOL IsMenu(HMENU menu);

/// Appends an item: `idOrPopup` is the command id, or the HMENU of the submenu with MF_POPUP
/// (the menu takes it over). FALSE for an unknown menu or popup.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text);
/// Inserts before the item at `position` (MF_BYPOSITION) or the item with that command id;
/// past the end (or -1) appends.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text);
/// Removes and frees the item (and its submenu).
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

/// Number of items; -1 for an unknown menu.
int GetMenuItemCount(HMENU menu);
/// The command id of the item at `position`; 0xFFFFFFFF for a popup, a missing item or menu.
UINT GetMenuItemID(HMENU menu, int position);
/// The submenu of the item at `position`; null when it has none.
HMENU GetSubMenu(HMENU menu, int position);
/// The item's flags; 0xFFFFFFFF when it does not exist.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
/// Sets or clears MF_CHECKED (`check`) or MF_GRAYED (`enable`) of an item; returns the
/// previous state of that flag, 0xFFFFFFFF when the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);

/// The items of the menu in order; empty for an unknown menu.
std::vector<MenuItem> GetMenuItems(HMENU menu);

} // namespace sys
