#pragma once
// A control module's string table: texts by their 16-bit string id. [any thread]

#include <algorithm>
#include <span>

namespace pagehost {

struct StringEntry {
  unsigned id;
  const char* text;
};

/// The text of `id` in `table`; "" for an id the table lacks.
inline const char* LookUpString(std::span<const StringEntry> table, unsigned id) {
  const auto found = std::find_if(table.begin(), table.end(), [id](const StringEntry& e) { return e.id == id; });
  return found == table.end() ? "" : found->text;
}

} // namespace pagehost
