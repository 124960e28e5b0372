/*
 * Reads a clip's samples at the song's tempo, either straight from the file or through the
 * stretcher. Process asks for the tempo on each call and, when it has changed, sets the stretcher
 * up again and moves the file to match what was delivered. In stretched playback the file runs one
 * block ahead: m_overlap holds that block, and m_cache holds the raw input it shares with the next
 * read. These two buffers fit only one file position, speed and block size, so seeks and setups
 * drop them. CopyName and SetDataStart are expected before the first read, since positions count
 * from the data start.
 */
#include "audiofiles/CExternalAudioProcessor.h"

#include "platform/com/ComRuntime.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace audiofiles {
namespace {

std::string Upper(std::string s) {
  // toupper is undefined for negative values, hence the step through unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

} // namespace

CExternalAudioProcessor::CExternalAudioProcessor(const PlaybackContext& context) : m_context(context) {}

void CExternalAudioProcessor::Setup() {
  if (!m_triedStretcher) {
    // Created on the first setup, so that clips used only as format readers never load it.
    m_triedStretcher = true;
    com::ComPtr<IAudioStretcher> stretcher;
    // The flag is already set, so a failed creation is not tried again.
    if (com::CreateInstance(CLSID_AudioStretcher, stretcher,
                            CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER) == S_OK)
      m_stretcher = std::move(stretcher);
  }
  if (m_stretcher) m_stretcher->Setup(m_channels, static_cast<std::int32_t>(m_sampleRate), m_bytesPerSample * 8, m_speed * 0.01);
  m_overlap.clear();
  m_cache.clear();
}

void CExternalAudioProcessor::CopyName(std::uint32_t sampleRate, int channels, int bytesPerSample,
                                       const std::string& path) {
  m_speed = m_context.TempoPercent();
  m_sampleRate = sampleRate;
  // At least 1, because the channel count is a divisor later on.
  m_channels = std::max(1, channels);
  m_bytesPerSample = bytesPerSample;
  Setup();
  if (!path.empty()) {
    // An empty temporary folder would be "contained" in every path: it excludes nothing.
    const std::string folder = Upper(m_context.TempFolder());
    m_excluded = !folder.empty() && Upper(path).find(folder) != std::string::npos;
  }
  m_bytesRead = 0;
}

std::uint32_t CExternalAudioProcessor::InputShare(std::uint32_t outputSamples) const {
  // A higher speed uses more input for the same output. At 150 %, 6 stereo samples need 9, which
  // is rounded down to 8 to keep whole frames.
  const auto samples = static_cast<std::uint64_t>(static_cast<double>(m_speed) * 0.01 * outputSamples);
  const auto channels = static_cast<std::uint64_t>(m_channels);
  return static_cast<std::uint32_t>(samples / channels * channels);
}

void CExternalAudioProcessor::Reposition(AudioFile& file) {
  // The file position that the delivered bytes reach at the current speed.
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(m_channels) * static_cast<std::uint64_t>(m_bytesPerSample);
  const std::uint64_t outputSamples = m_bytesRead / static_cast<std::uint64_t>(m_bytesPerSample);
  // At 200 % in 16-bit stereo, 4000 delivered bytes are 1000 frames, which stand for 2000 input
  // frames, or 8000 bytes past the data start.
  const std::uint64_t inputFrames =
      static_cast<std::uint64_t>(static_cast<double>(m_speed) * 0.01 * static_cast<double>(outputSamples / static_cast<std::uint64_t>(m_channels)));
  file.Seek(static_cast<std::int64_t>(m_dataStart + inputFrames * frameBytes), SeekOrigin::Begin);
  m_overlap.clear();
  m_cache.clear();
}

bool CExternalAudioProcessor::StretchedRead(AudioFile& file, std::uint32_t samples, std::uint32_t overlap,
                                            std::vector<std::int16_t>& out) {
  const std::uint32_t total = samples + overlap;
  const std::uint32_t inputSamples = InputShare(total);
  const std::uint32_t overlapInput = InputShare(overlap);
  out.assign(total, 0);
  const std::size_t cacheBytes = std::size_t{overlapInput} * 2;
  // The cache does not fit after a read without overlap or a reset; otherwise it already holds the
  // shared input and the file is left where it is.
  if (overlapInput != 0 && m_cache.size() != cacheBytes) {
    // Step back over the input that the overlap shares with the previous read.
    const std::uint64_t position = file.GetPosition();
    // Never back beyond the data start. If 8192 bytes are wanted and only 6000 lie behind the
    // position, the first 2192 stay zero.
    const std::uint64_t back = std::min<std::uint64_t>(cacheBytes, position - std::min(position, m_dataStart));
    file.Seek(-static_cast<std::int64_t>(back), SeekOrigin::Current);
    m_cache.assign(cacheBytes, 0);
    file.Read(m_cache.data() + (cacheBytes - back), back);
  }
  m_input.assign(inputSamples, 0);
  const std::size_t fromCache = std::min<std::size_t>(overlapInput != 0 ? m_cache.size() : 0, std::size_t{inputSamples} * 2);
  if (fromCache > 0) std::memcpy(m_input.data(), m_cache.data(), fromCache);
  const std::size_t wanted = std::size_t{inputSamples} * 2 - fromCache;
  if (wanted > 0) {
    const std::size_t got = file.Read(reinterpret_cast<std::uint8_t*>(m_input.data()) + fromCache, wanted);
    if (got == 0) return false;  // the rest stays silent when the file ends
  }
  // The end of this input becomes the start of the next one. It always fits, as the overlap's
  // share is never larger than the whole input.
  m_cache.resize(cacheBytes);
  if (cacheBytes > 0)
    std::memcpy(m_cache.data(), reinterpret_cast<const std::uint8_t*>(m_input.data()) + std::size_t{inputSamples} * 2 - cacheBytes, cacheBytes);
  const auto channels = static_cast<std::uint32_t>(m_channels);
  // The stretcher is given frames, not samples, on both sides.
  m_stretcher->Process(m_input.data(), out.data(), static_cast<std::int32_t>(inputSamples / channels),
                       static_cast<std::int32_t>(total / channels));
  return true;
}

void CExternalAudioProcessor::Crossfade(std::vector<std::int16_t>& kept, std::size_t from,
                                        const std::vector<std::int16_t>& next) const {
  for (std::size_t i = 0; i < kOverlapSamples && from + i < kept.size() && i < next.size(); ++i) {
    // The weight runs from 0 to just under 1: sample 0 is all old, sample 4096 half of each.
    const float w = static_cast<float>(i) / static_cast<float>(kOverlapSamples);
    kept[from + i] = static_cast<std::int16_t>((1.0f - w) * kept[from + i] + w * next[i]);
  }
}

bool CExternalAudioProcessor::Process(AudioFile& file, void* buffer, std::size_t bytes, std::size_t& bytesRead,
                                      std::uint32_t blockFrames) {
  bytesRead = 0;
  const int tempo = m_context.TempoPercent();
  if (tempo != m_speed && !m_excluded) {
    m_speed = tempo;
    Setup();
    Reposition(file);
  }
  if (m_speed == 100 || m_excluded) {
    bytesRead = file.Read(buffer, bytes);
    m_bytesRead += bytesRead;
    return true;
  }
  if (m_bytesPerSample != 2 || !m_stretcher || m_speed <= 0) return false;
  const auto n = static_cast<std::uint32_t>(bytes / 2);
  bool ok = true;
  // A changed request size no longer matches the block read ahead, so it is dropped and the next
  // branch starts afresh.
  if (!m_overlap.empty() && m_overlap.size() != std::size_t{n} + kOverlapSamples) Reposition(file);
  if (m_overlap.empty()) {
    // First read after a setup: this block alone, then the next one ahead with its overlap.
    ok = StretchedRead(file, n, 0, m_fresh);
    if (ok && bytes >= kOverlapSamples * 2) {
      const std::uint32_t ahead = blockFrames * static_cast<std::uint32_t>(m_channels);
      // Reading ahead pays only when the request is a full block, since the next call must ask for
      // the same size.
      if (ahead == n && StretchedRead(file, n, kOverlapSamples, m_overlap))
        Crossfade(m_fresh, n - kOverlapSamples, m_overlap);
      else
        m_overlap.clear();
    }
    std::memcpy(buffer, m_fresh.data(), std::size_t{n} * 2);
  } else {
    ok = StretchedRead(file, n, kOverlapSamples, m_fresh);
    // The last 8192 samples of the kept block cover the same audio as the start of the fresh one.
    // Blending them before the copy hides the seam; the copy then skips the kept block's own first
    // 8192, already blended into the previous delivery.
    if (ok) Crossfade(m_overlap, n, m_fresh);
    std::memcpy(buffer, m_overlap.data() + kOverlapSamples, std::size_t{n} * 2);
    m_overlap.swap(m_fresh);
    if (!ok) m_overlap.clear();
  }
  m_bytesRead += bytes;
  bytesRead = bytes;
  return ok;
}

void CExternalAudioProcessor::SetSource(std::int64_t& offset, AudioFile& file) {
  if (m_excluded) return;
  m_filePosition = file.GetPosition();
  m_bytesRead = static_cast<std::uint64_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(m_bytesRead) + offset));
  if (m_speed == 100) return;
  // The file is ahead by the input of the samples read ahead but not delivered yet.
  std::int64_t out = offset;
  // At 200 %, 10000 samples read ahead in 16-bit stereo are 20000 bytes of output. An offset of 0
  // therefore becomes -40000 in the file, which undoes the read-ahead.
  if (!m_overlap.empty()) out -= static_cast<std::int64_t>((m_overlap.size() - kOverlapSamples) * 2);
  const std::int64_t frameBytes = static_cast<std::int64_t>(m_channels) * m_bytesPerSample;
  const auto frames = static_cast<std::int64_t>(static_cast<double>(m_speed) * 0.01 * static_cast<double>(out / frameBytes));
  offset = frames * frameBytes;
  // The lowest offset allowed, so that a seek cannot land in front of the samples.
  const std::int64_t earliest = static_cast<std::int64_t>(m_dataStart) - static_cast<std::int64_t>(m_filePosition);
  offset = std::max(offset, earliest);
  m_overlap.clear();
  m_cache.clear();
}

} // namespace audiofiles
