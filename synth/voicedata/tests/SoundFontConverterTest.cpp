// The converter on a small soundfont built in memory: levels in the engine's steps, a stereo
// pair's left sample at the centre, and a long loop shortened into whole cycles that still
// join seamlessly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "synth/chip/WaveMemory.h"
#include "synth/voicedata/SoundFontConverter.h"
#include "synth/voicedata/VoiceTable.h"

namespace voicedata {
namespace {

constexpr int kRate = 44100;

Zone PlainZone() {
  Zone z;
  z.value[gen::kKeyRange] = z.value[gen::kVelRange] = 127 << 8;
  z.value[gen::kAttackVol] = z.value[gen::kHoldVol] = z.value[gen::kDecayVol] = z.value[gen::kReleaseVol] = -12000;
  z.value[gen::kRootKey] = -1;
  z.value[gen::kScaleTuning] = 100;
  z.value[gen::kInstrument] = z.value[gen::kSampleId] = -1;
  return z;
}

// Appends `count` samples of a 440 Hz sine swelling from 4000 to 24000 over 2 s (so that no
// two cycles are alike); answers the first one's position.
uint32_t AddSine(SoundFont& font, int count) {
  const auto first = static_cast<uint32_t>(font.data.size());
  for (int i = 0; i < count; ++i) {
    const double amplitude = 4000 + 10000.0 * i / kRate;
    font.data.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * i / kRate))));
  }
  return first;
}

void AddProgram(SoundFont& font, int program, std::vector<Zone> zones) {
  font.instruments.push_back({"instrument", std::move(zones)});
  Zone pz = PlainZone();
  pz.value[gen::kInstrument] = static_cast<int>(font.instruments.size()) - 1;
  font.presets.push_back({"preset", program, 0, {pz}});
}

Zone SampleZone(int sample, int attenuation, int pan, bool looped) {
  Zone z = PlainZone();
  z.value[gen::kSampleId] = sample;
  z.value[gen::kAttenuation] = attenuation;
  z.value[gen::kPan] = pan;
  z.value[gen::kSampleModes] = looped ? 1 : 0;
  z.set[gen::kAttenuation] = z.set[gen::kPan] = true;
  return z;
}

uint32_t Be(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

int Sample(std::span<const uint8_t> memory, uint32_t address) {
  const int word = (memory[address] ^ synth::WaveMemory::kXorMask) | (memory[address + 1] ^ synth::WaveMemory::kXorMask) << 8;
  return word - 0x8000;
}

// The attenuation in dB that an element level byte gives (the engine's level curve).
double ElementDb(int levelByte) {
  const int level = 127 * levelByte / 99;
  return std::floor(16.0 * std::log2(128.0 / level)) * 0.75;
}

TEST(SoundFontConverter, KeepsLevelsPairsAndSeamlessShortLoops) {
  SoundFont font;
  // Program 0: a 2-s tone at its root key 69, looped over its last second, 15 dB stored.
  const uint32_t tone = AddSine(font, 2 * kRate);
  font.samples.push_back({"tone", tone, tone + 2 * kRate, tone + kRate, tone + 2 * kRate, kRate, 69, 0, 1});
  AddProgram(font, 0, {SampleZone(0, 150, 0, true)});
  // Program 1: a stereo pair panned apart, 6 dB stored.
  const uint32_t left = AddSine(font, kRate / 2), right = AddSine(font, kRate / 2);
  font.samples.push_back({"left", left, left + kRate / 2, left, left, kRate, 69, 0, 4});
  font.samples.push_back({"right", right, right + kRate / 2, right, right, kRate, 69, 0, 2});
  AddProgram(font, 1, {SampleZone(1, 150, -500, false), SampleZone(2, 150, 500, false)});

  VoiceTableWriter writer;
  ConversionReport report;
  std::string error;
  ASSERT_TRUE(ConvertSoundFont(font, writer, report, error)) << error;
  const auto table = writer.TableBytes("w.bin");
  ASSERT_EQ(VoiceTable::Check(table, writer.WaveSize()), "");
  VoiceTable view;
  view.Install(table);
  const uint8_t* tonal = view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  const uint8_t* pair = view.FindVoice({}, 0, 0, 1) + kVoiceHeadSize;

  // 0.4 of the stored centibels: 6 dB, and 3 dB less for the pair's left sample at the centre.
  EXPECT_NEAR(ElementDb(tonal[elem::kLevel]), 6.0, 0.75);
  EXPECT_NEAR(ElementDb(pair[elem::kLevel]), 3.0, 0.75);
  EXPECT_EQ(pair[elem::kPanMode], 7);

  // The 1-s loop became whole 440 Hz cycles of at most 0.15 s whose last sample leads into
  // its first as smoothly as the sine moves.
  const uint8_t* zone = view.FindKeyZone(tonal, 69);
  const uint32_t before = Be(zone + wave::kLoopStart, 3), loop = Be(zone + wave::kLoopLength, 3);
  const uint32_t address = Be(zone + wave::kAddress, 3);
  EXPECT_EQ(before, static_cast<uint32_t>(kRate));
  ASSERT_GT(loop, 0u);
  EXPECT_LE(loop, static_cast<uint32_t>(0.15 * kRate));
  const double cycles = loop * 440.0 / kRate;
  EXPECT_NEAR(cycles, std::round(cycles), 0.02);
  const auto memory = writer.WaveBytes();
  const int step = std::abs(Sample(memory, address) - Sample(memory, address + 2 * (loop - 1)));
  EXPECT_LE(step, 24000 * 2 * M_PI * 440.0 / kRate + 50);
  EXPECT_EQ(Sample(memory, address + 2 * (loop - 1)), Sample(memory, address - 2));
}

}  // namespace
}  // namespace voicedata
