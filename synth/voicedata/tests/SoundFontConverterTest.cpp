// The converter on a small soundfont built in memory: levels in the engine's steps, a stereo
// pair's left sample at the centre and a right sample of its own heard, a long loop shortened
// into whole cycles that still join seamlessly, a steady sound looped soon after it settles,
// the soundfont's low-pass, pitch sweep and hold kept, an element's envelope and resonance
// taken from its zone played most, a wave played far below its root key heard through its
// band edge, the zones whose roots and brightness lie nearest those of the keys played most
// and the layers heard first kept, the top of the band that the chip's fetch dulls given
// back, the wave memory's rate spent on the bright waves, and a loop stored at a lower rate
// played at its pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "synth/chip/VoiceFilter.h"
#include "synth/chip/WaveMemory.h"
#include "synth/engine/EngineTables.h"
#include "synth/voicedata/FilterMatch.h"
#include "synth/voicedata/SoundFontConverter.h"
#include "synth/voicedata/VoiceTable.h"

namespace voicedata {
namespace {

constexpr int kRate = 44100;

Zone PlainZone() {
  Zone z;
  z.value[gen::kKeyRange] = z.value[gen::kVelRange] = 127 << 8;
  z.value[gen::kDelayVol] = z.value[gen::kAttackVol] = z.value[gen::kHoldVol] = z.value[gen::kDecayVol] = z.value[gen::kReleaseVol] = -12000;
  z.value[gen::kRootKey] = -1;
  z.value[gen::kScaleTuning] = 100;
  z.value[gen::kInstrument] = z.value[gen::kSampleId] = -1;
  z.value[gen::kFilterFc] = 13500;
  for (int g : {gen::kDelayModEnv, gen::kAttackModEnv, gen::kHoldModEnv, gen::kDecayModEnv, gen::kReleaseModEnv}) {
    z.value[g] = -12000;
  }
  return z;
}

// How a test tone's level moves: swelling from 4000 to 24000 over 2 s, decaying from 24000
// by 8.7 dB a second (a struck sound) or by 3 dB a second, steady at 16000, or steady while it
// opens up (its seventh harmonic rising from nothing to half of the sound over its length).
enum class Level { kSwell, kDecay, kSlowDecay, kSteady, kOpening, kOpeningOnTop };

// Appends `count` samples of a 440 Hz sine at `level` (so that, but for a steady one, no two
// cycles are alike; an opening one mixes in a rising 3080-Hz partial, one opening on top a
// rising 8-kHz partial of 2 to 5 %); answers the first one's position.
uint32_t AddSine(SoundFont& font, int count, Level level = Level::kSwell) {
  const auto first = static_cast<uint32_t>(font.data.size());
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double amplitude = level == Level::kSwell       ? 4000 + 10000.0 * t
                             : level == Level::kDecay     ? 24000 * std::exp(-t)
                             : level == Level::kSlowDecay ? 24000 * std::pow(10.0, -3.0 * t / 20)
                                                          : 16000;
    const double open = level == Level::kOpening ? 0.5 * i / count : 0.0;
    const double top = level == Level::kOpeningOnTop ? 0.02 + 0.03 * i / count : 0.0;
    const double x = (1 - open) * std::sin(2 * M_PI * 440.0 * t) + open * std::sin(2 * M_PI * 3080.0 * t) + top * std::sin(2 * M_PI * 8000.0 * t);
    font.data.push_back(static_cast<int16_t>(std::lround(amplitude * x)));
  }
  return first;
}

// A soundfont whose sample 0 is a 0.5-s one-shot tone at `rootKey`.
SoundFont OneToneFont(int rootKey = 69) {
  SoundFont font;
  const uint32_t tone = AddSine(font, kRate / 2);
  font.samples.push_back({"tone", tone, tone + kRate / 2, tone, tone, kRate, rootKey, 0, 1});
  return font;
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

// A soundfont converted, its table checked and installed for lookups.
struct Converted {
  VoiceTableWriter writer;
  std::vector<uint8_t> table;
  VoiceTable view;
};

void Convert(const SoundFont& font, Converted& out) {
  ConversionReport report;
  std::string error;
  ASSERT_TRUE(ConvertSoundFont(font, out.writer, report, error)) << error;
  out.table = out.writer.TableBytes("w.bin");
  ASSERT_EQ(VoiceTable::Check(out.table, out.writer.WaveSize()), "");
  out.view.Install(out.table);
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
  // Program 0: a 2-s struck tone at its root key 69, looped over its last second, 15 dB stored.
  const uint32_t tone = AddSine(font, 2 * kRate, Level::kDecay);
  font.samples.push_back({"tone", tone, tone + 2 * kRate, tone + kRate, tone + 2 * kRate, kRate, 69, 0, 1});
  AddProgram(font, 0, {SampleZone(0, 150, 0, true)});
  // Program 1: a stereo pair panned apart, 6 dB stored.
  const uint32_t left = AddSine(font, kRate / 2), right = AddSine(font, kRate / 2);
  font.samples.push_back({"left", left, left + kRate / 2, left, left, kRate, 69, 0, 4});
  font.samples.push_back({"right", right, right + kRate / 2, right, right, kRate, 69, 0, 2});
  AddProgram(font, 1, {SampleZone(1, 150, -500, false), SampleZone(2, 150, 500, false)});
  // Program 2: the tone with a layer of the right sample alone, without its left partner.
  AddProgram(font, 2, {SampleZone(0, 150, 0, true), SampleZone(2, 150, 500, false)});

  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  const uint8_t* tonal = view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  const uint8_t* pair = view.FindVoice({}, 0, 0, 1) + kVoiceHeadSize;

  // 0.4 of the stored centibels: 6 dB, and 3 dB less for the pair's left sample at the centre.
  EXPECT_NEAR(ElementDb(tonal[elem::kLevel]), 6.0, 0.75);
  EXPECT_NEAR(ElementDb(pair[elem::kLevel]), 3.0, 0.75);
  EXPECT_EQ(pair[elem::kPanMode], 7);
  // The pair sounds as one element; a right sample without its partner sounds itself.
  EXPECT_EQ(view.FindVoice({}, 0, 0, 1)[1], 1);
  EXPECT_EQ(view.FindVoice({}, 0, 0, 2)[1], 3);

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
  const auto memory = converted.writer.WaveBytes();
  const int step = std::abs(Sample(memory, address) - Sample(memory, address + 2 * (loop - 1)));
  EXPECT_LE(step, 24000 * 2 * M_PI * 440.0 / kRate + 50);
  EXPECT_EQ(Sample(memory, address + 2 * (loop - 1)), Sample(memory, address - 2));
}

// The cutoff key scaling's offset at `key`: straight between its four break keys.
int ScalingAt(const uint8_t* element, int key) {
  const uint8_t* s = element + elem::kCutoffScaling;
  if (key <= s[0]) return s[4] - 64;
  for (int i = 0; i < 3; ++i) {
    if (key <= s[i + 1]) return s[4 + i] + (key - s[i]) * (s[5 + i] - s[4 + i]) / std::max(1, s[i + 1] - s[i]) - 64;
  }
  return s[7] - 64;
}

// The gain in dB of an element's filter at `hz` for a note of `key`, as the engine and the chip
// apply its cutoff, cutoff key scaling and resonance bytes.
double ElementFilterDb(const uint8_t* element, double hz, int key = 69) {
  const int cutoff = synth::tables::Get().cutoff[element[elem::kCutoff]] + ScalingAt(element, key) * 32;
  const int reg = (cutoff <= 2048 ? 1 : (std::min(cutoff, 4095) & 2047)) | (element[elem::kResonance] / 2) << 11;
  const synth::VoiceFilterSetting s = synth::DecodeFilter(static_cast<uint32_t>(reg), 0);
  return 20.0 * std::log10(synth::FilterGain(synth::CutoffToCoefficient(s.cutoffCode), s.damping, hz, kRate));
}

TEST(SoundFontConverter, KeepsTheLowPassOfEachProgram) {
  SoundFont font = OneToneFont();
  // Program 0 without a filter of its own, program 1 closed to 2093 Hz (9600 cents), program 2
  // at 1047 Hz with the modulation envelope raising it two octaves and sustaining at half.
  AddProgram(font, 0, {SampleZone(0, 0, 0, false)});
  Zone low = SampleZone(0, 0, 0, false);
  low.value[gen::kFilterFc] = 9600;
  AddProgram(font, 1, {low});
  Zone swept = SampleZone(0, 0, 0, false);
  swept.value[gen::kFilterFc] = 8400;
  swept.value[gen::kModEnvToFilterFc] = 2400;
  swept.value[gen::kSustainModEnv] = 500;
  swept.value[gen::kDecayModEnv] = 0;  // 1 s
  AddProgram(font, 2, {swept});
  // Program 3 open, its modulation envelope sweeping the cutoff further up, where the soundfont
  // player's cutoff already stops.
  Zone beyond = SampleZone(0, 0, 0, false);
  beyond.value[gen::kModEnvToFilterFc] = 12000;
  beyond.value[gen::kAttackModEnv] = -2084;  // 0.3 s
  beyond.value[gen::kSustainModEnv] = 100;
  AddProgram(font, 3, {beyond});

  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  const uint8_t* open = view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  const uint8_t* closed = view.FindVoice({}, 0, 0, 1) + kVoiceHeadSize;
  const uint8_t* sweep = view.FindVoice({}, 0, 0, 2) + kVoiceHeadSize;

  // Without a filter every frequency passes: the chip's filter fully open.
  for (double hz : {1000.0, 4000.0, 8000.0, 12000.0, 16000.0}) EXPECT_NEAR(ElementFilterDb(open, hz), 0.0, 1.0) << hz;
  // A filter without resonance: flat below, -3 dB at its cutoff, some -13 dB an octave above.
  EXPECT_NEAR(ElementFilterDb(closed, 500), 0.0, 1.0);
  EXPECT_NEAR(ElementFilterDb(closed, 2093), -3.0, 1.5);
  EXPECT_NEAR(ElementFilterDb(closed, 4186), -12.6, 4.0);
  // The swept filter sustains an octave up, where the filter envelope ends: it starts an octave
  // below that (8 steps of 1/8 octave), rises to an octave above and settles.
  EXPECT_NEAR(ElementFilterDb(sweep, 2093), -3.0, 1.5);
  const uint8_t* env = sweep + elem::kFilterEnv;
  EXPECT_EQ(env[8], 56);
  EXPECT_EQ(env[9], 72);
  EXPECT_EQ(env[10], 64);
  EXPECT_EQ(env[11], 64);
  EXPECT_EQ(env[12], 56);
  EXPECT_LT(env[5], 63);
  // A sweep beyond the top cutoff is not heard: the filter stays open from the key-on.
  const uint8_t* high = view.FindVoice({}, 0, 0, 3) + kVoiceHeadSize;
  for (int level = 8; level <= 12; ++level) EXPECT_EQ(high[elem::kFilterEnv + level], 64) << level;
  for (double hz : {4000.0, 12000.0}) EXPECT_NEAR(ElementFilterDb(high, hz), 0.0, 1.0) << hz;
}

TEST(SoundFontConverter, KeepsTheChorusSendOfEachZone) {
  // Per program: the instrument zone's chorus send and the preset zone's added to it (0.1 %).
  struct Case {
    int instrument, preset, expected;
  };
  const Case cases[] = {
      {0, 0, 0},       // no send: the part's alone
      {500, 0, 64},    // half of the voice's output
      {500, 300, 102},  // the preset's send adds to the instrument's
      {900, 400, 127},  // beyond a full send: a full send
  };
  SoundFont font = OneToneFont();
  for (int program = 0; program < 4; ++program) {
    Zone z = SampleZone(0, 0, 0, false);
    z.value[gen::kChorusSend] = cases[program].instrument;
    AddProgram(font, program, {z});
    Zone& pz = font.presets.back().zones.front();
    pz.value[gen::kChorusSend] = cases[program].preset;
    pz.set[gen::kChorusSend] = cases[program].preset != 0;
  }
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  for (int program = 0; program < 4; ++program) {
    SCOPED_TRACE(testing::Message() << "program " << program);
    const uint8_t* zone = converted.view.FindKeyZone(converted.view.FindVoice({}, 0, 0, program) + kVoiceHeadSize, 69);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone[kSplitChorusSend], cases[program].expected);
  }
}

TEST(SoundFontConverter, KeepsThePitchSweepAndTheHoldOfTheEnvelopes) {
  SoundFont font = OneToneFont();
  // A synth drum: the modulation envelope starts the pitch an octave up and takes it down to
  // the key's pitch in 0.3 s; the volume holds 0.25 s, then decays to silence in 1 s.
  Zone z = SampleZone(0, 0, 0, true);
  z.value[gen::kModEnvToPitch] = 1200;
  z.value[gen::kDecayModEnv] = -2084;
  z.value[gen::kSustainModEnv] = 1000;
  z.value[gen::kHoldVol] = -2400;
  z.value[gen::kDecayVol] = 0;
  z.value[gen::kSustainVol] = 1000;
  AddProgram(font, 0, {z});
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const uint8_t* e = converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  // Pitch envelope range 3 (37.5 cents a level step; levels above 64 count one step more):
  // from the key's pitch at once (attack rate 63) to 1200 cents up (initial level 64, attack
  // level 95), then down to it (decay level 64) at a timed rate, and there after release.
  const uint8_t* pitch = e + elem::kPitchEnv;
  const std::array<uint8_t, 6> kept{pitch[0], pitch[5], pitch[9], pitch[10], pitch[11], pitch[13]};
  EXPECT_EQ(kept, (std::array<uint8_t, 6>{3, 63, 64, 95, 64, 64}));
  EXPECT_LT(pitch[6], 63);
  // Decay 1 falls one level step (0.75 dB of the 95-dB range) in about the hold time, decay 2
  // then to silence at the decay's rate (a full decay takes 190 s at rate 0, half per 4 rates).
  EXPECT_EQ(e[elem::kDecay1Level], 126);
  EXPECT_EQ(e[elem::kDecay2Level], 0);
  const double holdSeconds = 190.0 / std::pow(2.0, e[elem::kDecay1] / 4.0) * 0.75 / 95.25;
  EXPECT_NEAR(holdSeconds, 0.25, 0.05);
  EXPECT_NEAR(190.0 / std::pow(2.0, e[elem::kDecay2] / 4.0), 1.0, 0.2);
}

TEST(SoundFontConverter, KeepsTheScaleTuningAroundTheRootKey) {
  SoundFont font = OneToneFont();
  // Scale tunings of 100, 50, 30 and 0 cents per key.
  const int scales[] = {100, 50, 30, 0};
  for (int program = 0; program < 4; ++program) {
    Zone z = SampleZone(0, 0, 0, false);
    z.value[gen::kScaleTuning] = scales[program];
    AddProgram(font, program, {z});
  }
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  // Key-to-pitch scalings 0 (100 cents a key), 1 (50), 2 (20, the nearest to 30) and 5 (the
  // centre key on every key), centred on the root key.
  const int expected[] = {0, 1, 2, 5};
  for (int program = 0; program < 4; ++program) {
    const uint8_t* element = view.FindVoice({}, 0, 0, program) + kVoiceHeadSize;
    EXPECT_EQ(element[elem::kKeyToPitch], expected[program]) << scales[program];
    EXPECT_EQ(element[elem::kCentreKey], 69);
  }
}

// Converts a tone of `length` samples at `level` whose loop is its last 0.2 s; `zone` is the
// key zone that plays it at its root key 69.
void ConvertLoopedTone(int length, Level level, Converted& converted, const uint8_t*& zone) {
  SoundFont font;
  const uint32_t tone = AddSine(font, length, level);
  font.samples.push_back({"tone", tone, tone + length, tone + length - kRate / 5, tone + length, kRate, 69, 0, 1});
  AddProgram(font, 0, {SampleZone(0, 0, 0, true)});
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  zone = converted.view.FindKeyZone(converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize, 69);
}

TEST(SoundFontConverter, LoopsALongSoundBeforeItsLoopEarlier) {
  // A 2.5-s struck tone: 2.3 s of sound before the loop.
  Converted converted;
  const uint8_t* zone = nullptr;
  ASSERT_NO_FATAL_FAILURE(ConvertLoopedTone(5 * kRate / 2, Level::kDecay, converted, zone));
  const uint32_t before = Be(zone + wave::kLoopStart, 3), loop = Be(zone + wave::kLoopLength, 3);
  const uint32_t address = Be(zone + wave::kAddress, 3);
  // The wave ends after 65,535 samples (the most a loop start counts; 2 s at lower rates), its
  // loop whole 440 Hz cycles of at most 0.15 s before that end, and the loop's last sample
  // leads into its first as the sine moves.
  EXPECT_EQ(before + loop, 65535u);
  ASSERT_GT(loop, 0u);
  EXPECT_LE(loop, static_cast<uint32_t>(0.15 * kRate));
  const double cycles = loop * 440.0 / kRate;
  EXPECT_NEAR(cycles, std::round(cycles), 0.02);
  const auto memory = converted.writer.WaveBytes();
  const int step = std::abs(Sample(memory, address) - Sample(memory, address + 2 * (loop - 1)));
  EXPECT_LE(step, 24000 * 2 * M_PI * 440.0 / kRate + 50);
}

TEST(SoundFontConverter, GoesOnFromALongLeadIntoItsOwnLoopNearItsLevel) {
  // A 3-s tone decaying by 3 dB a second: where its lead is cut (65,535 samples) it lies 4 dB
  // above its loop, so the wave goes on from there into its own loop, not into cycles of the
  // louder sound at the cut.
  Converted converted;
  const uint8_t* zone = nullptr;
  ASSERT_NO_FATAL_FAILURE(ConvertLoopedTone(3 * kRate, Level::kSlowDecay, converted, zone));
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(Be(zone + wave::kLoopStart, 3), 65535u);
  const auto memory = converted.writer.WaveBytes();
  const uint32_t address = Be(zone + wave::kAddress, 3), loop = Be(zone + wave::kLoopLength, 3);
  ASSERT_GT(loop, 200u);
  int peak = 0;
  for (uint32_t k = 0; k < 200; ++k) peak = std::max(peak, std::abs(Sample(memory, address + 2 * k)));
  // The loop's own level (from 2.8 s), not the cut's (14,350 at 1.49 s).
  EXPECT_NEAR(peak, 24000 * std::pow(10.0, -3.0 * 2.8 / 20), 300);
}

TEST(SoundFontConverter, KeepsMoreOfALoopWhoseLevelMoves) {
  // A 1.2-s tone looped from its 100th sample, swelling from a tenth of its level to all of it
  // and back over the loop (a surf): its first 0.15 s alone would play far too quietly, so it
  // keeps its first whole cycles within 0.5 s.
  SoundFont font;
  const int length = kRate * 6 / 5;
  const auto tone = static_cast<uint32_t>(font.data.size());
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate, swell = std::sin(M_PI * i / length);
    font.data.push_back(static_cast<int16_t>(std::lround(16000 * (0.1 + 0.9 * swell * swell) * std::sin(2 * M_PI * 440.0 * t))));
  }
  font.samples.push_back({"surf", tone, tone + length, tone + 100, tone + length, kRate, 69, 0, 1});
  AddProgram(font, 0, {SampleZone(0, 0, 0, true)});
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const uint8_t* zone = converted.view.FindKeyZone(converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize, 69);
  EXPECT_EQ(Be(zone + wave::kLoopStart, 3), 100u);
  const uint32_t loop = Be(zone + wave::kLoopLength, 3);
  EXPECT_GT(loop, static_cast<uint32_t>(0.49 * kRate));
  EXPECT_LE(loop, static_cast<uint32_t>(0.5 * kRate));
}

