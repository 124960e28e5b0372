#include "content/store/CPlainFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

std::uint32_t CPlainFileReader::Open(const std::string& path) {
  Close();
  m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) return kReaderOpenFailed;
  ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  m_atEnd = false;
  return 0;
}

std::uint32_t CPlainFileReader::Read(void* buffer, std::uint32_t count, std::uint32_t* read) {
  if (read) *read = 0;
  if (m_fd < 0) return kReaderNotOpen;
  ssize_t got;
  do {
    got = ::read(m_fd, buffer, count);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return kReaderReadFailed;
  if (got == 0) m_atEnd = true;
  if (read) *read = static_cast<std::uint32_t>(got);
  return 0;
}

std::uint64_t CPlainFileReader::GetSize() const {
  struct stat info {};
  if (m_fd < 0 || ::fstat(m_fd, &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

void CPlainFileReader::Seek(std::int64_t distance, int origin) {
  if (m_fd < 0 || origin < 0 || origin > 2) return;
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  if (::lseek(m_fd, static_cast<off_t>(distance), whence) >= 0) m_atEnd = false;
}

std::uint32_t CPlainFileReader::Close() {
  if (m_fd < 0) return 0;
  const int result = ::close(m_fd);
  m_fd = -1;
  return result == 0 ? 0 : kReaderCloseFailed;
}

} // namespace store
