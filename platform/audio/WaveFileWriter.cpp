/*
 * Streams samples into a temporary file and renames it onto the target only once it is whole. Open
 * writes a header with a data size of 0, Append counts the bytes that follow, and Commit
 * overwrites the header with the real sizes before it syncs, closes and renames. A write error
 * sticks in m_failed, so later Appends are refused and Commit removes the file. While m_fd is -1
 * no file is open, and Abandon does nothing.
 */
#include "platform/audio/WaveFileWriter.h"

#include "platform/audio/WaveHeader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace audio {

namespace {

// The 44-byte header of an integer PCM file with `dataBytes` of samples.
std::vector<std::uint8_t> MakeHeader(const PcmFormat& format, std::uint32_t dataBytes) {
  // Stereo 16-bit at 44100 Hz gives 4 bytes a frame and 176400 bytes a second.
  const FormatRecord record{1,
                            static_cast<std::uint16_t>(format.channels),
                            static_cast<std::uint32_t>(format.rate),
                            static_cast<std::uint32_t>(format.rate * format.BytesPerFrame()),
                            static_cast<std::uint16_t>(format.BytesPerFrame()),
                            static_cast<std::uint16_t>(format.bytesPerSample * 8)};
  return BuildWaveHeader(FormatRecordBytes(record), std::nullopt, dataBytes, RiffPadByte::Uncounted);
}

bool WriteAll(int fd, const void* data, std::size_t bytes) {
  const auto* from = static_cast<const std::uint8_t*>(data);
  while (bytes > 0) {
    // write may take only part of the buffer or be interrupted by a signal, so the loop goes on
    // from the first byte not yet taken.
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
  // sizeof counts the terminating 0, which mkstemp needs. It replaces the X's in place, so name
  // then holds the real path.
  name.insert(name.end(), suffix, suffix + sizeof(suffix));
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  const std::vector<std::uint8_t> header = MakeHeader(format, 0);
  if (!WriteAll(fd, header.data(), header.size())) {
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
  // The RIFF size counts the 36 header bytes after it and the samples.
  bool ok = !m_failed && m_dataBytes <= 0xFFFFFFFFull - 36;
  if (ok) {
    const std::vector<std::uint8_t> header = MakeHeader(m_format, static_cast<std::uint32_t>(m_dataBytes));
    ok = ::pwrite(m_fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size()) &&
         ::fsync(m_fd) == 0;
  }
  // close stands before ok so that the descriptor is released even after an earlier failure.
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
