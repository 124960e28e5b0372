#pragma once
// A map whose walking order is the framework hash map's: 17 buckets, bucket 0 first, and in a
// bucket the most recently inserted key first. A string key's bucket is h mod 17 with
// h = h * 33 + unit over its UTF-16 units (32-bit unsigned); an integer key's is
// (key >> 4) mod 17, the key taken as unsigned. Replacing the value of a present key keeps
// its place.
//
// The entries sit in one array in insertion order, so the walking order is a counting pass
// over the 17 buckets and no entry is an allocation of its own: a keyword's places run to
// tens of thousands at a large catalogue. A small map is searched in that array; a larger
// one through an open-addressed table of entry numbers, each beside the low bits of its key's
// hash, so that a probe reads an entry only when those bits match: a lookup of an absent key,
// the common case while a keyword gathers its places, stays in the table, whose slots for
// keys handed out in turn neighbour each other. A removed entry stays in the array,
// marked, until removed ones outnumber the rest. Pointers to values last until the next
// change of the map. A map only looked up, never walked, may take views of texts as keys,
// holding no copies: the texts must then outlive it.

#include "content/library/SameUnits.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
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
    const std::size_t at = IndexOf(key);
    return at == kNone ? nullptr : &m_entries[at].value;
  }
  const Value* Find(const Key& key) const {
    const std::size_t at = IndexOf(key);
    return at == kNone ? nullptr : &m_entries[at].value;
  }
  bool Contains(const Key& key) const { return IndexOf(key) != kNone; }

  /// Sets the value of `key`, inserting the key when new.
  void Set(const Key& key, Value value) {
    const Probe probe = ProbeFor(key);
    if (probe.entry != kNone) {
      m_entries[probe.entry].value = std::move(value);
      return;
    }
    Append(key, std::move(value), probe);
  }
  /// Inserts `key` with `value` when it is absent; false, with the map unchanged, when present.
  bool Insert(const Key& key, Value value) {
    const Probe probe = ProbeFor(key);
    if (probe.entry != kNone) {
      return false;
    }
    Append(key, std::move(value), probe);
    return true;
  }

  /// Removes `key`; whether it was there.
  bool Remove(const Key& key) {
    const std::size_t at = IndexOf(key);
    if (at == kNone) {
      return false;
    }
    m_entries[at].live = false;
    m_entries[at].value = Value();
    --m_live;
    if (!m_slots.empty()) {
      Unplace(at);
    }
    if (m_entries.size() - m_live > m_live) {
      Compact();
    }
    return true;
  }
  /// Makes room for `count` entries in all, so that inserting up to that many builds no
  /// table again; the walking order is the same either way.
  void Reserve(std::size_t count) {
    m_entries.reserve(count);
    if (count > kScanLimit && count * 2 > m_slots.size()) {
      BuildSlots(count);
    }
  }
  void Clear() {
    m_entries.clear();
    m_slots.clear();
    m_live = 0;
  }
  std::size_t Size() const { return m_live; }
  bool Empty() const { return m_live == 0; }

  /// Calls `visit(key, value)` for every entry, in no particular order (cheaper than InOrder).
  template <class Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& entry : m_entries) {
      if (entry.live) {
        visit(entry.key, entry.value);
      }
    }
  }

  /// Calls `visit(key, value)` for every entry in walking order. A small map is walked once
  /// per bucket, which makes no list of its order: most maps of a large index are small.
  template <class Visit>
  void ForEachInOrder(Visit&& visit) const {
    if (m_entries.size() > kScanLimit) {
      for (const auto& [key, value] : InOrder()) {
        visit(*key, *value);
      }
      return;
    }
    std::uint8_t buckets[kScanLimit];
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      buckets[i] = m_entries[i].live ? static_cast<std::uint8_t>(BucketOf(m_entries[i].key)) : kHashBuckets;
    }
    for (std::uint32_t b = 0; b < kHashBuckets; ++b) {
      for (std::size_t i = m_entries.size(); i-- > 0;) {
        if (buckets[i] == b) {
          visit(m_entries[i].key, m_entries[i].value);
        }
      }
    }
  }

  /// The entries in walking order.
  std::vector<std::pair<const Key*, const Value*>> InOrder() const {
    // Where each bucket's run starts, then the entries from the latest insertion back.
    std::size_t starts[kHashBuckets + 1] = {};
    std::vector<std::uint8_t> buckets(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].live) {
        buckets[i] = static_cast<std::uint8_t>(BucketOf(m_entries[i].key));
        ++starts[buckets[i] + 1];
      }
    }
    for (std::uint32_t b = 0; b < kHashBuckets; ++b) {
      starts[b + 1] += starts[b];
    }
    std::vector<std::pair<const Key*, const Value*>> order(m_live);
    for (std::size_t i = m_entries.size(); i-- > 0;) {
      if (m_entries[i].live) {
        order[starts[buckets[i]]++] = {&m_entries[i].key, &m_entries[i].value};
      }
    }
    return order;
  }

 private:
  struct Entry {
    Key key;
    Value value;
    bool live;
  };
  /// A table slot: the entry's number plus one (0: empty) and the low bits of its key's hash.
  struct Slot {
    std::uint32_t tag = 0;
    std::uint32_t entry = 0;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  /// Up to this many entries a lookup walks the array instead of a table.
  static constexpr std::size_t kScanLimit = 8;

  /// The standard hash: a string's bytes mixed, an integer taken as it is. An integer key is
  /// a number the URL and title table handed out in turn, so the keys of a growing map fill
  /// neighbouring slots, which a large map's lookups then find in the cache.
  static std::size_t Hash(const Key& key) { return std::hash<Key>()(key); }
  /// Key equality; text keys by their bytes (SameUnits), as GUIDs are the longest keys.
  static bool SameKey(const Key& a, const Key& b) {
    if constexpr (std::is_same_v<Key, std::u16string> || std::is_same_v<Key, std::u16string_view>) {
      return SameUnits(a, b);
    } else {
      return a == b;
    }
  }

  /// Where a lookup of a key ended: its entry (kNone when absent) and, with a table, the slot
  /// that holds it or the empty one where it would go, and its tag.
  struct Probe {
    std::size_t entry = kNone;
    std::size_t slot = 0;
    std::uint32_t tag = 0;
  };

  Probe ProbeFor(const Key& key) const {
    if (m_slots.empty()) {
      for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].live && SameKey(m_entries[i].key, key)) {
          return Probe{i};
        }
      }
      return Probe{};
    }
    const std::size_t hash = Hash(key);
    const auto tag = static_cast<std::uint32_t>(hash);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const Slot held = m_slots[slot];
      if (held.entry == 0) {
        return Probe{kNone, slot, tag};
      }
      if (held.tag == tag && SameKey(m_entries[held.entry - 1].key, key)) {
        return Probe{held.entry - 1, slot, tag};
      }
    }
  }

  std::size_t IndexOf(const Key& key) const { return ProbeFor(key).entry; }

  /// Appends an entry for `key`, absent by `probe`, which was taken on the map as it stands:
  /// its empty slot is the one a placing probe would find.
  void Append(const Key& key, Value value, const Probe& probe) {
    m_entries.push_back(Entry{key, std::move(value), true});
    ++m_live;
    if (m_slots.empty() ? m_entries.size() > kScanLimit : m_entries.size() * 2 > m_slots.size()) {
      BuildSlots();
    } else if (!m_slots.empty()) {
      m_slots[probe.slot] = Slot{probe.tag, static_cast<std::uint32_t>(m_entries.size())};
    }
  }

  /// The slot a tag's probe starts from: the table is far smaller than 2^32 slots, so the
  /// tag holds every bit of the hash that the mask keeps.
  std::size_t HomeOf(std::uint32_t tag) const { return tag & (m_slots.size() - 1); }

  /// Files entry `at` (live) in the table.
  void Place(std::size_t at) {
    const auto tag = static_cast<std::uint32_t>(Hash(m_entries[at].key));
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = HomeOf(tag);
    while (m_slots[slot].entry != 0) {
      slot = (slot + 1) & mask;
    }
    m_slots[slot] = Slot{tag, static_cast<std::uint32_t>(at + 1)};
  }

  /// Takes entry `at` out of the table, moving back the entries after it in its run that
  /// would no longer be reached.
  void Unplace(std::size_t at) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = HomeOf(static_cast<std::uint32_t>(Hash(m_entries[at].key)));
    while (m_slots[hole].entry != at + 1) {
      hole = (hole + 1) & mask;
    }
    for (std::size_t next = (hole + 1) & mask; m_slots[next].entry != 0; next = (next + 1) & mask) {
      const std::size_t home = HomeOf(m_slots[next].tag);
      // The entry at `next` may fill the hole when its home is not after the hole in its run.
      if (((next - home) & mask) >= ((next - hole) & mask)) {
        m_slots[hole] = m_slots[next];
        hole = next;
      }
    }
    m_slots[hole] = Slot{};
  }

  /// The table again for the live entries, a quarter full at `room` entries or at as many
  /// as there are (a Set past half full builds it again), or none for a small map.
  void BuildSlots(std::size_t room = 0) {
    m_slots.clear();
    room = std::max(room, m_entries.size());
    if (room <= kScanLimit) {
      return;
    }
    std::size_t size = 16;
    while (size < room * 4) {
      size *= 2;
    }
    m_slots.assign(size, Slot{});
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].live) {
        Place(i);
      }
    }
  }

  /// Drops the removed entries, keeping the others' order.
  void Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].live) {
        if (kept != i) {
          m_entries[kept] = std::move(m_entries[i]);
        }
        ++kept;
      }
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
    BuildSlots();
  }

  std::vector<Entry> m_entries;
  std::vector<Slot> m_slots;
  std::size_t m_live = 0;
};

} // namespace library
