#pragma once
// CStoreItem: the base of every item kept in the system store, and the owning list of items
// that one sub-storage of the store holds, one stream per item ("0", "1", ...).

#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"

#include <memory>
#include <vector>

class CArchive;

namespace app {

/// An item of a store list: writes and reads its own content through an archive.
class CStoreItem {
 public:
  virtual ~CStoreItem() = default;
  /// Stores or loads the item's content (the archive says which); throws the archive's
  /// exceptions on a short or damaged stream. [UI thread]
  virtual void Serialize(CArchive& ar) = 0;
  /// Creates the stream named by the decimal `index` in `storage` (replacing one of that name)
  /// and stores the item in it; false when the stream cannot be made or the write fails.
  /// [UI thread]
  bool SaveToStream(IStorage* storage, unsigned index);
};

/// Reads the items of `storage` into `items`: the streams "0" up to the number of streams the
/// storage holds (its sub-storages not counted), each through a fresh item from `make`. Stops at
/// the first stream that is missing or does not load (the half-read item is dropped); the items
/// read before stay. True when at least one stream was there and every one of them loaded.
/// [UI thread]
template <class Item, class Make>
bool ReadStoreItems(IStorage* storage, std::vector<std::unique_ptr<Item>>& items, Make make);

/// Writes `items` to `storage` as the streams "0", "1", ... in order, stopping at the first
/// that fails; true when every item was written. [UI thread]
template <class Item>
bool WriteStoreItems(IStorage* storage, const std::vector<std::unique_ptr<Item>>& items);

/// The number of streams directly in `storage`; 0 when it cannot be enumerated.
unsigned CountStreams(IStorage* storage);

/// Loads one item from the stream named by the decimal `index`; false when the stream is
/// missing or the item does not load.
bool LoadItemFromStream(IStorage* storage, unsigned index, CStoreItem& item);

template <class Item, class Make>
bool ReadStoreItems(IStorage* storage, std::vector<std::unique_ptr<Item>>& items, Make make) {
  const unsigned count = CountStreams(storage);
  for (unsigned i = 0; i < count; ++i) {
    std::unique_ptr<Item> item = make();
    if (!LoadItemFromStream(storage, i, *item)) return false;
    items.push_back(std::move(item));
  }
  return count > 0;
}

template <class Item>
bool WriteStoreItems(IStorage* storage, const std::vector<std::unique_ptr<Item>>& items) {
  for (unsigned i = 0; i < items.size(); ++i)
    if (!items[i]->SaveToStream(storage, i)) return false;
  return true;
}

} // namespace app
