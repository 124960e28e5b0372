#include "content/store/audio/CRiffWaveFile.h"

#include "platform/storage/PendingFile.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace store {

namespace {

constexpr std::size_t kFixedFormatBytes = 18;

std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.size() < at + 2 ? 0 : static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

bool ReadExact(std::FILE* file, void* buffer, std::size_t count) {
  return std::fread(buffer, 1, count, file) == count;
}
bool Seek(std::FILE* file, std::uint64_t offset) {
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
bool WriteAt(std::FILE* file, std::uint64_t offset, const void* bytes, std::size_t count) {
  return Seek(file, offset) && std::fwrite(bytes, 1, count, file) == count;
}

} // namespace

CRiffWaveFile::CRiffWaveFile() = default;
CRiffWaveFile::~CRiffWaveFile() { Close(); }

std::uint16_t CRiffWaveFile::FormatTag() const { return Get16(m_format, 0); }
std::uint16_t CRiffWaveFile::Channels() const { return Get16(m_format, 2); }
std::uint32_t CRiffWaveFile::SampleRate() const { return m_format.size() < 8 ? 0 : Get32(&m_format[4]); }
std::uint16_t CRiffWaveFile::FrameSize() const { return Get16(m_format, 12); }
std::uint16_t CRiffWaveFile::BitsPerSample() const { return Get16(m_format, 14); }

std::vector<std::uint8_t> CRiffWaveFile::PcmFormat(std::uint32_t rate, std::uint16_t channels,
                                                   std::uint16_t bits) {
  std::vector<std::uint8_t> format(kFixedFormatBytes, 0);
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  Put16(&format[0], bits == 32 ? kWaveFormatFloat : kWaveFormatPcm);
  Put16(&format[2], channels);
  Put32(&format[4], rate);
  Put32(&format[8], rate * align);
  Put16(&format[12], align);
  Put16(&format[14], bits);
  return format;
}

int CRiffWaveFile::OpenRead(const std::string& path) {
  Close();
  m_file = std::fopen(path.c_str(), "rb");
  if (!m_file) return 1;
  struct stat info {};
  std::uint8_t header[12];
  bool ok = ::fstat(::fileno(m_file), &info) == 0 && ReadExact(m_file, header, sizeof header) &&
            std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0;
  // The RIFF chunk ends where its size says, or at the end of the file if that comes first.
  const std::uint64_t riffEnd =
      ok ? std::min<std::uint64_t>(8ull + Get32(header + 4), static_cast<std::uint64_t>(info.st_size)) : 0;
  bool haveData = false, haveFact = false;
  std::uint64_t at = 12;
  while (ok && at + 8 <= riffEnd) {
    std::uint8_t chunk[8];
    if (!Seek(m_file, at) || !ReadExact(m_file, chunk, 8)) {
      ok = false;
      break;
    }
    const std::uint64_t size = Get32(chunk + 4);
    if (at + 8 + size > riffEnd) {
      ok = false;  // the chunk runs past the bytes left
      break;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && m_format.empty()) {
      if (size < 16) {
        ok = false;
        break;
      }
      m_format.assign(std::max<std::uint64_t>(size, kFixedFormatBytes), 0);
      ok = ReadExact(m_file, m_format.data(), static_cast<std::size_t>(size));
      if (FormatTag() == kWaveFormatPcm || size < kFixedFormatBytes) Put16(&m_format[16], 0);
      // Only the extra bytes that cbSize announces and the chunk holds belong to the block.
      const std::size_t extra = std::min<std::size_t>(Get16(m_format, 16), m_format.size() - kFixedFormatBytes);
      Put16(&m_format[16], static_cast<std::uint16_t>(extra));
      m_format.resize(kFixedFormatBytes + extra);
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      haveData = true;
      m_dataOffset = at + 8;
      m_dataSize = size;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && !haveFact && size >= 4) {
      std::uint8_t frames[4];
      ok = ReadExact(m_file, frames, 4);
      m_frames = Get32(frames);
      haveFact = true;
    }
    at += 8 + size + (size & 1);
  }
  ok = ok && !m_format.empty() && m_dataSize > 0;
  if (ok && !haveFact) {
    std::uint16_t frameBytes = FrameSize();
    if (FormatTag() == kWaveFormatMpegLayer3 && m_format.size() >= kFixedFormatBytes + 8) {
      frameBytes = Get16(m_format, kFixedFormatBytes + 6);
    }
    ok = frameBytes > 0;
    if (ok) m_frames = m_dataSize / frameBytes;
  }
  if (!ok || !Seek(m_file, m_dataOffset)) {
    Close();
    return 1;
  }
  m_readPosition = 0;
  return 0;
}

int CRiffWaveFile::Create(const std::string& path, const std::vector<std::uint8_t>& format) {
  Close();
  if (format.size() < kFixedFormatBytes || format.size() != kFixedFormatBytes + Get16(format, 16)) return 1;
  auto temporary = std::make_unique<storage::PendingFile>();
  if (FAILED(temporary->Create(path))) return 1;
  m_temporary = std::move(temporary);
  m_file = ::fdopen(::dup(m_temporary->Descriptor()), "w+b");
  m_format = format;
  m_writing = true;
  m_frames = 0;
  m_dataSize = 0;
  if (!m_file || !WriteHeaders()) {
    Close();
    return 1;
  }
  return 0;
}

int CRiffWaveFile::CreatePcm(const std::string& path, std::uint32_t rate, std::uint16_t channels,
                             std::uint16_t bits) {
  return Create(path, PcmFormat(rate, channels, bits));
}

bool CRiffWaveFile::WriteHeaders() {
  // RIFF header and the fmt chunk header; sizes are completed when the file is finished.
  std::uint8_t head[20] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(&head[16], static_cast<std::uint32_t>(m_format.size()));
  const std::uint8_t pad = 0;
  const std::uint8_t fact[12] = {'f', 'a', 'c', 't', 4, 0, 0, 0, 0, 0, 0, 0};
  const std::uint8_t data[8] = {'d', 'a', 't', 'a', 0, 0, 0, 0};
  m_fmtOffset = sizeof head;
  std::uint64_t at = m_fmtOffset + m_format.size() + (m_format.size() & 1);
  bool ok = std::fwrite(head, 1, sizeof head, m_file) == sizeof head &&
            std::fwrite(m_format.data(), 1, m_format.size(), m_file) == m_format.size() &&
            ((m_format.size() & 1) == 0 || std::fwrite(&pad, 1, 1, m_file) == 1);
  m_factOffset = 0;
  if (ok && FormatTag() != kWaveFormatPcm) {
    m_factOffset = at + 8;
    at += sizeof fact;
    ok = std::fwrite(fact, 1, sizeof fact, m_file) == sizeof fact;
  }
  m_dataOffset = at + sizeof data;
  return ok && std::fwrite(data, 1, sizeof data, m_file) == sizeof data;
}

long CRiffWaveFile::Read(void* buffer, long count) {
  const long got = ReadAt(buffer, count, static_cast<long>(m_readPosition));
  if (got > 0) m_readPosition += static_cast<std::uint64_t>(got);
  return got;
}

long CRiffWaveFile::ReadAt(void* buffer, long count, long offset) {
  if (!m_file || m_writing || count < 0 || offset < 0) return -1;
  const std::uint64_t start = std::min<std::uint64_t>(static_cast<std::uint64_t>(offset), m_dataSize);
  const std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), m_dataSize - start);
  if (!Seek(m_file, m_dataOffset + start)) return -1;
  return static_cast<long>(std::fread(buffer, 1, static_cast<std::size_t>(want), m_file));
}

