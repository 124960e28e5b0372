#include "synth/voicedata/SoundFontConverter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace voicedata {

namespace {

// Most zones an element keeps: the key-split offsets are 16 bits.
constexpr size_t kMaxZones = 12;
// Room for the wave memory (16-bit samples, each wave with its guard sample).
constexpr size_t kSampleBudget = kMaxWaveBytes / 2 - 4096;
// The velocity whose layer a program keeps.
constexpr int kLayerVelocity = 100;

// One playable zone: an instrument zone inside a preset zone.
struct Layer {
  int keyLow = 0, keyHigh = 127, velLow = 0, velHigh = 127;
  int sample = -1;
  int rootKey = 60;
  int tuneCents = 0;
  int attenuation = 0;  ///< centibels
  int pan = 0;          ///< -500 .. 500
  int attack = -12000, decay = -12000, sustain = 0, release = -12000;  ///< timecents, cB
  bool looped = false;
  int exclusive = 0;
  int scaleTuning = 100;
  int32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;  ///< absolute sample positions
};

struct WaveSource {
  int32_t start, loopStart, loopEnd, end;
  bool looped;
  int32_t Before() const { return (looped ? loopStart : end) - start; }
  int32_t Loop() const { return looped ? loopEnd - loopStart : 0; }
  auto Key() const { return std::make_tuple(start, loopStart, loopEnd, end, looped); }
};

struct PlacedWave {
  WaveRef ref;
};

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
      l.attack = sum(gen::kAttackVol);
      l.decay = sum(gen::kDecayVol);
      l.sustain = std::clamp(sum(gen::kSustainVol), 0, 1440);
      l.release = sum(gen::kReleaseVol);
      l.looped = (iz.value[gen::kSampleModes] & 1) != 0;
      l.exclusive = iz.value[gen::kExclusiveClass];
      l.scaleTuning = iz.value[gen::kScaleTuning];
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
  return out;
}

