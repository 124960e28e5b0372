/*
 * Turns a name into a lock file and lets a shared flock on it stand for the name's existence.
 * Create and Open both go through Acquire, which checks the name, takes the guard lock, probes
 * with an exclusive lock and then settles on a shared one. The returned object owns the
 * descriptor, and its destructor closes it.
 */
#include "platform/sys/NamedMutex.h"

#include "platform/sys/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr std::size_t kMaxNameBytes = 200;

// The name becomes part of a file path, so a '/' would lead out of the folder and a NUL would cut
// the path short in open().
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameBytes && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

int OpenLockFile(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// A signal can interrupt a blocking flock, so EINTR is retried and not taken for a refusal.
int Flock(int fd, int operation) {
  int result;
  do {
    result = flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

/// Holds the guard lock of one name for a scope.
class GuardLock {
public:
  explicit GuardLock(const std::string& path) : m_fd(OpenLockFile(path)) {
    if (m_fd >= 0 && Flock(m_fd, LOCK_EX) != 0) {
      close(m_fd);
      m_fd = -1;
    }
  }
  ~GuardLock() {
    if (m_fd >= 0) close(m_fd);  // closing the description drops the lock
  }
  GuardLock(const GuardLock&) = delete;
  GuardLock& operator=(const GuardLock&) = delete;
  bool Held() const { return m_fd >= 0; }

private:
  int m_fd;
};

} // namespace

std::unique_ptr<NamedMutex> NamedMutex::Create(std::string_view name, bool* alreadyExisted,
                                               const std::string& folder) {
  return Acquire(name, folder, true, alreadyExisted);
}

std::unique_ptr<NamedMutex> NamedMutex::Open(std::string_view name, const std::string& folder) {
  return Acquire(name, folder, false, nullptr);
}

std::unique_ptr<NamedMutex> NamedMutex::Acquire(std::string_view name, const std::string& folder,
                                                bool create, bool* alreadyExisted) {
  if (alreadyExisted) *alreadyExisted = false;
  if (!IsPlainName(name)) return nullptr;
  const PathResult place = folder.empty() ? SingleInstance::DefaultFolder()
                                          : EnsurePrivateFolder(folder);
  if (!place) return nullptr;
  const std::string base = place.path + "/" + std::string(name);
  // Held until return, so that the probe and the shared lock form one step for other callers.
  GuardLock guard(base + ".guard");
  if (!guard.Held()) return nullptr;
  const int fd = OpenLockFile(base + ".mutex");
  if (fd < 0) return nullptr;
  // Another description's shared lock refuses the exclusive probe: the name exists.
  const bool exists = Flock(fd, LOCK_EX | LOCK_NB) != 0;
  // After a successful probe this description holds the exclusive lock, and LOCK_SH converts it.
  // The conversion is not atomic, which the guard covers. When only opening, closing the
  // descriptor drops the probe's lock.
  if ((!exists && !create) || Flock(fd, LOCK_SH) != 0) {
    close(fd);
    return nullptr;
  }
  if (alreadyExisted) *alreadyExisted = exists;
  return std::unique_ptr<NamedMutex>(new NamedMutex(fd));
}

NamedMutex::~NamedMutex() { close(m_fd); }

} // namespace sys