TEST(SoundFontConverter, LoopsASteadySoundSoonAfterItSettles) {
  // A steady 1.5-s tone: 1.3 s of the same sound before the loop.
  Converted converted;
  const uint8_t* zone = nullptr;
  ASSERT_NO_FATAL_FAILURE(ConvertLoopedTone(3 * kRate / 2, Level::kSteady, converted, zone));
  const uint32_t before = Be(zone + wave::kLoopStart, 3), loop = Be(zone + wave::kLoopLength, 3);
  // It loops whole cycles 0.05 s after it starts, at its full rate (root key 69).
  EXPECT_EQ(zone[wave::kRootKey], 69);
  EXPECT_NEAR(before, 0.05 * kRate, 0.01 * kRate);
  const double cycles = loop * 440.0 / kRate;
  EXPECT_NEAR(cycles, std::round(cycles), 0.02);

  // At the same level but still opening up it is not steady yet: it keeps most of its lead.
  Converted opening;
  ASSERT_NO_FATAL_FAILURE(ConvertLoopedTone(3 * kRate / 2, Level::kOpening, opening, zone));
  EXPECT_GT(Be(zone + wave::kLoopStart, 3), 0.5 * kRate);
  // Nor while it opens in its highest part alone (the sample-to-sample steps move by 2 dB, the
  // second differences by 8): its highest part reaches the loop's 0.4 s in.
  Converted onTop;
  ASSERT_NO_FATAL_FAILURE(ConvertLoopedTone(3 * kRate / 2, Level::kOpeningOnTop, onTop, zone));
  EXPECT_GT(Be(zone + wave::kLoopStart, 3), 0.3 * kRate);
}

