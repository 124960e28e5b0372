/*
 * Reads and writes RIFF WAVE files around one cached format block, m_format, from which the shape
 * accessors are decoded. Reading walks the chunks once in OpenRead and keeps only the place and
 * size of the data, so Read and ReadAt go straight to the samples. Writing puts provisional
 * headers in a temporary file, appends data, and has Complete rewrite the headers in place before
 * publishing. Close completes a file being written, so a failure path must call Abandon instead.
 */
#include "content/store/audio/CRiffWaveFile.h"

#include "audiofiles/AudioFile.h"
#include "audiofiles/FileWrite.h"
#include "audiofiles/WaveFormatBytes.h"
#include "platform/storage/PendingFile.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace store {

namespace {

using audiofiles::Le16;
using audiofiles::Le32;
using audiofiles::PutLe16;

// The 16 bytes of format fields plus the 2-byte cbSize at offset 16, which counts the extra bytes
// that follow.
constexpr std::size_t kFixedFormatBytes = 18;

// Gives 0 when the block is too short, so the accessors below read 0 on a closed file.
std::uint16_t Get16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.size() < at + 2 ? 0 : Le16(&b[at]);
}

bool Seek(audiofiles::AudioFile& file, std::uint64_t offset) {
  return file.Seek(static_cast<std::int64_t>(offset), audiofiles::SeekOrigin::Begin) >= 0;
}

} // namespace

CRiffWaveFile::CRiffWaveFile() = default;
CRiffWaveFile::~CRiffWaveFile() { Close(); }

std::uint16_t CRiffWaveFile::FormatTag() const { return Get16(m_format, 0); }
std::uint16_t CRiffWaveFile::Channels() const { return Get16(m_format, 2); }
std::uint32_t CRiffWaveFile::SampleRate() const { return m_format.size() < 8 ? 0 : Le32(&m_format[4]); }
std::uint16_t CRiffWaveFile::FrameSize() const { return Get16(m_format, 12); }
std::uint16_t CRiffWaveFile::BitsPerSample() const { return Get16(m_format, 14); }

std::vector<std::uint8_t> CRiffWaveFile::PcmFormat(std::uint32_t rate, std::uint16_t channels,
                                                   std::uint16_t bits) {
  // 32 bits selects IEEE float; every other depth is tagged as integer PCM.
  const std::uint16_t tag = bits == 32 ? audiofiles::kWaveFormatFloat : audiofiles::kWaveFormatPcm;
  return audiofiles::FormatBlockBytes(audiofiles::MakeWaveFormat(tag, channels, rate, bits));
}

int CRiffWaveFile::OpenRead(const std::string& path) {
  Close();
  m_reader = audiofiles::PlainAudioFile::Open(path);
  if (!m_reader) return 1;
  audiofiles::AudioFile& file = *m_reader;
  std::uint8_t header[12];
  bool ok = file.ReadExact(header, sizeof header) && std::memcmp(header, "RIFF", 4) == 0 &&
            std::memcmp(header + 8, "WAVE", 4) == 0;
  // The RIFF chunk ends where its size says, or at the end of the file if that comes first.
  const std::uint64_t riffEnd = ok ? std::min<std::uint64_t>(8ull + Le32(header + 4), file.GetLength()) : 0;
  bool haveData = false, haveFact = false;
  std::uint64_t at = 12;
  while (ok && at + 8 <= riffEnd) {
    std::uint8_t chunk[8];
    if (!Seek(file, at) || !file.ReadExact(chunk, 8)) {
      ok = false;
      break;
    }
    // Held in 64 bits so that at + 8 + size cannot wrap for a size near 4 GiB.
    const std::uint64_t size = Le32(chunk + 4);
    if (at + 8 + size > riffEnd) {
      ok = false;  // the chunk runs past the bytes left
      break;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0 && m_format.empty()) {
      if (size < 16) {
        ok = false;
        break;
      }
      // A 16-byte block grows to 18 with a zero cbSize, so the later code can count on that field
      // being there.
      m_format.assign(std::max<std::uint64_t>(size, kFixedFormatBytes), 0);
      ok = file.ReadExact(m_format.data(), static_cast<std::size_t>(size));
      // PCM has no extra bytes whatever its cbSize says, and a block under 18 bytes does not hold
      // the whole field.
      if (FormatTag() == audiofiles::kWaveFormatPcm || size < kFixedFormatBytes) PutLe16(&m_format[16], 0);
      // Only the extra bytes that cbSize announces and the chunk holds belong to the block.
      const std::size_t extra = std::min<std::size_t>(Get16(m_format, 16), m_format.size() - kFixedFormatBytes);
      PutLe16(&m_format[16], static_cast<std::uint16_t>(extra));
      m_format.resize(kFixedFormatBytes + extra);
    } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
      haveData = true;
      m_dataOffset = at + 8;
      m_dataSize = size;
    } else if (std::memcmp(chunk, "fact", 4) == 0 && !haveFact && size >= 4) {
      std::uint8_t frames[4];
      ok = file.ReadExact(frames, 4);
      m_frames = Le32(frames);
      haveFact = true;
    }
    // Chunks start at even offsets: a 1-byte chunk takes 8 + 1 + 1 = 10 bytes, though its size
    // field says 1.
    at += 8 + size + (size & 1);
  }
  ok = ok && !m_format.empty() && m_dataSize > 0;
  if (ok && !haveFact) {
    std::uint16_t frameBytes = FrameSize();
    // In an MPEG Layer 3 block the block size is at byte 6 of the extra data, so m_frames then
    // counts MPEG blocks, not samples.
    if (FormatTag() == kWaveFormatMpegLayer3 && m_format.size() >= kFixedFormatBytes + 8) {
      frameBytes = Get16(m_format, kFixedFormatBytes + 6);
    }
    // A zero frame size is refused here because the next line divides by it.
    ok = frameBytes > 0;
    if (ok) m_frames = m_dataSize / frameBytes;
  }
  if (!ok) {
    Close();
    return 1;
  }
  m_readPosition = 0;
  return 0;
}

