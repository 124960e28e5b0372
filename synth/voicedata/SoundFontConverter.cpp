#include "synth/voicedata/SoundFontConverter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <queue>
#include <tuple>

#include "synth/engine/EngineTables.h"
#include "synth/voicedata/FilterMatch.h"
#include "synth/voicedata/WaveDecimation.h"

namespace voicedata {

namespace {

// Most zones an element keeps. Every zone is a wave of its own, and the wave memory holds
// about a sixth of the soundfont's samples at their rate: fewer zones, each playing its
// sample over more keys, leave each wave a higher rate (more of its brightness).
constexpr size_t kMaxZones = 4;
// Room for the wave memory (16-bit samples, each wave with its guard sample).
constexpr size_t kSampleBudget = kMaxWaveBytes / 2 - 4096;
// The velocity whose layer a program keeps.
constexpr int kLayerVelocity = 100;
// The soft velocity whose layers' low-pass the element's velocity-to-cutoff follows.
constexpr int kSoftVelocity = 60;
// A wave ends where everything after it, with the volume envelope's decay added, stays this
// far below the wave's peak: the quiet tail of a decaying sound is dropped so that the wave
// memory keeps the rest at a higher rate.
constexpr double kAudibleFloorDb = 48.0;
// A one-shot wave keeps at most this long (then fades out), so that the start of every note,
// where its brightness is heard, keeps a higher rate. Looped waves keep all before the loop.
constexpr double kLongestSeconds = 2.0;
// A loop longer than this is shortened to its first whole cycles within it, its end
// crossfaded (over at most 30 ms, half the loop, and the sound before it) into the sound just
// before its start, so that it stays seamless; a loop with less than 64 samples before it to
// fade from stays whole.
constexpr double kLongestLoopSeconds = 0.15;
constexpr double kCrossfadeSeconds = 0.03;
constexpr int32_t kShortestCrossfade = 64;
// A loop whose level moves this far (in blocks of kSteadyBlockSeconds, from the whole loop's)
// keeps its first whole cycles within kLongestMovingLoopSeconds instead.
constexpr double kMovingLoopDb = 8.0;
constexpr double kLongestMovingLoopSeconds = 0.5;
// The envelope's times become rate steps (a step of four halves the time): its decay is
// counted this much slower, so the cut errs late.
constexpr double kEnvelopeMargin = 1.25;
// The tail is judged in blocks of this many samples.
constexpr int32_t kTailBlock = 256;
// A looped sound whose level and brightness stay within kSteadyDb of its loop's (judged in
// blocks of kSteadyBlockSeconds), and its highest part (the power of its second differences
// against its power) within kSteadyTopDb, keeps kSteadySeconds of that steady sound before it
// goes on into its loop.
constexpr double kSteadyDb = 4.5;
constexpr double kSteadyTopDb = 5.0;
constexpr double kSteadyBlockSeconds = 0.05;
constexpr double kSteadySeconds = 0.05;
// A lead longer than a wave keeps whose level where it is cut (the block of
// kSteadyBlockSeconds before the cut) lies within this of its loop's goes on into that loop.
constexpr double kLeadIntoLoopDb = 6.0;
// A hold at least this long is kept; the envelope's level steps span this range.
constexpr double kShortestHoldSeconds = 0.02;
constexpr double kFullDecayDb = 95.25;
// The cutoff key scaling follows the keys of a keyboard's range.
constexpr int kLowestBreakKey = 21, kHighestBreakKey = 108;
// A zone's low-pass stops half an octave above its wave's band edge at the key played: the
// images closest to the edge are left as the soundfont player's interpolation leaves them.
constexpr double kEdgeMargin = 1.5;
// The most a wave's rate is divided by.
constexpr int kMostShortening = 1024;
// A shortened wave fades out over its last 20 ms (at most a quarter of it).
constexpr double kFadeSeconds = 0.02;

// The key played most: the zone that plays it keeps its own sample (or, without one, the
// zone whose root lies nearest it).
constexpr int kCentreKey = 60;
// How much a key counts in choosing the zones an element keeps: the keys played most lie
// around middle C (a bell curve, most of it within an octave either side); below it the weight
// stays at least kLowestWeight, so that the bass octaves still keep a zone of their own.
constexpr double kLowestWeight = 0.1;
double KeyWeight(int key) {
  const double bell = std::exp(-0.5 * std::pow((key - kCentreKey) / 12.0, 2));
  return key < kCentreKey ? std::max(bell, kLowestWeight) : bell;
}

// In choosing the zones an element keeps, a dB of brightness between the sample a key plays and
// its own weighs as much as this many keys squared between their roots, and a dB of level (the
// sample's power less the zone's attenuation) as much as this many.
constexpr double kBrightnessWeight = 0.5;
constexpr double kLevelWeight = 0.5;

// Where more layers sound at a key than two elements hold, those heard most over this long
// after the key-on are kept.
constexpr double kOnsetSeconds = 0.5;

// One playable zone: an instrument zone inside a preset zone.
struct Layer {
  int keyLow = 0, keyHigh = 127, velLow = 0, velHigh = 127;
  int sample = -1;
  int rootKey = 60;
  int tuneCents = 0;
  int attenuation = 0;  ///< centibels
  int pan = 0;          ///< -500 .. 500
  int chorusSend = 0;   ///< 0.1 % of full send
  int delay = -12000, attack = -12000, hold = -12000, decay = -12000, sustain = 0, release = -12000;  ///< timecents, cB
  bool looped = false;
  bool pairHalf = false;  ///< the left sample of a stereo pair, standing in for both
  int exclusive = 0;
  int scaleTuning = 100;
  int filterCents = 13500, filterQ = 0;  ///< the low-pass: absolute cents, centibels
  int modToCutoff = 0;                    ///< the modulation envelope's reach on the cutoff, cents
  int modToPitch = 0;                     ///< the modulation envelope's reach on the pitch, cents
  int modDelay = -12000, modAttack = -12000, modHold = -12000, modDecay = -12000, modRelease = -12000;
  int modSustain = 0;  ///< 0.1 % below the envelope's peak
  int softFilterCents = 13500;  ///< the low-pass of the same zone at kSoftVelocity
  int32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;  ///< absolute sample positions
};

// An element's zones: those it keeps (at most kMaxZones, each playing a run of keys) and the
// soundfont's own zones over the same keys, which say how each key sounds there.
struct ElementZones {
  std::vector<Layer> kept, own;
};

using WaveKey = std::tuple<int32_t, int32_t, int32_t, int32_t, bool>;

struct WaveSource {
  int32_t start, loopStart, loopEnd, end;
  bool looped;
  WaveKey key;             ///< the soundfont's range, which the layers name the wave by
  double rate = 44100;     ///< the sample's rate
  int32_t audible = 0;     ///< samples from the start that any note using the wave can sound
  double period = 100;     ///< samples of one cycle at the root key
  bool shortened = false;  ///< a one-shot cut before its end: it fades out
  int32_t crossfade = 0;   ///< a shortened loop: the samples its end crossfades into its start
  int32_t leadEnd = 0;     ///< a steady lead kept short: where it stops and the loop follows (0: none)
  int32_t spliceFade = 0;  ///< such a lead: the samples its end crossfades into the sound before the loop
  int factor = 1;          ///< the wave is stored at 1/factor of its rate
  int32_t Before() const { return (looped ? (leadEnd > 0 ? leadEnd : loopStart) : end) - start; }
  int32_t Loop() const { return looped ? loopEnd - loopStart : 0; }
};

// Fades the last `samples` of a wave (at most a quarter of it) out to silence.
void FadeOut(std::vector<int16_t>& wave, double samples) {
  const auto n = static_cast<size_t>(std::min<double>(samples, static_cast<double>(wave.size()) / 4));
  for (size_t i = 0; i < n; ++i) {
    auto& x = wave[wave.size() - 1 - i];
    x = static_cast<int16_t>(x * static_cast<double>(i) / static_cast<double>(n));
  }
}

struct PlacedWave {
  WaveRef ref;
  double factor = 1;  ///< stored at 1/factor of its rate
};

// The level in dB below full that a layer plays at: 0.4 of the stored centibels, as soundfont
// players apply them, less 3 dB for the left sample of a stereo pair, which plays alone at the
// pair's centre and so carries the right sample's power too, and less the pass-band gain of its
// filter (`filterGainDb`).
double LayerDb(const Layer& l, double filterGainDb) {
  return std::max(0.0, l.attenuation * 0.04 - (l.pairHalf ? 3.0 : 0.0) - filterGainDb);
}

// The engine's level curve gives 16 log2(128 / b) steps of 0.75 dB for a level b of 1 to 128,
// so a level of 128 * 2^(-dB / 12) plays dB below full.
double LevelFor(double db) { return 128.0 * std::pow(2.0, -db / 12.0); }
// Wave level offsets and the velocity attenuation count in the same 0.75-dB steps.
constexpr double kLevelStepDb = 0.75;

double Seconds(int timecents) { return std::pow(2.0, timecents / 1200.0); }

// How far below full a layer sounds over a note's first kOnsetSeconds: its attenuation and
// what its volume envelope's delay and attack (rising linearly) leave of that time.
double HeardDb(const Layer& l) {
  const double delay = Seconds(l.delay), attack = Seconds(l.attack);
  const double sounding = kOnsetSeconds - delay;
  if (sounding <= 0) return 200.0;
  // The mean amplitude over the sounding time of a linear rise that lasts `attack`.
  const double mean = attack <= sounding ? 1.0 - attack / (2.0 * sounding) : sounding / (2.0 * attack);
  return l.attenuation * 0.04 - 20.0 * std::log10(mean * sounding / kOnsetSeconds);
}

bool IsLeft(const Layer& l, const SoundFont& font) { return (font.samples[l.sample].type & 4) != 0; }
bool IsRight(const Layer& l, const SoundFont& font) { return (font.samples[l.sample].type & 2) != 0; }
bool SameRanges(const Layer& a, const Layer& b) {
  return a.keyLow == b.keyLow && a.keyHigh == b.keyHigh && a.velLow == b.velLow && a.velHigh == b.velHigh;
}

// The left sample of a stereo pair plays at the centre of the pair's two pans.
void CentrePairs(std::vector<Layer>& layers, const SoundFont& font) {
  for (Layer& l : layers) {
    if (!IsLeft(l, font)) continue;
    for (const Layer& r : layers) {
      if (IsRight(r, font) && SameRanges(l, r)) {
        l.pan = (l.pan + r.pan) / 2;
        l.pairHalf = true;
        break;
      }
    }
  }
}

// A right sample heard through its left partner, which plays the same keys for both; a right
// sample without one (a layer of its own) is heard itself.
bool HeardThroughPartner(const Layer& r, const std::vector<Layer>& layers, const SoundFont& font) {
  return IsRight(r, font) && std::any_of(layers.begin(), layers.end(), [&](const Layer& l) { return l.pairHalf && SameRanges(l, r); });
}

std::vector<Layer> Flatten(const SoundFont& font, const Preset& preset) {
  std::vector<Layer> out;
  for (const Zone& pz : preset.zones) {
    const int instrument = pz.value[gen::kInstrument];
    if (instrument < 0 || instrument >= static_cast<int>(font.instruments.size())) continue;
    for (const Zone& iz : font.instruments[instrument].zones) {
      const int sample = iz.value[gen::kSampleId];
      if (sample < 0 || sample >= static_cast<int>(font.samples.size())) continue;
      const SampleHeader& s = font.samples[sample];
      if (s.end <= s.start || (s.type & 0x8000) != 0) continue;
      Layer l;
      l.keyLow = std::max(pz.KeyLow(), iz.KeyLow());
      l.keyHigh = std::min(pz.KeyHigh(), iz.KeyHigh());
      l.velLow = std::max(pz.VelLow(), iz.VelLow());
      l.velHigh = std::min(pz.VelHigh(), iz.VelHigh());
      if (l.keyLow > l.keyHigh || l.velLow > l.velHigh) continue;
      l.sample = sample;
      l.rootKey = iz.value[gen::kRootKey] >= 0 ? iz.value[gen::kRootKey] : s.originalPitch;
      if (l.rootKey > 127) l.rootKey = 60;
      auto sum = [&](int g) { return iz.value[g] + (pz.set[g] ? pz.value[g] : 0); };
      l.tuneCents = sum(gen::kCoarseTune) * 100 + sum(gen::kFineTune) + s.pitchCorrection;
      l.attenuation = std::max(0, sum(gen::kAttenuation));
      l.pan = std::clamp(sum(gen::kPan), -500, 500);
      l.chorusSend = std::clamp(sum(gen::kChorusSend), 0, 1000);
      l.delay = sum(gen::kDelayVol);
      l.attack = sum(gen::kAttackVol);
      l.hold = sum(gen::kHoldVol);
      l.decay = sum(gen::kDecayVol);
      l.sustain = std::clamp(sum(gen::kSustainVol), 0, 1440);
      l.release = sum(gen::kReleaseVol);
      l.looped = (iz.value[gen::kSampleModes] & 1) != 0;
      l.exclusive = iz.value[gen::kExclusiveClass];
      l.scaleTuning = iz.value[gen::kScaleTuning];
      l.filterCents = sum(gen::kFilterFc);
      l.filterQ = sum(gen::kFilterQ);
      l.modToCutoff = sum(gen::kModEnvToFilterFc);
      l.modToPitch = sum(gen::kModEnvToPitch);
      l.modDelay = sum(gen::kDelayModEnv);
      l.modAttack = sum(gen::kAttackModEnv);
      l.modHold = sum(gen::kHoldModEnv);
      l.modDecay = sum(gen::kDecayModEnv);
      l.modSustain = std::clamp(sum(gen::kSustainModEnv), 0, 1000);
      l.modRelease = sum(gen::kReleaseModEnv);
      l.start = static_cast<int32_t>(s.start) + iz.value[gen::kStartOffset] + 32768 * iz.value[gen::kStartCoarse];
      l.end = static_cast<int32_t>(s.end) + iz.value[gen::kEndOffset] + 32768 * iz.value[gen::kEndCoarse];
      l.loopStart = static_cast<int32_t>(s.loopStart) + iz.value[gen::kStartLoopOffset] +
                    32768 * iz.value[gen::kStartLoopCoarse];
      l.loopEnd = static_cast<int32_t>(s.loopEnd) + iz.value[gen::kEndLoopOffset] + 32768 * iz.value[gen::kEndLoopCoarse];
      const auto size = static_cast<int32_t>(font.data.size());
      l.start = std::clamp(l.start, 0, size);
      l.end = std::clamp(l.end, l.start, size);
      if (l.looped && !(l.start <= l.loopStart && l.loopStart < l.loopEnd && l.loopEnd <= l.end)) l.looped = false;
      if (l.end - l.start < 2) continue;
      out.push_back(l);
    }
  }
  CentrePairs(out, font);
  return out;
}

// The low-pass that the zone of `loud` plays at kSoftVelocity: that of the layer of the same
// sample and keys sounding there, else its own.
int SoftFilterCents(const Layer& loud, const std::vector<Layer>& layers) {
  for (const Layer& l : layers) {
    if (l.sample == loud.sample && l.keyLow == loud.keyLow && l.keyHigh == loud.keyHigh && l.velLow <= kSoftVelocity &&
        kSoftVelocity <= l.velHigh) {
      return l.filterCents;
    }
  }
  return loud.filterCents;
}

// The layers that a note of velocity kLayerVelocity sounds (one channel of stereo pairs).
std::vector<Layer> OneLayer(std::vector<Layer> layers, const SoundFont& font) {
  std::vector<Layer> kept;
  for (const Layer& l : layers) {
    if (l.velLow <= kLayerVelocity && kLayerVelocity <= l.velHigh && !HeardThroughPartner(l, layers, font)) {
      kept.push_back(l);
      kept.back().softFilterCents = SoftFilterCents(l, layers);
    }
  }
  if (kept.empty()) kept = layers;
  std::sort(kept.begin(), kept.end(), [](const Layer& a, const Layer& b) {
    return std::tie(a.keyLow, a.keyHigh) < std::tie(b.keyLow, b.keyHigh);
  });
  return kept;
}

int Rate(double seconds, double fullScale) {
  if (seconds <= 0.0005) return 63;
  return std::clamp(static_cast<int>(std::lround(4.0 * std::log2(fullScale / seconds))), 0, 63);
}
// How much the keys of a zone are played (the sum of their weights).
double PlayedWeight(const Layer& l) {
  double weight = 0;
  for (int key = l.keyLow; key <= l.keyHigh; ++key) weight += KeyWeight(key);
  return weight;
}
// The decay level byte (127 full) of a zone's sustain level, in 0.375-dB steps.
int SustainLevel(const Layer& l) {
  const double sustainDb = l.sustain / 10.0;
  return sustainDb >= 95 ? 0 : static_cast<int>(std::lround(127.0 - sustainDb / 0.375 / 2.0));
}
// The rate a zone's volume envelope decays at (a rate step of four halves the time).
int DecayRate(const Layer& l) { return Rate(Seconds(l.decay), 190.0); }

// The zones of one element decay at their own speeds (the harpsichord's top zone in 7 s, its
// middle-C zone in 20 s), and the element holds one envelope. The amplitude envelope's rate key
// scaling moves the decay and release rates by (key - centre) x (scaling - 64) / 16 steps: the
// decay rate at the centre and the slope are the least-squares line through the decay rates
// of the decaying zones at their keys, each key weighed by how much it is played.
struct DecayLine {
  double centre = kCentreKey, rate = 0, slope = 0;  ///< key, rate step, rate steps a key
};
std::optional<DecayLine> FitDecay(const std::vector<Layer>& zones) {
  DecayLine line;
  double weight = 0, keys = 0, rates = 0;
  for (const Layer& l : zones) {
    if (SustainLevel(l) >= 127) continue;
    for (int key = l.keyLow; key <= l.keyHigh; ++key) {
      weight += KeyWeight(key);
      keys += KeyWeight(key) * key;
      rates += KeyWeight(key) * DecayRate(l);
    }
  }
  if (!(weight > 0)) return std::nullopt;
  line.centre = keys / weight;
  line.rate = rates / weight;
  double moved = 0, spread = 0;
  for (const Layer& l : zones) {
    if (SustainLevel(l) >= 127) continue;
    for (int key = l.keyLow; key <= l.keyHigh; ++key) {
      moved += KeyWeight(key) * (key - line.centre) * (DecayRate(l) - line.rate);
      spread += KeyWeight(key) * (key - line.centre) * (key - line.centre);
    }
  }
  if (spread > 0) line.slope = moved / spread;
  return line;
}

// A duration in samples at `rate`, bounded to what a sample position holds.
int32_t SamplesOf(double seconds, double rate) {
  return static_cast<int32_t>(std::min(seconds * rate, 2147483647.0));
}

// The attenuation in dB of a held note's volume envelope `seconds` after its start (none for
// a wave heard without the soundfont's envelope).
double EnvelopeDb(const Layer* envelope, double seconds) {
  if (envelope == nullptr) return 0.0;
  const double decayFrom = Seconds(envelope->attack) + Seconds(envelope->hold);
  if (seconds <= decayFrom) return 0.0;
  const double perSecond = 100.0 / (Seconds(envelope->decay) * kEnvelopeMargin);
  return std::min(envelope->sustain / 10.0, (seconds - decayFrom) * perSecond);
}

// The cutoff the modulation envelope at `level` (1 its peak) sets, as the soundfont player
// plays it.
double CutoffAt(const Layer& l, double level) { return PlayedCutoffCents(l.filterCents + l.modToCutoff * level); }

// The low-pass a held note settles on: the filter's own cutoff moved by the modulation
// envelope at its sustain level.
SoundFontFilter SustainedFilter(const Layer& l) { return {CutoffAt(l, 1.0 - l.modSustain / 1000.0), l.filterQ}; }

// The element cutoff byte whose base cutoff comes nearest `cutoff`.
int CutoffIndex(int cutoff) {
  const auto& f = synth::tables::Get().cutoff;
  int best = 0;
  for (int i = 1; i < 128; ++i) {
    if (std::abs(f[i] - cutoff) < std::abs(f[best] - cutoff)) best = i;
  }
  return best;
}

// The software envelope rate (0 to 62; 63 is instant) whose step per 10-ms tick, in quarters
// of the envelope's output unit (cutoff units or cents), moves `units` in `seconds`.
uint8_t EnvelopeRate(double units, double seconds) {
  const double step = 4.0 * std::abs(units) * 0.01 / std::max(seconds, 1e-6);
  const uint16_t* steps = synth::tables::kEnvelopeStep;
  if (step > 1.2 * steps[62]) return 63;
  int best = 0;
  for (int r = 1; r < 63; ++r) {
    if (std::abs(std::log(steps[r] / step)) < std::abs(std::log(steps[best] / step))) best = r;
  }
  return static_cast<uint8_t>(best);
}

// The key-to-pitch scaling whose cents per key come nearest the soundfont's scale tuning
// (100: every key a semitone; 0: every key plays the root).
uint8_t KeyToPitch(int scaleTuning) {
  const int8_t* cents = synth::tables::kKeyScaleCents;
  int best = 0;
  for (int m = 1; m < 16; ++m) {
    if (std::abs(cents[m] - scaleTuning) < std::abs(cents[best] - scaleTuning)) best = m;
  }
  return static_cast<uint8_t>(best);
}

// The soundfont player's modulation envelope rises much faster than a straight line over its
// attack time: against its sound (the synth brasses' and the goblin's filter sweeps), a
// straight sweep over this share of the attack time comes nearest.
constexpr double kModulationAttackShare = 0.3;

// The time the element's envelope takes from the key-on to the modulation envelope's peak.
double ModulationRise(const Layer& l) { return Seconds(l.modDelay) + kModulationAttackShare * Seconds(l.modAttack); }

// A filter envelope level byte: 64 leaves the cutoff, each step moves it 32 units.
uint8_t FilterEnvelopeLevel(double units) { return static_cast<uint8_t>(std::clamp(std::lround(64 + units / 32), 0L, 127L)); }

// The modulation envelope's sweep of the cutoff around the sustained filter as the element's
// filter envelope: from the filter's own cutoff up (or down) to the peak, on to the sustained
// cutoff, and back to the filter's own cutoff once the key is released.
void SetFilterEnvelope(ElementRecord& e, const Layer& l) {
  // Measured from the sustained cutoff, each as the soundfont player sets it: a sweep beyond
  // its top cutoff is not heard.
  const double sustain = SustainedFilter(l).cents;
  const double start = (CutoffAt(l, 0.0) - sustain) * kCutoffUnitsPerCent;
  const double peak = (CutoffAt(l, 1.0) - sustain) * kCutoffUnitsPerCent;
  uint8_t* env = &e[elem::kFilterEnv];
  env[8] = FilterEnvelopeLevel(start);  // initial
  env[9] = FilterEnvelopeLevel(peak);   // attack
  env[10] = env[11] = 64;               // decay 1 and 2: the sustained cutoff
  env[12] = env[8];                     // release
  if (env[8] == 64 && env[9] == 64) return;
  // The rates move at the envelope's whole reach per stage time, also where part of the reach
  // is not heard.
  const double reach = l.modToCutoff * kCutoffUnitsPerCent;
  env[4] = EnvelopeRate(reach, ModulationRise(l));
  env[5] = EnvelopeRate(reach, Seconds(l.modHold) + Seconds(l.modDecay));
  env[7] = EnvelopeRate(reach, Seconds(l.modRelease));
}

// The filter envelope's velocity sensitivity byte used: a byte s above 64 scales the
// envelope's reach by 1 - (128 - v) * (s - 64) * 9 / 8192 at velocity v (1 at the top, near 0
// at velocity 0).
constexpr int kVelocityReachSense = 71;
double ReachAt(int velocity) { return 1.0 - (128 - velocity) * (kVelocityReachSense - 64) * 9.0 / 8192.0; }

// The share of the soft layers' lower cutoff that the element follows. The chip's two-pole
// filter darkens a note's 4-16 kHz share more than the soundfont player's for the same move of
// the cutoff (the soft trumpet at key 60: 20 dB for the whole 2,169 cents, FluidSynth 10 dB);
// measured with the GM match benchmark's soft notes, 0.5, 0.6 and 0.7 (kept 0.6).
constexpr double kSoftDarkeningShare = 0.6;

// A soundfont's velocity-to-brightness as its velocity layers give it (the same zone under a
// lower low-pass at lower velocities). The element's velocity sensitivity scales its filter
// envelope's levels (their distance from 64) along a straight line in the velocity: the line
// goes through the zone's cutoff at kLayerVelocity (its own, as converted) and at
// kSoftVelocity. Every level is raised by the reach, a sweep's levels are widened by what the
// sensitivity takes from them at kLayerVelocity, and the cutoff key scaling is lowered by the
// reach heard there (raising the cutoff instead would run into the top of its range). A soft
// note hears a narrower sweep than a loud one, where the soundfont sweeps both alike.
void SetVelocityCutoff(ElementRecord& e, const Layer& l) {
  const double darker = PlayedCutoffCents(l.filterCents) - PlayedCutoffCents(l.softFilterCents);
  if (darker <= 0) return;
  const double loud = ReachAt(kLayerVelocity);
  const double reach = kSoftDarkeningShare * darker / (loud - ReachAt(kSoftVelocity)) * kCutoffUnitsPerCent;
  uint8_t* env = &e[elem::kFilterEnv];
  // A sweep whose widened levels leave the level byte's range keeps its own.
  double levels[5];
  for (int i = 0; i < 5; ++i) {
    levels[i] = 64 + ((env[8 + i] - 64) * 32.0 / loud + reach) / 32;
    if (levels[i] < 0 || levels[i] > 127) return;
  }
  for (int i = 0; i < 5; ++i) env[8 + i] = static_cast<uint8_t>(std::lround(levels[i]));
  env[0] = kVelocityReachSense;
  const long lower = std::lround(reach * loud / 32);
  for (int k = 0; k < 4; ++k) {
    uint8_t& offset = e[elem::kCutoffScaling + 4 + k];
    offset = static_cast<uint8_t>(std::clamp(offset - lower, 0L, 127L));
  }
}

// The cents of one pitch envelope level step at each range byte (0 to 3).
constexpr double kPitchStepCents[4] = {75.0 / 16, 75.0 / 8, 75.0 / 4, 75.0 / 2};

// The modulation envelope's sweep of the pitch as the element's pitch envelope: from the
// key's pitch up (or down) to the peak, on to the sustained sweep, and back once the key is
// released; the range is the finest that reaches the peak.
void SetPitchEnvelope(ElementRecord& e, const Layer& l) {
  const double peak = l.modToPitch;
  if (std::abs(peak) < kPitchStepCents[0]) return;
  int range = 0;
  while (range < 3 && std::abs(peak) > 63 * kPitchStepCents[range]) ++range;
  // Levels above 64 sound one step higher than they count.
  auto level = [&](double cents) {
    const long steps = std::lround(cents / kPitchStepCents[range]);
    return static_cast<uint8_t>(std::clamp(64 + steps - (steps > 0 ? 1 : 0), 0L, 127L));
  };
  uint8_t* env = &e[elem::kPitchEnv];
  env[0] = static_cast<uint8_t>(range);
  env[9] = env[13] = 64;                                                 // initial, release
  env[10] = level(peak);                                                 // attack
  env[11] = env[12] = level(peak * (1.0 - l.modSustain / 1000.0));       // decay 1 and 2
  env[5] = EnvelopeRate(peak, ModulationRise(l));
  env[6] = EnvelopeRate(peak, Seconds(l.modHold) + Seconds(l.modDecay));
  env[8] = EnvelopeRate(peak, Seconds(l.modRelease));
}

class Converter {
 public:
  Converter(const SoundFont& font, VoiceTableWriter& writer) : m_font(font), m_writer(writer) {}

