#include "platform/audio/WaveFileWriter.h"

#include "platform/audio/WaveHeader.h"

#include <vector>

namespace audio {

namespace {

// The 44-byte header of an integer PCM file with `dataBytes` of samples.
std::vector<std::uint8_t> MakeHeader(const PcmFormat& format, std::uint32_t dataBytes) {
  const FormatRecord record{1,
                            static_cast<std::uint16_t>(format.channels),
                            static_cast<std::uint32_t>(format.rate),
                            static_cast<std::uint32_t>(format.rate * format.BytesPerFrame()),
                            static_cast<std::uint16_t>(format.BytesPerFrame()),
                            static_cast<std::uint16_t>(format.bytesPerSample * 8)};
  return BuildWaveHeader(FormatRecordBytes(record), std::nullopt, dataBytes, RiffPadByte::Uncounted);
}

} // namespace

WaveFileWriter::~WaveFileWriter() { Abandon(); }

bool WaveFileWriter::Open(const std::string& path, const PcmFormat& format) {
  Abandon();
  storage::PendingFile file;
  if (FAILED(file.Create(path)) || FAILED(file.Write(MakeHeader(format, 0)))) return false;
  m_file = std::move(file);
  m_dataBytes = 0;
  m_failed = false;
  m_format = format;
  return true;
}

bool WaveFileWriter::Append(const void* data, std::uint32_t bytes) {
  if (!IsOpen() || m_failed) return false;
  if (FAILED(m_file.Write({static_cast<const std::uint8_t*>(data), bytes}))) {
    m_failed = true;
    return false;
  }
  m_dataBytes += bytes;
  return true;
}

bool WaveFileWriter::Commit() {
  if (!IsOpen()) return false;
  // The RIFF size counts the 36 header bytes after it and the samples.
  bool ok = !m_failed && m_dataBytes <= 0xFFFFFFFFull - 36;
  if (ok) ok = SUCCEEDED(m_file.WriteAt(MakeHeader(m_format, static_cast<std::uint32_t>(m_dataBytes)), 0));
  if (ok) ok = SUCCEEDED(m_file.Publish());
  // Dropping the pending file closes it and, unless it was published, removes it.
  m_file = storage::PendingFile();
  return ok;
}

void WaveFileWriter::Abandon() { m_file = storage::PendingFile(); }

} // namespace audio