int CRiffWaveFile::Create(const std::string& path, const std::vector<std::uint8_t>& format) {
  Close();
  // The block must be exactly as long as its cbSize announces: 18 bytes for 0, 19 for 1.
  if (format.size() < kFixedFormatBytes || format.size() != kFixedFormatBytes + Get16(format, 16)) return 1;
  auto temporary = std::make_unique<storage::PendingFile>();
  if (FAILED(temporary->Create(path))) return 1;
  m_temporary = std::move(temporary);
  m_format = format;
  m_writing = true;
  m_writeFailed = false;
  m_frames = 0;
  m_dataSize = 0;
  // The sizes and the frame count are completed when the file is finished.
  const std::vector<std::uint8_t> headers = Headers();
  // Data starts right after the provisional headers, so their length must not change later; Finish
  // therefore insists on the same tag and block size.
  m_dataOffset = headers.size();
  if (!audiofiles::WriteAll(m_temporary->Descriptor(), headers.data(), headers.size())) {
    // Close alone would try to complete and publish the broken file.
    Abandon();
    return 1;
  }
  return 0;
}

int CRiffWaveFile::CreatePcm(const std::string& path, std::uint32_t rate, std::uint16_t channels,
                             std::uint16_t bits) {
  return Create(path, PcmFormat(rate, channels, bits));
}

std::vector<std::uint8_t> CRiffWaveFile::Headers() const {
  // Formats other than PCM carry their frame count in a "fact" chunk.
  const std::optional<std::uint32_t> fact =
      FormatTag() == audiofiles::kWaveFormatPcm ? std::nullopt
                                                : std::optional<std::uint32_t>(static_cast<std::uint32_t>(m_frames));
  return audiofiles::BuildWaveHeader(m_format, fact, static_cast<std::uint32_t>(m_dataSize),
                                     audiofiles::RiffPadByte::Counted);
}

long CRiffWaveFile::Read(void* buffer, long count) {
  const long got = ReadAt(buffer, count, static_cast<long>(m_readPosition));
  if (got > 0) m_readPosition += static_cast<std::uint64_t>(got);
  return got;
}

// Both ends are clamped to the data chunk, so chunks after it are never returned as samples. The
// position used by Read does not move.
long CRiffWaveFile::ReadAt(void* buffer, long count, long offset) {
  if (!m_reader || count < 0 || offset < 0) return -1;
  const std::uint64_t start = std::min<std::uint64_t>(static_cast<std::uint64_t>(offset), m_dataSize);
  const std::uint64_t want = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), m_dataSize - start);
  if (!Seek(*m_reader, m_dataOffset + start)) return -1;
  return static_cast<long>(m_reader->Read(buffer, static_cast<std::size_t>(want)));
}

long CRiffWaveFile::Write(const void* bytes, long count) {
  if (!m_writing || count < 0) return -1;
  if (!audiofiles::WriteAll(m_temporary->Descriptor(), bytes, static_cast<std::size_t>(count))) {
    // The failure sticks: Complete will not publish after it, even if later writes succeed.
    m_writeFailed = true;
    return -1;
  }
  m_dataSize += static_cast<std::uint64_t>(count);
  return count;
}

bool CRiffWaveFile::Complete() {
  // A count of 0 means not given: 17640 data bytes at 2 bytes a frame make 8820 frames.
  if (m_frames == 0 && FrameSize() > 0) m_frames = m_dataSize / FrameSize();
  const int fd = m_temporary->Descriptor();
  const std::uint8_t pad = 0;
  // The data size goes into a 32-bit header field, so larger data fails here instead of being cut
  // by the cast in Headers.
  bool ok = !m_writeFailed && m_dataSize <= 0xFFFFFFF0u;
  // The pad byte follows odd data but is not added to m_dataSize.
  if (ok && (m_dataSize & 1)) ok = audiofiles::WriteAllAt(fd, &pad, 1, m_dataOffset + m_dataSize);
  const std::vector<std::uint8_t> headers = Headers();
  ok = ok && audiofiles::WriteAllAt(fd, headers.data(), headers.size(), 0);
  return ok && SUCCEEDED(m_temporary->Publish());
}

// A format that does not fit gives 1 but still completes the file with the old block; a failed
// completion overrides that with 2.
int CRiffWaveFile::Finish(const std::vector<std::uint8_t>* format, long frames) {
  if (!m_writing) return 2;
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
  // Cleared before Close, which would otherwise run Complete a second time.
  m_writing = false;
  Close();
  return completed ? result : 2;
}

// A file begun as 16-bit PCM cannot be finished with 32 bits: the tag becomes float and Finish
// returns 1.
int CRiffWaveFile::FinishPcm(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits) {
  const std::vector<std::uint8_t> format = PcmFormat(rate, channels, bits);
  return Finish(&format, -1);
}

void CRiffWaveFile::Abandon() {
  m_writing = false;
  Close();
}

void CRiffWaveFile::Close() {
  // The result is dropped here, so a caller that must know whether the target was written uses
  // Finish.
  if (m_writing) Complete();
  m_reader.reset();
  m_temporary.reset();
  m_writing = false;
  m_writeFailed = false;
  m_format.clear();
  m_dataOffset = m_dataSize = m_readPosition = m_frames = 0;
}

} // namespace store
