// Conversion through an effect: the format negotiation, the tail, the back-conversion and the
// file written.
#include "audiofiles/CAudioFileConverter.h"
#include "audiofiles/CWaveFile.h"
#include "audiofiles/SampleCodec.h"

#include "audiofiles/tests/AudioTestSupport.h"
#include "audiofiles/tests/WaveBytes.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace audiofiles {
namespace {

using namespace audiofiles::testing;
namespace fs = std::filesystem;

// An effect that accepts the formats its predicate allows, halves every sample and keeps
// `tailBlocks` blocks of output pending after the input, filled with a marker value.
class FakeEffect final : public CAuditionSink {
 public:
  explicit FakeEffect(std::function<bool(const WaveFormat&)> accepts, int tailBlocks = 0)
      : m_accepts(std::move(accepts)), m_tailLeft(tailBlocks) {}
  HRESULT SetFormat(const WaveFormat& format) override {
    // Recorded before the predicate decides, so `offered` also lists refused formats and its size
    // is the number of attempts.
    offered.push_back(format);
    if (!m_accepts(format)) return E_FAIL;
    m_format = format;
    return S_OK;
  }
  // Works in place and produces as many bytes as it is given. The result is 1 while more output is
  // pending and 0 when there is none; a negative result, as in the failing effect further down,
  // means an error.
  int Process(void* buffer, std::uint32_t bytes, std::uint32_t& produced) override {
    produced = bytes;
    auto* b = static_cast<std::uint8_t*>(buffer);
    const std::size_t samples = bytes / (m_format.bitsPerSample / 8);
    for (std::size_t i = 0; i < samples; ++i) {
      if (m_format.formatTag == kWaveFormatFloat) {
        // The tail marker is the same level in each format: 0.125 as float, 4096 of 32768 in 16
        // bits, and 144 in 8 bits, which is 16 of 128 above the midpoint.
        float* f = reinterpret_cast<float*>(b) + i;
        *f = m_ended ? 0.125f : *f * 0.5f;
      } else if (m_format.bitsPerSample == 16) {
        auto* s = reinterpret_cast<std::int16_t*>(b) + i;
        *s = m_ended ? std::int16_t{4096} : static_cast<std::int16_t>(*s / 2);
      } else if (m_format.bitsPerSample == 8) {
        // 8-bit samples are unsigned around 128, so the distance from 128 is halved and not the
        // byte: 192 becomes 160.
        b[i] = m_ended ? std::uint8_t{144} : static_cast<std::uint8_t>(128 + (b[i] - 128) / 2);
      }
    }
    // Only calls after the end of the stream use up the tail. With 3 blocks, those calls return 1,
    // 1 and 0, and each fills its buffer, so three blocks come out. With none, Process returns 0
    // from the first call on.
    if (m_ended) --m_tailLeft;
    return m_tailLeft > 0 ? 1 : 0;
  }
  HRESULT EndOfStream() override {
    m_ended = true;
    return S_OK;
  }
  std::vector<WaveFormat> offered;

