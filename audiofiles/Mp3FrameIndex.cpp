#include "audiofiles/Mp3FrameIndex.h"

#include "audiofiles/Mp3Header.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>

namespace audiofiles {
namespace {

// Reads the file through an 8000-byte window.
class ChunkReader {
 public:
  explicit ChunkReader(AudioFile& file) : m_file(file), m_length(file.GetLength()) {}
  std::uint64_t Length() const { return m_length; }
  // The byte at `pos`, or -1 past the end.
  int At(std::uint64_t pos) {
    if (pos < m_base || pos >= m_base + m_count) {
      m_base = pos;
      m_count = 0;
      if (m_file.Seek(static_cast<std::int64_t>(pos), SeekOrigin::Begin) >= 0)
        m_count = m_file.Read(m_buffer, sizeof m_buffer);
      if (m_count == 0) return -1;
    }
    return m_buffer[pos - m_base];
  }

 private:
  AudioFile& m_file;
  std::uint64_t m_length;
  std::uint8_t m_buffer[8000];
  std::uint64_t m_base = 0;
  std::size_t m_count = 0;
};

// The bytes of a leading ID3v2 tag (header, body and footer), or 0.
std::uint64_t Id3v2Size(ChunkReader& r) {
  std::uint8_t h[10];
  for (int i = 0; i < 10; ++i) {
    const int b = r.At(static_cast<std::uint64_t>(i));
    if (b < 0) return 0;
    h[i] = static_cast<std::uint8_t>(b);
  }
  if (std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF) return 0;
  if ((h[6] | h[7] | h[8] | h[9]) & 0x80) return 0;  // the size is 4 x 7 bits
  const std::uint64_t body = std::uint64_t{h[6]} << 21 | std::uint64_t{h[7]} << 14 |
                             std::uint64_t{h[8]} << 7 | h[9];
  return 10 + body + ((h[5] & 0x10) ? 10 : 0);
}

// Version, layer and sample-rate bits: what every frame of one stream shares.
constexpr std::uint32_t kStreamBits = 0x000C0E00;

// Samples the Layer III decoder's synthesis lags behind its input.
constexpr std::uint64_t kDecoderDelay = 529;

// What an info frame (a first frame with a "Xing" or "Info" tag) says of the stream.
struct InfoFrame {
  std::optional<std::uint32_t> frames;  // audio frames in the stream
  std::optional<std::uint32_t> delay;   // encoder delay, in samples
  std::uint32_t padding = 0;            // encoder padding at the end, in samples
};

// Big-endian bytes [pos, pos + n) of the frame as a number; none past the frame's end.
std::optional<std::uint32_t> BigEndian(ChunkReader& r, std::uint64_t pos, int n, std::uint64_t end) {
  if (pos + static_cast<std::uint64_t>(n) > end) return std::nullopt;
  std::uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    const int b = r.At(pos + static_cast<std::uint64_t>(i));
    if (b < 0) return std::nullopt;
    value = value << 8 | static_cast<std::uint32_t>(b);
  }
  return value;
}

// The info frame at `pos` (header word h, `length` bytes), or none when it is an audio frame.
std::optional<InfoFrame> ReadInfoFrame(ChunkReader& r, std::uint64_t pos, std::uint32_t h, std::uint32_t length) {
  if (GetMp3Layer(h) != 3) return std::nullopt;
  const bool mono = GetMp3Channels(h) == 1;
  const std::uint64_t sideInfo = GetMp3Version(h) == 1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  const bool crc = (h & 0x100) == 0;  // protection bit clear: a 16-bit CRC follows the header
  const std::uint64_t end = pos + length;
  std::uint64_t at = pos + 4 + (crc ? 2 : 0) + sideInfo;
  const std::optional<std::uint32_t> tag = BigEndian(r, at, 4, end);
  if (!tag || (*tag != 0x58696E67 /* Xing */ && *tag != 0x496E666F /* Info */)) return std::nullopt;
  const std::optional<std::uint32_t> flags = BigEndian(r, at + 4, 4, end);
  if (!flags) return std::nullopt;
  at += 8;
  InfoFrame info;
  if (*flags & 1) {
    info.frames = BigEndian(r, at, 4, end);
    at += 4;
  }
  if (*flags & 2) at += 4;    // stream bytes
  if (*flags & 4) at += 100;  // seek table
  if (*flags & 8) at += 4;    // quality
  // The encoder extension: a 9-byte encoder name, 12 bytes of settings, then 12 bits each of
  // delay and padding.
  const std::optional<std::uint32_t> name = BigEndian(r, at, 4, end);
  const bool known = name && (*name == 0x4C414D45 /* LAME */ || *name == 0x4C617663 /* Lavc */ ||
                              *name == 0x4C617666 /* Lavf */ || *name == 0x474F474F /* GOGO */);
  if (const std::optional<std::uint32_t> gaps = known ? BigEndian(r, at + 21, 3, end) : std::nullopt) {
    info.delay = *gaps >> 12;
    info.padding = *gaps & 0xFFF;
  }
  return info;
}

} // namespace

