#pragma once
// The file numbers of the GUID hashes. The lookup index file is written in the walk order of
// the node map (LookupMap), which therefore stays the record; beside it an open-addressed
// table of the same pairs answers finds, which a pass over a large catalogue makes once per
// package: a find reads one slot, most often, where the node map reads its bucket and then a
// node allocated wherever the set-up left it. [one thread at a time: the lookup lock]

#include "content/catalog/IndexFiles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace catalog::internal {

class FileNumberLookup {
 public:
  /// The file number of `hash`, or none.
  std::optional<std::int32_t> Find(std::int32_t hash) const;
  /// Sets the file number of `hash`, adding the hash when new.
  void Set(std::int32_t hash, std::int32_t number);
  /// Replaces every pair by those of `map`.
  void Assign(LookupMap map);
  void Clear();
  std::size_t Size() const { return m_map.size(); }
  bool Empty() const { return m_map.empty(); }
  /// The pairs in the walk order the lookup index file keeps.
  const LookupMap& Map() const { return m_map; }

 private:
  struct Slot {
    std::int32_t hash = 0;
    std::int32_t number = 0;
    bool used = false;
  };

  /// The slot that holds `hash`, or the free one where it would go (the table must have slots).
  std::size_t SlotOf(std::int32_t hash) const;
  /// Files the pair in the table, which must have room.
  void Place(std::int32_t hash, std::int32_t number);
  /// Makes the table large enough for `count` pairs at most half full, refiling them.
  void Reserve(std::size_t count);

  LookupMap m_map;
  std::vector<Slot> m_slots;
};

} // namespace catalog::internal