  bool Run(ConversionReport& report, std::string& error) {
    std::vector<std::vector<Layer>> programs(128);
    std::map<int, std::vector<Layer>> kits;
    for (const Preset& p : m_font.presets) {
      if (p.bank == 0 && p.program < 128) programs[p.program] = OneLayer(Flatten(m_font, p), m_font);
      if (p.bank == 128 && p.program < 128) kits[p.program] = Flatten(m_font, p);
    }
    // The elements each program keeps, then every wave they need, then the budget.
    std::vector<std::array<ElementZones, 2>> elements(128);
    for (int p = 0; p < 128; ++p) elements[p] = SplitElements(programs[p]);
    // An element plays every zone with one zone's envelope.
    for (auto& e : elements) {
      for (auto& zones : e) {
        for (const Layer& l : zones.kept) Need(l, &ZonePlayedMost(zones.kept));
      }
    }
    std::map<int, std::array<const Layer*, 128>> kitNotes;
    for (auto& [program, layers] : kits) {
      auto& notes = kitNotes[program];
      notes.fill(nullptr);
      for (int key = 0; key < 128; ++key) {
        for (const Layer& l : layers) {
          if (l.keyLow <= key && key <= l.keyHigh && l.velLow <= kLayerVelocity && kLayerVelocity <= l.velHigh &&
              !HeardThroughPartner(l, layers, m_font)) {
            notes[key] = &l;
            break;
          }
        }
        // Drum notes keep their waves whole: their envelope is the kit's, not the soundfont's.
        if (notes[key] != nullptr) Need(*notes[key], nullptr);
      }
    }
    if (m_sources.empty()) {
      error = "the soundfont has no usable sample";
      return false;
    }
    for (WaveSource& s : m_sources) Trim(s);
    report.lengthLimit = ChooseFactors();
    if (!PlaceWaves(error)) return false;

    // Voices: programs without layers play program 0's voice (or the first that has one).
    std::array<int16_t, 128> row{};
    int fallback = -1;
    for (int p = 0; p < 128; ++p) {
      if (elements[p][0].kept.empty()) continue;
      std::vector<ElementRecord> records;
      for (const auto& zones : elements[p]) {
        if (!zones.kept.empty()) records.push_back(MakeElement(zones));
      }
      row[p] = m_writer.AddVoice(records);
      if (fallback < 0) fallback = row[p];
      ++report.voices;
    }
    if (fallback < 0) {
      error = "the soundfont has no program in bank 0";
      return false;
    }
    for (int p = 0; p < 128; ++p) {
      if (elements[p][0].kept.empty()) row[p] = static_cast<int16_t>(fallback);
    }
    m_writer.AddNativeRow(row);
    m_writer.AddCompatRow(row);
    std::array<uint8_t, 128> zeros{};
    std::array<uint8_t, 128> compatRows;
    compatRows.fill(255);
    m_writer.SetByteMap(kCompatRowByMsb, compatRows);
    m_writer.SetByteMap(kBankClassByMsb, zeros);
    m_writer.SetByteMap(kRowByLsb, zeros);
    m_writer.SetByteMap(kRowByLsb121, zeros);

    // Kits, and per program the kit of the nearest kit program at or below it.
    std::array<uint8_t, 128> kitMap{};
    std::array<int, 128> kitOfProgram;
    kitOfProgram.fill(-1);
    for (auto& [program, notes] : kitNotes) {
      std::array<uint16_t, 128> offsets;
      offsets.fill(kNoInstrument);
      bool fits = true;
      for (int key = 0; key < 128 && fits; ++key) {
        if (notes[key] == nullptr) continue;
        const DrumRecord record = MakeDrum(*notes[key], key);
        auto known = m_drums.find(record);
        if (known == m_drums.end()) {
          // Drum record offsets are 16 bits: a kit that no longer fits is left out.
          fits = (m_drums.size() + 1) * kDrumRecordSize <= 0xFFFF;
          if (fits) known = m_drums.emplace(record, m_writer.AddDrum(record)).first;
        }
        if (fits) offsets[key] = known->second;
      }
      if (!fits) continue;
      kitOfProgram[program] = m_writer.AddKit(offsets);
      ++report.kits;
    }
    if (report.kits == 0) {
      std::array<uint16_t, 128> none;
      none.fill(kNoInstrument);
      kitOfProgram[0] = m_writer.AddKit(none);
    }
    int current = kitOfProgram[0] >= 0 ? kitOfProgram[0] : 0;
    for (int p = 0; p < 128; ++p) {
      if (kitOfProgram[p] >= 0) current = kitOfProgram[p];
      kitMap[p] = static_cast<uint8_t>(current);
    }
    for (int s : {kCompatKitMap, kNativeKitMap, kKit120Map}) m_writer.SetByteMap(s, kitMap);
    std::array<uint8_t, 128> sfx;
    sfx.fill(kitOfProgram[56] >= 0 ? static_cast<uint8_t>(kitOfProgram[56]) : kitMap[0]);
    m_writer.SetByteMap(kSfxKitMap, sfx);
    report.waves = static_cast<int>(m_placed.size());
    report.keySplits = static_cast<int>(m_writer.KeySplitCount());
    report.waveBytes = m_writer.WaveSize();
    return true;
  }

