#include "synth/chip/SampleFetch.h"

#include <emmintrin.h>

#include <cstdint>

#include "synth/chip/ChipShared.h"
#include "synth/chip/RenderVoice.h"
#include "synth/chip/WaveMemory.h"

namespace synth {

namespace {

// Reads stored samples as signed values on the 16-bit scale.
struct Reader16 {
  static constexpr int64_t kBytes = 2;
  static int32_t At(const uint8_t* p) {
    const uint32_t word = static_cast<uint32_t>(p[0] ^ WaveMemory::kXorMask) |
                          (static_cast<uint32_t>(p[1] ^ WaveMemory::kXorMask) << 8);
    return static_cast<int32_t>(word) - 0x8000;
  }
};

struct Reader8 {
  static constexpr int64_t kBytes = 1;
  static int32_t At(const uint8_t* p) {
    return (static_cast<int32_t>(p[0] ^ WaveMemory::kXorMask) - 128) * 256;
  }
};

// Sample `index` of the voice's wave; a sample outside the memory reads as silence.
template <class Reader, bool kChecked>
int32_t ReadSample(const ChipShared& shared, const RenderVoice& v, int32_t index) {
  const int64_t at = static_cast<int64_t>(v.waveAddress) + index * Reader::kBytes;
  if constexpr (kChecked) {
    if (at < 0 || at + Reader::kBytes > static_cast<int64_t>(shared.waveSize)) return 0;
  }
  return Reader::At(shared.waveData + at);
}

// Walks one block of positions, handing each output sample's pair and fraction to `emit`.
// Answers the number of samples emitted (less than a block when a one-shot wave ended).
template <class Reader, bool kChecked, class Emit>
int Walk(RenderVoice& v, const ChipShared& shared, Emit&& emit) {
  const bool oneShot = v.loopLength == 0;
  int32_t pos = v.position;
  int32_t frac = v.fraction;
  int i = 0;
  for (; i < kBlockFrames; ++i) {
    if (oneShot && pos >= 0) break;
    emit(i, ReadSample<Reader, kChecked>(shared, v, pos),
         ReadSample<Reader, kChecked>(shared, v, pos + 1), frac);
    frac += v.increment;
    pos += frac >> 15;
    frac &= 0x7FFF;
    if (!oneShot && pos >= v.loopLength) {
      const int32_t wraps = pos / v.loopLength;
      pos -= wraps * v.loopLength;
      const int64_t carried = static_cast<int64_t>(frac) + static_cast<int64_t>(wraps) * v.loopFraction;
      pos += static_cast<int32_t>(carried >> 15);
      frac = static_cast<int32_t>(carried & 0x7FFF);
      while (pos >= v.loopLength) {
        pos -= v.loopLength;
        frac += v.loopFraction;
        pos += frac >> 15;
        frac &= 0x7FFF;
      }
    }
  }
  v.position = pos;
  v.fraction = frac;
  if (i < kBlockFrames) v.flags |= voiceflag::kSampleEnded;
  return i;
}

template <class Reader, bool kChecked>
void PlainBlock(RenderVoice& v, const ChipShared& shared) {
  int32_t* out = shared.fetched;
  const int n = Walk<Reader, kChecked>(v, shared, [out](int i, int32_t s0, int32_t s1, int32_t f) {
    out[i] = (0x8000 - f) * s0 + f * s1;
  });
  for (int i = n; i < kBlockFrames; ++i) out[i] = 0;
}

template <class Reader, bool kChecked>
void VectorBlock(RenderVoice& v, const ChipShared& shared) {
  // Sample pairs and weight pairs, interleaved as the multiply-add wants them.
  alignas(16) int16_t samples[2 * kBlockFrames];
  alignas(16) int16_t weights[2 * kBlockFrames];
  const int n = Walk<Reader, kChecked>(
      v, shared, [&samples, &weights](int i, int32_t s0, int32_t s1, int32_t f) {
        samples[2 * i] = static_cast<int16_t>(s0);
        samples[2 * i + 1] = static_cast<int16_t>(s1);
        weights[2 * i] = static_cast<int16_t>(0x7FFF - f);
        weights[2 * i + 1] = static_cast<int16_t>(f);
      });
  for (int i = n; i < kBlockFrames; ++i) {
    samples[2 * i] = samples[2 * i + 1] = 0;
    weights[2 * i] = weights[2 * i + 1] = 0;
  }
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(samples + 2 * i));
    const __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(weights + 2 * i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shared.fetched + i), _mm_madd_epi16(s, w));
  }
}

}  // namespace

void FetchPlain(RenderVoice& v, const ChipShared& shared) {
  if (v.eightBit) {
    v.fetchChecked ? PlainBlock<Reader8, true>(v, shared) : PlainBlock<Reader8, false>(v, shared);
  } else {
    v.fetchChecked ? PlainBlock<Reader16, true>(v, shared)
                   : PlainBlock<Reader16, false>(v, shared);
  }
}

void FetchVector(RenderVoice& v, const ChipShared& shared) {
  if (v.eightBit) {
    v.fetchChecked ? VectorBlock<Reader8, true>(v, shared)
                   : VectorBlock<Reader8, false>(v, shared);
  } else {
    v.fetchChecked ? VectorBlock<Reader16, true>(v, shared)
                   : VectorBlock<Reader16, false>(v, shared);
  }
}

}  // namespace synth
