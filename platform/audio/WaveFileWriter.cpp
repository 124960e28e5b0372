#include "platform/audio/WaveFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace audio {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;

void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// The canonical 44-byte header of an integer PCM file with `dataBytes` of samples.
void MakeHeader(std::uint8_t* header, const PcmFormat& format, std::uint32_t dataBytes) {
  std::memcpy(header, "RIFF", 4);
  PutU32(header + 4, 36 + dataBytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  PutU32(header + 16, 16);
  PutU16(header + 20, 1);
  PutU16(header + 22, static_cast<std::uint16_t>(format.channels));
  PutU32(header + 24, static_cast<std::uint32_t>(format.rate));
  PutU32(header + 28, static_cast<std::uint32_t>(format.rate * format.BytesPerFrame()));
  PutU16(header + 32, static_cast<std::uint16_t>(format.BytesPerFrame()));
  PutU16(header + 34, static_cast<std::uint16_t>(format.bytesPerSample * 8));
  std::memcpy(header + 36, "data", 4);
  PutU32(header + 40, dataBytes);
}

bool WriteAll(int fd, const void* data, std::size_t bytes) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  while (bytes > 0) {
    const ssize_t done = ::write(fd, from, bytes);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    from += done;
    bytes -= static_cast<std::size_t>(done);
  }
  return true;
}

} // namespace

WaveFileWriter::~WaveFileWriter() { Abandon(); }

bool WaveFileWriter::Open(const std::string& path, const PcmFormat& format) {
  Abandon();
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".partial-XXXXXX";
  name.insert(name.end(), suffix, suffix + sizeof(suffix));
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  std::uint8_t header[kHeaderBytes];
  MakeHeader(header, format, 0);
  if (!WriteAll(fd, header, kHeaderBytes)) {
    ::close(fd);
    ::unlink(name.data());
    return false;
  }
  ::fchmod(fd, 0644);
  m_fd = fd;
  m_path = path;
  m_temporary = name.data();
  m_dataBytes = 0;
  m_failed = false;
  m_format = format;
  return true;
}

bool WaveFileWriter::Append(const void* data, std::uint32_t bytes) {
  if (m_fd < 0 || m_failed) return false;
  if (!WriteAll(m_fd, data, bytes)) {
    m_failed = true;
    return false;
  }
  m_dataBytes += bytes;
  return true;
}

bool WaveFileWriter::Commit() {
  if (m_fd < 0) return false;
  bool ok = !m_failed && m_dataBytes + kHeaderBytes - 8 <= 0xFFFFFFFFull;
  if (ok) {
    std::uint8_t header[kHeaderBytes];
    MakeHeader(header, m_format, static_cast<std::uint32_t>(m_dataBytes));
    ok = ::pwrite(m_fd, header, kHeaderBytes, 0) == static_cast<ssize_t>(kHeaderBytes) &&
         ::fsync(m_fd) == 0;
  }
  ok = ::close(m_fd) == 0 && ok;
  m_fd = -1;
  if (ok) ok = std::rename(m_temporary.c_str(), m_path.c_str()) == 0;
  if (!ok) ::unlink(m_temporary.c_str());
  m_temporary.clear();
  return ok;
}

void WaveFileWriter::Abandon() {
  if (m_fd < 0) return;
  ::close(m_fd);
  ::unlink(m_temporary.c_str());
  m_fd = -1;
  m_temporary.clear();
}

} // namespace audio