 private:
  std::array<ElementZones, 2> SplitElements(std::vector<Layer> layers) const {
    // Where more layers sound at one key than two elements hold, the layers heard most in a
    // note's first half second come first.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return HeardDb(a) < HeardDb(b); });
    std::array<std::vector<Layer>, 2> out;
    for (const Layer& l : layers) {
      for (auto& zones : out) {
        if (std::none_of(zones.begin(), zones.end(), [&](const Layer& z) { return z.keyLow <= l.keyHigh && l.keyLow <= z.keyHigh; })) {
          zones.push_back(l);
          break;
        }
      }
    }
    std::array<ElementZones, 2> elements;
    for (size_t i = 0; i < out.size(); ++i) {
      std::sort(out[i].begin(), out[i].end(), [](const Layer& a, const Layer& b) { return a.keyLow < b.keyLow; });
      elements[i].kept = out[i].size() > kMaxZones ? KeepZones(out[i]) : out[i];
      elements[i].own = std::move(out[i]);
    }
    return elements;
  }

  // How a zone sounds over its first half second, in dB: its brightness (the power of its
  // sample's sample-to-sample steps against its power; played a semitone higher, 0.5 dB more)
  // and its level (the sample's power less the zone's attenuation).
  struct ZoneSound {
    double brightness = 0, level = 0;
  };
  ZoneSound SoundOf(const Layer& l) const {
    const int16_t* data = m_font.data.data();
    const int32_t end = std::min(l.looped ? l.loopEnd : l.end, l.start + SamplesOf(0.5, m_font.samples[l.sample].rate));
    double level = 0, steps = 0;
    for (int32_t i = l.start + 1; i < end; ++i) {
      level += static_cast<double>(data[i]) * data[i];
      steps += static_cast<double>(data[i] - data[i - 1]) * (data[i] - data[i - 1]);
    }
    const double mean = std::max(level, 1e-9) / std::max(1, end - l.start - 1);
    return {10.0 * std::log10(std::max(steps, 1e-9) / std::max(level, 1e-9)), 10.0 * std::log10(mean) - LayerDb(l, 0.0)};
  }

