#pragma once
// The effect settings that system-exclusive messages write (the effect image and the
// compatibility effect block) and their translation into the chip's effect control: type
// mapping, parameter sends, type changes with their return ramps, return and send levels,
// the variation effect's system and insertion connections.

#include <array>
#include <cstdint>

namespace synth {

class ChipPort;
struct PartRecord;

/// Offsets of the effect image (addresses in order without gaps).
namespace fx {
inline constexpr int kReverbType = 0, kReverbParams = 2, kReverbReturn = 12, kReverbPan = 13;
inline constexpr int kReverbParams11 = 14;
inline constexpr int kChorusType = 20, kChorusParams = 22, kChorusReturn = 32, kChorusPan = 33;
inline constexpr int kChorusToReverb = 34, kChorusParams11 = 35;
inline constexpr int kVariationType = 41, kVariationParams = 43, kVariationReturn = 63;
inline constexpr int kVariationPan = 64, kVariationToReverb = 65, kVariationToChorus = 66;
inline constexpr int kConnection = 67, kVariationPart = 68, kControlDepths = 69;
inline constexpr int kVariationParams11 = 74, kImageSize = 80;
/// The image offset of an address low byte of the effect block (02 01 xx); -1 for none.
constexpr int FromAddress(int low) {
  if (low <= 0x0D) return low;
  if (low >= 0x10 && low <= 0x15) return low - 0x10 + 14;
  if (low >= 0x20 && low <= 0x2E) return low - 0x20 + 20;
  if (low >= 0x30 && low <= 0x35) return low - 0x30 + 35;
  if (low >= 0x40 && low <= 0x60) return low - 0x40 + 41;
  if (low >= 0x70 && low <= 0x75) return low - 0x70 + 74;
  return -1;
}
}  // namespace fx

/// What the effect settings read of the engine.
struct EffectContext {
  const std::array<PartRecord, 16>* parts = nullptr;
  const int* masterVolume = nullptr;
};

class EffectSettings {
 public:
  EffectSettings(ChipPort& chip, EffectContext context) : m_chip(chip), m_ctx(context) {}

  /// Power-on: native defaults, return slot codes, returns sent, then the effect reset.
  void Initialise();
  /// Loads the native or compatibility default image.
  void LoadDefaults(bool compatibility);
  /// Every reset: mute, map and send all units, recompute levels, start ramps, unmute.
  void Reset();
  /// A stored image item changed (after the value was clamped into the image).
  void ApplyItem(int offset);
  /// A type item arrived: loads the type's defaults into the image, then applies the type.
  void TypeChanged(int unit);
  /// Per tick: ramps, insertion levels, insertion control.
  void Tick();
  /// The compatibility effect block entry `index` (0-15 for 40 01 30-3F) changed.
  void ApplyCompatEntry(int index);

  std::array<uint8_t, fx::kImageSize>& Image() { return m_image; }
  std::array<uint8_t, 16>& CompatBlock() { return m_compat; }
  const std::array<uint8_t, fx::kImageSize>& Image() const { return m_image; }
  /// Whether the variation is a system effect (connection 1).
  bool SystemConnection() const { return m_image[fx::kConnection] == 1; }
  /// The variation's insertion part (127: none).
  int InsertionPart() const { return m_image[fx::kVariationPart]; }
  bool ChorusStereoInput() const { return m_chorusStereo; }
  bool VariationStereoInput() const { return m_variationStereo; }
  /// Algorithm numbers as mapped (reverb, chorus, variation class, variation).
  int ReverbAlgorithm() const { return m_reverbAlgorithm; }
  int ChorusAlgorithm() const { return m_chorusAlgorithm; }
  int VariationAlgorithm() const { return m_variationAlgorithm; }
  int VariationClass() const { return m_variationClass; }
  /// The insertion level registers' current values (for tests).
  const std::array<int, 8>& InsertionRegisters() const { return m_insertionNow; }

 private:
  void MapType(int unit);
  void CopyToWorkingSet(int unit);
  void SendType(int unit);
  void SendParameter(int unit, int index);
  void SendUnit(int unit);
  void ChangeType(int unit);
  void ReturnsChanged(int index);
  void ReverbReturnCoefficients();
  void ComputeStereoInputs();
  void ComputeInsertionLevels();
  void StartRamp(int unit);
  void WriteSlot(int slot, int code);
  void WriteRegister(int reg, int value) { WriteSlot((reg - 512) / 2, value); }
  void Mute(int unit, bool mute);
  void ClearReturnRegisters(int unit);
  void InsertionControlStep();
  void CopyToWorkingSetReturnsOnly();
  uint8_t ImageByte(int offset) const { return m_image[offset]; }

  ChipPort& m_chip;
  EffectContext m_ctx;
  std::array<uint8_t, fx::kImageSize> m_image{};
  std::array<uint8_t, 16> m_compat{};
  std::array<std::array<uint16_t, 16>, 4> m_working{};
  uint16_t m_savedVariation10 = 0;
  std::array<uint16_t, 192> m_codes{};
  bool m_writeLock = false;
  bool m_sendingReturns = false;
  int m_reverbAlgorithm = 0, m_chorusAlgorithm = 0, m_variationAlgorithm = 0;
  int m_variationClass = 0;
  bool m_chorusStereo = false, m_variationStereo = false;
  std::array<int, 3> m_ramp{};  ///< running ramp values (0: stopped)
  std::array<bool, 3> m_rampOn{};
  int m_variationLimit = -128;
  std::array<int, 8> m_insertionTarget{}, m_insertionNow{};
  int m_insertionApplied = 0;
};

}  // namespace synth
