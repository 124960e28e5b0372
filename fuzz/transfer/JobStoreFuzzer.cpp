// The transfer service's job store reader on arbitrary bytes: a store it accepts must write
// back to text that reads the same.

#include "platform/transfer/JobStoreFormat.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const transfer::ParsedJobStore parsed =
      transfer::ParseJobStore(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed) {
    const transfer::ParsedJobStore again = transfer::ParseJobStore(transfer::FormatJobStore(parsed.jobs));
    if (!again || again.jobs != parsed.jobs) std::abort();
  }
  return 0;
}
