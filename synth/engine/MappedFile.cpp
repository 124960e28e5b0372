/*
 * Maps a regular file read-only and owns the mapping until it is closed, destroyed or moved from.
 * Open drops the previous mapping first, so a failed Open leaves the object empty.
 */
#include "synth/engine/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace synth {

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_address(std::exchange(other.m_address, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  // Without this test a self-move would unmap the file and keep nothing.
  if (this != &other) {
    Close();
    m_address = std::exchange(other.m_address, nullptr);
    m_size = std::exchange(other.m_size, 0);
  }
  return *this;
}

bool MappedFile::Open(const std::string& path) {
  Close();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // mmap refuses a length of zero, so an empty file stops here.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    const auto length = static_cast<size_t>(st.st_size);
    void* address = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (address != MAP_FAILED) {
      m_address = address;
      m_size = length;
    }
  }
  // The mapping outlives the descriptor.
  close(fd);
  return m_address != nullptr;
}

void MappedFile::Close() {
  if (m_address) munmap(m_address, m_size);
  m_address = nullptr;
  m_size = 0;
}

}  // namespace synth
