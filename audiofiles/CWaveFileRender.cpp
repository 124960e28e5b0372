// CWaveFile's block rendering: read the block's regions, convert the rate, apply the volume
// curve, then pan and add into the track.
#include "audiofiles/CWaveFile.h"

#include "audiofiles/SampleCodec.h"
#include "mixengine/GainTables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace audiofiles {
namespace {

// The block's samples as the volume step sees them: as read from the file, or as the
// converter wrote them (floats, or 32-bit integers for 32-bit integer files).
struct SampleView {
  std::uint8_t* data;
  int channels;
  int bits;
  bool isFloat;
};

// Scales one stored sample in its own format, clamped to the format's range.
template <int kBits, bool kFloat>
void ScaleSample(std::uint8_t* s, float gain) {
  if constexpr (kBits == 8) {
    // Unsigned 8-bit samples swing around 128, so the gain works on the distance from it: 192 at
    // gain 0.5 gives 64 x 0.5 + 128 = 160, and silence stays 128.
    s[0] = static_cast<std::uint8_t>(ClampTruncate((static_cast<double>(s[0]) - 128.0) * gain + 128.0, 0, 255));
  } else if constexpr (kBits == 16) {
    PutLe16(s, static_cast<std::uint16_t>(ClampTruncate(static_cast<std::int16_t>(Le16(s)) * double{gain}, -32768, 32767)));
  } else if constexpr (kBits == 24) {
    Write24(s, static_cast<std::int32_t>(ClampTruncate(Read24(s) * double{gain}, -8388608, 8388607)));
  } else if constexpr (kFloat) {
    // Floats are not clamped, so values beyond 1.0 pass on to the mix.
    float f;
    std::memcpy(&f, s, 4);
    f *= gain;
    std::memcpy(s, &f, 4);
  } else {
    PutLe32(s, static_cast<std::uint32_t>(
                   ClampTruncate(static_cast<std::int32_t>(Le32(s)) * double{gain}, -2147483648.0, 2147483647.0)));
  }
}

// Scales frames [from, to) by the ramp from g0 at frame a to g1 at frame b (g1 throughout when
// b <= a), the format chosen once for the range rather than per sample.
template <int kBits, bool kFloat>
void ScaleFrames(const SampleView& v, std::uint32_t from, std::uint32_t to, float g0, float g1, std::int64_t a,
                 std::int64_t b) {
  constexpr std::size_t kSampleBytes = kBits / 8;
  const std::size_t stride = static_cast<std::size_t>(v.channels) * kSampleBytes;
  for (std::uint32_t i = from; i < to; ++i) {
    // b may lie beyond `to`, so a range can cover just the first part of a ramp. From 1.0 at a = 0
    // to 0.5 at b = 100, frame 25 gets 0.875.
    const float g = b > a ? g0 + (g1 - g0) * static_cast<float>(static_cast<double>(static_cast<std::int64_t>(i) - a) / static_cast<double>(b - a)) : g1;
    std::uint8_t* frame = v.data + std::size_t{i} * stride;
    for (int c = 0; c < v.channels; ++c) ScaleSample<kBits, kFloat>(frame + static_cast<std::size_t>(c) * kSampleBytes, g);
  }
}

} // namespace

// Reads `frames` frames from the file's current position to frame `at` of m_work1, both counted at
// the file's rate. Nothing to read counts as success.
bool CWaveFile::ReadFrames(std::int64_t frames, std::int64_t at) {
  if (frames <= 0) return true;
  const std::size_t bytes = static_cast<std::size_t>(frames) * m_layout.format.blockAlign;
  std::size_t read = 0;
  return ReadData(m_work1 + static_cast<std::size_t>(at) * m_layout.format.blockAlign, bytes, read);
}