// The layers that a note of velocity kLayerVelocity sounds (one channel of stereo pairs).
std::vector<Layer> OneLayer(std::vector<Layer> layers, const SoundFont& font) {
  std::vector<Layer> kept;
  for (const Layer& l : layers) {
    if (l.velLow <= kLayerVelocity && kLayerVelocity <= l.velHigh && (font.samples[l.sample].type & 2) == 0) {
      kept.push_back(l);
    }
  }
  if (kept.empty()) {
    for (const Layer& l : layers) {
      if (l.velLow <= kLayerVelocity && kLayerVelocity <= l.velHigh) kept.push_back(l);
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
double Seconds(int timecents) { return std::pow(2.0, timecents / 1200.0); }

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
    std::vector<std::array<std::vector<Layer>, 2>> elements(128);
    for (int p = 0; p < 128; ++p) elements[p] = SplitElements(programs[p]);
    for (auto& e : elements) {
      for (auto& zones : e) for (const Layer& l : zones) Need(l);
    }
    std::map<int, std::array<const Layer*, 128>> kitNotes;
    for (auto& [program, layers] : kits) {
      auto& notes = kitNotes[program];
      notes.fill(nullptr);
      for (int key = 0; key < 128; ++key) {
        for (const Layer& l : layers) {
          if (l.keyLow <= key && key <= l.keyHigh && l.velLow <= kLayerVelocity && kLayerVelocity <= l.velHigh &&
              (m_font.samples[l.sample].type & 2) == 0) {
            notes[key] = &l;
            break;
          }
        }
        if (notes[key] != nullptr) Need(*notes[key]);
      }
    }
    if (m_sources.empty()) {
      error = "the soundfont has no usable sample";
      return false;
    }
    report.lengthLimit = ChooseLimit();
    if (!PlaceWaves(error)) return false;

    // Voices: programs without layers play program 0's voice (or the first that has one).
    std::array<int16_t, 128> row{};
    int fallback = -1;
    for (int p = 0; p < 128; ++p) {
      if (elements[p][0].empty()) continue;
      std::vector<ElementRecord> records;
      for (const auto& zones : elements[p]) {
        if (!zones.empty()) records.push_back(MakeElement(zones));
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
      if (elements[p][0].empty()) row[p] = static_cast<int16_t>(fallback);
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
  static std::array<std::vector<Layer>, 2> SplitElements(const std::vector<Layer>& layers) {
    std::array<std::vector<Layer>, 2> out;
    for (const Layer& l : layers) {
      for (auto& zones : out) {
        if (zones.empty() || zones.back().keyHigh < l.keyLow) {
          zones.push_back(l);
          break;
        }
      }
    }
    for (auto& zones : out) {
      if (zones.size() <= kMaxZones) continue;
      // Keep evenly spaced zones; each kept one also covers the keys of those dropped after it.
      std::vector<Layer> kept;
      for (size_t i = 0; i < kMaxZones; ++i) {
        const size_t from = i * zones.size() / kMaxZones, to = (i + 1) * zones.size() / kMaxZones;
        Layer l = zones[(from + to) / 2];
        l.keyLow = zones[from].keyLow;
        l.keyHigh = zones[to - 1].keyHigh;
        kept.push_back(l);
      }
      zones = kept;
    }
    return out;
  }

  static WaveSource SourceOf(const Layer& l) { return {l.start, l.loopStart, l.loopEnd, l.end, l.looped}; }

  void Need(const Layer& l) {
    const WaveSource s = SourceOf(l);
    if (m_index.emplace(s.Key(), m_sources.size()).second) m_sources.push_back(s);
  }

  // The shortening factor (a power of two) that brings a wave within `limit` samples.
  static int Factor(const WaveSource& s, int64_t limit) {
    int f = 1;
    while ((s.Before() / f > std::min<int64_t>(limit, kMaxLoopPart) || s.Loop() / f > int64_t{kMaxLoopPart} ||
            (s.Before() + s.Loop()) / f > limit) && f < 1024) {
      f *= 2;
    }
    return f;
  }

  size_t TotalSamples(int64_t limit) const {
    size_t total = 0;
    for (const WaveSource& s : m_sources) total += static_cast<size_t>((s.Before() + s.Loop()) / Factor(s, limit) + 1);
    return total;
  }

  // The largest per-wave length whose waves all fit the budget.
  int ChooseLimit() {
    int64_t low = 64, high = 2 * kMaxLoopPart;
    while (low < high) {
      const int64_t mid = (low + high + 1) / 2;
      if (TotalSamples(mid) <= kSampleBudget) {
        low = mid;
      } else {
        high = mid - 1;
      }
    }
    m_limit = low;
    return static_cast<int>(low);
  }

  bool PlaceWaves(std::string& error) {
    std::vector<int16_t> buffer;
    for (const WaveSource& s : m_sources) {
      const int f = Factor(s, m_limit);
      const int32_t last = s.looped ? s.loopEnd : s.end;
      buffer.clear();
      for (int32_t i = s.start; i + f <= last; i += f) {
        int32_t sum = 0;
        for (int k = 0; k < f; ++k) sum += m_font.data[static_cast<size_t>(i + k)];
        buffer.push_back(static_cast<int16_t>(sum / f));
      }
      const auto loopStart = static_cast<uint32_t>((s.loopStart - s.start) / f);
      auto loopLength = static_cast<uint32_t>(s.Loop() / f);
      if (s.looped) loopLength = std::min<uint32_t>(loopLength, static_cast<uint32_t>(buffer.size()) - loopStart);
      if (s.looped && loopLength == 0) loopLength = 1;
      if (s.looped && loopStart + loopLength > buffer.size()) buffer.resize(loopStart + loopLength, 0);
      bool ok = false;
      const WaveRef ref = m_writer.AddWave(buffer, s.looped ? loopStart : 0, s.looped ? loopLength : 0, ok);
      if (!ok) {
        error = "a wave does not fit the wave memory";
        return false;
      }
      m_placed[s.Key()] = PlacedWave{ref};
      m_factor[s.Key()] = f;
    }
    return true;
  }

  // Root key and fine tune with the sample's rate (after shortening) folded in.
  void Tuning(const Layer& l, int& root, int& fine) const {
    const double rate = m_font.samples[l.sample].rate / double(m_factor.at(SourceOf(l).Key()));
    const double cents = 1200.0 * std::log2(rate / 44100.0) + l.tuneCents;
    const int semis = static_cast<int>(std::lround(cents / 100.0));
    root = l.rootKey - semis;
    fine = static_cast<int>(std::lround(cents)) - 100 * semis;
  }

  ElementRecord MakeElement(const std::vector<Layer>& zones) {
    std::vector<KeyZone> splits;
    for (const Layer& l : zones) {
      KeyZone z;
      z.highKey = static_cast<uint8_t>(l.keyHigh);
      z.wave = m_placed.at(SourceOf(l).Key()).ref;
      int root = 60, fine = 0;
      Tuning(l, root, fine);
      z.rootKey = static_cast<uint8_t>(std::clamp(root, 0, 127));
      z.fineTune = static_cast<int8_t>(std::clamp(fine, -100, 100));
      // Attenuation beyond the first zone's is carried by each zone's level offset.
      z.levelOffset = static_cast<uint8_t>(std::clamp((l.attenuation - zones[0].attenuation) * 4 / 10 * 10 / 375, 0, 60));
      splits.push_back(z);
    }
    ElementRecord e = DefaultElement();
    VoiceTableWriter::SetSplitIndex(e, m_writer.AddKeySplits(splits));
    const Layer& first = zones.front();
    e[elem::kKeyLow] = static_cast<uint8_t>(first.keyLow);
    e[elem::kKeyHigh] = static_cast<uint8_t>(zones.back().keyHigh);
    // Attenuation: 0.4 of the stored centibels, as soundfont players apply it.
    const double db = first.attenuation * 0.04;
    e[elem::kLevel] = static_cast<uint8_t>(std::clamp(std::lround(99.0 * std::pow(10.0, -db / 20.0)), 1L, 99L));
    e[elem::kPanMode] = static_cast<uint8_t>(std::clamp(std::lround((first.pan + 500) / 1000.0 * 14.0), 0L, 14L));
    e[elem::kAttack] = static_cast<uint8_t>(Rate(Seconds(first.attack), 19.7));
    const double sustainDb = first.sustain / 10.0;
    const int level = sustainDb >= 95 ? 0 : static_cast<int>(std::lround(127.0 - sustainDb / 0.375 / 2.0));
    e[elem::kDecay1Level] = e[elem::kDecay2Level] = static_cast<uint8_t>(std::clamp(level, 0, 127));
    e[elem::kDecay1] = static_cast<uint8_t>(level >= 127 ? 0 : Rate(Seconds(first.decay), 190.0));
    e[elem::kRelease] = static_cast<uint8_t>(std::min(55, Rate(Seconds(first.release), 190.0)));
    return e;
  }

  DrumRecord MakeDrum(const Layer& l, int key) {
    const WaveRef ref = m_placed.at(SourceOf(l).Key()).ref;
    int root = 60, fine = 0;
    Tuning(l, root, fine);
    // A zone without key tracking plays its root pitch on every key.
    const int note = l.scaleTuning == 0 ? root : key;
    DrumRecord d = DefaultDrum(ref, static_cast<uint8_t>(std::clamp(root, 0, 127)), static_cast<uint8_t>(std::clamp(note, 0, 127)));
    d[drum::kFineTune] = static_cast<uint8_t>(std::clamp(64 + fine, 0, 127));
    const double db = l.attenuation * 0.04;
    const auto level = static_cast<uint8_t>(std::clamp(std::lround(127.0 * std::pow(10.0, -db / 20.0)), 1L, 127L));
    d[drum::kLevel] = level;
    d[2] = level;
    d[3] = static_cast<uint8_t>(std::clamp(l.exclusive, 0, 127));
    d[4] = static_cast<uint8_t>(std::clamp(std::lround((l.pan + 500) / 1000.0 * 126.0) + 1, 1L, 127L));
    d[drum::kDecay1] = 20;
    d[drum::kDecay2] = static_cast<uint8_t>(l.looped ? std::min(126, 2 * Rate(Seconds(l.release), 190.0)) : 20);
    return d;
  }

  const SoundFont& m_font;
  VoiceTableWriter& m_writer;
  std::vector<WaveSource> m_sources;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, bool>, size_t> m_index;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, bool>, PlacedWave> m_placed;
  std::map<std::tuple<int32_t, int32_t, int32_t, int32_t, bool>, int> m_factor;
  std::map<DrumRecord, uint16_t> m_drums;
  int64_t m_limit = 2 * kMaxLoopPart;
};

}  // namespace

bool ConvertSoundFont(const SoundFont& font, VoiceTableWriter& writer, ConversionReport& report,
                      std::string& error) {
  return Converter(font, writer).Run(report, error);
}

}  // namespace voicedata
