/*
 * Builds an empty compound file on top of a memory stream and answers null when either creation
 * step fails.
 */
#include "song/IClipboard.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

namespace song {

com::ComPtr<IStorage> CreateMemoryStorage() {
  IStream* raw = nullptr;
  if (FAILED(storage::CreateMemoryStream(&raw))) return nullptr;
  // Attach adopts the reference already counted, so each exit below releases it.
  com::ComPtr<IStream> stream = com::ComPtr<IStream>::Attach(raw);
  IStorage* root = nullptr;
  if (FAILED(storage::StgCreateDocfileOnStream(
          stream.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root)))
    return nullptr;
  return com::ComPtr<IStorage>::Attach(root);
}

} // namespace song
