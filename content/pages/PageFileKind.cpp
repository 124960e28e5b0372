#include "content/pages/PageFileKind.h"

namespace pages {

PageFileKind PageFileKindOf(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot);
  if (extension == ".dcf" || extension == ".zolm") return PageFileKind::SavedFile;
  if (extension == ".dpk") return PageFileKind::Package;
  return PageFileKind::Other;
}

} // namespace pages
