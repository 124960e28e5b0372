// The VARIANT stream reader of the project parameters on arbitrary bytes: a value is read or
// the read fails with nothing kept; whatever is read can be written again.
#include "platform/storage/MemoryStream.h"
#include "pluginhost/VariantStream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  com::ComPtr<IStream> stream;
  if (FAILED(storage::CreateMemoryStream(std::span<const std::uint8_t>(data, size), stream.Put())))
    return 0;
  VARIANT value{};
  if (FAILED(pluginhost::ReadVariantFromStream(stream.Get(), value))) {
    if (value.vt != VT_EMPTY) std::abort();
    return 0;
  }
  com::ComPtr<IStream> out;
  if (SUCCEEDED(storage::CreateMemoryStream(out.Put())))
    pluginhost::WriteVariantToStream(out.Get(), value);
  VariantClear(&value);
  return 0;
}