// Fills m_work1 with the block's source frames by walking the region queue: p is the frame reached
// in the block and n the frames still to fill. Regions are shortened in place as they are used, so
// the next block resumes from the front one. Each stretch of played frames is noted in m_segments,
// which MixStep uses to leave silence out.
bool CWaveFile::ReadStep(std::uint32_t length, std::uint32_t& sourceFrames) {
  const WaveFormat& f = m_layout.format;
  sourceFrames = length;
  if (m_converter) m_converter->GetInputFramesNeeded(length, sourceFrames);
  // Corrects for the whole number of source frames: from 44100 to 48000 Hz a block of 512 needs
  // 470.4, and if the converter asks for 471 the ratio is 470.4 / 471.
  m_rateRatio = m_converter ? static_cast<double>(f.samplesPerSec) * length / m_engineRate / std::max(1u, sourceFrames) : 1.0;
  // Silence in the file's own encoding: unsigned 8-bit samples are silent at 128.
  std::memset(m_work1, f.bitsPerSample == 8 ? 0x80 : 0, std::size_t{f.channels} * sourceFrames * 4);
  // Counted down by what this block takes, so AddRegion measures new silence from the start of the
  // next block.
  m_remaining = std::max<std::int64_t>(0, m_remaining - sourceFrames);
  std::int64_t n = sourceFrames, p = 0;
  while (n > 0 && !m_regions.empty()) {
    Region& r = m_regions.front();
    const std::int64_t played = r.sourceEnd - r.sourceStart;
    if (n <= r.start) {
      r.start -= n;
      break;
    }
    // The block ends inside the played frames. With n = 512, start = 100 and 1000 frames to play,
    // 412 are read to frame 100, and the region is left with start 0 and sourceStart 412 further
    // on.
    if (n < r.start + played) {
      const std::int64_t frames = n - r.start;
      if (!ReadFrames(frames, p + r.start)) return false;
      m_segments.push_back({p + r.start, p + n});
      r.start = 0;
      r.sourceStart += frames;
      break;
    }
    if (played > 0 && !ReadFrames(played, p + r.start)) return false;
    if (played > 0) m_segments.push_back({p + r.start, p + r.start + played});
    if (n < r.start + played + r.tail) {
      r.tail -= n - r.start - played;
      r.start = 0;
      // Marks the frames as played, so the next block finds just the rest of the tail.
      r.sourceStart = r.sourceEnd;
      break;
    }
    p += r.start + played + r.tail;
    n -= r.start + played + r.tail;
    // Saved before pop_front destroys the region r refers to. The file stands at this frame, so
    // the seek is the distance to the next region: from 10000 to 4000 is -6000 frames.
    const std::int64_t end = r.sourceEnd;
    m_regions.pop_front();
    if (!m_regions.empty() && !Seek((m_regions.front().sourceStart - end) * f.blockAlign, SeekOrigin::Current))
      return false;
  }
  if (!m_converter) return true;
  // Samples narrower than 32 bits grow to floats within m_work1, so the buffer has to hold 4 bytes
  // per sample whatever the file's width.
  if (f.formatTag != kWaveFormatFloat && f.bitsPerSample != 32) ConvertToFloat(f, sourceFrames, m_work1);
  void* ins[2] = {m_work1, nullptr};
  void* outs[2] = {m_work2, nullptr};
  std::uint32_t produced = 0;
  if (m_converter->Process(sourceFrames, ins, produced, outs) != S_OK) return false;
  // Segments in target frames.
  for (auto& s : m_segments) {
    s.first = static_cast<std::int64_t>(static_cast<double>(s.first) * m_engineRate / f.samplesPerSec * m_rateRatio);
    s.end = static_cast<std::int64_t>(static_cast<double>(s.end) * m_engineRate / f.samplesPerSec * m_rateRatio);
  }
  return true;
}

void CWaveFile::ScaleRange(std::uint32_t from, std::uint32_t to, float g0, float g1, std::int64_t a, std::int64_t b) {
  const WaveFormat& f = m_layout.format;
  // With a converter the samples to scale are its output in m_work2, otherwise the file's own in
  // m_work1; from and to are target frames in both cases.
  const SampleView v = m_converter ? SampleView{reinterpret_cast<std::uint8_t*>(m_work2), f.channels, 32,
                                                !(f.formatTag == kWaveFormatPcm && f.bitsPerSample == 32)}
                                   : SampleView{m_work1, f.channels, f.bitsPerSample, f.formatTag == kWaveFormatFloat};
  switch (v.bits) {
    case 8: ScaleFrames<8, false>(v, from, to, g0, g1, a, b); break;
    case 16: ScaleFrames<16, false>(v, from, to, g0, g1, a, b); break;
    case 24: ScaleFrames<24, false>(v, from, to, g0, g1, a, b); break;
    default:
      if (v.isFloat) {
        ScaleFrames<32, true>(v, from, to, g0, g1, a, b);
      } else {
        ScaleFrames<32, false>(v, from, to, g0, g1, a, b);
      }
  }
}

