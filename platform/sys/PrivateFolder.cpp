/*
 * Creates the folder or accepts an existing one, then checks type, owner and mode in that order,
 * so permissions are changed only on a real directory of the effective user.
 */
#include "platform/sys/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

PathResult Failure(const std::string& path, const char* what, int error = 0) {
  std::string text = path + ": " + what;
  if (error != 0) {
    text += std::string(": ") + std::strerror(error);
  }
  return {{}, text};
}

} // namespace

PathResult EnsurePrivateFolder(const std::string& path) {
  if (path.empty()) {
    return Failure(path, "empty folder path");
  }
  // An existing path is no failure yet; the checks below decide on it.
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return Failure(path, "cannot create the folder", errno);
  }
  // lstat, not stat: a symbolic link planted in a shared parent must not redirect us.
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    return Failure(path, "cannot inspect the folder", errno);
  }
  if (!S_ISDIR(info.st_mode)) {
    return Failure(path, "exists and is not a folder");
  }
  if (info.st_uid != geteuid()) {
    return Failure(path, "belongs to another user");
  }
  // Mode 0755 leaves 055 under the mask and is reset to 0700; mode 0700 leaves 0 and skips chmod.
  if ((info.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) {
    return Failure(path, "cannot make the folder private", errno);
  }
  return {path, {}};
}

} // namespace sys
