#include "platform/sys/FileInside.h"

#include <filesystem>

#include <sys/stat.h>

namespace sys {

namespace fs = std::filesystem;

bool IsRegularFileInside(const std::string& path, const std::string& folder) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (error) return false;
  const fs::path root = fs::canonical(folder, error);
  if (error) return false;
  // The file must lie below the folder: its parent chain reaches the folder itself.
  for (fs::path parent = real.parent_path(); !parent.empty(); parent = parent.parent_path()) {
    if (parent == root) return true;
    if (parent == parent.root_path()) break;
  }
  return false;
}

} // namespace sys
