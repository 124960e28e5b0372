// An insert effect's saved state: arbitrary bytes loaded into the LV2 bridge's simple
// amplifier (swh-lv2 on /usr/lib/lv2). A broken state must be refused and change nothing.
#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/lv2/Lv2Effect.h"
#include "platform/storage/MemoryStream.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LV2_PATH", "/usr/lib/lv2", 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const lv2bridge::Lv2PluginInfo* amp =
      lv2bridge::Lv2Catalog::Instance().Find(lv2bridge::ClassIdForUri("http://plugin.org.uk/swh-plugins/amp"));
  if (!amp) return 0;
  com::ComPtr<lv2bridge::Lv2Effect> effect = com::MakeObject<lv2bridge::Lv2Effect>(*amp);
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(std::span<const std::uint8_t>(data, size), stream.Put()))) return 0;
  effect->Load(stream.Get());
  return 0;
}