long CRiffWaveFile::Write(const void* bytes, long count) {
  if (!m_file || !m_writing || count < 0) return -1;
  const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(count), m_file);
  m_dataSize += written;
  return static_cast<long>(written);
}

bool CRiffWaveFile::Complete() {
  if (m_frames == 0 && FrameSize() > 0) m_frames = m_dataSize / FrameSize();
  std::uint8_t size[4];
  bool ok = m_dataSize <= 0xFFFFFFF0u;
  if (m_dataSize & 1) ok = ok && Seek(m_file, m_dataOffset + m_dataSize) && std::fputc(0, m_file) != EOF;
  Put32(size, static_cast<std::uint32_t>(m_dataOffset + m_dataSize + (m_dataSize & 1) - 8));
  ok = ok && WriteAt(m_file, 4, size, 4);
  Put32(size, static_cast<std::uint32_t>(m_dataSize));
  ok = ok && WriteAt(m_file, m_dataOffset - 4, size, 4);
  ok = ok && WriteAt(m_file, m_fmtOffset, m_format.data(), m_format.size());
  if (m_factOffset != 0) {
    Put32(size, static_cast<std::uint32_t>(m_frames));
    ok = ok && WriteAt(m_file, m_factOffset, size, 4);
  }
  ok = std::fflush(m_file) == 0 && ok;
  ok = std::fclose(m_file) == 0 && ok;
  m_file = nullptr;
  ok = ok && SUCCEEDED(m_temporary->Publish());
  return ok;
}

int CRiffWaveFile::Finish(const std::vector<std::uint8_t>* format, long frames) {
  if (!m_file || !m_writing) return 2;
  int result = 0;
  if (format) {
    if (format->size() != m_format.size() || Get16(*format, 0) != FormatTag()) {
      result = 1;
    } else {
      m_format = *format;
    }
  }
  if (frames != -1) m_frames = static_cast<std::uint64_t>(frames);
  const bool completed = Complete();
  m_writing = false;
  Close();
  return completed ? result : 2;
}

int CRiffWaveFile::FinishPcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
  const std::vector<std::uint8_t> format = PcmFormat(rate, channels, bits);
  return Finish(&format, -1);
}

void CRiffWaveFile::Abandon() {
  m_writing = false;
  Close();
}

void CRiffWaveFile::Close() {
  if (m_file && m_writing) Complete();
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_temporary.reset();
  m_writing = false;
  m_format.clear();
  m_dataOffset = m_dataSize = m_readPosition = m_frames = 0;
}

} // namespace store
