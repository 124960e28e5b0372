#pragma once
// Menu items kept in alphabetical order: the tool components and the quick helps.

#include "platform/sys/Menu.h"

#include <string>

namespace pages {

/// Inserts a string item with `id` and `text` before the first item whose text is not empty
/// and sorts after `text` (ordinal comparison), or at the end; checked when `checked`.
void InsertMenuItemSorted(sys::HMENU menu, UINT id, const std::string& text, bool checked);

} // namespace pages
