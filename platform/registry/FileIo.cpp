#include "platform/registry/FileIo.h"

#include "platform/registry/WinReg.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry {
namespace {

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

Result ErrnoFailure(LONG otherwise, const std::string& what, const std::string& path) {
  int error = errno;
  LONG code = (error == EACCES || error == EPERM || error == EROFS) ? ERROR_ACCESS_DENIED
                                                                     : otherwise;
  return Failure(code, "cannot " + what + " " + path + ": " + std::strerror(error));
}

constexpr char kTemporaryMark[] = ".tmp-";

/// Removes the "<path>.tmp-<pid>" files of processes that have ended: what a write killed
/// half-way left behind. A live writer's file stays.
void SweepStaleTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::size_t slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTemporaryMark;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) {
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    const std::string digits = name.starts_with(prefix) ? name.substr(prefix.size()) : std::string();
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const pid_t writer = static_cast<pid_t>(std::stol(digits));
    if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlink((folder + "/" + name).c_str());
    }
  }
  ::closedir(listing);
}

FileIdentity FromStat(const struct stat& st) {
  FileIdentity id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.modified = st.st_mtim;
  return id;
}

// Closes the descriptor on every path out of a function.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists) {
    return false;
  }
  return !exists || (device == other.device && inode == other.inode && size == other.size &&
                     modified.tv_sec == other.modified.tv_sec &&
                     modified.tv_nsec == other.modified.tv_nsec);
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return FileIdentity{};
  }
  return FromStat(st);
}

Result ReadWholeFile(const std::string& path, std::string* bytes, FileIdentity* identity) {
  bytes->clear();
  *identity = FileIdentity{};
  Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) {
      return {};
    }
    return ErrnoFailure(ERROR_CANTREAD, "open", path);
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    return ErrnoFailure(ERROR_CANTREAD, "inspect", path);
  }
  if (!S_ISREG(st.st_mode)) {
    return Failure(ERROR_CANTREAD, path + " is not a regular file");
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return ErrnoFailure(ERROR_CANTREAD, "read", path);
    }
    if (n == 0) {
      break;
    }
    bytes->append(buffer, static_cast<std::size_t>(n));
  }
  *identity = FromStat(st);
  return {};
}

Result MakeFolders(const std::string& folder) {
  if (folder.empty() || folder == "/" || folder == ".") {
    return {};
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? Result{} : Failure(ERROR_CANTWRITE, folder + " is not a folder");
  }
  Result parent = MakeFolders(FolderOf(folder));
  if (!parent) {
    return parent;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return ErrnoFailure(ERROR_CANTWRITE, "create folder", folder);
  }
  return {};
}

Result WriteTemporary(const std::string& path, std::string_view bytes, std::string* temporary) {
  temporary->clear();
  Result made = MakeFolders(FolderOf(path));
  if (!made) {
    return made;
  }
  SweepStaleTemporaries(path);
  std::string name = path + kTemporaryMark + std::to_string(::getpid());
  Result result;
  {
    Descriptor file{::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
    if (file.fd < 0) {
      return ErrnoFailure(ERROR_CANTWRITE, "create", name);
    }
    // Keep the old file's permissions when it is replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
      ::fchmod(file.fd, old.st_mode & 07777);
    }
    if (!WriteAll(file.fd, bytes)) {
      result = ErrnoFailure(ERROR_CANTWRITE, "write", name);
    } else if (::fsync(file.fd) != 0) {
      result = ErrnoFailure(ERROR_CANTWRITE, "flush", name);
    }
  }
  if (!result) {
    ::unlink(name.c_str());
    return result;
  }
  *temporary = std::move(name);
  return {};
}

Result PublishTemporary(const std::string& temporary, const std::string& path) {
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    Result failed = ErrnoFailure(ERROR_CANTWRITE, "replace", path);
    ::unlink(temporary.c_str());
    return failed;
  }
  Descriptor dir{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) {
    ::fsync(dir.fd);
  }
  return {};
}

Result ReplaceFile(const std::string& path, std::string_view bytes) {
  std::string temporary;
  Result written = WriteTemporary(path, bytes, &temporary);
  return written ? PublishTemporary(temporary, path) : written;
}

FileLock::~FileLock() {
  if (m_fd >= 0) {
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
  }
}

Result FileLock::Acquire(const std::string& path) {
  Result made = MakeFolders(FolderOf(path));
  if (!made) {
    return made;
  }
  std::string lockPath = path + ".lock";
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    return ErrnoFailure(ERROR_CANTWRITE, "open lock file", lockPath);
  }
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      Result failed = ErrnoFailure(ERROR_CANTWRITE, "lock", lockPath);
      ::close(fd);
      return failed;
    }
  }
  m_fd = fd;
  return {};
}

}  // namespace registry