 private:
  std::function<bool(const WaveFormat&)> m_accepts;
  WaveFormat m_format;
  int m_tailLeft;
  bool m_ended = false;
};

class AudioFileConverter : public ::testing::Test {
 protected:
  fs::path Path(const char* name) const { return fs::path(m_scratch.Path()) / name; }
  // Covers the first second of the source by default; tests that need another range change the
  // copy they get.
  AudioConversionRequest Request(const char* source) const {
    AudioConversionRequest r;
    r.sourcePath = Path(source);
    r.outputPath = Path("out.wav");
    r.start = 0;
    r.end = 10'000'000;
    r.targetRate = 48000;
    return r;
  }
  sys::test::TestFolder m_scratch;
};

TEST_F(AudioFileConverter, NegotiatesTheFirstAcceptedFormat) {
  // 88200 interleaved samples are 44100 stereo frames, just the one second that is requested.
  WriteTestWave(Path("s16.wav"), MakeWaveFormat(1, 2, 44100, 16), Sine(88200, 440, 44100, 0.5));
  struct Case {
    const char* what;
    std::function<bool(const WaveFormat&)> accepts;
    int mode;
    // How many formats are offered, counting the accepted one.
    std::size_t offers;
  } cases[] = {
      {"the source as it is", [](const WaveFormat& f) { return f.bitsPerSample == 16 && f.samplesPerSec == 44100; }, 0, 1},
      {"float at the source rate", [](const WaveFormat& f) { return f.formatTag == 3 && f.samplesPerSec == 44100; }, 1, 2},
      {"float at the target rate", [](const WaveFormat& f) { return f.formatTag == 3 && f.samplesPerSec == 48000; }, 5, 3},
      {"only 16-bit at 48000: the 16-bit tries are skipped, nothing is accepted",
       [](const WaveFormat& f) { return f.bitsPerSample == 16 && f.samplesPerSec == 48000; }, -1, 3},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    FakeEffect effect(k.accepts);
    CAudioFileConverter converter;
    const auto request = Request("s16.wav");
    EXPECT_EQ(converter.Convert(&effect, &request, false), k.mode < 0 ? E_FAIL : S_OK);
    EXPECT_EQ(converter.GetMode(), k.mode);
    EXPECT_EQ(effect.offered.size(), k.offers);
    if (k.mode < 0) {
      // A failed negotiation is remembered by the converter. The second call fails at once, and
      // the unchanged number of offers shows that the effect was not asked again.
      EXPECT_EQ(converter.Convert(&effect, &request, false), E_FAIL) << "no second negotiation";
      EXPECT_EQ(effect.offered.size(), k.offers);
      continue;
    }
    // The output keeps the source's format and holds the halved samples.
    CWaveFile reader;
    WaveFormat format;
    ASSERT_EQ(reader.ReadFormat(Path("out.wav"), &format), S_OK);
    EXPECT_EQ(format, MakeWaveFormat(1, 2, 44100, 16));
    const auto bytes = ReadBytes(Path("out.wav"));
    const auto source = ReadBytes(Path("s16.wav"));
    // In mode 5 the sound goes to 48000 Hz and back, which may cost some frames at the end, so
    // only 44000 are required.
    const std::size_t frames = k.mode == 5 ? 44000 : 44100;
    ASSERT_GE(reader.GetDataSize() / 4, frames);
    int worst = 0;
    // `i` counts samples and not frames. The odd step of 7 makes the checks alternate between left
    // and right.
    for (std::size_t i = 2000; i < frames * 2; i += 7) {
      const auto in = static_cast<std::int16_t>(Le16(&source[44 + i * 2]));
      const auto out = static_cast<std::int16_t>(Le16(&bytes[44 + i * 2]));
      worst = std::max(worst, std::abs(out - in / 2));
    }
    // Without rate conversion only rounding can differ, by one step at most. Two conversions
    // change the samples themselves, so the limit is wider.
    EXPECT_LE(worst, k.mode == 5 ? 200 : 1);
  }
  FakeEffect effect([](const WaveFormat&) { return true; });
  CAudioFileConverter converter;
  EXPECT_EQ(converter.Convert(nullptr, nullptr, false), E_INVALIDARG);
  const auto missing = Request("missing.wav");
  EXPECT_EQ(converter.Convert(&effect, &missing, false), E_FAIL);
  EXPECT_FALSE(converter.Negotiated()) << "an unreadable source leaves the negotiation for later";
}

TEST_F(AudioFileConverter, AuditionRendersItsLengthPlusTheTail) {
  WriteTestWave(Path("long.wav"), MakeWaveFormat(1, 1, 44100, 16), Sine(44100 * 6, 440, 44100, 0.5));
  // Accepts only float, so the 16-bit source is converted on the way in and back on the way out.
  FakeEffect effect([](const WaveFormat& f) { return f.formatTag == 3; }, 3);
  CAudioFileConverter converter;
  auto request = Request("long.wav");
  request.start = 5'000'000;
  // The audition length decides how much is rendered: 5 s come out although the request's end is
  // still at 1 s.
  request.auditionLengthMs = 5000;
  ASSERT_EQ(converter.Convert(&effect, &request, true), S_OK);
  const auto bytes = ReadBytes(Path("out.wav"));
  // Each of the three tail blocks adds 512 frames to the 220500 of the audition, at 2 bytes per
  // mono frame: 444072 bytes.
  EXPECT_EQ(Le32(&bytes[40]), (220500u + 3 * 512) * 2);
  // The tail holds the effect's own output (0.125 as 16 bits).
  EXPECT_EQ(static_cast<std::int16_t>(Le16(&bytes[44 + (220500 + 100) * 2])), 4096);
  // The rendered part starts at 0.5 s of the source.
  const auto source = ReadBytes(Path("long.wav"));
  EXPECT_NEAR(static_cast<std::int16_t>(Le16(&bytes[44 + 1000 * 2])),
              static_cast<std::int16_t>(Le16(&source[44 + (22050 + 1000) * 2])) / 2, 1);
}

TEST_F(AudioFileConverter, AnOddDataSizeGetsAPadByte) {
  WriteTestWave(Path("odd.wav"), MakeWaveFormat(1, 1, 11025, 8), Sine(1001, 440, 11025, 0.5));
  FakeEffect effect([](const WaveFormat& f) { return f.bitsPerSample == 8; });
  CAudioFileConverter converter;
  auto request = Request("odd.wav");
  // The extra unit keeps the last sample. Without it the time is 907936 units, which truncates to
  // 1000 frames and gives an even data size.
  request.end = 1001 * 10'000'000LL / 11025 + 1;
  ASSERT_EQ(converter.Convert(&effect, &request, false), S_OK);
  const auto bytes = ReadBytes(Path("out.wav"));
  ASSERT_EQ(bytes.size(), 44u + 1001u + 1u);
  // The size of the data chunk leaves out the pad byte, although the file is one byte longer.
  EXPECT_EQ(Le32(&bytes[40]), 1001u);
  EXPECT_EQ(Le32(&bytes[4]), 1001u + 36u);
  EXPECT_EQ(bytes.back(), 0);
}

TEST_F(AudioFileConverter, AFailingEffectWritesNothing) {
  WriteTestWave(Path("s.wav"), MakeWaveFormat(1, 2, 44100, 16), Sine(8820, 440, 44100, 0.5));
  // An earlier file is already in place, so the test can tell an untouched output from one that
  // was emptied or replaced.
  WriteBytes(Path("out.wav"), {'o', 'l', 'd'});
  class Failing final : public CAuditionSink {
    // Every format is accepted, so the conversion gets past the negotiation and the failure comes
    // from Process.
    HRESULT SetFormat(const WaveFormat&) override { return S_OK; }
    int Process(void*, std::uint32_t, std::uint32_t& produced) override {
      produced = 0;
      return -1;
    }
    HRESULT EndOfStream() override { return S_OK; }
  } effect;
  CAudioFileConverter converter;
  const auto request = Request("s.wav");
  EXPECT_EQ(converter.Convert(&effect, &request, false), E_FAIL);
  EXPECT_EQ(ReadBytes(Path("out.wav")), (Bytes{'o', 'l', 'd'}));
}

} // namespace
} // namespace audiofiles
