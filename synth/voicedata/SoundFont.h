#pragma once
// A reader of soundfont 2 files: the preset, instrument and sample headers with their zones'
// generators, and the 16-bit sample data. Every count and offset is bounded by the file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voicedata {

/// Generator numbers used by the converter.
namespace gen {
inline constexpr int kStartOffset = 0, kEndOffset = 1, kStartLoopOffset = 2, kEndLoopOffset = 3;
inline constexpr int kStartCoarse = 4, kModEnvToPitch = 7, kFilterFc = 8, kFilterQ = 9, kModEnvToFilterFc = 11;
inline constexpr int kEndCoarse = 12, kChorusSend = 15, kPan = 17, kDelayModEnv = 25, kAttackModEnv = 26;
inline constexpr int kHoldModEnv = 27, kDecayModEnv = 28, kSustainModEnv = 29, kReleaseModEnv = 30;
inline constexpr int kDelayVol = 33, kAttackVol = 34;
inline constexpr int kHoldVol = 35, kDecayVol = 36, kSustainVol = 37, kReleaseVol = 38;
inline constexpr int kInstrument = 41, kKeyRange = 43, kVelRange = 44, kStartLoopCoarse = 45;
inline constexpr int kAttenuation = 48, kEndLoopCoarse = 50, kCoarseTune = 51, kFineTune = 52;
inline constexpr int kSampleId = 53, kSampleModes = 54, kScaleTuning = 56, kExclusiveClass = 57;
inline constexpr int kRootKey = 58, kCount = 61;
}  // namespace gen

/// One zone's generators (unset ones hold their defaults; `set` marks those given).
struct Zone {
  std::array<int32_t, gen::kCount> value{};
  std::array<bool, gen::kCount> set{};
  int KeyLow() const { return value[gen::kKeyRange] & 0xFF; }
  int KeyHigh() const { return (value[gen::kKeyRange] >> 8) & 0xFF; }
  int VelLow() const { return value[gen::kVelRange] & 0xFF; }
  int VelHigh() const { return (value[gen::kVelRange] >> 8) & 0xFF; }
};

struct SampleHeader {
  std::string name;
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0, rate = 44100;
  int originalPitch = 60;
  int pitchCorrection = 0;
  int type = 1;
};

struct Instrument {
  std::string name;
  std::vector<Zone> zones;  ///< global zone merged into each
};

struct Preset {
  std::string name;
  int program = 0, bank = 0;
  std::vector<Zone> zones;  ///< each names an instrument
};

class SoundFont {
 public:
  /// Reads `path`; nothing (and `error` set) for a file that is not a sound soundfont.
  static std::optional<SoundFont> Load(const std::string& path, std::string& error);

  std::vector<Preset> presets;
  std::vector<Instrument> instruments;
  std::vector<SampleHeader> samples;
  std::vector<int16_t> data;  ///< the sample data
};

}  // namespace voicedata
