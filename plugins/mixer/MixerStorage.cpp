/*
 * Creates and opens child streams and storages and reads entry counts for the record loaders. The
 * four element functions drop the HRESULT: a null parent or a failed call shows only as an empty
 * pointer, which callers must test before use.
 */
#include "plugins/mixer/MixerStorage.h"

namespace mixer {

std::wstring ElementName(std::string_view name) { return std::wstring(name.begin(), name.end()); }

com::ComPtr<IStream> CreateChildStream(IStorage* parent, std::string_view name) {
  com::ComPtr<IStream> stream;
  if (parent) parent->CreateStream(ElementName(name).c_str(), kCreateMode, 0, 0, stream.Put());
  return stream;
}

com::ComPtr<IStream> OpenChildStream(IStorage* parent, std::string_view name) {
  com::ComPtr<IStream> stream;
  if (parent) parent->OpenStream(ElementName(name).c_str(), nullptr, kOpenMode, 0, stream.Put());
  return stream;
}

com::ComPtr<IStorage> CreateChildStorage(IStorage* parent, std::string_view name) {
  com::ComPtr<IStorage> storage;
  if (parent) parent->CreateStorage(ElementName(name).c_str(), kCreateMode, 0, 0, storage.Put());
  return storage;
}

com::ComPtr<IStorage> OpenChildStorage(IStorage* parent, std::string_view name) {
  com::ComPtr<IStorage> storage;
  if (parent)
    parent->OpenStorage(ElementName(name).c_str(), nullptr, kOpenMode, nullptr, 0, storage.Put());
  return storage;
}

DWORD ReadBoundedCount(CArchive& archive, std::size_t entryBytes, std::string_view what) {
  DWORD count = 0;
  archive >> count;
  // The product is formed in 64 bits, so a huge count cannot wrap round to a small size. The check
  // comes before the caller loops over the entries.
  archive.EnsureAvailable(std::uint64_t{count} * entryBytes, what);
  return count;
}

}  // namespace mixer
