// Arbitrary bytes as the server's purchased-package list, read with bookkeeping that needs
// every update; whatever is offered must carry a usable package code and a title.
#include "content/pages/download/PackageCode.h"
#include "content/pages/download/PurchasedList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pages::PurchasedListChecks checks;
  checks.isUpdateNeeded = [](const std::string&, const std::string&) { return true; };
  checks.titleOf = [](const std::string&) { return std::string(); };
  checks.isPublicDomain = [](const std::string& code) { return code.size() % 2 == 1; };
  const auto offered = pages::ReadPurchasedList(std::string(reinterpret_cast<const char*>(data), size), checks);
  if (!offered) return 0;
  for (const pages::PurchasedEntry& entry : *offered)
    if (!pages::IsPackageCode(entry.code) || entry.title.empty()) std::abort();
  return 0;
}
