#include "synth/chip/SampleFetch.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "synth/chip/ChipShared.h"
#include "synth/chip/RenderVoice.h"
#include "synth/chip/WaveMemory.h"

namespace synth {

namespace {

// Reads a stored sample and its successor as one word: the older sample in the low half, the
// newer in the high half, each a signed 16-bit value on the 16-bit scale. Removing the mask and
// the offset-binary bias is one XOR per half: (w ^ 0xA5A5) - 0x8000 is w ^ 0x25A5 read signed.
struct Reader16 {
  static constexpr int64_t kBytes = 2;
  static constexpr uint32_t kUnmask = 0x25A525A5u;
  static uint32_t Pair(const uint8_t* p) {
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word ^ kUnmask;
  }
  static int32_t At(const uint8_t* p) {
    uint16_t word;
    std::memcpy(&word, p, sizeof word);
    return static_cast<int16_t>(word ^ static_cast<uint16_t>(kUnmask));
  }
};

// 8-bit samples widen into the upper byte: ((b ^ 0xA5) - 128) * 256 is (b ^ 0x25) << 8 read
// signed.
struct Reader8 {
  static constexpr int64_t kBytes = 1;
  static constexpr uint8_t kUnmask = 0x25;
  static uint32_t Pair(const uint8_t* p) {
    return static_cast<uint32_t>(p[0] ^ kUnmask) << 8 | static_cast<uint32_t>(p[1] ^ kUnmask) << 24;
  }
  static int32_t At(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>((p[0] ^ kUnmask) << 8));
  }
};

// Both readers' constants are the mask with the offset-binary bias on each sample's top byte.
static_assert(Reader8::kUnmask == (WaveMemory::kXorMask ^ 0x80), "8-bit unmask follows the mask");
static_assert(Reader16::kUnmask == 0x10001u * ((Reader8::kUnmask << 8) | WaveMemory::kXorMask),
              "16-bit unmask follows the mask");

// Sample `index` of the voice's wave; a sample outside the memory reads as silence.
template <class Reader, bool kChecked>
int32_t ReadSample(const ChipShared& shared, const RenderVoice& v, int32_t index) {
  const int64_t at = static_cast<int64_t>(v.waveAddress) + index * Reader::kBytes;
  if constexpr (kChecked) {
    if (at < 0 || at + Reader::kBytes > static_cast<int64_t>(shared.waveSize)) return 0;
  }
  return Reader::At(shared.waveData + at);
}

// Sample `index` and its successor as one word (see Reader16).
template <class Reader, bool kChecked>
uint32_t ReadPair(const ChipShared& shared, const RenderVoice& v, int32_t index) {
  if constexpr (kChecked) {
    return static_cast<uint16_t>(ReadSample<Reader, true>(shared, v, index)) |
           static_cast<uint32_t>(static_cast<uint16_t>(ReadSample<Reader, true>(shared, v, index + 1))) << 16;
  } else {
    return Reader::Pair(shared.waveData + static_cast<int64_t>(v.waveAddress) + index * Reader::kBytes);
  }
}

int32_t PairOlderSample(uint32_t pair) { return static_cast<int16_t>(pair & 0xFFFF); }
int32_t PairNewerSample(uint32_t pair) { return static_cast<int16_t>(pair >> 16); }

// Walks one block of positions, handing each output sample's pair (see Reader16) and fraction
// to `emit`. Answers the number of samples emitted (less than a block when a one-shot wave
// ended).
template <class Reader, bool kChecked, class Emit>
int Walk(RenderVoice& v, const ChipShared& shared, Emit&& emit) {
  const bool oneShot = v.loopLength == 0;
  const int32_t increment = v.increment;
  int32_t pos = v.position;
  int32_t frac = v.fraction;
  int i = 0;
  for (; i < kBlockFrames; ++i) {
    if (oneShot && pos >= 0) break;
    emit(i, ReadPair<Reader, kChecked>(shared, v, pos), frac);
    frac += increment;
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
  const int n = Walk<Reader, kChecked>(v, shared, [out](int i, uint32_t pair, int32_t f) {
    out[i] = (0x8000 - f) * PairOlderSample(pair) + f * PairNewerSample(pair);
  });
  for (int i = n; i < kBlockFrames; ++i) out[i] = 0;
}

template <class Reader, bool kChecked>
void VectorBlock(RenderVoice& v, const ChipShared& shared) {
  // Sample pairs and weight pairs, interleaved as the multiply-add wants them.
  alignas(16) uint32_t samples[kBlockFrames];
  alignas(16) uint32_t weights[kBlockFrames];
  const int n = Walk<Reader, kChecked>(v, shared, [&samples, &weights](int i, uint32_t pair, int32_t f) {
    samples[i] = pair;
    weights[i] = static_cast<uint32_t>(0x7FFF - f) | static_cast<uint32_t>(f) << 16;
  });
  for (int i = n; i < kBlockFrames; ++i) samples[i] = weights[i] = 0;
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128i s = _mm_load_si128(reinterpret_cast<const __m128i*>(samples + i));
    const __m128i w = _mm_load_si128(reinterpret_cast<const __m128i*>(weights + i));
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
