#pragma once

#include "synth/chip/ChipConstants.h"

namespace synth {

struct RenderVoice;
struct ChipShared;

/// Filters one voice's fetched block (state-variable low-pass with its coefficient ramped over
/// the block; skipped for the reduced first build) and adds it into the mix buffer for every
/// send whose flag is on, with gains ramped from start to end of the block. [audio thread]
void FilterMixPlain(RenderVoice& voice, const ChipShared& shared);

/// The vector filter-and-mix: up to four voices side by side in SSE lanes, their products
/// summed per send and added into the mix buffer. Same results as FilterMixPlain up to the
/// order of float additions. Holds no memory beyond its own fixed arrays.
class VoiceBatch {
 public:
  /// Empties the batch. [audio thread]
  void Reset();
  /// Takes the voice's fetched block and filter and gain values into the next lane; flushes
  /// when four lanes are full. [audio thread]
  void Add(RenderVoice& voice, const ChipShared& shared);
  /// Filters and mixes the lanes taken so far (nothing when empty), writes each lane's filter
  /// state back to its voice and empties the batch. [audio thread]
  void Flush(const ChipShared& shared);
  /// Lanes taken since the last flush (0 to 4). [audio thread]
  int Lanes() const { return m_lanes; }

 private:
  alignas(16) float m_samples[4 * kBlockFrames];
  alignas(16) float m_damping[4];
  alignas(16) float m_coefStart[4];
  alignas(16) float m_coefEnd[4];
  alignas(16) float m_band[4];
  alignas(16) float m_low[4];
  alignas(16) float m_gainStart[7][4];
  alignas(16) float m_gainEnd[7][4];
  RenderVoice* m_voices[4] = {};
  int m_lanes = 0;
  bool m_anySend[7] = {};
};

}  // namespace synth
