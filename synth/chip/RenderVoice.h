#pragma once

#include <cstdint>

#include "synth/chip/ChipConstants.h"

namespace synth {

struct ChipChannel;
struct ChipShared;

/// One render voice of the chip: the control state that a keyed-on channel hands it and the
/// per-block steps that turn it into one block of fetched samples, filter values and gains.
/// The sample fetch and the filter-and-mix are separate (SampleFetch.h, VoiceMixer.h).
struct RenderVoice {
  /// Back to idle: flags 0, envelope in stage 4 at level 0x100000 with start gain 0. [audio]
  void Reset();
  /// Starts the voice from `channel`'s registers; links it to the channel. [audio thread]
  void Start(const ChipChannel& channel, const ChipShared& shared);
  /// Applies a write of register `reg` (already stored in `channel`) when linked. [audio]
  void ApplyRegister(uint32_t reg, const ChipChannel& channel, const ChipShared& shared);
  /// The per-block control steps in order: LFO, increment, cutoff, envelope, levels. [audio]
  void StepControls(const ChipShared& shared);
  /// The status byte of the last selected kind. [audio thread]
  uint32_t Status() const;

  // Flags and status.
  uint32_t statusKind = 0;
  uint32_t flags = 0;
  const ChipChannel* channel = nullptr;

  // LFO.
  int32_t lfoPhase = 0;
  int32_t lfoIncrement = 0;
  int32_t lfoSigned = 0;
  int32_t lfoUnsigned = 0;
  const uint32_t* lfoSignedTable = nullptr;
  const uint32_t* lfoUnsignedTable = nullptr;
  int pitchShift = 19;
  int filterShift = 5;
  int ampShift = 6;
  int32_t ampDepth = 0;
  int32_t filterDepth = 0;
  int32_t pitchDepth = 0;

  // Sample playback. The wave address is a byte offset into the wave memory.
  uint32_t waveAddress = 0;
  int32_t loopStart = 0;
  int32_t loopLength = 0;
  int32_t loopFraction = 0;
  int32_t position = 0;
  int32_t fraction = 0;
  int32_t baseIncrement = 0;
  int32_t increment = 0;
  bool eightBit = false;
  bool fetchChecked = false;  ///< the wave's range lies partly outside the memory

  // Filter.
  float damping = 2.0f;
  int32_t cutoff = 0;
  int32_t targetCutoff = 0;
  int32_t glideRate = 0;
  int32_t jumpCounter = 0;
  float coefStart = 0.0f;
  float coefEnd = 0.0f;
  float band = 0.0f;
  float low = 0.0f;

  // Amplitude envelope.
  int stage = 4;
  int32_t level = 0x100000;
  int32_t holdCounter = 0;
  int32_t attackStart = 0;
  int32_t target = 0;
  int32_t attackRate = 0;
  int32_t stageRate = 0;
  float slope = 0.0f;
  float offset = 0.0f;
  float gainStart = 0.0f;
  float gainEnd = 0.0f;

  // Levels: ramps and codes, and the gains dry L/R, reverb, chorus L/R, variation L/R.
  int32_t total = 0;
  int32_t totalTarget = 0;
  int32_t leftTarget = 0;
  int32_t rightTarget = 0;
  int32_t panLeft = 0;
  int32_t panRight = 0;
  int32_t dry = 0;
  int32_t reverb = 0;
  int32_t chorus = 0;
  int32_t variation = 0;
  float sendGain[7] = {};
  float sendGainPrev[7] = {};

  // Timing counters (processor cycles / 128).
  int32_t controlCycles = 0;
  int32_t fetchCycles = 0;
  int32_t mixCycles = 0;

 private:
  void StartEnvelope(const ChipChannel& c, const ChipShared& shared);
  void SetEnvelopeTarget(const ChipChannel& c, const ChipShared& shared);
  void SetFilter(uint32_t reg1024, const ChipShared& shared);
  void SetGlide(uint32_t reg1088, const ChipShared& shared);
  void SetLfoSpeed(uint32_t reg1152, const ChipShared& shared);
  void SetPitch(uint32_t reg1664, const ChipShared& shared);
  void SetLevels(const ChipChannel& c, bool atStart);
  void StepEnvelope();
  void StepLevels(const ChipShared& shared);
  void ComputeGains();
};

/// Indexes of RenderVoice::sendGain.
enum SendGain : int {
  kGainDryLeft = 0,
  kGainDryRight,
  kGainReverb,
  kGainChorusLeft,
  kGainChorusRight,
  kGainVariationLeft,
  kGainVariationRight,
};

}  // namespace synth
