#pragma once
// Insertion into a sorted vector under a comparison that need not be a strict ordering (the
// result lists' comparisons answer "not before" both ways when a value cannot be read): the
// new element descends the vector as a balanced binary tree, to the left when it comes before
// the middle element and to the right otherwise, and is dropped when its predecessor does not
// come before it, counting as equal to an element already present.

#include <cstddef>
#include <utility>
#include <vector>

namespace library {

/// Inserts `element` by the rule above; false when it was dropped.
template <class T, class Before>
bool InsertByDescent(std::vector<T>& sorted, T element, Before&& before) {
  std::size_t low = 0;
  std::size_t high = sorted.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (before(element, sorted[middle])) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low > 0 && !before(sorted[low - 1], element)) {
    return false;
  }
  sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(low), std::move(element));
  return true;
}

} // namespace library
