#include "audiofiles/CMp3WaveFile.h"

#include "audiofiles/WaveFormatBytes.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace audiofiles {
namespace {

// A decoder that keeps every frame (no gapless trimming, the info frame decoded as audio)
// and gives 16-bit samples at the stream's own rate and channels.
mpg123_handle* NewDecoder() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int error = MPG123_OK;
  mpg123_handle* mh = mpg123_new(nullptr, &error);
  if (!mh) return nullptr;
  const long flags = MPG123_IGNORE_INFOFRAME | MPG123_QUIET;
  const long* rates = nullptr;
  std::size_t count = 0;
  mpg123_rates(&rates, &count);
  bool ok = mpg123_param(mh, MPG123_FLAGS, flags, 0) == MPG123_OK && mpg123_format_none(mh) == MPG123_OK;
  for (std::size_t i = 0; ok && i < count; ++i)
    ok = mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK;
  if (!ok || mpg123_open_feed(mh) != MPG123_OK) {
    mpg123_delete(mh);
    return nullptr;
  }
  return mh;
}

// Whether the decoder finds a stream of the index's rate and channels in the bytes from the
// first audio frame on (a tag before it may be of any size).
bool Accepts(AudioFile& file, const Mp3FrameIndex& index) {
  mpg123_handle* mh = NewDecoder();
  if (!mh) return false;
  std::uint8_t first[8000];
  file.Seek(static_cast<std::int64_t>(index.offsets.front()), SeekOrigin::Begin);
  const std::size_t n = file.Read(first, sizeof first);
  bool accepted = false;
  if (n > 0 && mpg123_feed(mh, first, n) == MPG123_OK) {
    for (;;) {
      off_t num = 0;
      unsigned char* audio = nullptr;
      std::size_t bytes = 0;
      const int r = mpg123_decode_frame(mh, &num, &audio, &bytes);
      if (r == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        accepted = mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK &&
                   rate == static_cast<long>(index.sampleRate) && channels == index.channels;
        break;
      }
      if (r != MPG123_OK) break;
    }
  }
  mpg123_delete(mh);
  return accepted;
}

} // namespace

std::unique_ptr<CMp3WaveFile> CMp3WaveFile::Open(std::unique_ptr<AudioFile> source,
                                                 const std::filesystem::path& path, std::string* why) {
  const auto refuse = [why](const char* reason) -> std::unique_ptr<CMp3WaveFile> {
    if (why) *why = reason;
    return nullptr;
  };
  if (!source) return refuse("there is no file");
  Mp3CacheKey key;
  const auto* plain = dynamic_cast<const PlainAudioFile*>(source.get());
  if (plain && !path.empty()) key = {path, plain->GetLength(), plain->ModifiedNs()};
  std::shared_ptr<const Mp3FrameIndex> index = plain ? FindMp3Index(key) : nullptr;
  if (!index) {
    auto scanned = std::make_shared<Mp3FrameIndex>(BuildMp3FrameIndex(*source));
    if (scanned->offsets.empty()) {
      return refuse("it is neither a RIFF wave file nor an MP3 stream (no MPEG audio frame found)");
    }
    if (scanned->FrameBytes() > 4608) return refuse("its MPEG audio frames are of a kind that is not supported");
    index = scanned;
    if (plain && !path.empty()) AddMp3Index(key, index);
  }
  if (!IsEngineRate(index->sampleRate)) {
    // Refused here, for what it is: the wave it would be presented as names no MP3.
    if (why) {
      *why = "its MP3 stream has a sample rate of " + std::to_string(index->sampleRate) +
             " Hz; MP3 files of 11025, 22050, 44100 or 48000 Hz can be played";
    }
    return nullptr;
  }
  if (!Accepts(*source, *index)) return refuse("the MP3 decoder does not accept its MPEG audio frames");

  std::unique_ptr<CMp3WaveFile> file(new CMp3WaveFile);
  file->m_source = std::move(source);
  file->m_index = std::move(index);
  if (!file->StartDecoder()) return refuse("the MP3 decoder cannot be started");
  const Mp3FrameIndex& ix = *file->m_index;
  const std::uint64_t pcm = std::uint64_t{ix.BlockBytes()} * ix.samples;
  // The presented sizes are 32-bit fields; a longer stream is cut to whole samples that fit.
  const std::uint64_t maxPcm = (0xFFFFFFFFull - 38) / ix.BlockBytes() * ix.BlockBytes();
  const auto pcmBytes = static_cast<std::uint32_t>(std::min(pcm, maxPcm));
  const auto channels = static_cast<std::uint16_t>(ix.channels);
  const std::vector<std::uint8_t> header =
      BuildWaveHeader(FormatBlockBytes(MakeWaveFormat(kWaveFormatPcm, channels, ix.sampleRate, 16)),
                      std::nullopt, pcmBytes, RiffPadByte::Uncounted);
  std::memcpy(file->m_header.data(), header.data(), kHeaderBytes);
  file->m_length = kHeaderBytes + std::uint64_t{pcmBytes};
  file->m_dataPositioned = false;
  return file;
}