TEST(SoundFontConverter, GoesOnFromASteadyLeadIntoItsOwnLoop) {
  // A steady 1.5-s tone that settles 1.2 dB quieter over the 50 ms before its 0.2-s loop: the
  // wave keeps 0.05 s of its lead and then plays the loop's own sound, not cycles of the lead.
  SoundFont font;
  const int length = 3 * kRate / 2, loopStart = length - kRate / 5, settle = kRate / 20;
  for (int i = 0; i < length; ++i) {
    const double amplitude = 16000.0 - 2000.0 * std::clamp(i - (loopStart - settle), 0, settle) / settle;
    font.data.push_back(static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * i / kRate))));
  }
  font.samples.push_back({"tone", 0, static_cast<uint32_t>(length), static_cast<uint32_t>(loopStart), static_cast<uint32_t>(length), kRate, 69, 0, 1});
  AddProgram(font, 0, {SampleZone(0, 0, 0, true)});
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const uint8_t* zone = converted.view.FindKeyZone(converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize, 69);
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone[wave::kRootKey], 69);
  EXPECT_NEAR(Be(zone + wave::kLoopStart, 3), 0.05 * kRate, 0.01 * kRate);
  const auto memory = converted.writer.WaveBytes();
  const uint32_t address = Be(zone + wave::kAddress, 3), loop = Be(zone + wave::kLoopLength, 3);
  ASSERT_GT(loop, 1000u);
  int peak = 0;
  for (uint32_t k = 0; k < 1000; ++k) peak = std::max(peak, std::abs(Sample(memory, address + 2 * k)));
  EXPECT_NEAR(peak, 14000, 100);
  // The lead's last sample leads into the loop as the sample before the loop does.
  EXPECT_NEAR(Sample(memory, address - 2), font.data[loopStart - 1], 1);
}