  // Keeps kMaxZones of `zones` (sorted by key, not overlapping): it splits them into that many
  // runs of neighbours, each played over all its keys by one of its zones, choosing the runs
  // and the zones so that the played keys, weighed by how much each is played, hear a sample
  // like their own zone's: its root near their own sample's root, its brightness, moved by the
  // pitch it plays at, near their own sample's (neighbouring samples of one instrument differ
  // by up to 10 dB in brightness), and its level near their own zone's. Middle C keeps its own
  // zone's sample: the run that holds that zone is played by it.
  std::vector<Layer> KeepZones(const std::vector<Layer>& zones) const {
    const size_t n = zones.size();
    const size_t centre = CentreZone(zones);
    std::vector<ZoneSound> sound;
    for (const Layer& l : zones) sound.push_back(SoundOf(l));
    constexpr double kNone = std::numeric_limits<double>::infinity();
    // The zone that best plays the keys of zones [from, to), and its cost; a run that holds
    // the centre zone is played by it.
    auto best = [&](size_t from, size_t to) {
      std::pair<double, size_t> found{kNone, from};
      const bool holdsCentre = from <= centre && centre < to;
      for (size_t r = from; r < to; ++r) {
        if (holdsCentre && r != centre) continue;
        double cost = 0;
        for (size_t own = from; own < to; ++own) {
          const double d = zones[own].rootKey - zones[r].rootKey;
          const double b = sound[r].brightness + 20.0 * std::log10(std::pow(2.0, d / 12.0)) - sound[own].brightness;
          const double v = sound[r].level - sound[own].level;
          const double apart = d * d + kBrightnessWeight * b * b + kLevelWeight * v * v;
          for (int key = zones[own].keyLow; key <= zones[own].keyHigh; ++key) cost += KeyWeight(key) * apart;
        }
        found = std::min(found, std::make_pair(cost, r));
      }
      return found;
    };
    // cost[m][j]: the least cost of the first j zones in m runs; start[m][j]: where the last begins.
    std::vector<std::vector<double>> cost(kMaxZones + 1, std::vector<double>(n + 1, kNone));
    std::vector<std::vector<size_t>> start(kMaxZones + 1, std::vector<size_t>(n + 1, 0));
    cost[0][0] = 0;
    for (size_t m = 1; m <= kMaxZones; ++m) {
      for (size_t j = m; j <= n; ++j) {
        for (size_t i = m - 1; i < j; ++i) {
          const double c = cost[m - 1][i] + best(i, j).first;
          if (c < cost[m][j]) {
            cost[m][j] = c;
            start[m][j] = i;
          }
        }
      }
    }
    std::vector<Layer> kept(kMaxZones);
    for (size_t m = kMaxZones, j = n; m > 0; j = start[m][j], --m) {
      Layer l = zones[best(start[m][j], j).second];
      l.keyLow = zones[start[m][j]].keyLow;
      l.keyHigh = zones[j - 1].keyHigh;
      kept[m - 1] = l;
    }
    return kept;
  }

