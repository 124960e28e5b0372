#include "platform/registry/FileIo.h"

#include "platform/registry/WinReg.h"
#include "platform/storage/core/DiskWrites.h"
#include "platform/storage/core/PendingFileCore.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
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

Result ErrnoFailure(int error, LONG otherwise, const std::string& what, const std::string& path) {
  LONG code = (error == EACCES || error == EPERM || error == EROFS) ? ERROR_ACCESS_DENIED
                                                                     : otherwise;
  return Failure(code, "cannot " + what + " " + path + ": " + std::strerror(error));
}

Result ErrnoFailure(LONG otherwise, const std::string& what, const std::string& path) {
  return ErrnoFailure(errno, otherwise, what, path);
}

// Settings can hold secrets: a new settings file is the user's alone.
constexpr mode_t kNewFileMode = 0600;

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
  storage::core::PendingFileCore pending;
  if (int error = pending.Create(path, kNewFileMode, storage::core::TemporaryNaming::kProcessId)) {
    return ErrnoFailure(error, ERROR_CANTWRITE, "create the temporary file of", path);
  }
  const std::string name = pending.TemporaryPath();
  std::uint64_t written = 0;
  std::size_t done = 0;
  if (int error = storage::core::WriteFully(
          pending.Descriptor(), {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, -1, written, done)) {
    return ErrnoFailure(error, ERROR_CANTWRITE, "write", name);
  }
  std::filesystem::path released;
  if (int error = pending.Release(released)) {
    return ErrnoFailure(error, ERROR_CANTWRITE, "flush", name);
  }
  *temporary = released.string();
  return {};
}

Result PublishTemporary(const std::string& temporary, const std::string& path) {
  if (int error = storage::core::PublishTemporary(temporary, path)) {
    return ErrnoFailure(error, ERROR_CANTWRITE, "replace", path);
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
