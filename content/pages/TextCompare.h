#pragma once
// Comparing the words of menus, actions and help files without regard to (ASCII) case.

#include <string_view>

#include <strings.h>

namespace pages {

inline bool StartsIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

inline bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  return text.size() == word.size() && StartsIgnoringCase(text, word);
}

} // namespace pages
