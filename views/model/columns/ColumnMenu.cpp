/*
 * Builds menu entries in display order and finds a command again by its id, searching nested
 * submenus depth first.
 */
#include "views/model/columns/ColumnMenu.h"

namespace views {
namespace {

// Being a template, it serves both the const and the mutable Find. Separators and submenus never
// match, even for id 0, and the first of duplicate ids wins.
template <typename Items>
auto FindIn(Items& items, std::uint32_t id) -> decltype(&items.front()) {
  for (auto& item : items) {
    if (item.IsSubmenu()) {
      if (auto* found = FindIn(item.submenu, id)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

} // namespace

// The returned reference lasts only until the next entry is appended to the same list, which may
// reallocate it.
ColumnMenuItem& ColumnMenu::Add(std::uint32_t id, std::string text, bool checked) {
  ColumnMenuItem item;
  item.id = id;
  item.text = std::move(text);
  item.checked = checked;
  return items.emplace_back(std::move(item));
}

void ColumnMenu::AddSeparator() {
  ColumnMenuItem item;
  item.separator = true;
  items.push_back(std::move(item));
}

ColumnMenuItem& ColumnMenu::AddSubmenu(std::string text) {
  ColumnMenuItem item;
  item.text = std::move(text);
  item.popup = true;
  return items.emplace_back(std::move(item));
}

const ColumnMenuItem* ColumnMenu::Find(std::uint32_t id) const { return FindIn(items, id); }
ColumnMenuItem* ColumnMenu::Find(std::uint32_t id) { return FindIn(items, id); }

} // namespace views
