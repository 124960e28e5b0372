#pragma once
// Binary searches over map entries whose key never decreases with the index. They answer what
// a walk from the last entry backwards answers: the highest index whose key is not after the
// value, so that of several entries at one tick the last wins.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace song::internal {

/// Number of leading entries whose key is not after `value`.
template <class Entry, class Value, class Key>
std::size_t CountNotAfter(const std::vector<Entry>& entries, Value value, Key key) {
  const auto it = std::upper_bound(entries.begin(), entries.end(), value,
                                   [&](const Value& v, const Entry& e) { return v < key(e); });
  return static_cast<std::size_t>(it - entries.begin());
}

/// Index of the last entry whose key is not after `value`; 0 when none qualifies.
template <class Entry, class Value, class Key>
std::size_t LastNotAfter(const std::vector<Entry>& entries, Value value, Key key) {
  const std::size_t n = CountNotAfter(entries, value, key);
  return n == 0 ? 0 : n - 1;
}

} // namespace song::internal
