// Opens arbitrary bytes as a compound file, walks every element, reads every stream and
// writes the tree back out. Opening must end in a tree or a clear failure.
#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "platform/storage/StorageApi.h"

#include <string>
#include <vector>

namespace {

constexpr DWORD kRead = STGM_READ | STGM_SHARE_EXCLUSIVE;

void Walk(IStorage* storage) {
  com::ComPtr<IEnumSTATSTG> e;
  if (FAILED(storage->EnumElements(0, nullptr, 0, e.Put()))) return;
  STATSTG stat;
  ULONG fetched = 0;
  while (e->Next(1, &stat, &fetched) == S_OK) {
    const std::wstring name = stat.pwcsName;
    CoTaskMemFree(stat.pwcsName);
    if (stat.type == STGTY_STREAM) {
      com::ComPtr<IStream> s;
      if (FAILED(storage->OpenStream(name.c_str(), nullptr, kRead, 0, s.Put()))) continue;
      std::vector<std::uint8_t> bytes(stat.cbSize);
      ULONG read = 0;
      if (!bytes.empty()) s->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    } else {
      com::ComPtr<IStorage> child;
      if (SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, kRead, nullptr, 0, child.Put()))) {
        Walk(child.Get());
      }
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  com::ComPtr<IStorage> root;
  if (FAILED(storage::OpenStorageOnBytes({data, size}, kRead, root.Put()))) return 0;
  Walk(root.Get());
  std::vector<std::uint8_t> again;
  storage::SaveStorageToBytes(root.Get(), again);
  return 0;
}
