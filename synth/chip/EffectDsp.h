#pragma once

#include <cstdint>
#include <vector>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/CycleCounter.h"
#include "synth/chip/EffectParams.h"
#include "synth/chip/PhaseShifter.h"
#include "synth/chip/ReverbNetwork.h"

namespace synth {

/// Effect flag bits of EffectDsp.
namespace effectflag {
inline constexpr uint32_t kReverb = 1;
inline constexpr uint32_t kChorus = 2;
inline constexpr uint32_t kVariation = 4;
inline constexpr uint32_t kVariationGate = 0x1000;
}  // namespace effectflag

/// The processor an effect engine runs.
enum class EffectProcessor : uint8_t {
  None,            ///< no valid type: the engine is off
  Empty,           ///< the sends pass to the return mixer unchanged
  ReverbNetwork,
  ReverbPassThrough,
  ChorusTwoVoice,
  ChorusThreeVoice,
  ModDelayTwo,
  ModDelayThree,
  SmoothedModDelay,
  AmpModFour,
  AmpModTwo,
  MultiTapDelay,
  InputFilters,
  PhaseShifter,
  EarlyReflections,
  Distortion,
  FilterChain,
  VariationReverb,
  SweptFilter,
  DelayNetwork,
};

/// The chip's effect section: reverb, chorus and variation engines sharing 192 coefficient
/// slots and 64 delay registers, each with its own delay memory, run once per block on the mix
/// buffer, with input trims, start and tail rules and return mixers. Memory is allocated by
/// Create; nothing is allocated while rendering.
class EffectDsp {
 public:
  /// Allocates the three delay memories; false (nothing kept) when allocation fails.
  /// [control thread]
  bool Create();
  /// Binds the mix buffer (kMixFloats, not owned), chooses the vector trims and return mixers
  /// when allowed, then rate 44100, reverb type 1, chorus 0, variation 0/0, all on, cleared.
  /// [control thread]
  void Initialise(float* mix, bool vectorAllowed, EngineBuildType buildType);

  /// Sets the rate (Hz) and its derived factors; rebuilds the slot records. [control thread]
  void SetSampleRate(int rate);
  /// Selects the reverb processor (types 1 to 18 valid). [control thread]
  void SetReverbType(int type);
  /// Selects the chorus processor. [control thread]
  void SetChorusType(int type);
  /// Selects the variation processor by group (0 to 3) and number. [control thread]
  void SetVariationType(int group, int number);
  /// Switch an engine between its type's processor and the off processor, clearing it.
  void SetReverbOn(bool on);
  void SetChorusOn(bool on);
  void SetVariationOn(bool on);
  /// The variation gate of the reduced build (ignored in other builds). [control thread]
  void SetVariationGate(bool on);

  /// Converts a 10-bit code by the slot's kind for the current variation group and rebuilds
  /// the slot's record; slots not written in the group are ignored. [control thread]
  void WriteParameter(int slot, int code);
  /// Stores value * (rate / 44100 above 44100) when the register is valid for the group.
  void WriteDelay(int reg, int value);
  /// Zeroes an engine's memory and state (0 reverb, 1 chorus, 2 variation), the return levels
  /// (3), the three engines (15) or all (255). [control thread]
  void ClearEngine(int engine);

  /// One block of the effect stage on the mix buffer. [audio thread]
  void RunEffectStage();

  /// Effect flags (effectflag bits). [any thread]
  uint32_t Flags() const { return m_flags; }
  /// The processor of engine 0 reverb, 1 chorus, 2 variation. [any thread]
  EffectProcessor Processor(int engine) const { return m_processor[engine]; }
  /// The coefficient memory. [any thread]
  const EffectParams& Params() const { return m_params; }
  /// Return level of engine 0 to 2. [any thread]
  float ReturnLevel(int engine) const { return m_engines[engine].returnLevel; }
  /// Whether engine 0 to 2 is running (input seen, tail not over). [any thread]
  bool Running(int engine) const { return m_engines[engine].running; }
  /// Load figures: whole stage, reverb, chorus, variation. [any thread]
  int32_t StageLoad() const { return m_stageLoad.Value(); }
  int32_t EngineLoad(int engine) const { return m_engines[engine].load.Value(); }
  /// Current variation group (0 to 3). [any thread]
  int VariationGroup() const { return m_variationGroup; }
  /// The sample rate. [any thread]
  int Rate() const { return m_rate; }

  /// True when no sample of the run has magnitude 1.0 or more. [any thread]
  static bool RunIsSilent(const float* run);
  static bool RunIsSilent(const float* left, const float* right);

 private:
  struct EngineRun {
    bool running = false;
    bool sounding = false;
    int silentBlocks = 0;
    float returnLevel = 0.0f;
    AverageLoad load;
  };
  struct ChorusState {
    InputConditioning left, right;
    int32_t phase = 0;
    int32_t whole[3] = {};
    float fraction[3] = {};
  };
  struct VariationState {
    InputConditioning left, right;
    FirstOrder sections[6];
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // second-order section
    int32_t phase[2] = {};
    int32_t whole[4] = {};
    float fraction[4] = {};
    float smooth[4] = {};
    float amp[4] = {1, 1, 1, 1};
    float tapPrev[2] = {};
    PhaseShifterState phaser;
    float s1[2] = {};
    float s2[2] = {};
    ReverbState reverb;
  };

  void SelectReverb();
  void SelectChorus();
  void SelectVariation();
  void RebuildSlot(int slot);
  void RebuildCommonSlot(int slot);
  void RebuildVariationSlot(int slot);
  void ClearMemory(int engine);

  void TrimEffectInputs();
  void MixReverbReturn(float from, float to);
  void MixChorusReturn(float from, float to);
  void MixVariationReturn(float from, float to);
  void RunEngine(int engine);
  void RunProcessor(int engine);
  float StepReturnLevel(int engine);

  void RunReverb();
  void RunChorus(bool threeVoices);
  void RunVariation();
  void RunModDelay(int voices);
  void RunSmoothedModDelay(bool amplitude);
  void RunAmpModTwo();
  void RunMultiTap();
  void RunInputFilters();
  void RunPhaseShifter();
  void RunEarlyReflections();
  void RunDistortion(bool shape);
  void RunVariationReverb();
  void RunSweptFilter();
  void SweptSectionsVector(float* wetLeft, float* wetRight);
  void RunDelayNetwork();
  void VariationMonoInput(float* mono, int slotLeft, int slotRight, int dryLeft, int dryRight);

  EngineBuildType m_buildType = EngineBuildType::Full;
  bool m_vector = false;
  float* m_mix = nullptr;
  int m_rate = 44100;
  float m_ratio = 1.0f;      // rate / 44100
  float m_inverse = 1.0f;    // 44100 / rate
  float m_depthUnit = 2048;  // 2048 * ratio
  float m_blockDecay = 0.0f;
  uint32_t m_flags = 0;
  int m_reverbType = 1;
  int m_chorusType = 0;
  int m_variationGroup = 0;
  int m_variationNumber = 0;
  bool m_on[3] = {true, true, true};
  bool m_gate = false;
  EffectProcessor m_processor[3] = {};
  EffectProcessor m_typeProcessor[3] = {};
  EffectParams m_params;
  std::vector<float> m_memory[3];
  DelayLine m_line[3];
  ReverbState m_reverbState;
  FirstOrder m_reverbInput[2];
  ChorusState m_chorus;
  VariationState m_variation;
  EngineRun m_engines[3];
  AverageLoad m_stageLoad;
};

}  // namespace synth
