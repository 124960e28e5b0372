#include "content/download/CTempFileData.h"

#include "content/download/DownloadError.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace download {
namespace {

/// Closes a descriptor when the read ends, on every path.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

} // namespace

CTempFileData::CTempFileData(const char* path) : m_path(path != nullptr ? path : "") {}

CTempFileData::~CTempFileData() {
  if (!m_path.empty()) unlink(m_path.c_str());
  FreeBuffer();
}

void CTempFileData::FreeBuffer() {
  std::free(m_data);
  m_data = nullptr;
  m_capacity = 0;
  m_size = 0;
}

void CTempFileData::ReadAll() {
  m_size = 0;
  const Descriptor file{m_path.empty() ? -1 : open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
  if (file.fd < 0) RaiseError(E_FAIL);
  struct stat info {};
  if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0 ||
      info.st_size > static_cast<off_t>(kMaxTempFileBytes)) {
    RaiseError(E_FAIL);
  }
  const auto size = static_cast<std::uint32_t>(info.st_size);
  if (size > m_capacity) {
    FreeBuffer();
    m_data = static_cast<std::uint8_t*>(std::malloc(size));
    if (m_data == nullptr) RaiseError(E_OUTOFMEMORY);
    m_capacity = size;
  }
  std::uint32_t got = 0;
  while (got < size) {
    const ssize_t n = read(file.fd, m_data + got, size - got);
    if (n < 0) RaiseError(E_FAIL);
    if (n == 0) break;  // the file shrank since fstat: what was read is the file
    got += static_cast<std::uint32_t>(n);
  }
  m_size = got;
}

} // namespace download
