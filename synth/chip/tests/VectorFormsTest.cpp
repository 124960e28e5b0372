/*
 * Checks that the vector forms of sample fetching and of filtering with mixing match their plain
 * counterparts within fixed tolerances. Both tests hand identical voice copies to the two forms
 * and compare output and carried voice state after each block, so an error that builds up across
 * blocks shows as well. Input and output travel through pointers in ChipShared, which the tests
 * redirect before each call to keep the two results apart. The batch works on several voices at
 * once, so its results are compared only after a flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "synth/chip/ChipShared.h"
#include "synth/chip/RenderVoice.h"
#include "synth/chip/SampleFetch.h"
#include "synth/chip/VoiceMixer.h"
#include "synth/chip/tests/ChipTestKit.h"

namespace synth {
namespace {

// A voice reading `memory` from its start: looping over `length` samples at `increment`.
RenderVoice WaveVoice(bool eightBit, int32_t length, int32_t increment) {
  RenderVoice v;
  v.flags = voiceflag::kActive;
  v.eightBit = eightBit;
  v.loopLength = length;
  v.loopFraction = 5 * 512;
  v.increment = increment;
  v.fetchChecked = true;
  return v;
}

TEST(SampleFetch, VectorFormDiffersOnlyByTheOlderSampleWeight) {
  std::vector<int16_t> samples16(301);
  std::vector<int8_t> samples8(301);
  for (int i = 0; i <= 300; ++i) {
    samples16[i] = static_cast<int16_t>(std::lround(32000 * std::sin(i * 0.37)));
    samples8[i] = static_cast<int8_t>(std::lround(120 * std::sin(i * 0.37)));
  }
  for (bool eightBit : {false, true}) {
    for (bool checked : {true, false}) {
      // With 32768 as one stored sample per frame and 128 frames a block, 12345 stays inside the
      // 300-sample loop for all three blocks, 32768 and 70001 wrap after the first block, and
      // 900000 (about 27.5 samples a frame) wraps many times in each.
      for (int32_t increment : {32768, 12345, 70001, 900000}) {
        SCOPED_TRACE(testing::Message() << (eightBit ? "8-bit " : "16-bit ") << (checked ? "checked " : "")
                                        << increment);
        WaveMemory memory;
        if (eightBit) memory.Append8(samples8); else memory.Append16(samples16);
        alignas(16) int32_t plain[kBlockFrames], vector[kBlockFrames];
        ChipShared shared;
        shared.waveData = memory.Data();
        shared.waveSize = memory.Size();
        RenderVoice a = WaveVoice(eightBit, 300, increment);
        a.fetchChecked = checked;
        // Copied before any fetch, so both forms start from the same position and then advance
        // their own state.
        RenderVoice b = a;
        for (int block = 0; block < 3; ++block) {
          shared.fetched = plain;
          FetchPlain(a, shared);
          shared.fetched = vector;
          FetchVector(b, shared);
          ASSERT_EQ(a.position, b.position);
          ASSERT_EQ(a.fraction, b.fraction);
          if (increment == 32768 && block == 0) {
            // At the stored rate the plain form gives each sample itself, on the scale 2^15.
            for (int i = 0; i < kBlockFrames; ++i) {
              const int32_t stored = eightBit ? samples8[i] * 256 : samples16[i];
              ASSERT_EQ(plain[i], stored * 32768) << "sample " << i;
            }
          }
          // vector = plain - s[n]: the older sample weighs 32767 - f instead of 32768 - f, so the
          // difference is below one unit of the 16-bit output scale.
          for (int i = 0; i < kBlockFrames; ++i) {
            ASSERT_LE(std::abs(plain[i] - vector[i]), 32768) << "sample " << i;
          }
        }
      }
    }
  }
}

TEST(VoiceBatch, AgreesWithThePlainFilterAndMixWithinOneLeastSignificantBit) {
  // Three voices: one group, flushed once after the last voice with one lane empty; six: both
  // groups, the second half empty; eleven: a full batch flushed by the eighth voice, then three.
  for (const int count : {3, 6, 11}) {
    SCOPED_TRACE(testing::Message() << count << " voices");
    alignas(16) float plainMix[kMixFloats] = {};
    alignas(16) float vectorMix[kMixFloats] = {};
    alignas(16) int32_t fetched[kBlockFrames];
    ChipShared shared;
    shared.fetched = fetched;
    VoiceBatch batch;
    batch.Reset();
    std::vector<RenderVoice> plainVoices(count), vectorVoices(count);
    for (int v = 0; v < count; ++v) {
      const int form = v % 3;
      RenderVoice voice;
      voice.flags = voiceflag::kSendDry | voiceflag::kSendReverb |
                    (form == 1 ? voiceflag::kSendChorus : voiceflag::kSendVariation);
      voice.damping = 0.3f + 0.4f * form;
      // The coefficient ramps run both ways: 0.2 to 0.5 for form 0, 0.3 to 0.4 for form 1, 0.4 to
      // 0.3 for form 2.
      voice.coefStart = 0.2f + 0.1f * form;
      voice.coefEnd = 0.5f - 0.1f * form;
      voice.band = 1000.0f * form;
      voice.gainStart = 0.9f;
      voice.gainEnd = 0.7f + 0.02f * v;
      for (int k = 0; k < 7; ++k) {
        // Sends 0 to 3 ramp up (0.2 to 0.9 for the first) and sends 4 to 6 ramp down (0.8 to 0.3
        // for the last).
        voice.sendGainPrev[k] = 0.2f + 0.1f * k;
        voice.sendGain[k] = 0.9f - 0.1f * k;
      }
      plainVoices[v] = vectorVoices[v] = voice;
    }
    for (int block = 0; block < 4; ++block) {
      for (int v = 0; v < count; ++v) {
        for (int i = 0; i < kBlockFrames; ++i) {
          // The phase runs on across blocks, and the peak of 1.0e9 fits in 32 bits.
          fetched[i] = static_cast<int32_t>(std::lround(1.0e9 * std::sin((block * 128 + i) * 0.05 * (v + 1))));
        }
        shared.mix = plainMix;
        FilterMixPlain(plainVoices[v], shared);
        shared.mix = vectorMix;
        // The next voice overwrites the fetch buffer, so the batch must have taken these samples
        // by the time Add returns.
        batch.Add(vectorVoices[v], shared);
      }
      // Add flushes a full batch by itself: of eleven voices, three are still waiting here.
      EXPECT_EQ(batch.Lanes(), count % VoiceBatch::kLanes);
      // The mix pointer still points at the vector mix from the last Add, so the remaining voices
      // land there.
      batch.Flush(shared);
      EXPECT_EQ(batch.Lanes(), 0);
      for (int i = 0; i < kMixFloats; ++i) {
        // Neither mix is cleared between blocks, so the tolerance also has to cover rounding left
        // from earlier ones.
        ASSERT_NEAR(plainMix[i], vectorMix[i], 1.0f) << "block " << block << " sample " << i;
      }
      for (int v = 0; v < count; ++v) EXPECT_NEAR(plainVoices[v].low, vectorVoices[v].low, 1.0f) << "voice " << v;
    }
  }
}

}  // namespace
}  // namespace synth