// One program of neighbouring zones: zone i plays keys lows[i] up to the next zone's low key
// (the last up to `lastHigh`) from sample samples[i] at root key roots[i], attenuated by
// attenuations[i] centibels. `RootsPlayed` converts it and answers the root key each key of
// its first element plays.
struct ZoneLayout {
  std::vector<int> lows, roots, samples;
  int lastHigh = 127;
  std::vector<int> attenuations = {};
};

std::vector<Zone> LayoutZones(const ZoneLayout& layout) {
  std::vector<Zone> zones;
  for (size_t i = 0; i < layout.lows.size(); ++i) {
    Zone z = SampleZone(layout.samples.empty() ? 0 : layout.samples[i], layout.attenuations.empty() ? 0 : layout.attenuations[i], 0, false);
    z.value[gen::kKeyRange] = layout.lows[i] | (i + 1 == layout.lows.size() ? layout.lastHigh : layout.lows[i + 1] - 1) << 8;
    z.value[gen::kRootKey] = layout.roots[i];
    zones.push_back(z);
  }
  return zones;
}

std::vector<int> RootsPlayed(SoundFont font, const ZoneLayout& layout) {
  AddProgram(font, 0, LayoutZones(layout));
  Converted converted;
  Convert(font, converted);
  std::vector<int> roots(128, -1);
  if (::testing::Test::HasFatalFailure()) return roots;
  const uint8_t* element = converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  for (int key = 0; key < 128; ++key) {
    if (const uint8_t* zone = converted.view.FindKeyZone(element, key)) roots[static_cast<size_t>(key)] = zone[wave::kRootKey];
  }
  return roots;
}

