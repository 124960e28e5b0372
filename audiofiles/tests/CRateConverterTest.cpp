// The rate converter: its step sequence, planning, the four kinds, block-wise conversion, and
// its quality beside libsamplerate on sines.
#include "audiofiles/CRateConverter.h"

#include "audiofiles/tests/AudioTestSupport.h"

#include <gtest/gtest.h>
#include <samplerate.h>

#include <limits>
#include <vector>

namespace audiofiles {
namespace {

using testing::Sine;
using testing::SineSnrDb;

// Converts `input` (channels x frames interleaved, or channel after channel when planar)
// through `c` in blocks of `blockOutput` output frames, planning each block's input.
template <class S>
std::vector<S> ConvertInBlocks(CRateConverter& c, const std::vector<S>& input, std::uint32_t blockOutput) {
  const int channels = c.Channels();
  // Interleaved stereo travels in one buffer of left/right pairs. Mono and planar input use one
  // buffer per channel, whatever the flag says for mono.
  const bool pair = c.Interleaved() && channels == 2;
  const std::size_t frames = input.size() / static_cast<std::size_t>(channels);
  std::vector<S> out;
  std::size_t at = 0;
  // Twice the block size, so the first buffer can also hold interleaved pairs.
  std::vector<std::vector<S>> outBlock(2, std::vector<S>(blockOutput * 2));
  for (;;) {
    std::uint32_t need = 0;
    c.GetInputFramesNeeded(blockOutput, need);
    // Near the end fewer frames remain than were planned. Process takes the smaller count and may
    // then deliver a short block.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(need, frames - at));
    std::vector<std::vector<S>> in(2);
    void* ins[2] = {};
    void* outs[2] = {};
    for (int ch = 0; ch < (pair ? 1 : channels); ++ch) {
      auto& v = in[static_cast<std::size_t>(ch)];
      if (pair)
        v.assign(input.begin() + static_cast<std::ptrdiff_t>(at * 2), input.begin() + static_cast<std::ptrdiff_t>((at + n) * 2));
      else
        v.assign(input.begin() + static_cast<std::ptrdiff_t>(ch * frames + at),
                 input.begin() + static_cast<std::ptrdiff_t>(ch * frames + at + n));
      // Keeps data() pointing at real storage when no input is left; n still tells the converter
      // that there are 0 frames.
      v.resize(std::max<std::size_t>(v.size(), 1));
      ins[ch] = v.data();
      outs[ch] = outBlock[static_cast<std::size_t>(ch)].data();
    }
    std::uint32_t produced = 0;
    EXPECT_EQ(c.Process(n, ins, produced, outs), S_OK);
    for (std::uint32_t f = 0; f < produced; ++f)
      for (int ch = 0; ch < channels; ++ch)
        out.push_back(pair ? outBlock[0][f * 2 + static_cast<std::uint32_t>(ch)] : outBlock[static_cast<std::size_t>(ch)][f]);
    at += n;
    // Stops once the input is used up, without asking for frames the converter could still make
    // from its history. Small blocks can therefore end a little earlier than one large call.
    if (produced < blockOutput || at >= frames) break;
  }
  return out;
}

TEST(CRateConverter, SetFormatRefusesAndKeepsTheOldSettings) {
  struct Case {
    int channels;
    std::uint32_t in, out;
    int kind;
    HRESULT expected;
  } cases[] = {
      {2, 0, 44100, 0, E_INVALIDARG}, {2, 44100, 0, 0, E_INVALIDARG},
      {3, 44100, 48000, 0, E_NOTIMPL}, {2, 44100, 48000, 4, E_NOTIMPL},
      {2, 44100, 48000, 3, S_OK},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.channels << " " << k.in << " " << k.out << " " << k.kind);
    CRateConverter c;
    // A valid setting that differs from the refused ones in rate and kind, so a partial change
    // would show.
    ASSERT_EQ(c.SetFormat(1, 0, 22050, 44100, 1), S_OK);
    EXPECT_EQ(c.SetFormat(k.channels, 1, k.in, k.out, k.kind), k.expected);
    if (k.expected != S_OK) {
      EXPECT_EQ(c.InputRate(), 22050u);
      EXPECT_EQ(c.GetKind(), 1);
    }
  }
}

TEST(CRateConverter, StepsAndPlans) {
  CRateConverter c;
  ASSERT_EQ(c.SetFormat(1, 0, 44100, 48000, 0), S_OK);
  // The step is the input advance per output frame in 1/1024 frame: 44100 x 1024 / 48000 = 940.8.
  // The whole part is 940 and the remainder 0.8 x 48000 = 38400, carried so that no drift builds
  // up.
  EXPECT_EQ(c.Step(), 940u);
  EXPECT_EQ(c.Remainder(), 38400u);
  std::uint32_t n = 0;
  // Over one cycle of 48000 output frames the position moves exactly 44100 input frames.
  c.GetInputFramesNeeded(48000, n);
  // The 2 are the priming frames of the two-point window.
  EXPECT_EQ(n, 2u + 44100u);

  ASSERT_EQ(c.SetFormat(1, 0, 22050, 44100, 0), S_OK);
  c.PlanBlock(1000, n);
  EXPECT_EQ(n, 2008u);

  ASSERT_EQ(c.SetFormat(1, 0, 11025, 44100, 0), S_OK);
  // 11025 x 1024 / 44100 = 256, a quarter of a frame.
  EXPECT_EQ(c.Step(), 256u);
  c.GetInputFramesNeeded(1, n);
  EXPECT_EQ(n, 2u) << "the priming frames; a quarter frame of advance";
  c.GetInputFramesNeeded(1, n);
  EXPECT_EQ(n, 2u) << "planning leaves the state alone";
  EXPECT_EQ(c.Fraction(), 0u);
  ASSERT_EQ(c.SetFormat(1, 0, 44100, 44100, 0), S_OK);
  c.GetInputFramesNeeded(1, n);
  // Equal rates advance one whole frame per output, so one frame is needed on top of the two for
  // priming.
  EXPECT_EQ(n, 3u);
  ASSERT_EQ(c.SetFormat(1, 0, 44100, 44100, 1), S_OK);
  c.GetInputFramesNeeded(1, n);
  EXPECT_EQ(n, 4u) << "four-point windows prime three frames";
}

// Each row holds the four weights for one position of n/1024 between the middle two points, scaled
// by 1024. Rows 256 and 512 equal the cubic Lagrange weights; at one half these are -1/16, 9/16,
// 9/16, -1/16, or -64, 576, 576, -64.
TEST(CRateConverter, CubicWeightRows) {
  const auto& w = CRateConverter::CubicWeights();
  using Row = std::array<std::int32_t, 4>;
  EXPECT_EQ(w[0], (Row{0, 1024, 0, 0}));
  EXPECT_EQ(w[1], (Row{0, 1023, 1, 0}));
  EXPECT_EQ(w[4], (Row{-1, 1021, 4, 0}));
  EXPECT_EQ(w[256], (Row{-56, 840, 280, -40}));
  EXPECT_EQ(w[512], (Row{-64, 576, 576, -64}));
  EXPECT_EQ(w[1023], (Row{0, 1, 1023, 0}));
  // The sum must be exact after rounding, or a constant signal would change level with the
  // position.
  for (const auto& r : w) EXPECT_EQ(r[0] + r[1] + r[2] + r[3], 1024);
}

TEST(CRateConverter, EqualRatesRepeatTheInputAndQuarterStepsInterpolate) {
  // Kinds 0 and 1 are the float ones, two-point and four-point.
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    CRateConverter c;
    ASSERT_EQ(c.SetFormat(1, 0, 48000, 48000, kind), S_OK);
    std::vector<float> in = {0.1f, -0.2f, 0.3f, 0.4f, -0.5f, 0.6f};
    const auto out = ConvertInBlocks(c, in, 4);
    // The output may be shorter than the input because the window needs frames ahead of the
    // position.
    ASSERT_GE(out.size(), 4u);
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], in[i]);
  }
  CRateConverter c;
  ASSERT_EQ(c.SetFormat(1, 0, 11025, 44100, 0), S_OK);
  // Linear interpolation reproduces a straight ramp, so the first 8 outputs run from 0 to 1.75 in
  // quarters.
  const auto out = ConvertInBlocks(c, std::vector<float>{0.0f, 1.0f, 2.0f}, 16);
  ASSERT_GE(out.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[i], static_cast<float>(i) * 0.25f);
}

