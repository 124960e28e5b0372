// The reading of a price answer of the web service over arbitrary bytes.
#include "content/library/PackageServerRequest.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  library::PackageServerRequest::ParsePriceXml(
      std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
