/*
 * Resamples by sliding a four-sample window along each channel and reading it at a position kept
 * in 1/1024 frame. Reset derives the step from the rates and drops any plan, so PlanBlock or
 * GetInputFramesNeeded has to come before Process, which refuses to run unplanned. Process selects
 * the interpolation by kind and gives each pass a copy of the position. The pass takes in pending
 * frames, writes one output frame and advances, until the plan is full or the input ends. Windows
 * and position are then stored, so the next block resumes where this one stopped.
 */
#include "audiofiles/CRateConverter.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace audiofiles {
namespace {

using Weights = std::array<std::array<std::int32_t, 4>, 1024>;

// Third-order Lagrange weights at t = f / 1024 in units of 1/1024, truncated toward zero, for
// f up to 512; the centre weight makes the row sum exact, and the upper half mirrors the lower.
constexpr Weights MakeCubicWeights() {
  Weights w{};
  constexpr std::int64_t kScale = 6LL * 1024 * 1024;
  for (std::int64_t f = 0; f <= 512; ++f) {
    // For f = 256 the first product is -352321536, and dividing by 6291456 gives -56; the others
    // give 280 and -40, which leaves 1024 + 56 - 280 + 40 = 840 for the centre. The centre weight
    // absorbs the truncation of the other three.
    const std::int64_t before = -f * (f - 1024) * (f - 2048) / kScale;
    const std::int64_t after = -3 * (f + 1024) * f * (f - 2048) / kScale;
    const std::int64_t last = (f + 1024) * f * (f - 1024) / kScale;
    const auto i = static_cast<std::size_t>(f);
    w[i] = {static_cast<std::int32_t>(before), static_cast<std::int32_t>(1024 - before - after - last),
            static_cast<std::int32_t>(after), static_cast<std::int32_t>(last)};
  }
  // Row 768 is row 256 reversed: -40, 280, 840, -56.
  for (std::size_t f = 513; f < 1024; ++f) {
    const auto& m = w[1024 - f];
    w[f] = {m[3], m[2], m[1], m[0]};
  }
  return w;
}

constexpr Weights kCubic = MakeCubicWeights();
static_assert(kCubic[256][0] == -56 && kCubic[256][1] == 840 && kCubic[256][2] == 280 &&
              kCubic[256][3] == -40);
static_assert(kCubic[4][0] == -1 && kCubic[4][1] == 1021 && kCubic[512][1] == 576);

// Built from the truncated integer rows, so both cubic kinds use the same weights; dividing by
// 1024 is exact in a float.
struct FloatCubicTable {
  std::array<std::array<float, 4>, 1024> rows{};
  constexpr FloatCubicTable() {
    for (std::size_t f = 0; f < 1024; ++f)
      for (std::size_t k = 0; k < 4; ++k) rows[f][k] = static_cast<float>(kCubic[f][k]) / 1024.0f;
  }
};
constexpr FloatCubicTable kFloatCubic;

struct LinearTable {
  std::array<float, 1024> weight{};
  constexpr LinearTable() {
    for (std::size_t f = 0; f < 1024; ++f) weight[f] = static_cast<float>(f) / 1024.0f;
  }
};
constexpr LinearTable kLinear;

// The four interpolations over a window w of the last four samples taken in.
struct FloatLinear {
  using Sample = float;
  // Linear reads the two newest samples, while the cubic kinds read between w[1] and w[2] and need
  // one sample more beyond. That is why Reset primes them differently.
  static float At(const float* w, std::uint32_t f) { return w[2] + (w[3] - w[2]) * kLinear.weight[f]; }
};
struct FloatCubic {
  using Sample = float;
  static float At(const float* w, std::uint32_t f) {
    const auto& r = kFloatCubic.rows[f];
    return r[0] * w[0] + r[1] * w[1] + r[2] * w[2] + r[3] * w[3];
  }
};
struct IntLinear {
  using Sample = std::int32_t;
  static std::int32_t At(const std::int32_t* w, std::uint32_t f) {
    // The difference and product in 64 bits: the result lies between the two samples.
    const std::int64_t d = std::int64_t{w[3]} - w[2];
    // The shift rounds down, also for negative values: d = -3 at f = 512 gives -1536 >> 10 = -2.
    return static_cast<std::int32_t>(w[2] + ((d * f) >> 10));
  }
};
struct IntCubic {
  using Sample = std::int32_t;
  static std::int32_t At(const std::int32_t* w, std::uint32_t f) {
    const auto& r = kCubic[f];
    std::int64_t sum = 0;
    // Each product is rounded down by itself, so the sum can fall short of the exact value by less
    // than four units.
    for (int k = 0; k < 4; ++k) sum += (std::int64_t{r[k]} * w[k]) >> 10;
    // The overshoot of the curve past full scale saturates instead of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
};

// The position state one channel pass runs on; loaded from the object for every pass.
struct Position {
  std::uint32_t fraction;
  std::uint32_t cycle;    // remainder accumulated over the cycle, below outputRate
  std::uint32_t pending;  // input frames to take in before the next output
};

struct Steps {
  std::uint32_t step;
  std::uint32_t remainder;
  std::uint32_t outputRate;
};

// The advance after one output frame. Bresenham over the cycle: `remainder` of every
// `outputRate` steps are one unit longer, evenly spaced.
void Advance(const Steps& s, Position& p) {
  // From 44100 to 48000 the step is 940 and the remainder 38400. The cycle runs 38400, 28800,
  // 19200, 9600, 0, so one step of 940 is followed by four of 941: 4704 units for five output
  // frames, exactly 5 x 44100 / 48000 frames.
  std::uint32_t step = s.step;
  p.cycle += s.remainder;
  if (p.cycle >= s.outputRate) {
    p.cycle -= s.outputRate;
    ++step;
  }
  p.fraction += step;
  // Whole frames move into pending and the rest stays: fraction 600 plus step 940 is 1540, so one
  // frame becomes pending and the fraction is 516.
  p.pending += p.fraction >> 10;
  p.fraction &= 1023;
}

template <class S>
void Push(S* w, S x) {
  // Oldest first; shifting in any other order would overwrite samples still needed.
  w[0] = w[1];
  w[1] = w[2];
  w[2] = w[3];
  w[3] = x;
}

} // namespace

const std::array<std::array<std::int32_t, 4>, 1024>& CRateConverter::CubicWeights() { return kCubic; }

CRateConverter::CRateConverter() { Reset(); }

HRESULT CRateConverter::SetFormat(int channels, int interleaved, std::uint32_t inputRate,
                                  std::uint32_t outputRate, int kind) {
  // Checked before anything is assigned; Reset divides by the output rate and PlanBlock by the
  // input rate.
  if (inputRate == 0 || outputRate == 0) return E_INVALIDARG;
  if (channels < 1 || channels > 2 || kind < kFloatLinear || kind > kIntCubic) return E_NOTIMPL;
  m_channels = channels;
  m_interleaved = interleaved;
  m_inputRate = inputRate;
  m_outputRate = outputRate;
  m_kind = kind;
  Reset();
  return S_OK;
}

void CRateConverter::Reset() {
  const std::uint64_t scaled = std::uint64_t{m_inputRate} * 1024;
  m_step = static_cast<std::uint32_t>(scaled / m_outputRate);
  m_remainder = static_cast<std::uint32_t>(scaled % m_outputRate);
  m_cycle = 0;
  m_fraction = 0;
  const bool cubic = m_kind == kFloatCubic || m_kind == kIntCubic;
  // With these counts position 0 falls on the first input sample: two frames leave the window 0,
  // 0, s0, s1 for linear, three leave 0, s0, s1, s2 for cubic, whose missing earlier neighbour
  // counts as zero.
  m_pending = cubic ? 3 : 2;
  m_plannedInput = 0;
  m_plannedOutput = 0;
  for (auto& w : m_window) w.fill(0);
}

HRESULT CRateConverter::PlanBlock(std::uint32_t inputFrames, std::uint32_t& outputFrames) {
  // The caller sizes its output for this count, but Process may write less. 100 frames from 11025
  // to 22050 plan 208, while a fresh linear pass writes 198 before the input runs out.
  const std::uint64_t out = (std::uint64_t{inputFrames} + 4) * m_outputRate / m_inputRate;
  outputFrames = static_cast<std::uint32_t>(std::min<std::uint64_t>(out, UINT32_MAX));
  m_plannedInput = inputFrames;
  m_plannedOutput = outputFrames;
  return S_OK;
}

// Replays the advances on a copy, so the cost grows with outputFrames. The advance after the last
// frame counts too: 10 frames at equal rates from a fresh linear state need 2 + 10 = 12.
HRESULT CRateConverter::GetInputFramesNeeded(std::uint32_t outputFrames, std::uint32_t& inputFrames) {
  const Steps steps{m_step, m_remainder, m_outputRate};
  Position p{m_fraction, m_cycle, m_pending};
  std::uint64_t total = p.pending;
  for (std::uint32_t i = 0; i < outputFrames; ++i) {
    p.pending = 0;
    Advance(steps, p);
    total += p.pending;
  }
  inputFrames = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
  m_plannedOutput = outputFrames;
  m_plannedInput = inputFrames;
  return S_OK;
}

namespace {

// One channel pass (kStride 1) or one interleaved pair (kStride 2). Returns the frames written.
template <class Interp, int kStride>
std::uint32_t RunPass(const Steps& steps,
                      Position& p, std::array<std::uint32_t, 4>* windows,
                      const void* input, std::uint32_t inputFrames, void* output,
                      std::uint32_t planned) {
  using S = typename Interp::Sample;
  const S* in = static_cast<const S*>(input);
  S* out = static_cast<S*>(output);
  S w[kStride][4];
  // The windows are kept as raw bits so that one array serves float and integer samples; the pass
  // works on typed copies and writes them back at the end.
  for (int c = 0; c < kStride; ++c)
    for (int k = 0; k < 4; ++k) w[c][k] = std::bit_cast<S>(windows[c][static_cast<std::size_t>(k)]);

  std::uint32_t taken = 0;
  // Returns false when the input ends first. When the rate is lowered, several frames may pass
  // through the window for one output frame.
  auto takeIn = [&] {
    while (p.pending > 0 && taken < inputFrames) {
      for (int c = 0; c < kStride; ++c) Push(w[c], in[taken * kStride + static_cast<std::uint32_t>(c)]);
      ++taken;
      --p.pending;
    }
    return p.pending == 0;
  };

  std::uint32_t written = 0;
  // A block too short for priming writes nothing but still fills the window: one frame in a fresh
  // cubic state leaves two pending.
  if (takeIn()) {
    while (written < planned) {
      for (int c = 0; c < kStride; ++c) out[written * kStride + static_cast<std::uint32_t>(c)] = Interp::At(w[c], p.fraction);
      ++written;
      // Runs after the last planned frame as well, which keeps the intake equal to what
      // GetInputFramesNeeded counted.
      Advance(steps, p);
      if (!takeIn()) break;  // the overshoot stays pending for the next block
    }
  }
  for (int c = 0; c < kStride; ++c)
    for (int k = 0; k < 4; ++k) windows[c][static_cast<std::size_t>(k)] = std::bit_cast<std::uint32_t>(w[c][k]);
  return written;
}

template <class Interp>
std::uint32_t RunKind(const Steps& steps,
                      bool pair, Position& p, std::array<std::uint32_t, 4>* windows,
                      const void* input, std::uint32_t inputFrames, void* output, std::uint32_t planned) {
  return pair ? RunPass<Interp, 2>(steps, p, windows, input, inputFrames, output, planned)
              : RunPass<Interp, 1>(steps, p, windows, input, inputFrames, output, planned);
}

} // namespace

HRESULT CRateConverter::Process(std::uint32_t inputFrames, void* const* inputs, std::uint32_t& produced,
                                void* const* outputs) {
  produced = 0;
  if (!inputs || !outputs || m_plannedOutput == 0 || inputFrames > m_plannedInput) return E_FAIL;
  // The interleaved flag has no effect on mono, which runs as a single pass with stride 1.
  const bool pair = m_interleaved != 0 && m_channels == 2;
  const int passes = pair ? 1 : m_channels;
  HRESULT result = S_OK;
  const Steps steps{m_step, m_remainder, m_outputRate};
  Position stored{m_fraction, m_cycle, m_pending};
  for (int pass = 0; pass < passes; ++pass) {
    if (!inputs[pass] || !outputs[pass]) {
      result = E_FAIL;
      produced = 0;
      continue;
    }
    result = S_OK;
    // Every pass starts from the same stored position, so two separate channel buffers stay in
    // step; writing the members inside the loop would make the second channel start where the
    // first ended.
    Position p{m_fraction, m_cycle, m_pending};
    // An interleaved pair starts at window 0 and uses both rows.
    auto* windows = &m_window[static_cast<std::size_t>(pass)];
    switch (m_kind) {
      case kFloatLinear:
        produced = RunKind<FloatLinear>(steps, pair, p, windows, inputs[pass], inputFrames, outputs[pass], m_plannedOutput);
        break;
      case kFloatCubic:
        produced = RunKind<FloatCubic>(steps, pair, p, windows, inputs[pass], inputFrames, outputs[pass], m_plannedOutput);
        break;
      case kIntLinear:
        produced = RunKind<IntLinear>(steps, pair, p, windows, inputs[pass], inputFrames, outputs[pass], m_plannedOutput);
        break;
      default:
        produced = RunKind<IntCubic>(steps, pair, p, windows, inputs[pass], inputFrames, outputs[pass], m_plannedOutput);
        break;
    }
    stored = p;
  }
  m_fraction = stored.fraction;
  m_cycle = stored.cycle;
  m_pending = stored.pending;
  return result;
}

} // namespace audiofiles
