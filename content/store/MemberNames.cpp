#include "content/store/MemberNames.h"

#include <cctype>

namespace store {

std::string NormalizeMemberName(std::string_view name) {
  std::string result(name);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

std::string MemberLookupKey(std::string_view name) {
  std::string key = NormalizeMemberName(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

std::string UnsafeMemberReason(std::string_view name) {
  const std::string normal = NormalizeMemberName(name);
  if (normal.empty()) return "the name is empty";
  if (normal.front() == '/') return "the name is absolute";
  if (normal.size() >= 2 && normal[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(normal[0]))) {
    return "the name starts with a drive";
  }
  std::size_t start = 0;
  while (start <= normal.size()) {
    const std::size_t end = std::min(normal.find('/', start), normal.size());
    if (normal.compare(start, end - start, "..") == 0) return "the name has a \"..\" part";
    start = end + 1;
  }
  return {};
}

} // namespace store