TEST(CRateConverter, PositionStaysWithinAStepOfTheExactRatio) {
  // A ramp of 1024 per frame through the integer linear kind shows the position directly.
  CRateConverter c;
  ASSERT_EQ(c.SetFormat(1, 0, 44100, 48000, CRateConverter::kIntLinear), S_OK);
  // 44100 frames cover the 48000 outputs checked; the other 100 leave room for the window's
  // look-ahead. The largest value, 44199 x 1024, still fits in 32 bits.
  std::vector<std::int32_t> ramp(44200);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int32_t>(i * 1024);
  const auto out = ConvertInBlocks(c, ramp, 4800);
  ASSERT_GE(out.size(), 48000u);
  for (std::size_t j = 0; j < 48000; ++j) {
    const double exact = static_cast<double>(j) * 44100.0 * 1024.0 / 48000.0;
    // One unit is 1/1024 of a frame. Output 1 has an exact position of 940.8, so 940 passes. A
    // converter that dropped the remainder would lose 0.8 a frame and be 38400 units, or 37.5
    // frames, behind at the end.
    ASSERT_NEAR(out[j], exact, 1.0) << "output frame " << j;
  }
}

TEST(CRateConverter, IntegerKindsDoNotOverflow) {
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  CRateConverter c;
  ASSERT_EQ(c.SetFormat(1, 0, 11025, 44100, CRateConverter::kIntLinear), S_OK);
  // The difference between neighbours is 2^32 - 1, which does not fit in 32 bits, so the
  // interpolation has to be done in a wider type.
  auto out = ConvertInBlocks(c, std::vector<std::int32_t>{lo, hi, lo}, 8);
  ASSERT_GE(out.size(), 5u);
  // With quarter steps, outputs 0 and 4 fall exactly on the first two inputs.
  EXPECT_EQ(out[0], lo);
  EXPECT_GT(out[1], lo);
  EXPECT_LT(out[1], out[2]);
  EXPECT_EQ(out[4], hi);
  // Four-point overshoot between full-scale samples saturates instead of wrapping around.
  ASSERT_EQ(c.SetFormat(1, 0, 11025, 44100, CRateConverter::kIntCubic), S_OK);
  out = ConvertInBlocks(c, std::vector<std::int32_t>{lo, hi, hi, lo, lo}, 16);
  ASSERT_GE(out.size(), 12u);
  // Outputs 5 to 7 lie between the two high samples, with a low one on either side. Halfway the
  // weights give 1152/1024 of full scale from the middle and 128/1024 from the outer pair, about
  // 1.25 times full scale, so the result must clamp.
  for (std::size_t i = 5; i < 8; ++i) EXPECT_EQ(out[i], hi) << i;
}

