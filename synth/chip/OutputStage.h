#pragma once

#include <cstdint>

#include "synth/chip/CycleCounter.h"

namespace synth {

/// The chip's output: the master gain ramp, the dry runs of the mix buffer written into the
/// host's two channels (added or replacing) and the peak meter.
class OutputStage {
 public:
  /// `mix` is the chip's mix buffer (not owned); `vector` chooses the SSE forms. [control]
  OutputStage(const float* mix, bool vector) : m_mix(mix), m_vector(vector) {}

  /// Stores the sample rate (Hz). [control thread]
  void SetRate(int rate) { m_rate = rate; }
  /// Sets the gain the ramp moves to (1.0 unity). [control thread]
  void SetTargetGain(float gain) { m_target = gain; }
  /// Switches the peak meter on or off. [control thread]
  void SetMeter(bool on) { m_meter = on; }

  /// One block: gain step, output (replacing or adding 128 frames to left and right), peaks
  /// when the meter is on, load figure. [audio thread]
  void Run(float* left, float* right, bool replacing);
  /// Moves the gain one step of 8/255 toward the target, landing exactly on it. [audio]
  void StepMasterGain();

  /// Peaks since the last read, scaled by 2^-15, then both cleared. [audio thread]
  void ReadPeaks(float& left, float& right);

  float CurrentGain() const { return m_current; }
  float TargetGain() const { return m_target; }
  bool MeterOn() const { return m_meter; }
  int Rate() const { return m_rate; }
  int32_t Load() const { return m_load.Value(); }

 private:
  const float* m_mix;
  bool m_vector;
  int m_rate = 44100;
  float m_current = 1.0f;
  float m_target = 1.0f;
  bool m_meter = false;
  float m_peakLeft = 0.0f;
  float m_peakRight = 0.0f;
  AverageLoad m_load;
};

}  // namespace synth
