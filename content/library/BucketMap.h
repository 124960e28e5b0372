#pragma once
// A map whose walking order is the framework hash map's: 17 buckets, bucket 0 first, and in a
// bucket the most recently inserted key first. A string key's bucket is h mod 17 with
// h = h * 33 + unit over its UTF-16 units (32-bit unsigned); an integer key's is
// (key >> 4) mod 17, the key taken as unsigned. Replacing the value of a present key keeps
// its place. Lookups are hashed; the walking order is built when asked for.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

namespace library {

inline constexpr std::uint32_t kHashBuckets = 17;

inline std::uint32_t BucketOf(const std::u16string& key) {
  std::uint32_t h = 0;
  for (char16_t unit : key) {
    h = h * 33u + unit;
  }
  return h % kHashBuckets;
}

inline std::uint32_t BucketOf(std::int32_t key) {
  return (static_cast<std::uint32_t>(key) >> 4) % kHashBuckets;
}

template <class Key, class Value>
class BucketMap {
 public:
  /// The value of `key`, or null.
  Value* Find(const Key& key) {
    auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : &it->second.value;
  }
  const Value* Find(const Key& key) const {
    auto it = m_items.find(key);
    return it == m_items.end() ? nullptr : &it->second.value;
  }
  bool Contains(const Key& key) const { return m_items.count(key) != 0; }

  /// Sets the value of `key`, inserting the key when new.
  void Set(const Key& key, Value value) {
    auto it = m_items.find(key);
    if (it != m_items.end()) {
      it->second.value = std::move(value);
    } else {
      m_items.emplace(key, Slot{std::move(value), m_nextInsertion++});
    }
  }

  /// Removes `key`; whether it was there.
  bool Remove(const Key& key) { return m_items.erase(key) != 0; }
  void Clear() { m_items.clear(); }
  std::size_t Size() const { return m_items.size(); }
  bool Empty() const { return m_items.empty(); }

  /// Calls `visit(key, value)` for every entry, in no particular order (cheaper than InOrder).
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const auto& [key, slot] : m_items) {
      visit(key, slot.value);
    }
  }

  /// The entries in walking order.
  std::vector<std::pair<const Key*, const Value*>> InOrder() const {
    std::vector<std::pair<std::uint64_t, typename Items::const_iterator>> keyed;
    keyed.reserve(m_items.size());
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
      // Bucket ascending, then later insertions first.
      const std::uint64_t rank = (static_cast<std::uint64_t>(BucketOf(it->first)) << 48) |
                                 ((~it->second.insertion) & 0xFFFFFFFFFFFFull);
      keyed.emplace_back(rank, it);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<const Key*, const Value*>> order;
    order.reserve(keyed.size());
    for (const auto& [rank, it] : keyed) {
      order.emplace_back(&it->first, &it->second.value);
    }
    return order;
  }

 private:
  struct Slot {
    Value value;
    std::uint64_t insertion;
  };
  using Items = std::unordered_map<Key, Slot>;
  Items m_items;
  std::uint64_t m_nextInsertion = 0;
};

} // namespace library