CMp3WaveFile::~CMp3WaveFile() {
  if (m_decoder) mpg123_delete(m_decoder);
}

bool CMp3WaveFile::StartDecoder() {
  if (m_decoder) mpg123_delete(m_decoder);
  m_decoder = NewDecoder();
  EmptyBuffers();
  return m_decoder != nullptr;
}

void CMp3WaveFile::EmptyBuffers() {
  m_inputEnded = false;
  m_outputOffset = 0;
  m_outputLeft = 0;
}

bool CMp3WaveFile::DecodeFrame() {
  if (!m_decoder) return false;
  for (;;) {
    off_t num = 0;
    unsigned char* audio = nullptr;
    std::size_t bytes = 0;
    const int r = mpg123_decode_frame(m_decoder, &num, &audio, &bytes);
    if (r == MPG123_OK) {
      const std::size_t n = std::min(bytes, m_output.size());
      if (n == 0) return false;
      std::memcpy(m_output.data(), audio, n);
      m_outputOffset = 0;
      m_outputLeft = n;
      return true;
    }
    if (r == MPG123_NEW_FORMAT) continue;
    if (r != MPG123_NEED_MORE || m_inputEnded) return false;
    const std::size_t n = m_source->Read(m_input.data(), m_input.size());
    if (n < m_input.size()) m_inputEnded = true;
    if (n > 0 && mpg123_feed(m_decoder, m_input.data(), n) != MPG123_OK) return false;
  }
}

std::size_t CMp3WaveFile::Read(void* buffer, std::size_t bytes) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::size_t done = 0;
  while (done < bytes && m_position < kHeaderBytes) out[done++] = m_header[m_position++];
  if (done < bytes && !m_dataPositioned && !PositionDecoder(0)) return done;
  while (done < bytes && m_position < m_length) {
    if (m_outputLeft == 0 && !DecodeFrame()) break;
    const std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>({m_outputLeft, bytes - done, m_length - m_position}));
    std::memcpy(out + done, m_output.data() + m_outputOffset, n);
    m_outputOffset += n;
    m_outputLeft -= n;
    done += n;
    m_position += n;
  }
  return done;
}

std::uint32_t CMp3WaveFile::PreRoll(std::uint32_t n) const {
  // At least three frames, more until they hold 1024 bytes (small frames of low rates or VBR
  // carry less than the reservoir may reach back), and one more so that the first kept frame
  // also has its predecessor's overlap.
  const auto& offsets = m_index->offsets;
  std::uint32_t k = 3;
  while (k < n && offsets[n] - offsets[n - k] < 1024) ++k;
  return std::min(n, k + 1);
}

bool CMp3WaveFile::PositionDecoder(std::uint64_t q) {
  m_dataPositioned = true;
  if (!StartDecoder()) return false;
  // Byte q of the presented data is decoded byte q + lead of the audio frames.
  const std::uint64_t decoded = q + m_index->leadSamples * m_index->BlockBytes();
  const std::uint32_t frameBytes = m_index->FrameBytes();
  const auto& offsets = m_index->offsets;
  if (decoded / frameBytes >= offsets.size()) {
    m_inputEnded = true;  // past the frames there are (a file cut short): reads give nothing
    return false;
  }
  const auto n = static_cast<std::uint32_t>(decoded / frameBytes);
  const std::uint32_t k = PreRoll(n);
  m_source->Seek(static_cast<std::int64_t>(offsets[n - k]), SeekOrigin::Begin);
  for (std::uint32_t i = 0; i < k; ++i) {
    if (!DecodeFrame()) break;
  }
  m_outputLeft = 0;
  if (DecodeFrame()) {
    const std::size_t drop = std::min(static_cast<std::size_t>(decoded % frameBytes), m_outputLeft);
    m_outputOffset += drop;
    m_outputLeft -= drop;
  }
  return true;
}

std::int64_t CMp3WaveFile::Seek(std::int64_t offset, SeekOrigin origin) {
  std::int64_t p = SeekTarget(offset, origin, m_position, m_length);
  if (p < 0) p = kHeaderBytes;
  if (static_cast<std::uint64_t>(p) > m_length) {
    StartDecoder();
    return -1;
  }
  m_position = static_cast<std::uint64_t>(p);
  if (m_position < kHeaderBytes) {
    // The data is positioned when the header has been served again.
    m_dataPositioned = false;
    return StartDecoder() ? p : -1;
  }
  PositionDecoder(m_position - kHeaderBytes);
  return p;
}

} // namespace audiofiles
