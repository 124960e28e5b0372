#include "content/pages/SortedMenuInsert.h"

#include "platform/com/WideText.h"

namespace pages {

void InsertMenuItemSorted(sys::HMENU menu, UINT id, const std::string& text, bool checked) {
  const UINT flags = sys::MF_STRING | (checked ? sys::MF_CHECKED : sys::MF_UNCHECKED);
  // Ordinal order of the texts as wide strings: code point order, as UTF-32 compares.
  const std::wstring wide = com::FromUtf8(text);
  const std::vector<sys::MenuItem> items = sys::GetMenuItems(menu);
  for (std::size_t position = 0; position < items.size(); ++position) {
    if (items[position].text.empty() || com::FromUtf8(items[position].text) <= wide) continue;
    sys::InsertMenu(menu, static_cast<UINT>(position), sys::MF_BYPOSITION | flags, id, text.c_str());
    return;
  }
  sys::AppendMenu(menu, flags, id, text.c_str());
}

} // namespace pages
