#pragma once
// Comparing the names the content protocol reads (query keys, package ids, member kinds, file
// endings) without regard to case.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace pathwarden {

/// Whether `a` and `b` hold the same characters when letters are compared without case.
inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

} // namespace pathwarden
