#pragma once

#include "synth/chip/ChipConstants.h"

namespace synth {

struct RenderVoice;
struct ChipShared;

/// Filters one voice's fetched block (state-variable low-pass with its coefficient ramped over
/// the block; skipped for the reduced first build) and adds it into the mix buffer for every
/// send whose flag is on, with gains ramped from start to end of the block. [audio thread]
void FilterMixPlain(RenderVoice& voice, const ChipShared& shared);

/// The vector filter-and-mix: voices side by side in SSE lanes, their products summed per send
/// and added into the mix buffer. Same results as FilterMixPlain up to the order of float
/// additions. The lanes form two groups of four, each mixed as a four-voice batch (the first
/// group's sums reach the mix before the second's); the two groups' filters run interleaved,
/// which hides the latency of the filter's recursion. Holds no memory beyond its own fixed
/// arrays.
class VoiceBatch {
 public:
  /// Lanes of the batch: two groups of four.
  static constexpr int kLanes = 8;

  /// Empties the batch. [audio thread]
  void Reset();
  /// Takes the voice's fetched block and filter and gain values into the next lane; flushes
  /// when all lanes are full. [audio thread]
  void Add(RenderVoice& voice, const ChipShared& shared);
  /// Filters and mixes the lanes taken so far (nothing when empty), writes each lane's filter
  /// state back to its voice and empties the batch. [audio thread]
  void Flush(const ChipShared& shared);
  /// Lanes taken since the last flush (0 to kLanes). [audio thread]
  int Lanes() const { return m_lanes; }

 private:
  // Per group, sample n of lane k at 4n + k.
  alignas(16) float m_samples[2][4 * kBlockFrames];
  alignas(16) float m_damping[kLanes];
  alignas(16) float m_coefStart[kLanes];
  alignas(16) float m_coefEnd[kLanes];
  alignas(16) float m_band[kLanes];
  alignas(16) float m_low[kLanes];
  alignas(16) float m_gainStart[7][kLanes];
  alignas(16) float m_gainEnd[7][kLanes];
  RenderVoice* m_voices[kLanes] = {};
  int m_lanes = 0;
  bool m_anySend[7] = {};
};

}  // namespace synth