  // The zone (of `zones`, sorted by key) that plays kCentreKey, or the one whose root lies
  // nearest it.
  static size_t CentreZone(const std::vector<Layer>& zones) {
    size_t nearest = 0;
    for (size_t i = 0; i < zones.size(); ++i) {
      if (zones[i].keyLow <= kCentreKey && kCentreKey <= zones[i].keyHigh) return i;
      if (std::abs(zones[i].rootKey - kCentreKey) < std::abs(zones[nearest].rootKey - kCentreKey)) nearest = i;
    }
    return nearest;
  }

  // The zone whose envelopes and filter resonance an element plays every zone with: the one
  // whose keys are played most (the sum of their weights). The first zone's, often a bass
  // zone, made the keys played most decay too slowly (its decay lasts longer than theirs) and
  // sound too dark (its low cutoff chose a resonance that cannot open the filter).
  static const Layer& ZonePlayedMost(const std::vector<Layer>& zones) {
    return *std::max_element(zones.begin(), zones.end(),
                             [](const Layer& a, const Layer& b) { return PlayedWeight(a) < PlayedWeight(b); });
  }

  static WaveKey KeyOf(const Layer& l) { return std::make_tuple(l.start, l.loopStart, l.loopEnd, l.end, l.looped); }

  // Notes the wave of `l`, played with `envelope`'s volume envelope (null: none).
  void Need(const Layer& l, const Layer* envelope) {
    const auto [at, added] = m_index.emplace(KeyOf(l), m_sources.size());
    if (added) {
      const double rate = m_font.samples[l.sample].rate;
      WaveSource s{l.start, l.loopStart, l.loopEnd, l.end, l.looped, KeyOf(l), rate};
      s.period = rate / (440.0 * std::pow(2.0, (l.rootKey - 69) / 12.0));
      m_sources.push_back(s);
    }
    WaveSource& s = m_sources[at->second];
    int32_t audible = AudibleLength(s, envelope);
    if (!s.looped) audible = std::min(audible, SamplesOf(kLongestSeconds, s.rate));
    s.audible = std::max(s.audible, audible);
  }

  // The samples from the wave's start after which its sound stays kAudibleFloorDb below the
  // wave's peak: the rest of the wave (a loop repeats its peak) plus the envelope's decay.
  int32_t AudibleLength(const WaveSource& s, const Layer* envelope) const {
    const int32_t end = s.looped ? s.loopEnd : s.end;
    const int16_t* data = m_font.data.data();
    std::vector<int> restPeak;  // per block from the end: the peak of it and all after it
    int peak = 0;
    for (int32_t b = end; b > s.start; b -= kTailBlock) {
      for (int32_t i = std::max(s.start, b - kTailBlock); i < b; ++i) peak = std::max(peak, std::abs(int{data[i]}));
      restPeak.push_back(peak);
    }
    if (peak == 0) return 0;
    const int32_t blocks = static_cast<int32_t>(restPeak.size());
    for (int32_t k = 0; k < blocks; ++k) {
      const int rest = restPeak[static_cast<size_t>(blocks - 1 - k)];
      const double db = 20.0 * std::log10(std::max(rest, 1) / double(peak)) - EnvelopeDb(envelope, k * double(kTailBlock) / s.rate);
      if (db < -kAudibleFloorDb) return k * kTailBlock;
    }
    return end - s.start;
  }

  // Drops the wave data no note can hear: its tail after the audible length (a looped wave
  // whose loop starts later becomes a one-shot). The key stays the soundfont's.
  void Trim(WaveSource& s) const {
    if (s.audible >= (s.looped ? s.loopEnd : s.end) - s.start) {
      LimitLead(s);
      ShortenLoop(s);
      return;
    }
    if (s.audible < s.Before()) s.looped = false;
    if (s.looped) {
      LimitLead(s);
      ShortenLoop(s);
      return;
    }
    s.end = s.start + std::max(s.audible, int32_t{2});
    s.shortened = true;
  }