// Walks the volume points in order, scaling the block piece by piece; d is the frame up to which
// it is done. Points reached are removed, while one beyond the block stays queued for the next
// call. m_currentGain carries the gain from block to block.
bool CWaveFile::ApplyVolume(int channels, std::uint32_t length, std::int64_t position) {
  const auto& V = mixengine::SourceVolumeTable();
  std::int64_t d = 0;
  bool future = false;
  while (!m_volumePoints.empty()) {
    const ControlPoint point = m_volumePoints.front();
    const std::int64_t at = point.position - position;
    const float target = V[static_cast<std::size_t>(point.value)];
    // With no gain yet the ramp to the first point is flat, so the frames before it already sound
    // at its value.
    const float from = m_currentGain.value_or(target);
    if (at < 0) {
      // Late: the curve is already past it; its value holds from here.
      m_currentGain = target;
      m_volumeSeen = true;
      m_volumePoints.pop_front();
      continue;
    }
    m_volumeSeen = true;
    if (at <= static_cast<std::int64_t>(length)) {
      ScaleRange(static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(at), from, target, d, at);
      m_currentGain = target;
      d = at;
      m_volumePoints.pop_front();
      continue;
    }
    // The ramp towards a later point covers the rest of the block and goes on from there.
    ScaleRange(static_cast<std::uint32_t>(d), length, from, target, d, at);
    // The gain reached at the block's end: from 1.0 towards 0 at frame 1024, a block of 256 ends
    // at 0.75, and the next one ramps from there over 768 frames on the same slope.
    m_currentGain = from + (target - from) * static_cast<float>(static_cast<double>(static_cast<std::int64_t>(length) - d) /
                                                               static_cast<double>(at - d));
    future = true;
    break;
  }
  // Holds the last gain to the block's end; the equal ramp ends make ScaleFrames use one gain
  // throughout. Until a volume point has been seen the samples stay as they are.
  if (!future && m_volumeSeen && m_currentGain)
    ScaleRange(static_cast<std::uint32_t>(d), length, *m_currentGain, *m_currentGain, 0, 0);
  return true;
}

namespace {

// A reader of one stored sample format: its samples at a frame and channel as floats.
template <int kBits, bool kFloat>
struct StoredSamples {
  const std::uint8_t* data;
  std::size_t frameBytes;
  float operator()(std::uint32_t frame, int channel) const {
    return SampleToFloat(data + std::size_t{frame} * frameBytes + static_cast<std::size_t>(channel) * (kBits / 8),
                         kBits, kFloat);
  }
};

// The converter's output: floats, or 32-bit integers for 32-bit integer files.
template <bool kIntegers>
struct ConvertedSamples {
  const float* data;
  int channels;
  float operator()(std::uint32_t frame, int channel) const {
    const std::size_t at = std::size_t{frame} * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel);
    if constexpr (kIntegers) {
      std::int32_t s;
      // m_work2 is typed as float but holds integer bits here; copying them avoids a float
      // conversion. 1073741824 reads as 0.5.
      std::memcpy(&s, data + at, 4);
      return static_cast<float>(s / 2147483648.0);
    } else {
      return data[at];
    }
  }
};

} // namespace

template <class Use>
void CWaveFile::WithBlockSamples(Use use) const {
  // The format is looked at once per block, so that the loops over the block's samples
  // inline the reading of each.
  const WaveFormat& f = m_layout.format;
  if (m_converter) {
    if (f.formatTag == kWaveFormatPcm && f.bitsPerSample == 32) return use(ConvertedSamples<true>{m_work2, f.channels});
    return use(ConvertedSamples<false>{m_work2, f.channels});
  }
  const std::size_t frameBytes = f.blockAlign;
  switch (f.bitsPerSample) {
    case 8: return use(StoredSamples<8, false>{m_work1, frameBytes});
    case 16: return use(StoredSamples<16, false>{m_work1, frameBytes});
    case 24: return use(StoredSamples<24, false>{m_work1, frameBytes});
    case 32:
      if (f.formatTag == kWaveFormatFloat) return use(StoredSamples<32, true>{m_work1, frameBytes});
      return use(StoredSamples<32, false>{m_work1, frameBytes});
    default: return use(StoredSamples<0, false>{m_work1, frameBytes});
  }
}

