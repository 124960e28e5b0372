#pragma once
// Equality of UTF-16 texts by their bytes. The standard comparison of char16_t strings goes
// unit by unit; the byte comparison takes a GUID or a URL in a few wide steps, and gives the
// same answer, as two texts are equal exactly when their units are.

#include <cstring>
#include <string_view>

namespace library {

/// Whether `a` and `b` hold the same units. [any thread]
inline bool SameUnits(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}

} // namespace library
