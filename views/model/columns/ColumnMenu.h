#pragma once
// ColumnMenu: the popup menu a track column offers on a click, as plain data. The columns build
// it, the user interface shows it and hands back the chosen id. Texts are bytes in the legacy
// code page, converted where the menu is shown.

#include <cstdint>
#include <string>
#include <vector>

namespace views {

/// One entry: a command (an id), a separator, or a submenu holding entries of its own.
struct ColumnMenuItem {
  std::uint32_t id = 0;        ///< 0 for separators and submenus
  std::string text;
  bool checked = false;
  bool separator = false;
  bool columnBreak = false;    ///< the entry starts a new column of the menu
  bool popup = false;          ///< a submenu: its entries are `submenu`
  std::vector<ColumnMenuItem> submenu;

  bool IsSubmenu() const { return popup; }
};

struct ColumnMenu {
  std::vector<ColumnMenuItem> items;

  /// Appends a command and answers it.
  ColumnMenuItem& Add(std::uint32_t id, std::string text, bool checked = false);
  void AddSeparator();
  /// Appends a submenu titled `text`; fill it through the answered item's `submenu`.
  ColumnMenuItem& AddSubmenu(std::string text);
  /// The command with `id` at any depth, or null.
  const ColumnMenuItem* Find(std::uint32_t id) const;
  ColumnMenuItem* Find(std::uint32_t id);
};

} // namespace views
