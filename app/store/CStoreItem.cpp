/*
 * Moves store items between objects and numbered streams of a storage. Saving and loading mirror
 * each other: get the stream, wrap it in an archive, run the item's Serialize and close the
 * archive. That work runs inside archive::Guard, whose result becomes the returned bool.
 */
#include "app/store/CStoreItem.h"

#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "platform/com/TaskMemory.h"
#include "project/StorageIo.h"

#include <string>

namespace app {

bool CStoreItem::SaveToStream(IStorage* storage, unsigned index) {
  com::ComPtr<IStream> stream = project::CreateChildStream(storage, std::to_wstring(index).c_str());
  if (!stream) return false;
  return static_cast<bool>(archive::Guard([&] {
    archive::StreamSink sink(stream.Get());
    CArchive ar(sink);
    Serialize(ar);
    // Closing inside the guard lets a failure while the archive finishes count as a failed save.
    ar.Close();
  }));
}

unsigned CountStreams(IStorage* storage) {
  com::ComPtr<IEnumSTATSTG> elements;
  if (!storage || FAILED(storage->EnumElements(0, nullptr, 0, elements.Put())) || !elements)
    return 0;
  // ReadStoreItems uses this count as its index limit: streams "0", "1" and "3" give 3, so index 2
  // is missing and loading stops with two items.
  unsigned count = 0;
  STATSTG element;
  ULONG fetched = 0;
  while (elements->Next(1, &element, &fetched) == S_OK && fetched == 1) {
    if (element.type == STGTY_STREAM) ++count;
    // The enumerator allocates each name and the caller must free it, for sub-storages too.
    CoTaskMemFree(element.pwcsName);
  }
  return count;
}

bool LoadItemFromStream(IStorage* storage, unsigned index, CStoreItem& item) {
  com::ComPtr<IStream> stream = project::OpenChildStream(storage, std::to_wstring(index).c_str());
  if (!stream) return false;
  return static_cast<bool>(archive::Guard([&] {
    archive::StreamSource source(stream.Get());
    CArchive ar(source);
    item.Serialize(ar);
    ar.Close();
  }));
}

} // namespace app