  // A sustained sound (brass, voices, organs, pads) whose level already holds steady well
  // before its loop keeps kSteadySeconds of the steady part and goes on into its own loop,
  // the lead's last samples crossfaded into the sound just before the loop: the memory it
  // frees leaves the waves their rate, and the held note keeps the loop's timbre (looping a
  // piece of the lead instead held the English horn at its dark first tenth of a second).
  // A looped wave whose sound before the loop lasts longer than a one-shot may (or than the
  // 65,535 samples a loop start counts) keeps that long and then goes on into its own loop
  // where its sound there lies within kLeadIntoLoopDb of the loop's, else loops its last whole
  // cycles there (within kLongestLoopSeconds), crossfaded as a shortened loop is: the long
  // decays before a short loop (plucked and struck sounds) would otherwise lose their rate.
  void LimitLead(WaveSource& s) const {
    if (!s.looped || !(s.period >= 1.0)) return;
    const double cycles = std::max(1.0, std::floor(kLongestLoopSeconds * s.rate / s.period));
    const auto loop = static_cast<int32_t>(std::lround(cycles * s.period));
    const int32_t longest = std::min(SamplesOf(kLongestSeconds, s.rate), static_cast<int32_t>(kMaxLoopPart));
    const int32_t steady = SteadyFrom(s) + SamplesOf(kSteadySeconds, s.rate);
    const int32_t block = SamplesOf(kSteadyBlockSeconds, s.rate);
    if (steady + loop < std::min(longest, s.Before())) {
      const int32_t fade = std::min(SamplesOf(kCrossfadeSeconds, s.rate), steady / 2);
      if (fade < kShortestCrossfade) return;
      s.leadEnd = s.start + steady;
      s.spliceFade = fade;
      return;
    }
    if (s.Before() <= longest) return;
    // Near enough its loop's level where it is cut, the lead goes on into its own loop there:
    // a key far above the root reaches that loop soon (a lead of 4.8 s, three octaves up, after
    // 0.6 s), and cycles looped at the cut held the louder sound of the lead on.
    if (DbApart(PowerOf(s, s.start + longest - block, s.start + longest).level / block,
                PowerOf(s, s.loopStart, s.loopEnd).level / s.Loop()) <= kLeadIntoLoopDb) {
      s.leadEnd = s.start + longest;
      s.spliceFade = std::min(SamplesOf(kCrossfadeSeconds, s.rate), longest / 2);
      return;
    }
    const int32_t fade = std::min({SamplesOf(kCrossfadeSeconds, s.rate), loop / 2, longest - loop});
    if (fade < kShortestCrossfade) return;
    s.loopEnd = s.start + longest;
    s.loopStart = s.loopEnd - loop;
    s.crossfade = fade;
  }

  // The power of a wave's samples [from, to), of their sample-to-sample steps and of their
  // second differences.
  struct Power {
    double level = 0, steps = 0, curve = 0;
  };
  Power PowerOf(const WaveSource& s, int32_t from, int32_t to) const {
    const int16_t* data = m_font.data.data();
    Power sum;
    for (int32_t i = from; i < to; ++i) {
      sum.level += static_cast<double>(data[i]) * data[i];
      const double step = i > s.start ? data[i] - data[i - 1] : 0.0;
      sum.steps += step * step;
      const double c = i > s.start + 1 ? data[i] - 2.0 * data[i - 1] + data[i - 2] : 0.0;
      sum.curve += c * c;
    }
    return sum;
  }
  static double DbApart(double a, double b) { return std::abs(10.0 * std::log10(std::max(a, 1e-9) / std::max(b, 1e-9))); }

  // The samples from the wave's start after which every block up to its loop stays within
  // kSteadyDb of the loop's level and of its brightness (the power of the sample-to-sample
  // steps against the power) and within kSteadyTopDb of its highest part (the second
  // differences' power against the power; the loop start when the block before it does not):
  // a sound whose timbre still moves is not steady yet. The English horn's lead opens in its
  // highest part alone, over its first second.
  int32_t SteadyFrom(const WaveSource& s) const {
    const Power loop = PowerOf(s, s.loopStart, s.loopEnd);
    int32_t steady = s.Before();
    if (loop.level <= 0) return steady;
    const int32_t block = SamplesOf(kSteadyBlockSeconds, s.rate);
    const double loopLength = s.Loop();
    for (int32_t b = s.loopStart; b - block >= s.start; b -= block) {
      const Power p = PowerOf(s, b - block, b);
      if (DbApart(p.level / block, loop.level / loopLength) > kSteadyDb || DbApart(p.steps / p.level, loop.steps / loop.level) > kSteadyDb ||
          DbApart(p.curve / p.level, loop.curve / loop.level) > kSteadyTopDb) {
        break;
      }
      steady = b - block - s.start;
    }
    return steady;
  }

  // Whether a loop's level moves (a block of kSteadyBlockSeconds lies more than kMovingLoopDb
  // from the whole loop's level): the sea shore's surf swells and ebbs over its loop, and its
  // first cycles alone would sound steady and too quiet.
  bool LoopMoves(const WaveSource& s) const {
    const double loop = PowerOf(s, s.loopStart, s.loopEnd).level / s.Loop();
    const int32_t block = SamplesOf(kSteadyBlockSeconds, s.rate);
    for (int32_t b = s.loopStart; b + block <= s.loopEnd; b += block) {
      if (DbApart(PowerOf(s, b, b + block).level / block, loop) > kMovingLoopDb) return true;
    }
    return false;
  }

  // A loop longer than kLongestLoopSeconds keeps its first whole cycles within that time; a
  // loop whose level moves its first whole cycles within kLongestMovingLoopSeconds.
  void ShortenLoop(WaveSource& s) const {
    if (!s.looped || s.Loop() <= kLongestLoopSeconds * s.rate || !(s.period >= 1.0)) return;
    const double longest = (LoopMoves(s) ? kLongestMovingLoopSeconds : kLongestLoopSeconds) * s.rate;
    if (s.Loop() <= longest) return;
    const double cycles = std::max(1.0, std::floor(longest / s.period));
    const auto loop = static_cast<int32_t>(std::lround(cycles * s.period));
    const int32_t fade = std::min({SamplesOf(kCrossfadeSeconds, s.rate), loop / 2, s.Before()});
    if (fade < kShortestCrossfade || loop >= s.Loop()) return;
    s.loopEnd = s.loopStart + loop;
    s.crossfade = fade;
  }

  // The wave's samples from its start to its end, or its lead and its loop; a steady lead
  // kept short moves over its last samples into the sound just before the loop, and a
  // shortened loop's last samples from its own sound to the sound one loop length earlier, so
  // that each leads into the loop's first sample as the sample before the loop did.
  std::vector<int16_t> SourceSamples(const WaveSource& s) const {
    const auto data = m_font.data.begin();
    std::vector<int16_t> out(data + s.start, data + s.start + s.Before());
    out.insert(out.end(), data + s.loopStart, data + s.loopStart + s.Loop());
    for (int32_t k = 0; k < s.spliceFade; ++k) {
      const auto i = static_cast<size_t>(s.Before() - s.spliceFade + k);
      const double w = (k + 1.0) / s.spliceFade;
      out[i] = static_cast<int16_t>(std::lround(out[i] * (1.0 - w) + data[s.loopStart - s.spliceFade + k] * w));
    }
    const int32_t loopEnd = s.Before() + s.Loop(), loop = s.Loop();
    for (int32_t k = 0; s.looped && k < s.crossfade; ++k) {
      const auto i = static_cast<size_t>(loopEnd - s.crossfade + k);
      const double w = (k + 1.0) / s.crossfade;
      out[i] = static_cast<int16_t>(std::lround(out[i] * (1.0 - w) + out[i - static_cast<size_t>(loop)] * w));
    }
    return out;
  }

  // The wave shortened by averaging every `factor` samples (the same for the whole wave): the
  // quick estimate of a lower rate that the choice of the rates weighs (it runs for every wave
  // at every step); the wave memory stores each wave through `LowerRate`. With `LowerRate` in
  // the estimate too, the rates chosen hardly moved and the conversion took 3.4 times longer.
  static std::vector<int16_t> Shorten(const std::vector<int16_t>& source, int factor) {
    std::vector<int16_t> out;
    const auto f = static_cast<size_t>(factor);
    for (size_t i = 0; i + f <= source.size(); i += f) {
      int32_t sum = 0;
      for (size_t k = 0; k < f; ++k) sum += source[i + k];
      out.push_back(static_cast<int16_t>(sum / factor));
    }
    return out;
  }

