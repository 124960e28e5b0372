/*
 * Stores and loads window layouts: a name, the main placement and a counted list of window
 * records. The helpers serve both directions, and their storing and loading branches must keep the
 * same field order, since the stream carries no field names. CWindowLayoutList::Load reads one
 * layout per stream through ReadStoreItems.
 */
#include "app/store/CWindowLayout.h"

#include "platform/archive/CArchive.h"

namespace app {

namespace {

// 16 bytes of GUID (4 + 2 + 2 + 8) and 44 for the eleven placement values, four each.
constexpr std::uint64_t kRecordBytes = 60;

void SerializeGuid(CArchive& ar, GUID& id) {
  if (ar.IsStoring()) {
    ar << id.Data1 << id.Data2 << id.Data3;
    ar.Write(id.Data4, sizeof id.Data4);
  } else {
    ar >> id.Data1 >> id.Data2 >> id.Data3;
    ar.Read(id.Data4, sizeof id.Data4);
  }
}

} // namespace

void SerializePlacement(CArchive& ar, pluginpages::WindowPlacement& p) {
  if (ar.IsStoring()) {
    ar << p.length << p.flags << p.showCommand << p.minX << p.minY << p.maxX << p.maxY << p.left
       << p.top << p.right << p.bottom;
  } else {
    ar >> p.length >> p.flags >> p.showCommand >> p.minX >> p.minY >> p.maxX >> p.maxY >>
        p.left >> p.top >> p.right >> p.bottom;
  }
}

void CWindowLayout::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name;
    SerializePlacement(ar, mainPlacement);
    ar.WriteCount(windows.size());
    for (LayoutWindowRecord& record : windows) {
      SerializeGuid(ar, record.clsid);
      SerializePlacement(ar, record.placement);
    }
    return;
  }
  // Reading goes into a local layout, so an exception from a short stream leaves this one
  // unchanged.
  CWindowLayout read;
  ar >> read.name;
  SerializePlacement(ar, read.mainPlacement);
  const DWORD count = ar.ReadCount();
  // The bound comes before the resize so that a damaged count cannot cause a huge allocation; 3
  // records need 180 bytes.
  ar.EnsureAvailable(count * kRecordBytes, "the layout's window records");
  read.windows.resize(count);
  for (LayoutWindowRecord& record : read.windows) {
    SerializeGuid(ar, record.clsid);
    SerializePlacement(ar, record.placement);
  }
  name = std::move(read.name);
  mainPlacement = read.mainPlacement;
  windows = std::move(read.windows);
}

bool CWindowLayoutList::Load(IStorage* storage) {
  // Cleared before the null test, so a missing storage leaves an empty list and no old layouts.
  layouts.clear();
  if (!storage) return false;
  return ReadStoreItems(storage, layouts, [] { return std::make_unique<CWindowLayout>(); });
}

} // namespace app
