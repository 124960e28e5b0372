// Arbitrary bytes as a saved lesson state.
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"
#include "plugins/lesson/CEKB_Doc.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The document reads and writes its settings and names: keep them in a scratch folder.
  static std::string folder = [] {
    char name[] = "/tmp/zolm-lesson-fuzz-XXXXXX";
    return std::string(mkdtemp(name) ? name : "/tmp");
  }();
  setenv("ZOLM_HOME", folder.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static com::ComPtr<lesson::CEKB_Doc> doc = com::MakeObject<lesson::CEKB_Doc>();
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(std::span<const std::uint8_t>(data, size), stream.Put())))
    return 0;
  doc->Load(stream.Get());
  return 0;
}
