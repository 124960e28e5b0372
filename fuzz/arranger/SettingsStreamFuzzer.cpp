// Fuzzes the document's settings stream: the input is handed to IPersistStream::Load. A read
// that fails leaves the settings as they were; one that succeeds saves into the bytes it read
// (up to the version, which is always written as 1.0).
#include "platform/com/ComObject.h"
#include "platform/storage/MemoryStream.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = com::MakeObject<arranger::CAutoAccompDocument>();
  const arranger::CAaDocSettings before = doc->GetSettings();
  com::ComPtr<IStream> in;
  if (storage::CreateMemoryStream({data, size}, in.Put()) != S_OK) return 0;
  if (doc->Load(in.Get()) != S_OK) {
    if (doc->GetSettings().genre != before.genre || doc->GetSettings().partSwitchesB != before.partSwitchesB) std::abort();
    return 0;
  }
  com::ComPtr<IStream> out;
  if (storage::CreateMemoryStream(out.Put()) != S_OK || doc->Save(out.Get(), TRUE) != S_OK) std::abort();
  std::vector<std::uint8_t> saved;
  storage::ReadWholeStream(out.Get(), saved);
  if (saved.size() > size || saved.size() < 4) std::abort();
  for (std::size_t i = 4; i < saved.size(); ++i)
    if (saved[i] != data[i]) std::abort();
  return 0;
}