TEST(CRateConverter, BlockByBlockEqualsOneCall) {
  struct Case {
    std::uint32_t in, out;
    int channels, interleaved, kind;
  } cases[] = {{44100, 48000, 2, 1, 0}, {48000, 44100, 2, 0, 1}, {22050, 44100, 1, 0, 2},
               {96000, 11025, 2, 1, 3}, {11025, 96000, 2, 0, 0}, {44100, 22050, 1, 0, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.in << "->" << k.out << " ch" << k.channels << " il" << k.interleaved << " kind" << k.kind);
    const auto sine = Sine(6000, 997, k.in, 0.7);
    // The amplitude of 0.7 leaves room for the integer cases: scaled by 2e9 the peak is 1.4e9,
    // below the 32-bit limit.
    if (k.kind >= 2) {
      // Kinds 2 and 3 work on 32-bit integers. The second channel is the first negated, so
      // mixed-up channels would not compare equal.
      std::vector<std::int32_t> in;
      for (int ch = 0; ch < k.channels; ++ch)
        for (float s : sine) in.push_back(static_cast<std::int32_t>(s * (ch ? -2e9f : 2e9f)));
      // The input was built channel after channel; the interleaved cases need left/right pairs
      // instead.
      if (k.interleaved) {
        std::vector<std::int32_t> il;
        for (std::size_t f = 0; f < sine.size(); ++f) {
          il.push_back(in[f]);
          il.push_back(in[sine.size() + f]);
        }
        in = il;
      }
      // Two converters with the same settings, because each carries its position and history from
      // block to block.
      CRateConverter a, b;
      a.SetFormat(k.channels, k.interleaved, k.in, k.out, k.kind);
      b.SetFormat(k.channels, k.interleaved, k.in, k.out, k.kind);
      // The largest expansion here, 6000 frames from 11025 to 96000 Hz, gives about 52245 frames,
      // so 100000 fits all of it in one block.
      const auto whole = ConvertInBlocks(a, in, 100000);
      const auto blocks = ConvertInBlocks(b, in, 333);
      ASSERT_GT(whole.size(), 100u);
      // Compares the common beginning exactly. Extra output from the small blocks would fail too,
      // since the vectors would differ in length.
      EXPECT_EQ(blocks, std::vector<std::int32_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), blocks.size()))));
      // The block-wise run may fall short by at most one block of 333 frames per channel.
      EXPECT_GE(blocks.size() + 333u * static_cast<std::size_t>(k.channels), whole.size());
    } else {
      // The same checks for the float kinds, again with exact equality: block borders may not
      // alter even the rounding.
      std::vector<float> in;
      for (int ch = 0; ch < k.channels; ++ch)
        for (float s : sine) in.push_back(ch ? -s : s);
      if (k.interleaved) {
        std::vector<float> il;
        for (std::size_t f = 0; f < sine.size(); ++f) {
          il.push_back(in[f]);
          il.push_back(in[sine.size() + f]);
        }
        in = il;
      }
      CRateConverter a, b;
      a.SetFormat(k.channels, k.interleaved, k.in, k.out, k.kind);
      b.SetFormat(k.channels, k.interleaved, k.in, k.out, k.kind);
      const auto whole = ConvertInBlocks(a, in, 100000);
      const auto blocks = ConvertInBlocks(b, in, 333);
      ASSERT_GT(whole.size(), 100u);
      EXPECT_EQ(blocks, std::vector<float>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(whole.size(), blocks.size()))));
      EXPECT_GE(blocks.size() + 333u * static_cast<std::size_t>(k.channels), whole.size());
    }
  }
}