Mp3FrameIndex BuildMp3FrameIndex(AudioFile& file) {
  Mp3FrameIndex index;
  ChunkReader r(file);
  std::uint32_t streamBits = 0;
  std::optional<InfoFrame> info;
  bool first = true;
  std::uint64_t pos = Id3v2Size(r);
  while (pos + 4 <= r.Length()) {
    if (r.At(pos) != 0xFF) {
      ++pos;
      continue;
    }
    const int second = r.At(pos + 1);
    if (second < 0 || (second & 0xF0) != 0xF0) {
      ++pos;  // the second byte is examined again as a start byte
      continue;
    }
    std::uint8_t b[4] = {0xFF, static_cast<std::uint8_t>(second), 0, 0};
    const int third = r.At(pos + 2), fourth = r.At(pos + 3);
    if (third < 0 || fourth < 0) break;
    b[2] = static_cast<std::uint8_t>(third);
    b[3] = static_cast<std::uint8_t>(fourth);
    const std::uint32_t h = Mp3HeaderWord(b);
    const std::uint32_t length = GetMp3FrameLength(h);
    const bool sameStream = index.offsets.empty() || (h & kStreamBits) == streamBits;
    if (length == 0 || !sameStream || pos + length > r.Length()) {
      ++pos;
      continue;
    }
    if (first) {
      first = false;
      streamBits = h & kStreamBits;
      index.channels = GetMp3Channels(h);
      index.sampleRate = GetMp3SampleRate(h);
      index.samplesPerFrame = GetMp3SamplesPerFrame(h);
      info = ReadInfoFrame(r, pos, h, length);
      if (info) {
        pos += length;
        continue;
      }
    }
    index.offsets.push_back(pos);
    pos += length;
  }
  // The decoded stream of the audio frames, less what the encoder put before and after the
  // samples it was given and the decoder's own lag; a file cut short keeps its full length.
  const std::uint64_t decoded = std::uint64_t{index.samplesPerFrame} * index.offsets.size();
  index.samples = decoded;
  if (info && info->delay && info->frames) {
    const std::uint64_t encoded = std::uint64_t{index.samplesPerFrame} * *info->frames;
    const std::uint64_t trimmed = std::uint64_t{*info->delay} + info->padding;
    if (encoded > trimmed) {
      index.leadSamples = *info->delay + kDecoderDelay;
      index.samples = encoded - trimmed;
    }
  }
  return index;
}

namespace {

struct Cache {
  std::mutex lock;
  std::deque<std::pair<Mp3CacheKey, std::shared_ptr<const Mp3FrameIndex>>> entries;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

} // namespace

std::shared_ptr<const Mp3FrameIndex> FindMp3Index(const Mp3CacheKey& key) {
  Cache& c = TheCache();
  std::lock_guard guard(c.lock);
  for (const auto& [k, index] : c.entries)
    if (k == key) return index;
  return nullptr;
}

void AddMp3Index(const Mp3CacheKey& key, std::shared_ptr<const Mp3FrameIndex> index) {
  Cache& c = TheCache();
  std::lock_guard guard(c.lock);
  // A changed file replaces the entry of its older version.
  std::erase_if(c.entries, [&](const auto& e) { return e.first.path == key.path; });
  while (c.entries.size() > 10) c.entries.pop_front();
  c.entries.emplace_back(key, std::move(index));
}

void FreeMp3IndexCache() {
  Cache& c = TheCache();
  std::lock_guard guard(c.lock);
  c.entries.clear();
}

std::size_t Mp3IndexCacheSize() {
  Cache& c = TheCache();
  std::lock_guard guard(c.lock);
  return c.entries.size();
}

} // namespace audiofiles
