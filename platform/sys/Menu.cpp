/*
 * Keeps menus as heap objects whose handles are their addresses, and records the live ones in a
 * set that is consulted before a handle is dereferenced. A popup item owns its submenu, so
 * deleting the item or destroying the menu takes down the tree beneath it. Items are reached by
 * index or by command id.
 */
#include "platform/sys/Menu.h"

#include <algorithm>
#include <memory>
#include <set>

namespace sys {

namespace {

struct Item {
  UINT flags = MF_STRING;
  UINT id = 0;
  std::string text;
  HMENU popup = nullptr;
};

}  // namespace

}  // namespace sys

// The menu object behind a handle.
struct sys::HMENU__ {
  std::vector<Item> items;
};

namespace sys {

namespace {

// The set of live menus, so every call can refuse a stale handle. UI thread only. This library
// is shared, so the process has one set: a menu built in one component is valid in the
// component that shows it.
std::set<HMENU>& LiveMenus() {
  static std::set<HMENU> menus;
  return menus;
}

constexpr UINT kNoItem = 0xFFFFFFFFu;

// Finds the item by position or by command id (searching submenus too, as the system does).
Item* FindItem(HMENU menu, UINT item, UINT flags) {
  if (!IsMenu(menu)) return nullptr;
  // The pointer returned leads into the item vector, so it holds only until that menu gains or
  // loses an item.
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (Item& entry : menu->items) {
    // Popups and separators keep id 0, so they are skipped lest a search for command 0 stop at one
    // of them.
    if (!(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item) return &entry;
    if (entry.popup) {
      // The search goes depth first in item order; with duplicate ids the first one met wins.
      if (Item* inner = FindItem(entry.popup, item, flags)) return inner;
    }
  }
  return nullptr;
}

bool MakeItem(UINT flags, UINT_PTR idOrPopup, const char* text, Item& item) {
  // Only state and kind are stored; MF_BYPOSITION merely says how to place the item. MF_BYPOSITION
  // | MF_CHECKED (0x0408) is kept as 0x0008.
  item.flags = flags & (MF_GRAYED | MF_CHECKED | MF_POPUP | MF_SEPARATOR);
  if (flags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(idOrPopup);
    // On failure nothing has been inserted, so the popup handle stays with the caller.
    if (!IsMenu(item.popup)) return false;
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = static_cast<UINT>(idOrPopup);
  }
  if (text && !(flags & MF_SEPARATOR)) item.text = text;
  return true;
}

HMENU NewMenu() {
  auto menu = std::make_unique<HMENU__>();
  // Inserted while the unique_ptr still owns the menu, so an exception from the set frees it.
  LiveMenus().insert(menu.get());
  return menu.release();
}

}  // namespace

HMENU CreatePopupMenu() { return NewMenu(); }
HMENU CreateMenu() { return NewMenu(); }

BOOL IsMenu(HMENU menu) { return menu != nullptr && LiveMenus().count(menu) != 0; }

BOOL DestroyMenu(HMENU menu) {
  if (!IsMenu(menu)) return FALSE;
  for (Item& item : menu->items) {
    // The recursive call checks the handle against the live set first, so one no longer listed is
    // passed over.
    if (item.popup) DestroyMenu(item.popup);
  }
  LiveMenus().erase(menu);
  delete menu;
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, const char* text) {
  // kNoItem is used as a position beyond the last item, which InsertMenu treats as "append".
  return InsertMenu(menu, kNoItem, flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, const char* text) {
  Item item;
  if (!IsMenu(menu) || !MakeItem(flags, idOrPopup, text, item)) return FALSE;
  auto at = menu->items.end();
  if (flags & MF_BYPOSITION) {
    // With three items, position 1 inserts before the second, while 3 or more leaves `at` at the
    // end.
    if (position < menu->items.size()) at = menu->items.begin() + position;
  } else {
    // Looks only at this menu's own items, not into submenus as FindItem does; no match yields
    // end(), so the item is appended.
    at = std::find_if(menu->items.begin(), menu->items.end(), [&](const Item& entry) {
      return !(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == position;
    });
  }
  menu->items.insert(at, std::move(item));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  if (!IsMenu(menu)) return FALSE;
  for (auto it = menu->items.begin(); it != menu->items.end(); ++it) {
    const bool match = (flags & MF_BYPOSITION)
                           ? static_cast<UINT>(it - menu->items.begin()) == position
                           : !(it->flags & (MF_POPUP | MF_SEPARATOR)) && it->id == position;
    if (match) {
      // The submenu goes first, while the item still holds its handle. Erasing invalidates the
      // iterator, hence the immediate return.
      if (it->popup) DestroyMenu(it->popup);
      menu->items.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

int GetMenuItemCount(HMENU menu) {
  return IsMenu(menu) ? static_cast<int>(menu->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  if (!IsMenu(menu) || position < 0) return kNoItem;
  const Item* item = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  // A separator reports its stored id, 0, rather than kNoItem.
  return item && !(item->flags & MF_POPUP) ? item->id : kNoItem;
}

HMENU GetSubMenu(HMENU menu, int position) {
  if (position < 0) return nullptr;
  const Item* item = FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->popup : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const Item* entry = FindItem(menu, item, flags);
  return entry ? entry->flags : kNoItem;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  Item* entry = FindItem(menu, item, check & MF_BYPOSITION);
  if (!entry) return kNoItem;
  const DWORD previous = entry->flags & MF_CHECKED;
  // Clears the old bit before setting the new one and leaves the others alone: 0x0009 with
  // MF_UNCHECKED becomes 0x0001, and 0x0008 is returned.
  entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  Item* entry = FindItem(menu, item, enable & MF_BYPOSITION);
  if (!entry) return kNoItem;
  const UINT previous = entry->flags & MF_GRAYED;
  entry->flags = (entry->flags & ~MF_GRAYED) | (enable & MF_GRAYED);
  return previous;
}

std::vector<MenuItem> GetMenuItems(HMENU menu) {
  std::vector<MenuItem> items;
  if (!IsMenu(menu)) return items;
  for (const Item& item : menu->items) items.push_back({item.flags, item.id, item.text, item.popup});
  return items;
}

}  // namespace sys