  // The part of the wave's energy that storing it at 1/`factor` of its rate loses: what the
  // shortened wave, read back at the full rate with the chip's linear fetch, misses.
  static double LostShare(const std::vector<int16_t>& source, int factor) {
    const std::vector<int16_t> shortened = Shorten(source, factor);
    double lost = 0, total = 0;
    for (size_t i = 0; i < source.size(); ++i) {
      const double at = (static_cast<double>(i) - (factor - 1) / 2.0) / factor;
      const auto k = static_cast<size_t>(std::clamp(std::floor(at), 0.0, std::max(0.0, shortened.size() - 1.0)));
      const double w = std::clamp(at - static_cast<double>(k), 0.0, 1.0);
      const double next = k + 1 < shortened.size() ? shortened[k + 1] : 0.0;
      const double back = shortened.empty() ? 0.0 : shortened[k] * (1.0 - w) + next * w;
      lost += (source[i] - back) * (source[i] - back);
      total += static_cast<double>(source[i]) * source[i];
    }
    return total > 0 ? lost / total : 0.0;
  }

  static int64_t StoredSamples(const WaveSource& s, int factor) { return (s.Before() + s.Loop()) / factor + 1; }

  // The rate of every wave: each starts at the rate that keeps its parts within what a loop
  // start and length count; while the waves do not fit, the wave whose next halving costs the
  // least for each sample it frees is halved. The cost is the part of the wave's energy the
  // halving loses, against the square root of its part above an eighth of its rate, so that a
  // halving that takes most of a dull wave's little brightness still costs. Waves without high
  // content (mellow pads, basses, sines) give up their rate first; bright waves keep theirs.
  int ChooseFactors() {
    struct Step {
      double cost;
      size_t wave;
      bool operator<(const Step& o) const { return cost > o.cost; }
    };
    std::priority_queue<Step> steps;
    std::vector<std::vector<int16_t>> sources;
    std::vector<double> highs, lost, next;  // per wave: its high part, what it has lost, what the next halving loses
    int64_t total = 0;
    auto push = [&](size_t i) {
      WaveSource& w = m_sources[i];
      if (w.factor >= kMostShortening) return;
      next[i] = LostShare(sources[i], w.factor * 2);
      const double more = (next[i] - lost[i]) / std::sqrt(highs[i] + 1e-6);
      const auto freed = static_cast<double>(StoredSamples(w, w.factor) - StoredSamples(w, w.factor * 2));
      steps.push({std::max(more, 0.0) / std::max(freed, 1.0), i});
    };
    for (size_t i = 0; i < m_sources.size(); ++i) {
      WaveSource& w = m_sources[i];
      while ((w.Before() / w.factor > int64_t{kMaxLoopPart} || w.Loop() / w.factor > int64_t{kMaxLoopPart}) &&
             w.factor < kMostShortening) {
        w.factor *= 2;
      }
      sources.push_back(SourceSamples(w));
      highs.push_back(LostShare(sources.back(), 4));
      lost.push_back(w.factor == 1 ? 0.0 : LostShare(sources.back(), w.factor));
      next.push_back(0.0);
      total += StoredSamples(w, w.factor);
      push(i);
    }
    while (total > static_cast<int64_t>(kSampleBudget) && !steps.empty()) {
      const size_t i = steps.top().wave;
      steps.pop();
      WaveSource& w = m_sources[i];
      total += StoredSamples(w, w.factor * 2) - StoredSamples(w, w.factor);
      w.factor *= 2;
      lost[i] = next[i];
      push(i);
    }
    int64_t longest = 0;
    for (const WaveSource& w : m_sources) longest = std::max(longest, StoredSamples(w, w.factor) - 1);
    return static_cast<int>(longest);
  }

  // The factor a wave is stored at: its chosen factor, moved for a looping wave so that its
  // loop keeps a whole number of samples (the rate, folded into the tuning, moves with it).
  // Cutting the loop to whole samples instead made a looped note up to 5 cents sharp and
  // jump at every pass of its loop.
  static double StoredFactor(const WaveSource& s) {
    if (s.factor == 1 || s.Loop() < s.factor) return s.factor;
    return s.Loop() / std::round(static_cast<double>(s.Loop()) / s.factor);
  }

  bool PlaceWaves(std::string& error) {
    std::vector<int16_t> buffer;
    for (const WaveSource& s : m_sources) {
      const double f = StoredFactor(s);
      const std::vector<int16_t> source = SourceSamples(s);
      buffer = LowerRate(source, f, s.looped ? s.Before() : -1);
      if (buffer.empty() && static_cast<double>(source.size()) >= f) {
        error = "a wave could not be stored at a lower rate";
        return false;
      }
      const auto loopStart = static_cast<uint32_t>(s.Before() / f);
      auto loopLength = static_cast<uint32_t>(std::lround(s.Loop() / f));
      if (s.looped) loopLength = std::min<uint32_t>(loopLength, static_cast<uint32_t>(buffer.size()) - loopStart);
      if (s.looped && loopLength == 0) loopLength = 1;
      if (s.looped && loopStart + loopLength > buffer.size()) buffer.resize(loopStart + loopLength, 0);
      if (s.shortened) FadeOut(buffer, kFadeSeconds * s.rate / f);
      bool ok = false;
      const WaveRef ref = m_writer.AddWave(buffer, s.looped ? loopStart : 0, s.looped ? loopLength : 0, ok);
      if (!ok) {
        error = "a wave does not fit the wave memory";
        return false;
      }
      m_placed[s.key] = PlacedWave{ref, f};
    }
    return true;
  }

  // Root key and fine tune with the sample's rate (after shortening) folded in.
  void Tuning(const Layer& l, int& root, int& fine) const {
    const double rate = m_font.samples[l.sample].rate / double(m_placed.at(KeyOf(l)).factor);
    const double cents = 1200.0 * std::log2(rate / 44100.0) + l.tuneCents;
    const int semis = static_cast<int>(std::lround(cents / 100.0));
    root = l.rootKey - semis;
    fine = static_cast<int>(std::lround(cents)) - 100 * semis;
  }

  // The chip filter nearest `filter`, at `resonance` (-1: the nearest resonance too).
  MatchedFilter Matched(const SoundFontFilter& filter, int resonance) {
    const auto key = std::make_pair(filter, resonance);
    auto known = m_filters.find(key);
    if (known == m_filters.end()) {
      known = m_filters.emplace(key, resonance < 0 ? MatchFilter(filter) : MatchFilter(filter, resonance)).first;
    }
    return known->second;
  }

  // The break keys of an element's cutoff key scaling, within the keys a keyboard plays (the
  // scaling holds its end offsets beyond them): where they fit in four points, each zone's
  // lowest and highest key and the key where its band edge passes the soundfont's cutoff
  // (the heard cutoff is straight between those), else the middle of each zone.
  std::vector<int> CutoffBreaks(const std::vector<Layer>& zones) const {
    std::vector<int> keys;
    for (const Layer& l : zones) {
      keys.push_back(l.keyLow);
      const double edgeAtLow = EdgeCents(l, l.keyLow);
      const double filter = SustainedFilter(l).cents;
      if (l.scaleTuning > 0 && edgeAtLow < filter) {
        const double kink = l.keyLow + (filter - edgeAtLow) / l.scaleTuning;
        if (kink < l.keyHigh) keys.push_back(static_cast<int>(std::lround(kink)));
      }
      keys.push_back(l.keyHigh);
    }
    if (keys.size() > 4) {
      keys.clear();
      for (const Layer& l : zones) keys.push_back((l.keyLow + l.keyHigh) / 2);
    }
    std::vector<int> breaks;
    for (int key : keys) {
      key = std::clamp(key, kLowestBreakKey, kHighestBreakKey);
      if (breaks.empty() || key > breaks.back()) breaks.push_back(key);
    }
    return breaks;
  }

  static const Layer& ZoneAt(const std::vector<Layer>& zones, int key) {
    for (const Layer& l : zones) {
      if (key <= l.keyHigh) return l;
    }
    return zones.back();
  }

  // The band edge of zone `l`'s wave at `key` in absolute cents: half the stored wave's rate,
  // moved by the pitch the key plays.
  double EdgeCents(const Layer& l, int key) const { return 1200.0 * std::log2(kEdgeMargin * 0.5 * FetchHz(l, key) / 8.176); }

  // The rate at which the chip's fetch steps through zone `l`'s stored wave at `key`.
  double FetchHz(const Layer& l, int key) const {
    const double storedRate = m_font.samples[l.sample].rate / double(m_placed.at(KeyOf(l)).factor);
    const double cents = (key - l.rootKey) * l.scaleTuning + l.tuneCents;
    return storedRate * std::pow(2.0, cents / 1200.0);
  }

