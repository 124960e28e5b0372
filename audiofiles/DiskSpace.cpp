/*
 * Asks statvfs for the space left on a folder's volume, taking an empty path as the current
 * directory.
 */
#include "audiofiles/DiskSpace.h"

#include <sys/statvfs.h>

namespace audiofiles {

int CheckDiskSpace(const std::filesystem::path& folder) {
  struct statvfs st {};
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return 2;
  const std::uint64_t free = std::uint64_t{st.f_bavail} * st.f_frsize;
  return free >= kMinimumFreeBytes ? 0 : 8;
}

} // namespace audiofiles
