#pragma once

#include <array>
#include <cstdint>

namespace synth {

class EffectDsp;
struct ModulatedDelayMap;
struct ReverbTarget;

/// Effect units of the converter.
enum EffectUnit : int { kUnitReverb = 0, kUnitChorus = 1, kUnitVariation = 2, kUnitReturns = 3 };

/// Turns the effect parameters (per unit a type and 16 values) into the effect section's
/// coefficient codes and delay registers: keeps a register image, loads a type's stored image
/// and defaults, converts each parameter through tables and formulas and pushes what changed.
/// Runs on the control thread; allocates nothing after construction.
class EffectParamConverter {
 public:
  /// Binds the effect section (not owned). [control thread]
  explicit EffectParamConverter(EffectDsp& dsp);

  /// Loads the returns, reverb, chorus and variation types with their defaults, converts and
  /// pushes them, then un-mutes the three returns. [control thread]
  void Initialise();
  /// Passes the rate to the effect section and reconverts reverb, chorus and variation from
  /// the current parameter values. [control thread]
  void SetConverterRate(int rate);
  /// Sets a unit's type (for the variation `type` is the group and `number` the number),
  /// clears its engine, loads image and defaults and converts everything. [control thread]
  void SetEffectType(int unit, int type, int number = 0);
  /// Checks, stores and converts one parameter; false when rejected. [control thread]
  bool SetEffectParameter(int unit, int index, int value);
  /// Whether `value` is accepted for `index` of the unit's current type. [any thread]
  bool CheckEffectParameter(int unit, int index, int value) const;
  /// Mutes or un-mutes one return (0 to 2) or all (255). [control thread]
  void MuteEffectReturn(int engine, bool mute);
  /// Clears all engines of the effect section. [control thread]
  void ClearEffects();

  /// The register image: a slot's code, a register's delay (44100 Hz scale). [any thread]
  uint16_t Code(int slot) const { return m_codes[slot]; }
  int32_t Delay(int reg) const { return m_delays[reg]; }
  /// A unit's stored parameter value. [any thread]
  int Parameter(int unit, int index) const { return m_params[unit][index]; }
  /// The sample rate the registers are computed for. [any thread]
  int Rate() const { return m_rate; }

 private:
  int RangeSetOf(int unit) const;
  void LoadImage(int unit);
  void LoadDefaults(int unit);
  void ConvertAll(int unit);
  void Convert(int unit, int index);
  void PushUnit(int unit);
  void SetCode(int slot, int code);
  void SetDelay(int reg, int value);
  void Design(int order, int kind, int frequencyIndex, int gainIndex, int resonance,
              const int* slots);

  void ConvertReverb(int index);
  void ConvertVariationReverb(int index);
  void ConvertReverbOn(const ReverbTarget& target, int index);
  int ReverbTypeOf(const ReverbTarget& target) const;
  void ReverbTime(const ReverbTarget& target);
  void ReverbDiffusion(const ReverbTarget& target);
  void ReverbDensity(const ReverbTarget& target);
  /// The room rule of reverb types 9, 10 and 12: line lengths and taps, and line decays.
  void RoomLengths();
  void RoomDecay();
  void ConvertChorus(int index);
  /// Indexes 0 to 3, 13 and 14 of the chorus and the variation's modulated delays.
  void ConvertModulatedDelay(const ModulatedDelayMap& map, const uint16_t* v, bool phase,
                             int index);
  void ConvertVariation(int index);
  void VariationDryWet();
  void ConvertGroup0Delays(int index);
  /// Low (first sections) or high (second sections) EQ of both variation input channels.
  void DesignInputEq(bool low, int kind, int frequencyIndex, int gainIndex);
  void ConvertSmoothedModulation(int index);
  void SmoothModulationVoices();
  void ApplyModulationMode();
  void ConvertGroup1(int index);
  void ConvertGroup2(int index);
  /// What a group-2 type sets on type load, beyond its image.
  void ConvertGroup2TypeLoad();
  void ConvertReflections(int index);
  /// A shelf of `kind` split over two first-order sections: the first takes half the gain
  /// index's boost or cut, the second the rest.
  void SplitShelf(int kind, int frequency, int gain, const int* first, const int* second);
  void ConvertGroup3(int index);
  /// What a group-3 type sets on type load, beyond its image.
  void ConvertGroup3TypeLoad();
  /// A first-order section of the variation from its frequency and gain parameter indexes
  /// (a negative gain index designs at 0 dB).
  void DesignVariationSection(int kind, int frequencyIndex, int gainIndex,
                              const std::array<int, 3>& slots);
  void ConvertReturns(int index);

  int DelaySamples(int tenthsMs) const;
  int FineDelaySamples(int hundredthsMs) const;

  EffectDsp& m_dsp;
  int m_rate = 44100;
  int m_types[4] = {1, 0, 0, 0};
  int m_variationNumber = 0;
  uint16_t m_params[4][16] = {};
  uint16_t m_codes[192] = {};
  int32_t m_delays[64] = {};
  bool m_batch = false;
  bool m_muted[3] = {};
  float m_prewarped[62] = {};
};

}  // namespace synth