  // The low-pass a note of `key` on zone `l` should hear: the soundfont's, and no higher than
  // the wave's band edge. Above that edge the chip's linear fetch leaves images of the wave's
  // spectrum that the soundfont player's finer interpolation does not; a wave played far below
  // its root key (or a wave stored at a lower rate) would otherwise sound brighter than it is.
  SoundFontFilter HeardFilter(const Layer& l, int key) const {
    SoundFontFilter filter = SustainedFilter(l);
    const double edge = EdgeCents(l, key);
    if (edge < filter.cents) filter = {edge, 0};
    filter.fetchHz = FetchHz(l, key);
    return filter;
  }

  ElementRecord MakeElement(const ElementZones& element) {
    const std::vector<Layer>& zones = element.kept;
    // Resonance, pan, envelopes and key-to-pitch scaling: those of the zone played most.
    const Layer& most = ZonePlayedMost(zones);
    // The filter: that zone's resonance, the cutoff each break key hears, the first as the
    // element's cutoff and the others through the cutoff key scaling.
    const std::vector<int> breaks = CutoffBreaks(zones);
    const int resonance = Matched(SustainedFilter(most), -1).resonance;
    std::vector<MatchedFilter> filters;
    for (size_t k = 0; k < breaks.size(); ++k) filters.push_back(Matched(HeardFilter(ZoneAt(zones, breaks[k]), breaks[k]), resonance));
    // The element plays at its loudest zone's level; quieter zones add a level offset.
    std::vector<double> zoneDb;
    for (const Layer& l : zones) zoneDb.push_back(LayerDb(l, Matched(SustainedFilter(l), resonance).gainDb));
    const double loudest = *std::min_element(zoneDb.begin(), zoneDb.end());
    std::vector<KeyZone> splits;
    for (size_t i = 0; i < zones.size(); ++i) {
      const Layer& l = zones[i];
      KeyZone z;
      z.highKey = static_cast<uint8_t>(l.keyHigh);
      z.wave = m_placed.at(KeyOf(l)).ref;
      int root = 60, fine = 0;
      Tuning(l, root, fine);
      z.rootKey = static_cast<uint8_t>(std::clamp(root, 0, 127));
      z.fineTune = static_cast<int8_t>(std::clamp(fine, -100, 100));
      z.levelOffset = static_cast<uint8_t>(std::clamp(std::lround((zoneDb[i] - loudest) / kLevelStepDb), 0L, 60L));
      // The soundfont's chorus send is a linear share of the voice's output, as the engine's
      // send levels are (127 sends all of it). Its reverb sends are left out: the soundfont
      // player's reverb adds a fraction of a dB even at a full send, the engine's already more
      // at its power-on send.
      z.chorusSend = static_cast<uint8_t>(std::lround(l.chorusSend * 127 / 1000.0));
      splits.push_back(z);
    }
    ElementRecord e = DefaultElement();
    VoiceTableWriter::SetSplitIndex(e, m_writer.AddKeySplits(splits));
    const MatchedFilter& filter = filters.front();
    e[elem::kKeyLow] = static_cast<uint8_t>(zones.front().keyLow);
    e[elem::kKeyHigh] = static_cast<uint8_t>(zones.back().keyHigh);
    // Level bytes 0 to 99 give levels 0 to 127.
    e[elem::kLevel] = static_cast<uint8_t>(std::clamp(std::lround(LevelFor(loudest) * 99.0 / 127.0), 1L, 99L));
    e[elem::kPanMode] = static_cast<uint8_t>(std::clamp(std::lround((most.pan + 500) / 1000.0 * 14.0), 0L, 14L));
    e[elem::kAttack] = static_cast<uint8_t>(Rate(Seconds(most.attack), 19.7));
    const int level = SustainLevel(most);
    e[elem::kDecay1Level] = e[elem::kDecay2Level] = static_cast<uint8_t>(std::clamp(level, 0, 127));
    // The decay: the line through the decay rates of the element's own zones, else the zone
    // played most's.
    const std::optional<DecayLine> decay = FitDecay(element.own);
    const int decayRate = decay ? static_cast<int>(std::lround(decay->rate)) : DecayRate(most);
    e[elem::kDecay1] = static_cast<uint8_t>(level >= 127 ? 0 : decayRate);
    if (decay && level < 127) {
      e[elem::kAmpKeyScaling] = static_cast<uint8_t>(std::clamp(64L + std::lround(16.0 * decay->slope), 0L, 127L));
      e[elem::kAmpCentre] = static_cast<uint8_t>(std::lround(decay->centre));
    }
    // A hold before the decay: decay 1 falls one level step over the hold time, decay 2 then
    // decays to the sustain level.
    const double hold = Seconds(most.hold);
    if (level < 126 && hold >= kShortestHoldSeconds) {
      e[elem::kDecay2] = e[elem::kDecay1];
      e[elem::kDecay1Level] = 126;
      e[elem::kDecay1] = static_cast<uint8_t>(Rate(hold * kFullDecayDb / kLevelStepDb, 190.0));
    }
    e[elem::kRelease] = static_cast<uint8_t>(std::min(55, Rate(Seconds(most.release), 190.0)));
    const int index = CutoffIndex(filter.cutoff);
    e[elem::kCutoff] = static_cast<uint8_t>(index);
    e[elem::kResonance] = static_cast<uint8_t>(2 * filter.resonance);
    for (size_t k = 0; k < 4; ++k) {
      const size_t i = std::min(k, breaks.size() - 1);
      const int offset = static_cast<int>(std::lround((filters[i].cutoff - synth::tables::Get().cutoff[index]) / 32.0));
      e[elem::kCutoffScaling + k] = static_cast<uint8_t>(breaks[i]);
      e[elem::kCutoffScaling + 4 + k] = static_cast<uint8_t>(std::clamp(64 + offset, 0, 127));
    }
    SetFilterEnvelope(e, most);
    SetVelocityCutoff(e, most);
    SetPitchEnvelope(e, most);
    // Keys that move the pitch by less than a semitone: around that zone's root key.
    e[elem::kKeyToPitch] = KeyToPitch(most.scaleTuning);
    e[elem::kCentreKey] = static_cast<uint8_t>(most.rootKey);
    return e;
  }

  DrumRecord MakeDrum(const Layer& l, int key) {
    const WaveRef ref = m_placed.at(KeyOf(l)).ref;
    int root = 60, fine = 0;
    Tuning(l, root, fine);
    // A zone without key tracking plays its root pitch on every key.
    const int note = l.scaleTuning == 0 ? root : key;
    DrumRecord d = DefaultDrum(ref, static_cast<uint8_t>(std::clamp(root, 0, 127)), static_cast<uint8_t>(std::clamp(note, 0, 127)));
    d[drum::kFineTune] = static_cast<uint8_t>(std::clamp(64 + fine, 0, 127));
    // The instrument's level byte plays as level byte + 1; the drum note level stays full.
    const MatchedFilter filter = Matched(SustainedFilter(l), -1);
    d[drum::kLevel] = static_cast<uint8_t>(std::clamp(std::lround(LevelFor(LayerDb(l, filter.gainDb))) - 1, 0L, 127L));
    d[drum::kCutoff] = static_cast<uint8_t>(CutoffIndex(filter.cutoff));
    d[drum::kResonance] = static_cast<uint8_t>(2 * filter.resonance);
    d[3] = static_cast<uint8_t>(std::clamp(l.exclusive, 0, 127));
    d[4] = static_cast<uint8_t>(std::clamp(std::lround((l.pan + 500) / 1000.0 * 126.0) + 1, 1L, 127L));
    d[drum::kDecay1] = 20;
    d[drum::kDecay2] = static_cast<uint8_t>(l.looped ? std::min(126, 2 * Rate(Seconds(l.release), 190.0)) : 20);
    return d;
  }

  const SoundFont& m_font;
  VoiceTableWriter& m_writer;
  std::vector<WaveSource> m_sources;
  std::map<WaveKey, size_t> m_index;
  std::map<WaveKey, PlacedWave> m_placed;
  std::map<DrumRecord, uint16_t> m_drums;
  std::map<std::pair<SoundFontFilter, int>, MatchedFilter> m_filters;
};

}  // namespace

bool ConvertSoundFont(const SoundFont& font, VoiceTableWriter& writer, ConversionReport& report,
                      std::string& error) {
  return Converter(font, writer).Run(report, error);
}

}  // namespace voicedata
