/*
 * Swaps in new file contents by write, fsync and rename under a lock, so a crash leaves the old
 * bytes or the new, not a mixture.
 */
#include "bench/registry/BareStoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace registrybench {
namespace {

bool WriteAllAndSync(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

// Makes the rename itself durable; `path` needs a slash, as "/a/b.reg" syncs "/a".
bool SyncFolderOf(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

} // namespace

bool ReplaceDurably(const std::string& path, std::string_view bytes) {
  // The lock has its own file because the rename gives `path` a new inode, which a lock on the old
  // one would not cover.
  const int lock = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
  if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
    if (lock >= 0) ::close(lock);
    return false;
  }
  struct stat before {};
  (void)::stat(path.c_str(), &before);
  const std::string temporary = path + ".floor-tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  bool ok = fd >= 0 && WriteAllAndSync(fd, bytes);
  if (fd >= 0) ::close(fd);
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0 && SyncFolderOf(path);
  // If only the folder sync failed, the rename has already happened: `path` holds the new bytes
  // although the result is false.
  if (!ok) ::unlink(temporary.c_str());
  ::flock(lock, LOCK_UN);
  ::close(lock);
  return ok;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

} // namespace registrybench
