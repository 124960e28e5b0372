// Fuzzes the document's settings stream: the input is handed to IPersistStream::Load. A read
// that fails leaves the settings as they were; what one that succeeds saves reads back and saves
// again into the same bytes.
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
  const auto save = [](arranger::CAutoAccompDocument& document) {
    com::ComPtr<IStream> out;
    std::vector<std::uint8_t> saved;
    if (storage::CreateMemoryStream(out.Put()) != S_OK || document.Save(out.Get(), TRUE) != S_OK) std::abort();
    storage::ReadWholeStream(out.Get(), saved);
    return saved;
  };
  const std::vector<std::uint8_t> saved = save(*doc);
  auto again = com::MakeObject<arranger::CAutoAccompDocument>();
  com::ComPtr<IStream> back;
  if (storage::CreateMemoryStream(saved, back.Put()) != S_OK || again->Load(back.Get()) != S_OK) std::abort();
  if (save(*again) != saved) std::abort();
  return 0;
}
