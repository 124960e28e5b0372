// Arbitrary bytes as the chord-form document's saved state: loaded, and saved again when they
// were accepted.
#include "platform/storage/MemoryStream.h"
#include "plugins/chordform/CFretchartDocument.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = com::MakeObject<chordform::CFretchartDocument>();
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(std::span(data, size), stream.Put()))) return 0;
  if (document->Load(stream.Get()) != S_OK) return 0;
  com::ComPtr<IStream> saved;
  if (FAILED(storage::CreateMemoryStream(saved.Put()))) return 0;
  document->Save(saved.Get(), TRUE);
  return 0;
}
