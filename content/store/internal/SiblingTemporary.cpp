/*
 * Creates a hidden, randomly named file beside the target, so that the final rename stays within
 * one folder. Callers write to Fd, then call Finish, then Publish; the destructor removes the file
 * if that last step was not reached.
 */
#include "content/store/internal/SiblingTemporary.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace store {

SiblingTemporary::SiblingTemporary(const std::string& target) : m_target(target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    m_path = folder + "." + name + suffix;
    m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    m_error = m_fd < 0 ? errno : 0;
    // Only a name collision is worth another random suffix.
    if (m_error != EEXIST) break;
  }
}

SiblingTemporary::~SiblingTemporary() {
  if (m_fd >= 0) ::close(m_fd);
  // After a failed creation the path may belong to someone else's file, so it is not unlinked.
  if (!m_published && m_error == 0) ::unlink(m_path.c_str());
}

int SiblingTemporary::Finish() {
  int error = ::fsync(m_fd) == 0 ? 0 : errno;
  // The first error is kept, so a failed fsync is not masked by close.
  if (::close(m_fd) != 0 && error == 0) error = errno;
  m_fd = -1;
  return error;
}

int SiblingTemporary::Publish() {
  if (::rename(m_path.c_str(), m_target.c_str()) != 0) return errno;
  m_published = true;
  return 0;
}

} // namespace store