void CWaveFile::MixStep(float* const* channels, int channelCount, std::uint32_t ringOffset, std::uint32_t length,
                        std::int64_t position) {
  const int fileChannels = m_layout.format.channels;
  if (m_targetChannels == 1 || channelCount < 2) {
    // No pan on a one-channel track: its points are passed over so the curve does not pile up.
    while (!m_panPoints.empty() && m_panPoints.front().position - position <= static_cast<std::int64_t>(length))
      m_panPoints.pop_front();
    WithBlockSamples([&](const auto sampleAt) {
      for (const auto& s : m_segments)
        for (std::int64_t i = std::max<std::int64_t>(0, s.first); i < std::min<std::int64_t>(s.end, length); ++i) {
          const auto f = static_cast<std::uint32_t>(i);
          channels[0][ringOffset + f] += fileChannels == 2 ? (sampleAt(f, 0) + sampleAt(f, 1)) / 2 : sampleAt(f, 0);
        }
    });
    return;
  }
  // Left/right pairs, staged after the converted samples.
  float* stage = m_work2 + std::size_t{2} * length;
  WithBlockSamples([&](const auto sampleAt) {
    if (fileChannels == 2) {
      for (std::uint32_t f = 0; f < length; ++f) {
        stage[2 * f] = sampleAt(f, 0);
        stage[2 * f + 1] = sampleAt(f, 1);
      }
    } else {
      for (std::uint32_t f = 0; f < length; ++f) stage[2 * f] = stage[2 * f + 1] = sampleAt(f, 0) * mixengine::kMinus3dB;
    }
  });
  const auto& T = mixengine::PanTable();
  auto pan = [&](std::int64_t a, std::int64_t b, float from, float to) {
    for (std::int64_t i = a; i < std::min<std::int64_t>(b, length); ++i) {
      const float p = b > a ? from + static_cast<float>(i - a) * (to - from) / static_cast<float>(b - a) : to;
      // Left and right read the table from opposite ends: pan 31.7 uses T[31] for the left and
      // T[95] for the right.
      const auto d = static_cast<std::size_t>(std::clamp(static_cast<int>(p), 0, 126));
      stage[2 * i] *= T[d];
      stage[2 * i + 1] *= T[126 - d];
    }
  };
  std::int64_t e = 0;
  bool future = false;
  while (!m_panPoints.empty()) {
    const ControlPoint point = m_panPoints.front();
    const std::int64_t at = point.position - position;
    const float target = static_cast<float>(std::min(point.value, 126));
    if (at < 0) {
      m_currentPan = target;
      m_panSeen = true;
      m_panPoints.pop_front();
      continue;
    }
    m_panSeen = true;
    if (at <= static_cast<std::int64_t>(length)) {
      // The pan starts at 63, so a first point within the block is approached by a ramp from the
      // centre, where the first volume point applies flat.
      pan(e, at, m_currentPan, target);
      m_currentPan = target;
      e = at;
      m_panPoints.pop_front();
      continue;
    }
    pan(e, at, m_currentPan, target);
    // From 63 towards 126 at frame 1024, a block of 256 ends at 78.75.
    m_currentPan += (target - m_currentPan) * static_cast<float>(length - e) / static_cast<float>(at - e);
    future = true;
    break;
  }
  if (!future && m_panSeen) pan(e, length, m_currentPan, m_currentPan);
  // Segment ends come from rescaling, so they are bounded to the block here. The offset is not
  // wrapped: ringOffset + length has to fit in the channel buffers.
  for (const auto& s : m_segments)
    for (std::int64_t i = std::max<std::int64_t>(0, s.first); i < std::min<std::int64_t>(s.end, length); ++i) {
      channels[0][ringOffset + i] += stage[2 * i];
      channels[1][ringOffset + i] += stage[2 * i + 1];
    }
}

// Runs the three steps in a fixed order, since each works on the samples the one before left in
// the work buffers. A failed step leaves the channels untouched, though ReadStep may already have
// used up part of the queue.
bool CWaveFile::Render(float* const* channels, int channelCount, std::uint32_t ringOffset, std::uint32_t length,
                       std::int64_t position, void* work1, void* work2) {
  if (length > m_blockLimit || !channels || channelCount < 1 || !work1 || !work2) return false;
  if (m_regions.empty()) return true;
  if (!m_file) return false;
  m_work1 = static_cast<std::uint8_t*>(work1);
  m_work2 = static_cast<float*>(work2);
  m_currentBlock = length;
  m_segments.clear();
  std::uint32_t sourceFrames = 0;
  bool ok = ReadStep(length, sourceFrames);
  if (ok) ok = ApplyVolume(m_layout.format.channels, length, position);
  if (ok) MixStep(channels, channelCount, ringOffset, length, position);
  m_segments.clear();
  m_work1 = nullptr;
  m_work2 = nullptr;
  return ok;
}

} // namespace audiofiles
