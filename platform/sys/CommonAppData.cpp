/*
 * Picks the user's data home from the environment, creates its missing parents and hands the zolm
 * folder below it to EnsurePrivateFolder. Failures come back as text in the PathResult.
 */
#include "platform/sys/CommonAppData.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace sys {

namespace {

std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  // A relative value is treated like an unset one.
  if (value == nullptr || value[0] != '/') {
    return {};
  }
  std::string path = value;
  // Trailing slashes go so that appended names do not double them; a lone "/" stays.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

/// Creates every missing folder of `path` (mode 0700); an existing one is left as it is.
std::string MakeFolders(const std::string& path) {
  // Starting at 1 skips the root slash: "/a/b" makes "/a", then "/a/b", where npos takes the whole
  // path and ends the loop.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      return prefix + ": cannot create the folder: " + std::strerror(errno);
    }
    if (slash == std::string::npos) {
      return {};
    }
  }
}

} // namespace

PathResult CommonAppDataFolder() {
  std::string dataHome = AbsoluteEnv("XDG_DATA_HOME");
  if (dataHome.empty()) {
    const std::string home = AbsoluteEnv("HOME");
    if (home.empty()) {
      return {{}, "no data folder: neither XDG_DATA_HOME nor HOME is an absolute path"};
    }
    dataHome = (home == "/" ? std::string() : home) + "/.local/share";
  }
  if (dataHome != "/") {
    if (std::string error = MakeFolders(dataHome); !error.empty()) {
      return {{}, error};
    }
  }
  return EnsurePrivateFolder((dataHome == "/" ? std::string() : dataHome) + "/zolm");
}

} // namespace sys