TEST(SoundFontConverter, KeepsTheZonesWhoseRootsLieNearestTheKeysPlayedMost) {
  // Ten zones, more than an element keeps, laid out like a guitar's: wide zones at both ends,
  // narrow ones in the middle. Runs of equal counts of zones would play key 60 from the root
  // 70 of the top run's middle; the middle keys keep samples recorded near them instead.
  const std::vector<int> roots = RootsPlayed(
      OneToneFont(), {{0, 41, 44, 46, 49, 51, 55, 59, 63, 66}, {40, 43, 45, 48, 50, 54, 55, 62, 65, 70}, {}, 84});
  ASSERT_FALSE(HasFatalFailure());
  // Key 60 plays its own sample, the keys around it samples recorded within a key of theirs,
  // and the wide end zones cover the rest (the bass keys, still weighed, from a lower root).
  const int rootOf[][2] = {{30, 43}, {47, 43}, {55, 54}, {60, 62}, {64, 62}, {66, 70}, {84, 70}};
  for (const auto& [key, root] : rootOf) EXPECT_EQ(roots[static_cast<size_t>(key)], root) << key;
}

TEST(SoundFontConverter, PlaysMiddleCFromItsOwnZone) {
  // Thirteen zones of six keys, an electric piano's: every run of the four kept shares one
  // sample, and the run that holds key 60 plays its own sample (root 60), not a neighbour's
  // recorded some keys below it.
  const std::vector<int> roots = RootsPlayed(OneToneFont(), {{0, 28, 34, 40, 46, 52, 58, 64, 70, 76, 82, 88, 94},
                                                             {24, 31, 36, 40, 48, 55, 60, 67, 72, 79, 84, 91, 96}, {}, 108});
  ASSERT_FALSE(HasFatalFailure());
  for (int key = 58; key <= 63; ++key) EXPECT_EQ(roots[static_cast<size_t>(key)], 60) << key;
}

