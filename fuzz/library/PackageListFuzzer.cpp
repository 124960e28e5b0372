// The SAX reading of PackageList.xml over arbitrary bytes, each element start handled by a
// package list without a catalogue.
#include "content/library/CListreaderProxy.h"
#include "content/library/CPackageList.h"
#include "content/library/internal/PackageListSax.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  library::CListreaderProxy catalogue{com::ComPtr<IListreader>()};
  library::CPackageList list(catalogue);
  library::internal::ParsePackageListXml(std::string(reinterpret_cast<const char*>(data), size),
                                         list);
  list.FlushAdded();
  return 0;
}