TEST(CRateConverter, ProcessRefusesWhatWasNotPlanned) {
  CRateConverter c;
  ASSERT_EQ(c.SetFormat(2, 0, 44100, 48000, 0), S_OK);
  std::vector<float> l(64), r(64), ol(128), orr(128);
  void* ins[2] = {l.data(), r.data()};
  void* outs[2] = {ol.data(), orr.data()};
  // Starts at a nonzero value so that the reset to 0 on refusal can be seen.
  std::uint32_t produced = 7;
  EXPECT_EQ(c.Process(10, ins, produced, outs), E_FAIL) << "nothing planned";
  EXPECT_EQ(produced, 0u);
  std::uint32_t need = 0;
  // Planning 32 outputs asks for 2 + 29 = 31 input frames (32 x 0.91875 = 29.4), well within the
  // 64-frame buffers.
  c.GetInputFramesNeeded(32, need);
  EXPECT_EQ(c.Process(need + 1, ins, produced, outs), E_FAIL) << "more input than planned";
  EXPECT_EQ(c.Process(need, nullptr, produced, outs), E_FAIL);
  // Only the second channel's output is missing, so the check must cover each buffer that will be
  // written.
  void* missing[2] = {l.data(), nullptr};
  EXPECT_EQ(c.Process(need, ins, produced, missing), E_FAIL) << "the last pass has no buffer";
  // The same planned count succeeds now, which shows that the refusals above did not use up the
  // plan.
  EXPECT_EQ(c.Process(need, ins, produced, outs), S_OK);
  EXPECT_EQ(produced, 32u);
}

// Mono from 44100 to 48000 Hz, widened to double for the sine fit.
std::vector<double> Ours(const std::vector<float>& in, int kind) {
  CRateConverter c;
  c.SetFormat(1, 0, 44100, 48000, kind);
  const auto out = ConvertInBlocks(c, in, 4096);
  return {out.begin(), out.end()};
}

std::vector<double> LibsamplerateLinear(const std::vector<float>& in) {
  // The expected length plus 16 spare frames; the library reports how many it really wrote, and
  // the vector is cut to that.
  std::vector<float> out(in.size() * 48000 / 44100 + 16);
  SRC_DATA d{};
  d.data_in = in.data();
  d.input_frames = static_cast<long>(in.size());
  d.data_out = out.data();
  d.output_frames = static_cast<long>(out.size());
  d.src_ratio = 48000.0 / 44100.0;
  EXPECT_EQ(src_simple(&d, SRC_LINEAR, 1), 0);
  out.resize(static_cast<std::size_t>(d.output_frames_gen));
  return {out.begin(), out.end()};
}

TEST(CRateConverter, SineQualityBesideLibsamplerate) {
  for (double frequency : {1000.0, 10000.0}) {
    SCOPED_TRACE(frequency);
    const auto in = Sine(44100, frequency, 44100, 0.5);
    // The fit finds amplitude and phase itself, so a constant delay or gain of a converter does
    // not count as noise. Leaving out 200 samples at each end keeps start and end effects out of
    // the measure.
    const double ourLinear = SineSnrDb(Ours(in, 0), frequency, 48000, 200);
    const double ourCubic = SineSnrDb(Ours(in, 1), frequency, 48000, 200);
    const double theirLinear = SineSnrDb(LibsamplerateLinear(in), frequency, 48000, 200);
    RecordProperty("linear_snr_db", std::to_string(ourLinear));
    // Both are two-point interpolation and should make the same error, so a result more than 1 dB
    // better is as suspect as a worse one.
    EXPECT_NEAR(ourLinear, theirLinear, 1.0) << "ours " << ourLinear << " dB, libsamplerate " << theirLinear;
    EXPECT_GT(ourCubic, ourLinear);
    EXPECT_GT(ourCubic, theirLinear);
  }
}

} // namespace
} // namespace audiofiles