TEST(SoundFontConverter, KeepsForAKeyASampleAsBrightAsItsOwn) {
  // Five zones of a program whose samples at keys 56-61 are bright (a strong seventh harmonic)
  // and those around them pure tones; one zone must go. Key 62's own sample lies a key from key
  // 61's, but is dull: it keeps its own, and the bright zones share the bright sample.
  SoundFont font = OneToneFont();
  const auto bright = static_cast<uint32_t>(font.data.size());
  for (int i = 0; i < kRate / 2; ++i) {
    const double t = static_cast<double>(i) / kRate;
    font.data.push_back(static_cast<int16_t>(std::lround(8000 * (std::sin(2 * M_PI * 440.0 * t) + std::sin(2 * M_PI * 3080.0 * t)))));
  }
  font.samples.push_back({"bright", bright, bright + kRate / 2, bright, bright, kRate, 69, 0, 1});
  const std::vector<int> roots = RootsPlayed(font, {{0, 56, 60, 62, 64}, {50, 57, 61, 62, 70}, {0, 1, 1, 0, 0}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(roots[62], 62);
  EXPECT_EQ(roots[61], roots[56]);
  EXPECT_TRUE(roots[61] == 57 || roots[61] == 61) << roots[61];
}

TEST(SoundFontConverter, KeepsForAKeyASampleAsLoudAsItsOwn) {
  // Five zones of one sample, one to go; key 62's zone plays 12 dB quieter than the others.
  // Its root lies a key from key 61's, yet it keeps its own zone, and the zones of equal level
  // share one: a neighbour's sample would play it as loud as them.
  const std::vector<int> roots = RootsPlayed(OneToneFont(), {{0, 56, 60, 62, 64}, {50, 57, 61, 62, 70}, {}, 127, {0, 0, 0, 300, 0}});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(roots[62], 62);
  EXPECT_EQ(roots[61], roots[56]);
}

// The first element of program 0 of `font` with `zones`, converted.
const uint8_t* FirstElement(SoundFont font, const std::vector<Zone>& zones, Converted& converted) {
  AddProgram(font, 0, zones);
  Convert(font, converted);
  return ::testing::Test::HasFatalFailure() ? nullptr : converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
}

TEST(SoundFontConverter, PlaysAnElementWithTheEnvelopeOfItsZonePlayedMost) {
  // A harp's zones: the wide bass zone's notes decay in 12 s and release in 4 s, the middle
  // zone's (keys 48-71, played most) in 6 s and 1 s, the top zone's in 3 s and 0.5 s.
  std::vector<Zone> zones = LayoutZones({{0, 48, 72}, {24, 59, 84}, {}});
  const int decays[] = {4302, 3102, 1902}, releases[] = {2400, 0, -1200};
  for (size_t i = 0; i < zones.size(); ++i) {
    zones[i].value[gen::kDecayVol] = decays[i];
    zones[i].value[gen::kSustainVol] = 1000;
    zones[i].value[gen::kReleaseVol] = releases[i];
  }
  Converted converted;
  const uint8_t* e = FirstElement(OneToneFont(), zones, converted);
  ASSERT_NE(e, nullptr);
  // A full decay or release takes 190 s at rate 0, half as long every four rates.
  EXPECT_NEAR(190.0 / std::pow(2.0, e[elem::kDecay1] / 4.0), 6.0, 0.6);
  EXPECT_NEAR(190.0 / std::pow(2.0, e[elem::kRelease] / 4.0), 1.0, 0.1);
  EXPECT_EQ(e[elem::kCentreKey], 59);
}

// The seconds of a full decay that an element's decay-1 rate gives at `key`: the engine moves
// the rate by its amplitude envelope's rate key scaling, (key - centre) x (scaling - 64) / 16
// steps; a full decay takes 190 s at rate 0, half as long every four rates.
double DecaySecondsAt(const uint8_t* element, int key) {
  const int k = (key - element[elem::kAmpCentre]) * ((element[elem::kAmpKeyScaling] - 64) * 16) / 256;
  return 190.0 / std::pow(2.0, (element[elem::kDecay1] + k) / 4.0);
}

TEST(SoundFontConverter, DecaysEachKeyAsItsOwnZoneDoes) {
  // Eight zones of eight keys from key 24 (more than an element keeps), each decaying half
  // as long as the zone an octave below it: 8 s at middle C's zone. Each key decays as its
  // own zone does, not as the zone played most.
  std::vector<Zone> zones = LayoutZones({{24, 32, 40, 48, 56, 64, 72, 80}, {28, 36, 44, 52, 60, 68, 76, 84}, {}, 87});
  for (size_t i = 0; i < zones.size(); ++i) {
    zones[i].value[gen::kDecayVol] = 3600 - 800 * (static_cast<int>(i) - 4);
    zones[i].value[gen::kSustainVol] = 1000;
  }
  Converted converted;
  const uint8_t* e = FirstElement(OneToneFont(), zones, converted);
  ASSERT_NE(e, nullptr);
  for (int key : {28, 44, 60, 76, 84}) {
    SCOPED_TRACE(key);
    // A zone's own decay at its root key; a rate step is 19 % of the time.
    const double own = 8.0 * std::pow(2.0, -(key - 60) / 12.0);
    EXPECT_NEAR(DecaySecondsAt(e, key) / own, 1.0, 0.25);
  }
}

TEST(SoundFontConverter, KeepsTheReleaseOnEveryKeyOfAnElementThatHoldsItsLevel) {
  // The middle zone, played most, holds its level; the bass zone decays in 12 s, the top one
  // in 3 s. The element does not decay, so no rate key scaling moves its release either.
  std::vector<Zone> zones = LayoutZones({{0, 48, 72}, {24, 59, 84}, {}});
  for (size_t i : {0u, 2u}) {
    zones[i].value[gen::kDecayVol] = i == 0 ? 4302 : 1902;
    zones[i].value[gen::kSustainVol] = 1000;
  }
  Converted converted;
  const uint8_t* e = FirstElement(OneToneFont(), zones, converted);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e[elem::kDecay1], 0);
  EXPECT_EQ(e[elem::kAmpKeyScaling], 64);
}

TEST(SoundFontConverter, OpensTheFilterOfAnElementWhoseZonePlayedMostHasNone) {
  // A tuba's zones: the bass zone below key 30 closes its low-pass to 300 Hz, the zones above
  // it have none. The element's resonance is the middle zone's, which opens the filter there.
  std::vector<Zone> zones = LayoutZones({{0, 30, 55}, {24, 42, 60}, {}, 72});
  zones[0].value[gen::kFilterFc] = 6254;
  Converted converted;
  const uint8_t* e = FirstElement(OneToneFont(), zones, converted);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e[elem::kResonance], 2 * MatchFilter({13500, 0}).resonance);
}

