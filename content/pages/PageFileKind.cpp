#include "content/pages/PageFileKind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pages {

PageFileKind PageFileKindOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot);
  if (extension == ".dcf" || extension == ".zolm") return PageFileKind::SavedFile;
  if (extension == ".dpk") return PageFileKind::Package;
  std::string lower(extension);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == ".mid" || lower == ".midi") return PageFileKind::Song;
  return PageFileKind::Other;
}

} // namespace pages
