#pragma once
// A part's parameter image (one byte per multi-part address) and its run-time state.

#include <array>
#include <cstdint>

namespace synth {

/// Indexes of the parameter image: the first block (addresses 00-28) at 0-40, the second
/// block (addresses 30-6E) at 41-103.
namespace pp {
inline constexpr int kReserve = 0, kBankMsb = 1, kBankLsb = 2, kProgram = 3, kRxChannel = 4;
inline constexpr int kPoly = 5, kSameKey = 6, kPartMode = 7, kNoteShift = 8;
inline constexpr int kDetuneHigh = 9, kDetuneLow = 10, kVolume = 11;
inline constexpr int kVelDepth = 12, kVelOffset = 13, kPan = 14, kNoteLow = 15, kNoteHigh = 16;
inline constexpr int kDry = 17, kChorus = 18, kReverb = 19, kVariation = 20;
inline constexpr int kVibRate = 21, kVibDepth = 22, kVibDelay = 23;
inline constexpr int kCutoff = 24, kResonance = 25, kAttack = 26, kDecay = 27, kRelease = 28;
/// Controller sources: six depths each (pitch, filter, amplitude, LFO pitch, LFO filter,
/// LFO amplitude).
inline constexpr int kModWheel = 29, kBend = 35;
inline constexpr int kRx = 41;  ///< 17 receive switches, in rx:: order
inline constexpr int kScaleTuning = 58;  ///< 12 bytes, C to B
inline constexpr int kChannelPressure = 70, kKeyPressure = 76;
inline constexpr int kAc1Number = 82, kAc1 = 83, kAc2Number = 89, kAc2 = 90;
inline constexpr int kPortaSwitch = 96, kPortaTime = 97;
inline constexpr int kPegInitial = 98, kPegAttack = 99, kPegReleaseLevel = 100;
inline constexpr int kPegReleaseTime = 101, kVelLow = 102, kVelHigh = 103;
inline constexpr int kImageSize = 104;
/// Depth offsets inside a controller source.
inline constexpr int kPitch = 0, kFilter = 1, kAmp = 2, kLfoPitch = 3, kLfoFilter = 4;
inline constexpr int kLfoAmp = 5;
/// The image index of a multi-part address low byte (00-28, 30-6E); -1 for none.
constexpr int FromAddress(int low) {
  return low <= 0x28 ? low : (low >= 0x30 && low <= 0x6E ? low - 0x30 + 41 : -1);
}
}  // namespace pp

/// Receive switches (offsets from pp::kRx).
namespace rx {
inline constexpr int kPitchBend = 0, kChannelPressure = 1, kProgram = 2, kControl = 3;
inline constexpr int kKeyPressure = 4, kNotes = 5, kRpn = 6, kNrpn = 7, kModulation = 8;
inline constexpr int kVolume = 9, kPan = 10, kExpression = 11, kSustain = 12;
inline constexpr int kPortamento = 13, kSostenuto = 14, kSoftPedal = 15, kBankSelect = 16;
}  // namespace rx

/// Cached controller sums, each behind a dirty bit.
enum SumKind : int { kSumFilter, kSumPitch, kSumAmp, kSumLfoFilter, kSumLfoPitch, kSumLfoAmp };

inline constexpr uint8_t kNoVoice = 255;

struct PartRecord {
  std::array<uint8_t, pp::kImageSize> image{};

  // Sound in use.
  int bankMsb = 0, bankLsb = 0, program = 0;
  const uint8_t* voice = nullptr;
  int kit = 0;
  /// Remembered banks: normal parts by MSB 121 / others, drum parts by 127 / 120 / others.
  int lastValidMsb = 0;
  std::array<uint8_t, 2> lsb121{}, lsbOther{};  ///< LSB, program
  std::array<uint8_t, 2> drum127{}, drum120{}, drumOther{};
  int previousMode = 0;

  // Controllers.
  int modulation = 0, expression = 127, channelPressure = 0, pitchBend = 8192;
  std::array<uint8_t, 128> keyPressure{};
  int ac1Value = 0, ac2Value = 0;
  bool softPedal = false;
  int portaControlKey = 60;
  int rpnMsb = 127, rpnLsb = 127, nrpnMsb = 127, nrpnLsb = 127;
  uint8_t rpnFlags = 0, nrpnFlags = 0;  ///< bit 0 LSB, bit 1 MSB received, bit 2 complete
  bool dataMsbReceived = false, dataLsbReceived = false;
  int dataEntry = 0, dataLsb = 0;
  int fineTune = 0, coarseTune = 0;
  int modRangeMsb = 0, modRangeLsb = 0, modRange = 0;
  int bendRange = 2;

  // Notes.
  uint8_t noteHead = kNoVoice, noteTail = kNoVoice;
  int heldCount = 0, soundingCount = 0;
  int lastKey = 60, programAtNote = 0, lastVelocity = 0;
  bool portaFromControl = false;
  bool sustain = false, sostenuto = false;
  std::array<uint8_t, 8> monoStack{};
  int monoCount = 0;
  std::array<uint8_t, 2> monoVoices{kNoVoice, kNoVoice};
  std::array<uint8_t, 2> lastNoteVoices{kNoVoice, kNoVoice};
  uint8_t monoState = 0;
  bool monoSounding = false;

  // Cache.
  uint8_t dirty = 0x3F;
  std::array<int, 6> sums{};
  int levelMeter = 0;
  int levelProduct = 128;
  int bendOffset = 0;  ///< cents

  int Rx(int which) const { return image[pp::kRx + which]; }
  int Mode() const { return image[pp::kPartMode]; }
  bool Drum() const { return image[pp::kPartMode] != 0; }
  bool Mono() const { return image[pp::kPoly] == 0; }
};

}  // namespace synth