TEST(SoundFontConverter, GivesBackWhatTheChipsFetchTakesFromTheTopOfTheBand) {
  // One low-pass at 8.4 kHz (12000 cents) on a 44.1-kHz wave, key 69 (the zone's only key,
  // so that the cutoff key scaling holds one point) playing it a semitone above its root
  // (program 0) and an octave and a semitone above it (program 1). Between two samples the
  // chip's linear fetch keeps less of the top of the band than the soundfont player's
  // four-point interpolation, and the more the fewer samples it steps over a cycle: 1.1 dB less
  // at 12 kHz for program 0, 0.4 dB for program 1. The element's filter gives that back, so
  // program 0's passes more up there.
  SoundFont font = OneToneFont();
  for (int program : {0, 1}) {
    Zone z = SampleZone(0, 0, 0, false);
    z.value[gen::kFilterFc] = 12000;
    z.value[gen::kRootKey] = 68 - 12 * program;
    z.value[gen::kKeyRange] = 69 | 69 << 8;
    AddProgram(font, program, {z});
  }
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const uint8_t* atRoot = converted.view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  const uint8_t* above = converted.view.FindVoice({}, 0, 0, 1) + kVoiceHeadSize;
  EXPECT_NEAR(ElementFilterDb(atRoot, 1000), ElementFilterDb(above, 1000), 0.5);
  EXPECT_GT(ElementFilterDb(atRoot, 12000) - ElementFilterDb(above, 12000), 0.5);
}

TEST(SoundFontConverter, HearsAWaveFarBelowItsRootKeyThroughItsBandEdge) {
  // Root key 93: key 69 plays the wave two octaves down, where its band ends at 5.5 kHz and the
  // chip's linear fetch would add images of it above.
  SoundFont font = OneToneFont(93);
  AddProgram(font, 0, {SampleZone(0, 0, 0, false)});
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  const uint8_t* element = view.FindVoice({}, 0, 0, 0) + kVoiceHeadSize;
  // At the root key the wave's band reaches past hearing: the filter stays open.
  EXPECT_NEAR(ElementFilterDb(element, 12000, 93), 0.0, 1.5);
  // Two octaves down the filter passes the wave's band and closes above its edge.
  EXPECT_NEAR(ElementFilterDb(element, 2000, 69), 0.0, 1.5);
  EXPECT_LT(ElementFilterDb(element, 16000, 69), -12.0);
  // An octave further down the filter closes an octave lower.
  EXPECT_NEAR(ElementFilterDb(element, 1000, 57), 0.0, 1.5);
  EXPECT_NEAR(ElementFilterDb(element, 8000, 57), ElementFilterDb(element, 16000, 69), 3.0);
}

