// The plug-in manager's archive reader on arbitrary bytes: it must fail cleanly or read a list,
// and never leave a half-read list behind.
#include "platform/storage/MemoryStream.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/ManagerArchive.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(std::span<const std::uint8_t>(data, size), stream.Put())))
    return 0;
  pluginhost::CPluginManager manager;
  const archive::Result result = pluginhost::LoadManager(manager, stream.Get());
  if (!result && !manager.Plugins().IsEmpty()) std::abort();
  return 0;
}
