// Reads arbitrary bytes as the soft-synth host's saved state: as the instrument table stream
// of a fresh storage (first byte even) or as the whole compound file (first byte odd). A
// reading must end in a list or a clear failure, never a crash or a runaway allocation.
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "plugins/synthhost/CSynthList.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

/// A storage holding `bytes` as its "SYNTHTABLE" stream.
com::ComPtr<IStorage> TableStorage(std::span<const std::uint8_t> bytes) {
  com::ComPtr<IStream> memory;
  com::ComPtr<IStorage> storage;
  com::ComPtr<IStream> table;
  if (FAILED(storage::CreateMemoryStream(memory.Put())) ||
      FAILED(storage::StgCreateDocfileOnStream(memory.Get(), kCreate, storage.Put())) ||
      FAILED(storage->CreateStream(L"SYNTHTABLE", kCreate, 0, 0, table.Put())))
    return {};
  ULONG written = 0;
  if (!bytes.empty()) table->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
  return storage;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  com::ComPtr<IStorage> storage;
  if (data[0] & 1) {
    if (FAILED(storage::OpenStorageOnBytes(rest, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, storage.Put()))) return 0;
  } else {
    storage = TableStorage(rest);
  }
  if (!storage) return 0;
  synthhost::CSynthList list(nullptr);
  list.Load(storage.Get());
  return 0;
}
