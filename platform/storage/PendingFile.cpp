#include "platform/storage/PendingFile.h"

#include "platform/storage/internal/ErrnoResult.h"
#include "platform/storage/internal/FileWrites.h"

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace storage {

namespace {

constexpr std::size_t kUniqueChars = 6;  // what mkstemp puts in place of "XXXXXX"

/// The temporary name pattern's prefix for `target`: "." + its name + ".".
std::string TemporaryPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + "."; }

/// Removes the temporary files of `target` that a save killed half-way left behind. A live
/// pending file holds a lock on its temporary file, so only those nobody holds go.
void SweepStaleTemporaries(const std::filesystem::path& folder, const std::filesystem::path& target) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!PendingFile::IsTemporaryOf(target, it->path())) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlink(it->path().c_str());
    }
    ::close(fd);
  }
}

} // namespace

bool PendingFile::IsTemporaryOf(const std::filesystem::path& target, const std::filesystem::path& candidate) {
  const std::string prefix = TemporaryPrefix(target);
  const std::string name = candidate.filename().string();
  return name.size() == prefix.size() + kUniqueChars && name.starts_with(prefix);
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_target(std::move(other.m_target)), m_temp(std::move(other.m_temp)),
      m_fd(std::exchange(other.m_fd, -1)), m_written(other.m_written), m_published(other.m_published) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
  if (this != &other) {
    Drop();
    m_target = std::move(other.m_target);
    m_temp = std::move(other.m_temp);
    m_fd = std::exchange(other.m_fd, -1);
    m_written = other.m_written;
    m_published = other.m_published;
  }
  return *this;
}

PendingFile::~PendingFile() { Drop(); }

void PendingFile::Drop() {
  if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
  if (!m_published && !m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
}

HRESULT PendingFile::Create(const std::filesystem::path& target) {
  Drop();
  m_published = false;
  m_target = target;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  SweepStaleTemporaries(folder, target);
  std::string temp = (folder / (TemporaryPrefix(target) + std::string(kUniqueChars, 'X'))).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return internal::FromErrno(errno, STG_E_WRITEFAULT);
  // Held while the file lives, so that no other save's sweep takes it for a stale one.
  ::flock(fd, LOCK_EX);
  // Keep the permissions of the file being replaced (or the usual ones for a new file).
  struct stat old {};
  ::fchmod(fd, ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
  m_fd = fd;
  m_temp = temp;
  m_written = 0;
  return S_OK;
}

HRESULT PendingFile::Write(std::span<const std::uint8_t> bytes) {
  if (m_fd < 0) return E_UNEXPECTED;
  return internal::WriteFully(m_fd, bytes, m_written);
}

HRESULT PendingFile::WriteAt(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  if (m_fd < 0) return E_UNEXPECTED;
  std::size_t done = 0;
  return internal::WriteFullyAt(m_fd, bytes, offset, m_written, done);
}

HRESULT PendingFile::Publish() {
  if (m_fd < 0 || m_published) return E_UNEXPECTED;
  if (::fsync(m_fd) != 0) return internal::FromErrno(errno, STG_E_WRITEFAULT);
  if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
    return internal::FromErrno(errno, STG_E_WRITEFAULT);
  }
  m_published = true;
  SyncFolder();
  return S_OK;
}

HRESULT PendingFile::PublishNew() {
  if (m_fd < 0 || m_published) return E_UNEXPECTED;
  if (::fsync(m_fd) != 0) return internal::FromErrno(errno, STG_E_WRITEFAULT);
  if (::link(m_temp.c_str(), m_target.c_str()) != 0) {
    return errno == EEXIST ? STG_E_FILEALREADYEXISTS : internal::FromErrno(errno, STG_E_WRITEFAULT);
  }
  m_published = true;
  ::unlink(m_temp.c_str());
  SyncFolder();
  return S_OK;
}

void PendingFile::SyncFolder() const {
  const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

} // namespace storage
