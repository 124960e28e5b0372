#pragma once
// The numbers a place files under in the shared URL and title table.

#include <cstdint>

namespace library {

/// The numbers of a place: its URL, its title and, for a URL holding '#', the URL up to its
/// last '#' (the page), filed with the same title.
struct PlaceNumbers {
  std::int32_t url = -1;
  std::int32_t title = -1;
  bool hasPage = false;
  std::int32_t page = -1;
};

} // namespace library
