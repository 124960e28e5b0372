#pragma once
// A column menu written out for comparisons: commands as "id:text", a "*" after a checked
// entry, submenus as "text[...]" and separators as "|", separated by spaces.

#include "views/model/columns/ColumnMenu.h"

#include <string>

namespace views::test {

inline std::string Listing(const std::vector<ColumnMenuItem>& items) {
  std::string out;
  for (const ColumnMenuItem& item : items) {
    if (!out.empty()) out += ' ';
    if (item.separator)
      out += '|';
    else if (item.IsSubmenu())
      out += item.text + (item.checked ? "*" : "") + "[" + Listing(item.submenu) + "]";
    else
      out += std::to_string(item.id) + ":" + item.text + (item.checked ? "*" : "");
  }
  return out;
}

} // namespace views::test
