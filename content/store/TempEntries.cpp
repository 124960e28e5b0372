/*
 * Creates, holds and removes temporary entries, with flock on an open descriptor as the sign that
 * an entry is in use. TempEntry::Create makes the entry, locks it and hands the descriptor to the
 * object, whose destructor removes the entry before letting the lock go. DeleteTempFiles tries the
 * same lock without waiting and removes only what it obtains. Both sides compare the locked inode
 * with the one the name now shows, because either may act between the other's steps. Folder
 * contents are removed recursively through directory descriptors.
 */
#include "content/store/TempEntries.h"

#include "platform/sys/TempPath.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace store {

namespace {

std::string EntryName(unsigned number) {
  char digits[8];
  // The mask keeps four digits, so 0x1A2B3 gives "ZolA2B3.tmp", and a counter that runs past
  // 0xFFFF wraps round to 0000.
  std::snprintf(digits, sizeof digits, "%04X", number & 0xFFFFu);
  return std::string(kTempPrefix) + digits + ".tmp";
}

// Tells whether `name` still leads to the file open as `fd`, by device and inode number. A
// symbolic link put in its place is compared as itself and so does not match.
bool SameEntry(int fd, int folderFd, const char* name) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

/// Removes everything inside the open folder `folderFd` (which it closes). False when
/// something stayed.
bool ClearFolder(int folderFd) {
  // From here the stream owns the descriptor, which stays usable for the calls below until
  // closedir closes it.
  DIR* listing = ::fdopendir(folderFd);
  if (!listing) {
    ::close(folderFd);
    return false;
  }
  // The names are collected first, so that removing entries cannot disturb the directory reading.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  bool ok = true;
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      // A read-only folder keeps its entries: make it ours to change first.
      ::fchmodat(folderFd, name.c_str(), (info.st_mode & 07777) | S_IRWXU, 0);
      const int child = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // `ok` stands last in these expressions, so an earlier failure does not keep the remaining
      // entries from being removed.
      ok = child >= 0 && ClearFolder(child) && ok;
      ok = ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
    } else {
      ok = ::unlinkat(folderFd, name.c_str(), 0) == 0 && ok;
    }
  }
  ::closedir(listing);
  return ok;
}

/// Removes the entry `name` of the open folder `folderFd` that the caller has checked.
void RemoveEntry(int folderFd, const std::string& folderPath, const char* name, bool isFolder) {
  // A file goes by its name relative to the open folder; a folder goes by path, since
  // DeleteFolderTree takes one.
  if (isFolder) {
    DeleteFolderTree(folderPath + "/" + name);
  } else {
    ::unlinkat(folderFd, name, 0);
  }
}

} // namespace

std::optional<TempEntry> TempEntry::Create(TempKind kind, std::string& error,
                                           const std::string& folder) {
  std::string base = folder;
  if (base.empty()) {
    const sys::PathResult temp = sys::UserTempFolder();
    if (!temp) {
      error = temp.error;
      return std::nullopt;
    }
    base = temp.path;
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const int folderFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    error = base + ": cannot open the folder";
    return std::nullopt;
  }
  std::random_device random;
  unsigned number = random();
  // Starts at a random number and counts up, so the 0x10000 tries cover each possible name once
  // before giving up.
  for (unsigned tries = 0; tries < 0x10000u; ++tries, ++number) {
    const std::string name = EntryName(number);
    int fd = -1;
    if (kind == TempKind::File) {
      // O_EXCL makes the test for an existing name and the creation one step: two creators can
      // never both get the same name.
      fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } else if (::mkdirat(folderFd, name.c_str(), 0700) == 0) {
      fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
      // The name is taken, so the next one is tried; other errors would most likely repeat and end
      // the search.
      if (errno == EEXIST) continue;
      error = base + "/" + name + ": cannot create the temporary entry";
      ::close(folderFd);
      return std::nullopt;
    }
    // A clean-up may have removed the fresh entry before the lock was taken; then the lock
    // holds a removed entry and the next name is tried.
    if (::flock(fd, LOCK_EX) == 0 && SameEntry(fd, folderFd, name.c_str())) {
      ::close(folderFd);
      // The descriptor is not closed here: it carries the lock and now belongs to the object.
      return TempEntry(base + "/" + name, kind, fd);
    }
    ::close(fd);
  }
  ::close(folderFd);
  error = base + ": no free temporary name";
  return std::nullopt;
}

// The source is left with -1, which its destructor takes to mean that it holds nothing. Without
// this, the entry would be removed while the new object still uses it.
TempEntry::TempEntry(TempEntry&& other) noexcept
    : m_path(std::move(other.m_path)), m_kind(other.m_kind), m_lockFd(std::exchange(other.m_lockFd, -1)) {}

TempEntry::~TempEntry() {
  if (m_lockFd < 0) return;
  // Removed while still held, so no clean-up sees it half gone.
  if (m_kind == TempKind::Folder) {
    DeleteFolderTree(m_path);
  } else {
    ::unlink(m_path.c_str());
  }
  ::close(m_lockFd);
}

void DeleteTempFiles(const std::string& folder) {
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  // closedir closes the descriptor it was given, so the stream gets a duplicate and `folderFd`
  // remains for the loop below.
  DIR* listing = ::fdopendir(::dup(folderFd));
  if (!listing) {
    ::close(folderFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(kTempPrefix)) names.emplace_back(name);
  }
  ::closedir(listing);
  for (const std::string& name : names) {
    struct stat info {};
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      ::unlinkat(folderFd, name.c_str(), 0);  // the link goes, its target stays
      continue;
    }
    // Sockets, pipes and devices that carry the prefix are left alone.
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    // O_NONBLOCK keeps the open from hanging if a pipe has taken the name since the check above.
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // Not even we can open it, so no store object holds it.
      RemoveEntry(folderFd, folder, name.c_str(), S_ISDIR(info.st_mode));
      continue;
    }
    // An entry in use refuses the lock at once and is skipped. This includes entries held by this
    // same process, because flock locks belong to separate opens. The identity check then covers a
    // name that was removed and created anew after the open.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameEntry(fd, folderFd, name.c_str())) {
      RemoveEntry(folderFd, folder, name.c_str(), S_ISDIR(info.st_mode));
    }
    ::close(fd);
  }
  ::close(folderFd);
}

bool DeleteFolderTree(const std::string& folder) {
  struct stat info {};
  // lstat looks at the link itself, so a link to a folder is refused here.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IRWXU);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const bool cleared = ClearFolder(fd);
  // rmdir is tried even after an incomplete clearing, but the result is true only if both
  // succeeded.
  return ::rmdir(folder.c_str()) == 0 && cleared;
}

} // namespace store
