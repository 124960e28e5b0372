/*
 * Turns one stat call into a comparable stamp, without opening the file.
 */
#include "content/catalog/FileStamp.h"

#include <sys/stat.h>

namespace catalog {

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file yields its target's stamp; a
  // directory yields none.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return std::nullopt;
  }
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace catalog
