#include "content/pages/download/PackageCode.h"

#include <algorithm>

namespace pages {

bool IsPackageCode(std::string_view code) {
  if (code.empty() || code == "." || code == "..") return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
  });
}

} // namespace pages
