// The menu model: building, reading, states, submenus and stale handles.
#include "platform/sys/Menu.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

// Builds one menu with a submenu, then reads, changes and destroys it through the outer handle.
TEST(Menu, BuildsItemsSeparatorsAndPopups) {
  HMENU menu = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(sub, MF_STRING | MF_CHECKED, 7, "Inner"));
  ASSERT_TRUE(AppendMenu(menu, MF_STRING, 1, "Open"));
  ASSERT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(sub), "More"));
  ASSERT_TRUE(InsertMenu(menu, 0, MF_BYPOSITION, 2, "First"));
  // By command, the new item goes in front of the item with id 1. The order is then First, Before
  // open, Open, separator, More, which gives the indexes used below.
  ASSERT_TRUE(InsertMenu(menu, 1, MF_BYCOMMAND, 3, "Before open"));
  const std::vector<MenuItem> items = GetMenuItems(menu);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].text, "First");
  EXPECT_EQ(items[1].id, 3u);
  EXPECT_EQ(items[3].flags, MF_SEPARATOR);
  EXPECT_EQ(items[4].popup, sub);
  // An item that opens a submenu has no command id of its own, so all bits set are returned.
  EXPECT_EQ(GetMenuItemID(menu, 4), 0xFFFFFFFFu);
  EXPECT_EQ(GetSubMenu(menu, 4), sub);
  EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), MF_CHECKED);  // found inside the submenu
  // Check and enable calls return the state before the change, hence MF_CHECKED while unchecking.
  EXPECT_EQ(CheckMenuItem(menu, 7, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(menu, 1, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu, 1, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(sub));  // freed with its owner
}

TEST(Menu, StaleAndForeignHandlesFail) {
  HMENU menu = CreateMenu();
  DestroyMenu(menu);
  EXPECT_FALSE(AppendMenu(menu, MF_STRING, 1, "x"));
  EXPECT_EQ(GetMenuItemCount(menu), -1);
  EXPECT_FALSE(DestroyMenu(menu));
  HMENU live = CreateMenu();
  // The popup value must be a live menu handle; 12345 is none, so nothing is appended.
  EXPECT_FALSE(AppendMenu(live, MF_POPUP, 12345, "bad popup"));
  EXPECT_EQ(GetMenuState(live, 9, MF_BYCOMMAND), 0xFFFFFFFFu);
  DestroyMenu(live);
}

} // namespace
} // namespace sys
