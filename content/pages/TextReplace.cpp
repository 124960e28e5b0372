/*
 * Edits the string in one pass that ends even when the value contains the key: "a" to "aa" turns
 * "aba" into "aabaa", count 2.
 */
#include "content/pages/TextReplace.h"

namespace pages {

int ReplaceAll(std::string& text, std::string_view key, std::string_view value) {
  if (key.empty()) return 0;
  int count = 0;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
    ++count;
  }
  return count;
}

} // namespace pages