TEST(SoundFontConverter, KeepsTheLayersHeardFirstWhereMoreSoundAtOneKey) {
  SoundFont font = OneToneFont();
  // Three layers on every key: the loudest waits 2 s before it sounds, the others sound at
  // once at 6 and 12 dB.
  Zone late = SampleZone(0, 0, 0, false);
  late.value[gen::kDelayVol] = 1200;
  AddProgram(font, 0, {late, SampleZone(0, 150, 0, false), SampleZone(0, 300, 0, false)});
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  const uint8_t* voice = view.FindVoice({}, 0, 0, 0);
  ASSERT_EQ(voice[1], 3);  // two elements
  EXPECT_NEAR(ElementDb(voice[kVoiceHeadSize + elem::kLevel]), 6.0, 0.75);
  EXPECT_NEAR(ElementDb(voice[kVoiceHeadSize + kElementSize + elem::kLevel]), 12.0, 0.75);
}

// Appends `count` samples of white noise at about the level of AddSine's swell.
uint32_t AddNoise(SoundFont& font, int count, unsigned seed) {
  const auto first = static_cast<uint32_t>(font.data.size());
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    font.data.push_back(static_cast<int16_t>(static_cast<int>(seed >> 16 & 0x7FFF) - 16384));
  }
  return first;
}

// 128 programs of two zones (keys up to 63 and from 64): the first 64 programs a 440 Hz sine
// of `sineLength` samples at `level` (its last `sineLoop` samples looping; 0: a one-shot wave),
// the others one-shot noise of `noiseLength` samples.
SoundFont SineAndNoiseFont(int sineLength, int sineLoop, Level level, int noiseLength) {
  SoundFont font;
  constexpr int kPrograms = 128;
  for (int program = 0; program < kPrograms; ++program) {
    std::vector<Zone> zones;
    for (int half = 0; half < 2; ++half) {
      const bool sine = program < kPrograms / 2;
      const int length = sine ? sineLength : noiseLength;
      const uint32_t first = sine ? AddSine(font, length, level) : AddNoise(font, length, static_cast<unsigned>(2 * program + half));
      const bool looped = sine && sineLoop > 0;
      const uint32_t end = first + static_cast<uint32_t>(length);
      font.samples.push_back({"wave", first, end, looped ? end - sineLoop : first, looped ? end : first, kRate, 69, 0, 1});
      Zone z = SampleZone(static_cast<int>(font.samples.size()) - 1, 0, 0, looped);
      z.value[gen::kKeyRange] = half == 0 ? 63 << 8 : 64 | 127 << 8;
      zones.push_back(z);
    }
    AddProgram(font, program, zones);
  }
  return font;
}

TEST(SoundFontConverter, SpendsTheWaveMemorysRateOnBrightWaves) {
  // 48,000-sample one-shot waves, more than the wave memory holds even with every other wave at
  // half its rate: the sines (which a lower rate does not harm) and the noise.
  constexpr int kPrograms = 128, kLength = 48000;
  const SoundFont font = SineAndNoiseFont(kLength, 0, Level::kSwell, kLength);
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  // A wave at half its rate plays an octave up from the root key it is stored with, at a
  // quarter two octaves: every sine gave up rate, no noise did.
  for (int program = 0; program < kPrograms; ++program) {
    for (int key : {40, 69}) {
      const int root = view.FindKeyZone(view.FindVoice({}, 0, 0, program) + kVoiceHeadSize, key)[wave::kRootKey];
      if (program < kPrograms / 2) {
        EXPECT_TRUE(root == 81 || root == 93) << program << " " << key << ": " << root;
      } else {
        EXPECT_EQ(root, 69) << program << " " << key;
      }
    }
  }
}

TEST(SoundFontConverter, PlaysALoopStoredAtALowerRateAtItsPitch) {
  // Decaying sines with a 337-sample loop (an odd length, so no halving keeps it whole) and
  // noise, more than the wave memory holds at full rate: the sines give up rate.
  constexpr int kPrograms = 128, kLead = 48000, kLoop = 337, kNoise = 60000;
  const SoundFont font = SineAndNoiseFont(kLead + kLoop, kLoop, Level::kDecay, kNoise);
  Converted converted;
  ASSERT_NO_FATAL_FAILURE(Convert(font, converted));
  const VoiceTable& view = converted.view;
  // The loop lasts as long as the soundfont's at the rate its root key and fine tune give the
  // stored wave (which the fine tune's whole cents hold to half a cent).
  for (int program = 0; program < kPrograms / 2; ++program) {
    const uint8_t* zone = view.FindKeyZone(view.FindVoice({}, 0, 0, program) + kVoiceHeadSize, 69);
    const int root = zone[wave::kRootKey], fine = static_cast<int8_t>(zone[wave::kFineTune]);
    ASSERT_GT(root, 69) << program << ": stored at its full rate";
    const double rate = kRate * std::pow(2.0, ((69 - root) * 100 + fine) / 1200.0);
    const double loop = Be(zone + wave::kLoopLength, 3);
    EXPECT_NEAR(1200.0 * std::log2(loop / rate / (double{kLoop} / kRate)), 0.0, 1.0) << program << ": loop of " << loop;
  }
}

}  // namespace
}  // namespace voicedata
