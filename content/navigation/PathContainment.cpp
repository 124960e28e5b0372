/*
 * Checks containment in two ways: by the text of a name, without touching the disk, and by
 * comparing resolved paths, which follows links.
 */
#include "content/navigation/PathContainment.h"

#include <filesystem>
#include <system_error>

namespace navigation {

bool IsContainedMemberPath(std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.front() == '/') return false;
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    // Only a whole segment counts: "a/../b" is refused, "a..b" passes.
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool RealPathLiesInside(const std::string& path, const std::string& folder) {
  std::error_code error;
  const auto file = std::filesystem::canonical(path, error);
  if (error) return false;
  const auto base = std::filesystem::canonical(folder, error);
  if (error) return false;
  auto fileIt = file.begin();
  // Comparing whole components keeps "/data/prefs2/x" from passing as inside "/data/prefs".
  for (auto baseIt = base.begin(); baseIt != base.end(); ++baseIt, ++fileIt) {
    if (fileIt == file.end() || *fileIt != *baseIt) return false;
  }
  // The folder itself is not inside itself, so at least one component must remain.
  return fileIt != file.end();
}

} // namespace navigation
