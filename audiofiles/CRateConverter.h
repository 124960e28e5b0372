#pragma once
// CRateConverter: changes the sample rate of a stream of one or two channels by interpolation
// between input frames, with the position kept in 1/1024 frame. Over every cycle of outputRate
// output frames the position advances by exactly inputRate input frames; the frames whose step
// is one unit longer are spread evenly over the cycle, so the position never drifts more than
// 1/1024 frame from the exact ratio. The interpolation state survives between calls, so a long
// stream converts block by block with the same result as one call.
//
// Samples are 32 bits in every kind: floats for the float kinds, signed integers for the
// integer kinds; input and output hold the same type. Nothing is allocated; the caller owns
// every buffer. [any one thread at a time; Process allocates nothing and takes no lock]

#include "platform/com/HResult.h"

#include <array>
#include <cstdint>

namespace audiofiles {

class CRateConverter {
 public:
  /// Interpolation and sample kinds.
  enum Kind : int {
    kFloatLinear = 0,  ///< 32-bit float, two-point linear
    kFloatCubic = 1,   ///< 32-bit float, four-point Lagrange
    kIntLinear = 2,    ///< 32-bit integer, two-point linear
    kIntCubic = 3,     ///< 32-bit integer, four-point Lagrange (saturating)
  };

  /// Mono, one buffer per channel, 11025 to 11025, float linear; reset.
  CRateConverter();

  /// Sets the channel count (1 or 2), whether two channels share one interleaved buffer
  /// (non-zero) or have one buffer each, the rates in frames per second and the kind, then
  /// resets. E_INVALIDARG for a rate of 0; E_NOTIMPL for more than 2 channels (or fewer than
  /// 1) or an unknown kind; the previous settings stay on failure.
  HRESULT SetFormat(int channels, int interleaved, std::uint32_t inputRate,
                    std::uint32_t outputRate, int kind);

  /// Back to the fresh state: priming pending, no carry, position 0.
  void Reset();

  /// Plans one Process call for a whole input of `inputFrames`: `outputFrames` =
  /// (inputFrames + 4) x outputRate / inputRate, truncated. Returns S_OK.
  HRESULT PlanBlock(std::uint32_t inputFrames, std::uint32_t& outputFrames);

  /// Plans one Process call that writes `outputFrames` frames: `inputFrames` is the number of
  /// input frames the converter takes in for them (priming or carried frames first, then the
  /// advance after each output frame). The running state is not changed. Returns S_OK.
  HRESULT GetInputFramesNeeded(std::uint32_t outputFrames, std::uint32_t& inputFrames);

  /// Converts up to the planned input into up to the planned output in every channel buffer
  /// (one per channel, or one interleaved buffer). `produced` gets the frames written. E_FAIL
  /// with more input than planned, nothing planned or a missing array; a missing buffer
  /// pointer makes its pass write nothing, and the result is that of the last pass.
  HRESULT Process(std::uint32_t inputFrames, void* const* inputs, std::uint32_t& produced,
                  void* const* outputs);

  int Channels() const { return m_channels; }
  bool Interleaved() const { return m_interleaved != 0; }
  std::uint32_t InputRate() const { return m_inputRate; }
  std::uint32_t OutputRate() const { return m_outputRate; }
  int GetKind() const { return m_kind; }
  /// The floor of the position step, in 1/1024 input frame.
  std::uint32_t Step() const { return m_step; }
  /// inputRate x 1024 mod outputRate: how many steps per cycle are one unit longer.
  std::uint32_t Remainder() const { return m_remainder; }
  /// The position between the window's two centre samples, 0..1023.
  std::uint32_t Fraction() const { return m_fraction; }
  /// Input frames the window still takes in before the next output frame.
  std::uint32_t PendingInput() const { return m_pending; }

  /// The four-point weight rows (for samples -1, 0, +1, +2), in 1/1024; every row sums to 1024.
  static const std::array<std::array<std::int32_t, 4>, 1024>& CubicWeights();

 private:
  int m_channels = 1;
  int m_interleaved = 0;
  std::uint32_t m_inputRate = 11025;
  std::uint32_t m_outputRate = 11025;
  int m_kind = kFloatLinear;

  std::uint32_t m_step = 1024;
  std::uint32_t m_remainder = 0;
  std::uint32_t m_cycle = 0;
  std::uint32_t m_fraction = 0;
  std::uint32_t m_pending = 0;
  std::uint32_t m_plannedInput = 0;
  std::uint32_t m_plannedOutput = 0;
  /// Per channel the last four input samples taken in (bits of floats or integers); the
  /// centre pair is [1],[2] for four-point and [2],[3] for linear interpolation.
  std::array<std::array<std::uint32_t, 4>, 2> m_window{};
};

} // namespace audiofiles
