/*
 * Serves files and memory as byte streams around one shared position, which Seek sets and Read
 * advances. OpenAudioFile opens the path as a plain file, looks at its first four bytes, then
 * returns that stream or hands its ownership to CMp3WaveFile as the source to decode. A failure
 * comes back as a null pointer, with the reason as text.
 */
#include "audiofiles/AudioFile.h"

#include "audiofiles/CMp3WaveFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace audiofiles {

std::int64_t SeekTarget(std::int64_t offset, SeekOrigin origin, std::uint64_t position,
                        std::uint64_t length) {
  std::int64_t base = 0;
  if (origin == SeekOrigin::Current) base = static_cast<std::int64_t>(position);
  if (origin == SeekOrigin::End) base = static_cast<std::int64_t>(length);
  std::int64_t target = 0;
  // The sum is checked for overflow as it is made. From position 10, an offset of -11 is refused
  // and -10 gives 0.
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return -1;
  return target;
}

std::int64_t AudioFile::Seek(std::int64_t offset, SeekOrigin origin) {
  const std::int64_t target = SeekTarget(offset, origin, m_position, m_length);
  if (target >= 0) m_position = static_cast<std::uint64_t>(target);
  return target;
}

std::unique_ptr<PlainAudioFile> PlainAudioFile::Open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  const std::int64_t modified = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  return std::unique_ptr<PlainAudioFile>(
      new PlainAudioFile(fd, static_cast<std::uint64_t>(st.st_size), modified));
}

PlainAudioFile::~PlainAudioFile() { ::close(m_fd); }

std::size_t PlainAudioFile::Read(void* buffer, std::size_t bytes) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < bytes) {
    // pread takes its offset from m_position, so Seek needs no system call.
    const ssize_t n = ::pread(m_fd, out + done, bytes - done, static_cast<off_t>(m_position));
    // An interrupted call is retried; the end of the file or another error ends the loop with the
    // bytes that arrived.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
    m_position += static_cast<std::uint64_t>(n);
  }
  return done;
}

std::size_t MemoryAudioFile::Read(void* buffer, std::size_t bytes) {
  // Remaining is 0 past the end, so a position beyond the data copies nothing.
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, Remaining()));
  if (n > 0) std::memcpy(buffer, m_bytes.data() + m_position, n);
  m_position += n;
  return n;
}

std::unique_ptr<AudioFile> OpenAudioFile(const std::filesystem::path& path, std::string* error) {
  std::string why;
  errno = 0;
  std::unique_ptr<AudioFile> file = PlainAudioFile::Open(path);
  if (!file) {
    why = std::string("it cannot be read: ") + (errno != 0 ? std::strerror(errno) : "it is no regular file");
  } else {
    char id[4] = {};
    const bool riff = file->Read(id, 4) == 4 && std::memcmp(id, "RIFF", 4) == 0;
    // The bytes looked at are given back, so the stream starts at 0 for its next user.
    file->Seek(0, SeekOrigin::Begin);
    if (!riff) file = CMp3WaveFile::Open(std::move(file), path, &why);
  }
  if (!file && error) *error = "cannot open " + path.string() + ": " + why;
  return file;
}

} // namespace audiofiles
