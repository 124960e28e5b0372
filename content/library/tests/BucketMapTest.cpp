// The walking order of the bucket map, which every index file's bytes follow, through sets,
// replacements and removals, below and above the size at which lookups go through a table.

#include "content/library/BucketMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace library {
namespace {

/// The order the map must walk, kept the plain way: every key with the number of its
/// insertion, sorted by bucket and then latest insertion first.
template <class Key>
struct OrderModel {
  struct Item {
    Key key;
    int value;
    std::uint64_t insertion;
  };
  std::vector<Item> items;
  std::uint64_t next = 0;

  void Set(const Key& key, int value) {
    auto it = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.key == key; });
    if (it != items.end()) {
      it->value = value;
    } else {
      items.push_back({key, value, next++});
    }
  }
  bool Remove(const Key& key) {
    auto it = std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.key == key; });
    if (it == items.end()) return false;
    items.erase(it);
    return true;
  }
  std::vector<std::pair<Key, int>> Order() const {
    std::vector<Item> sorted = items;
    std::sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
      const std::uint32_t ba = BucketOf(a.key), bb = BucketOf(b.key);
      return ba != bb ? ba < bb : a.insertion > b.insertion;
    });
    std::vector<std::pair<Key, int>> order;
    for (const Item& item : sorted) order.emplace_back(item.key, item.value);
    return order;
  }
};

template <class Key>
std::vector<std::pair<Key, int>> OrderOf(const BucketMap<Key, int>& map) {
  std::vector<std::pair<Key, int>> order;
  for (const auto& [key, value] : map.InOrder()) order.emplace_back(*key, *value);
  return order;
}

/// The walking order as ForEachInOrder visits it.
template <class Key>
std::vector<std::pair<Key, int>> VisitedOrderOf(const BucketMap<Key, int>& map) {
  std::vector<std::pair<Key, int>> order;
  map.ForEachInOrder([&order](const Key& key, int value) { order.emplace_back(key, value); });
  return order;
}

TEST(BucketMap, WalksBucketsInTurnAndLaterInsertionsFirst) {
  BucketMap<std::int32_t, int> map;
  // Buckets 0, 1, 0, 0 (272 is 17 * 16); replacing 0's value keeps its place.
  for (std::int32_t key : {0, 16, 1, 272}) map.Set(key, key);
  map.Set(0, 99);
  const std::vector<std::pair<std::int32_t, int>> expected = {{272, 272}, {1, 1}, {0, 99}, {16, 16}};
  EXPECT_EQ(OrderOf(map), expected);
  EXPECT_EQ(VisitedOrderOf(map), expected);
  // A removed key set again counts as the latest insertion.
  EXPECT_TRUE(map.Remove(0));
  EXPECT_FALSE(map.Remove(0));
  map.Set(0, 5);
  const std::vector<std::pair<std::int32_t, int>> again = {{0, 5}, {272, 272}, {1, 1}, {16, 16}};
  EXPECT_EQ(OrderOf(map), again);
}

/// Random sets, replacements and removals over `keyCount` keys, checked against the model
/// after every step: lookups, size and walking order. With `room`, the map makes room for
/// that many entries first and again halfway, when it already holds some.
template <class Key, class MakeKey>
void CheckAgainstModel(int keyCount, int steps, unsigned seed, MakeKey makeKey, std::size_t room = 0) {
  BucketMap<Key, int> map;
  OrderModel<Key> model;
  if (room > 0) {
    map.Reserve(room);
  }
  std::mt19937 random(seed);
  for (int step = 0; step < steps; ++step) {
    if (room > 0 && step == steps / 2) {
      map.Reserve(room);
    }
    const Key key = makeKey(static_cast<int>(random() % static_cast<unsigned>(keyCount)));
    const unsigned action = random() % 6;
    if (action < 2) {
      ASSERT_EQ(map.Remove(key), model.Remove(key)) << "step " << step;
    } else if (action == 2) {
      // An insertion leaves a present key's value as it was.
      const bool present = map.Contains(key);
      ASSERT_EQ(map.Insert(key, step), !present) << "step " << step;
      if (!present) {
        model.Set(key, step);
      }
    } else {
      map.Set(key, step);
      model.Set(key, step);
    }
    ASSERT_EQ(map.Size(), model.items.size()) << "step " << step;
    for (const auto& item : model.items) {
      const int* found = map.Find(item.key);
      ASSERT_NE(found, nullptr) << "step " << step;
      ASSERT_EQ(*found, item.value) << "step " << step;
    }
    ASSERT_EQ(map.Contains(key), map.Find(key) != nullptr);
    ASSERT_EQ(OrderOf(map), model.Order()) << "step " << step;
    ASSERT_EQ(VisitedOrderOf(map), model.Order()) << "step " << step;
  }
}

TEST(BucketMap, MatchesThePlainOrderThroughSetsAndRemovals) {
  struct Case {
    const char* name;
    int keyCount;
    int steps;
    std::size_t room;
  };
  // A few keys stay in the array searched in turn; many go through the table and its growth;
  // removals of most keys compact the array. Room made ahead gives a few keys a table, and
  // many keys one that needs no growth.
  const Case cases[] = {{"small", 6, 200, 0},
                        {"around the table size", 12, 400, 0},
                        {"large", 300, 2000, 0},
                        {"small in a table made ahead", 6, 200, 64},
                        {"large with room made ahead", 300, 2000, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckAgainstModel<std::int32_t>(
        c.keyCount, c.steps, 7, [](int n) { return static_cast<std::int32_t>(n * 37 - 500); }, c.room);
    CheckAgainstModel<std::u16string>(
        c.keyCount, c.steps, 11,
        [](int n) {
          return u"{GUID-" + std::u16string(static_cast<std::size_t>(n % 5 + 1), u'x') +
                 static_cast<char16_t>(u'A' + n % 26) + static_cast<char16_t>(u'a' + n / 26) + u"}";
        },
        c.room);
  }
}

TEST(BucketMap, ClearEmptiesEveryLookup) {
  BucketMap<std::int32_t, int> map;
  for (std::int32_t key = 0; key < 100; ++key) map.Set(key, key);
  map.Clear();
  EXPECT_TRUE(map.Empty());
  EXPECT_FALSE(map.Contains(5));
  EXPECT_TRUE(map.InOrder().empty());
  map.Set(5, 1);
  EXPECT_EQ(*map.Find(5), 1);
}

} // namespace
} // namespace library
