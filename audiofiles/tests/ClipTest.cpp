// Wave clip playback: regions, volume and pan curves, rate conversion, MP3 clips and the
// format reader; and the tempo-following processor with the stretcher.
#include "audiofiles/CWaveFile.h"
#include "audiofiles/SampleCodec.h"

#include "audiofiles/tests/AudioTestSupport.h"
#include "audiofiles/tests/Mp3Fixtures.h"
#include "audiofiles/tests/WaveBytes.h"
#include "mixengine/GainTables.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/stretch/SoundTouchStretcher.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace audiofiles {
namespace {

using namespace audiofiles::testing;
namespace fs = std::filesystem;

// Times are in units of 100 ns. Making a time from frames truncates, and so does the way back:
// 4000 frames at 44100 Hz become 907029 units, which is 3999.998 frames and plays as 3999. Tests
// that need an exact frame count therefore add one unit.
constexpr std::int64_t kSecond = 10'000'000;

// Renders `blocks` blocks of `length` frames of `clip` from position 0; one vector per channel.
std::vector<std::vector<float>> RenderBlocks(CWaveFile& clip, int channels, std::uint32_t length, int blocks) {
  std::vector<std::vector<float>> out(static_cast<std::size_t>(channels));
  std::vector<std::uint8_t> work1(length * 80), work2(length * 80);
  std::vector<std::vector<float>> block(static_cast<std::size_t>(channels), std::vector<float>(length));
  for (int b = 0; b < blocks; ++b) {
    // Two entries are enough for mono and stereo; `channels` must not exceed 2.
    float* ptrs[2] = {};
    for (int c = 0; c < channels; ++c) {
      auto& v = block[static_cast<std::size_t>(c)];
      // The block is reused, so it is cleared before each call. Frames that Render leaves alone
      // then read as silence instead of repeating the previous block.
      std::fill(v.begin(), v.end(), 0.0f);
      ptrs[c] = v.data();
    }
    // Positions run on without gaps, b * length for block b. Rendering uses up the clip's regions,
    // so a clip can go through this helper once; the tests build a new clip for each run.
    EXPECT_TRUE(clip.Render(ptrs, channels, 0, length, std::int64_t{b} * length, work1.data(), work2.data()));
    for (int c = 0; c < channels; ++c)
      out[static_cast<std::size_t>(c)].insert(out[static_cast<std::size_t>(c)].end(), block[static_cast<std::size_t>(c)].begin(),
                                              block[static_cast<std::size_t>(c)].end());
  }
  return out;
}

// Climbs from -0.5 by `step` per sample and starts again every 20000 samples. With a step of
// 1/8192, 4000 samples end near -0.012 and no two are equal, so a shifted or repeated sample shows
// up.
std::vector<float> Ramp(std::size_t samples, float step) {
  std::vector<float> v(samples);
  for (std::size_t i = 0; i < samples; ++i) v[i] = static_cast<float>(static_cast<double>(i % 20000) * step - 0.5);
  return v;
}

// GoogleTest builds a new fixture for each test, so every test gets its own scratch folder and
// playback context and may reuse file names.
class WaveClip : public ::testing::Test {
 protected:
  fs::path Path(const char* name) const { return fs::path(m_scratch.Path()) / name; }
  sys::test::TestFolder m_scratch;
  FixedPlaybackContext m_context;
};

TEST_F(WaveClip, MonoFileOnAStereoTrackSoundsAtMinus3dBOnBothSides) {
  const auto samples = Ramp(4000, 1.0f / 8192);
  WriteTestWave(Path("mono.wav"), MakeWaveFormat(1, 1, 44100, 16), samples);
  CWaveFile clip(m_context, 44100, 1024, 2, 0);
  // The times are the start on the track, then the start and end within the source file.
  ASSERT_TRUE(clip.AddRegion(Path("mono.wav"), 0, 0, 4000 * kSecond / 44100, 0, 0)) << clip.LastError();
  const auto out = RenderBlocks(clip, 2, 512, 8);
  // Stops at 3999 because the region's length truncates to 3999 frames. Frame 3999 itself is left
  // unchecked, and silence is required from 4000 on.
  for (std::size_t i = 0; i < 3999; ++i) {
    // Repeats the trip through 16-bit storage to get the expected value. Steps of 1/8192 are four
    // 16-bit steps, so nothing is lost and the comparison can be exact.
    const float x = static_cast<float>(static_cast<std::int16_t>(ClampTruncate(samples[i] * 32768.0, -32768, 32767))) / 32768.0f;
    ASSERT_EQ(out[0][i], x * mixengine::kMinus3dB) << i;
    ASSERT_EQ(out[1][i], x * mixengine::kMinus3dB) << i;
  }
  for (std::size_t i = 4000; i < out[0].size(); ++i) ASSERT_EQ(out[0][i], 0.0f) << "past the region";
}

TEST_F(WaveClip, StereoFileOnAMonoTrackIsTheMeanOfItsSides) {
  std::vector<float> samples;
  for (int i = 0; i < 1000; ++i) {
    samples.push_back(0.5f);
    samples.push_back(-0.25f);
  }
  WriteTestWave(Path("st.wav"), MakeWaveFormat(3, 2, 48000, 32), samples);
  CWaveFile clip(m_context, 48000, 256, 1, 0);
  // The mean of 0.5 and -0.25 is 0.125, which a float holds exactly. kSecond / 48 is 208333 units,
  // or 999.998 frames at 48000 Hz.
  ASSERT_TRUE(clip.AddRegion(Path("st.wav"), 0, 0, kSecond / 48, 0, 0));
  ASSERT_TRUE(clip.AddControlPoint(10, 0, 0)) << "pan points are ignored on mono tracks";
  const auto out = RenderBlocks(clip, 1, 256, 4);
  // 1/48 s truncates to 999 frames.
  for (std::size_t i = 0; i < 999; ++i) ASSERT_EQ(out[0][i], 0.125f) << i;
  EXPECT_EQ(out[0][999], 0.0f);
}

TEST_F(WaveClip, VolumeAndPanPoints) {
  WriteTestWave(Path("one.wav"), MakeWaveFormat(1, 2, 44100, 16), std::vector<float>(2 * 2048, 0.5f));
  struct Case {
    const char* what;
    // Controller 7 is volume and 10 is pan.
    int controller, value;
    std::int64_t at;
    float left, right;  // after the point
  } cases[] = {
      {"volume 127 keeps the samples", 7, 127, 100, 0.5f, 0.5f},
      {"volume 0 silences from the point on", 7, 0, 100, 0.0f, 0.0f},
      {"pan 127 is 126: left only", 10, 127, 100, 0.5f, 0.0f},
      {"pan 0: right only", 10, 0, 100, 0.0f, 0.5f},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case needs its own clip: points must be added in order of position, and rendering uses
    // up the region.
    CWaveFile clip(m_context, 44100, 512, 2, 0);
    ASSERT_TRUE(clip.AddRegion(Path("one.wav"), 0, 0, 2048 * kSecond / 44100, 0, 0));
    ASSERT_TRUE(clip.AddControlPoint(k.controller, k.value, k.at));
    const auto out = RenderBlocks(clip, 2, 512, 4);
    // Frame 300 lies in the first block, after the point at 100, and frame 2000 in the fourth.
    // Checking both shows that the new level is reached and then held across block borders.
    EXPECT_NEAR(out[0][300], k.left, 1e-4);
    EXPECT_NEAR(out[1][300], k.right, 1e-4);
    EXPECT_NEAR(out[0][2000], k.left, 1e-4);
    EXPECT_NEAR(out[1][2000], k.right, 1e-4);
  }
  // A ramp from 127 to 0 over 1000 samples runs across blocks without a jump.
  CWaveFile clip(m_context, 44100, 512, 2, 0);
  ASSERT_TRUE(clip.AddRegion(Path("one.wav"), 0, 0, 2048 * kSecond / 44100, 0, 0));
  ASSERT_TRUE(clip.AddControlPoint(7, 127, 0));
  // Two points with different values make a ramp between them, while a single point sets the level
  // from its position on.
  ASSERT_TRUE(clip.AddControlPoint(7, 0, 1000));
  EXPECT_FALSE(clip.AddControlPoint(7, 50, 999)) << "before the last point";
  const auto out = RenderBlocks(clip, 2, 512, 4);
  // An even ramp moves 0.5 / 1000 per frame. The limit of 0.5 / 900 leaves a little room for
  // rounding but still catches a jump at the block border at frame 512.
  for (std::size_t i = 1; i < 1000; ++i) ASSERT_LE(std::abs(out[0][i] - out[0][i - 1]), 0.5f / 900) << i;
  EXPECT_NEAR(out[0][500], 0.25f, 0.01f);
  // After the last point its value stays in force, here silence.
  EXPECT_EQ(out[0][1500], 0.0f);
}

TEST_F(WaveClip, AVolumePointScalesEveryStoredFormat) {
  // A constant 0.5 on both channels, rendered after a volume point of 101 (-10 dB); the data as
  // read is scaled in its own format, or as floats after the rate converter.
  struct Case {
    const char* what;
    WaveFormat format;
    double tolerance;  // one step of the format
  } cases[] = {
      {"8-bit", MakeWaveFormat(1, 2, 44100, 8), 1.0 / 128},
      {"16-bit", MakeWaveFormat(1, 2, 44100, 16), 1.0 / 32768},
      {"24-bit", MakeWaveFormat(1, 2, 44100, 24), 1e-6},
      {"32-bit integer", MakeWaveFormat(1, 2, 44100, 32), 1e-6},
      {"32-bit float", MakeWaveFormat(3, 2, 44100, 32), 1e-6},
      {"16-bit at 22050, converted", MakeWaveFormat(1, 2, 22050, 16), 1.0 / 32768},
  };
  // The table is indexed by the controller value, so the expected level comes from the same table
  // as the engine's and not from a separate decibel formula.
  const float expected = 0.5f * mixengine::SourceVolumeTable()[101];
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    WriteTestWave(Path("half.wav"), k.format, std::vector<float>(2 * 2048, 0.5f));
    CWaveFile clip(m_context, 44100, 512, 2, 0);
    // 1024 source frames cover the 1024 rendered ones at 44100 Hz but for the last, lost to
    // truncation. At 22050 Hz they last twice as long. The probes, up to frame 900, lie inside the
    // region either way.
    ASSERT_TRUE(clip.AddRegion(Path("half.wav"), 0, 0, 1024 * kSecond / k.format.samplesPerSec, 0, 0));
    ASSERT_TRUE(clip.AddControlPoint(7, 101, 0));
    const auto out = RenderBlocks(clip, 2, 512, 2);
    for (std::size_t i : {std::size_t{10}, std::size_t{300}, std::size_t{900}}) {
      EXPECT_NEAR(out[0][i], expected, k.tolerance) << "left at " << i;
      EXPECT_NEAR(out[1][i], expected, k.tolerance) << "right at " << i;
    }
  }
}

TEST_F(WaveClip, RegionsWithAGapAndAContinuation) {
  std::vector<float> samples(4000);
  // Each value names its own frame: i / 8192 is exact in a float, so the checks below can tell
  // which source frame was played.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 8192.0f;
  WriteTestWave(Path("count.wav"), MakeWaveFormat(3, 1, 11025, 32), samples);
  CWaveFile clip(m_context, 11025, 256, 1, 0);
  // The extra unit makes a time truncate back to the intended frame. Frame 100 gives 90702 units,
  // which would read back as 99; 90703 reads back as 100. A frame here is about 907 units, so one
  // more never reaches the next frame.
  auto t = [](std::int64_t frames) { return frames * kSecond / 11025 + 1; };
  // 100 frames of silence, frames 0..299, then (after 50 more frames of silence) 1000..1199,
  // then a continuation 1200..1299 that extends the last region.
  ASSERT_TRUE(clip.AddRegion(Path("count.wav"), t(100), 0, t(300), 0, 0));
  ASSERT_TRUE(clip.AddRegion(Path("count.wav"), t(450), t(1000), t(1200), 0, 0));
  // The source start equals the end of the region before, so this call lengthens that region and
  // adds no third one.
  ASSERT_TRUE(clip.AddRegion(Path("count.wav"), 0, t(1200), t(1300), 0, 0));
  ASSERT_EQ(clip.Regions().size(), 2u);
  // A region's start is stored as the gap after the region before it. The first one ends at 100 +
  // 300 = 400 and the second starts at 450, which leaves 50.
  EXPECT_EQ(clip.Regions()[1].start, 50);
  const auto out = RenderBlocks(clip, 1, 256, 4);
  for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(out[0][i], 0.0f) << i;
  for (std::size_t i = 100; i < 400; ++i) ASSERT_EQ(out[0][i], samples[i - 100]) << i;
  for (std::size_t i = 400; i < 450; ++i) ASSERT_EQ(out[0][i], 0.0f) << "the gap " << i;
  for (std::size_t i = 450; i < 750; ++i) ASSERT_EQ(out[0][i], samples[i - 450 + 1000]) << i;
  for (std::size_t i = 750; i < 1024; ++i) ASSERT_EQ(out[0][i], 0.0f) << i;
  // Regions played to their end are removed from the list.
  EXPECT_TRUE(clip.Regions().empty());
}

TEST_F(WaveClip, AConvertedClipIsTheConvertersOutput) {
  std::vector<float> samples;
  for (float s : Sine(22050, 440, 22050, 0.6)) {
    // The right side is the left one negated, so swapped channels would fail the comparison.
    samples.push_back(s);
    samples.push_back(-s);
  }
  WriteTestWave(Path("22k.wav"), MakeWaveFormat(3, 2, 22050, 32), samples);
  CWaveFile clip(m_context, 44100, 512, 2, 1);
  ASSERT_TRUE(clip.AddRegion(Path("22k.wav"), 0, 0, kSecond, 0, 0));
  ASSERT_TRUE(clip.Converting());
  // 40 blocks are 20480 output frames, about 10240 source frames. That is less than half of the
  // file, so the end of the region plays no part.
  const auto out = RenderBlocks(clip, 2, 512, 40);
  CRateConverter c;
  c.SetFormat(2, 1, 22050, 44100, 1);
  std::size_t at = 0;
  std::vector<float> expected;
  for (int b = 0; b < 40; ++b) {
    std::uint32_t need = 0;
    // The converter is driven by output: it says how many input frames it needs for the next 512,
    // and that number may differ from block to block. The same block size as in the clip is used
    // because the outputs must match exactly.
    c.GetInputFramesNeeded(512, need);
    std::vector<float> in(std::size_t{need} * 2, 0.0f), o(1024);
    // `at` counts source frames and the samples are interleaved in pairs, hence at * 2. Input past
    // the end of the source stays zero.
    for (std::size_t i = 0; i < in.size() && at * 2 + i < samples.size(); ++i) in[i] = samples[at * 2 + i];
    at += need;
    void* ins[1] = {in.data()};
    void* outs[1] = {o.data()};
    std::uint32_t produced = 0;
    ASSERT_EQ(c.Process(need, ins, produced, outs), S_OK);
    expected.insert(expected.end(), o.begin(), o.end());
  }
  for (std::size_t i = 0; i < 40 * 512; ++i) {
    ASSERT_EQ(out[0][i], expected[2 * i]) << i;
    ASSERT_EQ(out[1][i], expected[2 * i + 1]) << i;
  }
}

TEST_F(WaveClip, AnMp3ClipPlaysItsDecodedWave) {
  if (!HaveMp3Tools()) GTEST_SKIP() << "lame, mpg123 or sox is not installed";
  const auto fixtures = MakeMp3Fixtures(m_scratch.Path(), 0.5);
  ASSERT_FALSE(fixtures.empty());
  // The first fixture is the constant bit rate file, stereo at 44100 Hz like the clip, so no rate
  // conversion gets between the decoded samples and the output.
  const auto& f = fixtures.front();
  CWaveFile clip(m_context, 44100, 1024, 2, 0);
  // A frame of the reference is 4 bytes, 16 bits for each of two channels.
  const std::int64_t frames = static_cast<std::int64_t>(f.referencePcm.size() / 4);
  ASSERT_TRUE(clip.AddRegion(f.mp3, 0, 0, frames * kSecond / 44100 + 1, 0, 0)) << clip.LastError();
  // The division drops an incomplete last block, so every rendered frame has a reference frame to
  // compare with.
  const auto out = RenderBlocks(clip, 2, 1024, static_cast<int>(frames / 1024));
  for (std::size_t i = 0; i < out[0].size(); ++i) {
    ASSERT_EQ(out[0][i], SampleToFloat(&f.referencePcm[i * 4], 16, false)) << i;
    ASSERT_EQ(out[1][i], SampleToFloat(&f.referencePcm[i * 4 + 2], 16, false)) << i;
  }
}

TEST_F(WaveClip, ReadFormatRefusesWhatTheEngineCannotPlay) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {{"3 channels", WaveBytes(Fmt(1, 3, 44100, 16), Data(12))},
               {"12000 Hz", WaveBytes(Fmt(1, 1, 12000, 16), Data(4))},
               {"12 bits", WaveBytes(Fmt(1, 1, 44100, 12, 2), Data(4))},
               {"empty data", WaveBytes(Fmt(1, 1, 44100, 16), Data(0))}};
  // One reader serves all cases and the good file after them, so a refusal must not spoil the next
  // read.
  CWaveFile reader;
  WaveFormat format;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    WriteBytes(Path("bad.wav"), k.bytes);
    EXPECT_EQ(reader.ReadFormat(Path("bad.wav"), &format), E_FAIL);
  }
  // The file on disk is still the one with empty data, yet the result is E_POINTER: the missing
  // output pointer decides over the fault in the file.
  EXPECT_EQ(reader.ReadFormat(Path("bad.wav"), nullptr), E_POINTER);
  WriteBytes(Path("good.wav"), WaveBytes(Fmt(1, 2, 96000, 24), Data(60)));
  ASSERT_EQ(reader.ReadFormat(Path("good.wav"), &format), S_OK);
  EXPECT_EQ(format, MakeWaveFormat(1, 2, 96000, 24));
  EXPECT_EQ(reader.GetDataSize(), 60u);
}

TEST_F(WaveClip, ABlockOverTheLimitIsRefusedWithoutConsuming) {
  WriteTestWave(Path("one.wav"), MakeWaveFormat(1, 1, 44100, 16), std::vector<float>(1000, 0.5f));
  CWaveFile clip(m_context, 44100, 256, 1, 0);
  ASSERT_TRUE(clip.AddRegion(Path("one.wav"), 0, 0, kSecond / 100, 0, 0));
  // The buffers have room for 512 frames, so the refusal of 257 comes from the limit of 256 given
  // to the clip's constructor.
  std::vector<float> buffer(512);
  std::vector<std::uint8_t> work(512 * 80);
  float* ptrs[1] = {buffer.data()};
  EXPECT_FALSE(clip.Render(ptrs, 1, 0, 257, 0, work.data(), work.data() + 256 * 80));
  // The source start has not moved, so a later call with an allowed length still plays the region
  // from its first frame.
  EXPECT_EQ(clip.Regions().front().sourceStart, 0);
  CWaveFile other(m_context, 44100, 256, 1, 0);
  EXPECT_FALSE(other.AddRegion(Path("missing.wav"), 0, 0, kSecond, 0, 0));
  EXPECT_FALSE(other.IsOpen());
}

// A stretcher that records what it is given and passes samples through.
class RecordingStretcher final : public com::ComObject<IAudioStretcher> {
 public:
  HRESULT Setup(std::int32_t, std::int32_t, std::int32_t, double ratio) override {
    ratios.push_back(ratio);
    return S_OK;
  }
  HRESULT Process(const std::int16_t* in, std::int16_t* out, std::int32_t inputFrames, std::int32_t outputFrames) override {
    ++calls;
    // Samples are interleaved stereo, hence the factor 2. When more output than input is asked
    // for, as at a slow tempo, the rest is filled with silence.
    for (std::int32_t i = 0; i < outputFrames * 2; ++i) out[i] = i < inputFrames * 2 ? in[i] : 0;
    return S_OK;
  }
  std::vector<double> ratios;
  int calls = 0;
};

class ExternalAudioProcessor : public WaveClip {};

TEST_F(ExternalAudioProcessor, PassesBytesAtFullTempoAndNeverStretchesTheTemporaryFolder) {
  std::vector<std::uint8_t> bytes(100000);
  // 7 and 256 have no common factor, so all 256 byte values occur before the pattern repeats. A
  // 20000-byte chunk is not a multiple of 256, so a chunk delivered twice would show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  for (const bool temporary : {false, true}) {
    SCOPED_TRACE(temporary);
    // The second case has a tempo of 80 percent, which would normally call for stretching. Only
    // the file's place in the temporary folder prevents it.
    FixedPlaybackContext context(temporary ? 80 : 100, "/tmp/Zolm/atemp");
    CExternalAudioProcessor p(context);
    com::ComPtr<RecordingStretcher> stretcher = com::MakeObject<RecordingStretcher>();
    p.SetStretcher(com::ComPtr<IAudioStretcher>(stretcher.Get()));
    // The folder is spelled in different case here than in the context, so the match has to ignore
    // case.
    p.CopyName(44100, 2, 2, temporary ? "/TMP/zolm/ATEMP/take1.wav" : "/music/a.wav");
    EXPECT_EQ(p.Excluded(), temporary);
    MemoryAudioFile file(bytes);
    std::vector<std::uint8_t> got(bytes.size());
    std::size_t read = 0, total = 0;
    for (std::size_t at = 0; at < bytes.size(); at += read) {
      ASSERT_TRUE(p.Process(file, got.data() + at, std::min<std::size_t>(20000, bytes.size() - at), read, 5000));
      total += read;
    }
    EXPECT_EQ(total, bytes.size());
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(stretcher->calls, 0);
    std::int64_t offset = 4000;
    // The offset is passed by reference so that the processor can change it; here neither case may
    // do so.
    p.SetSource(offset, file);
    EXPECT_EQ(offset, 4000) << "seeks pass through unchanged";
  }
}

TEST_F(ExternalAudioProcessor, ATempoChangeReseeksToTheScaledPosition) {
  std::vector<std::uint8_t> bytes(400000, 0);
  MemoryAudioFile file(bytes);
  FixedPlaybackContext context(100);
  CExternalAudioProcessor p(context);
  com::ComPtr<RecordingStretcher> stretcher = com::MakeObject<RecordingStretcher>();
  p.SetStretcher(com::ComPtr<IAudioStretcher>(stretcher.Get()));
  p.CopyName(44100, 2, 2, "/music/a.wav");
  std::vector<std::uint8_t> buffer(40000);
  std::size_t read = 0;
  ASSERT_TRUE(p.Process(file, buffer.data(), 40000, read, 10000));
  // At full tempo the file moves by just the bytes delivered, 10000 frames of 4 bytes, with
  // nothing read ahead.
  EXPECT_EQ(file.GetPosition(), 40000u);
  // The processor is already in use when the tempo changes, so it has to notice the new value in
  // its next Process call.
  context.SetTempoPercent(50);
  ASSERT_TRUE(p.Process(file, buffer.data(), 40000, read, 10000));
  EXPECT_EQ(stretcher->ratios.back(), 0.5);
  // The 40000 bytes delivered stand for 20000 bytes of the file at half speed: the file goes
  // back there, then this block takes 20000 bytes and the block read ahead (8192 bytes of its
  // input shared with this one) another 20000.
  EXPECT_EQ(stretcher->calls, 2);
  EXPECT_EQ(file.GetPosition(), 60000u);
  // Counts bytes of output, two blocks of 40000, and not the position in the file, which differs
  // once the tempo is scaled.
  EXPECT_EQ(p.BytesDelivered(), 80000u);
  // Without a stretcher a scaled tempo delivers nothing.
  CExternalAudioProcessor none(context);
  none.SetStretcher({});
  none.CopyName(44100, 2, 2, "/music/a.wav");
  EXPECT_FALSE(none.Process(file, buffer.data(), 40000, read, 10000));
}

// Counts only rising crossings, one per period, so the result is the frequency in Hz. Over 65536
// samples at 44100 Hz one crossing more or less shifts it by about 0.67. `x` must not be empty, as
// its size is the divisor.
double CrossingsPerSecond(const std::vector<float>& x, double rate) {
  int crossings = 0;
  for (std::size_t i = 1; i < x.size(); ++i) crossings += x[i - 1] < 0 && x[i] >= 0;
  return crossings * rate / static_cast<double>(x.size());
}

TEST_F(ExternalAudioProcessor, AtEightyPercentASineKeepsItsPitchOverALongerTime) {
  DWORD cookie = 0;
  // Has to come before the clip and the processor are built: neither is handed a stretcher here,
  // so they depend on this registration to get one.
  ASSERT_EQ(CoRegisterClassObject(CLSID_AudioStretcher, com::MakeClassFactory<stretch::SoundTouchStretcher>().Get(),
                                  CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
  std::vector<float> samples;
  for (float s : Sine(44100 * 2, 440, 44100, 0.5)) {
    samples.push_back(s);
    samples.push_back(s);
  }
  WriteTestWave(Path("sine.wav"), MakeWaveFormat(1, 2, 44100, 16), samples);
  FixedPlaybackContext context(80);
  {
    // Through a clip: the pitch stays.
    CWaveFile clip(context, 44100, 8192, 2, 0);
    ASSERT_TRUE(clip.AddRegion(Path("sine.wav"), 0, 0, 2 * kSecond, 0, 0));
    ASSERT_TRUE(clip.Processor().HasStretcher());
    // 10 blocks are about 1.86 s of output and use about 1.49 s of the source at 80 percent, so
    // the 2 s region does not run out.
    const auto out = RenderBlocks(clip, 2, 8192, 10);
    // Leaves out the first and the last block, so the start of the stretched sound does not affect
    // the measurement.
    const std::vector<float> middle(out[0].begin() + 8192, out[0].begin() + 8192 * 9);
    // Slowing down by plain resampling would lower the tone to 352 Hz, far outside the 2 percent
    // allowed.
    EXPECT_NEAR(CrossingsPerSecond(middle, 44100), 440, 440 * 0.02);
  }
  // Read to the end of the file: 2 s of samples last 1.25 times as long.
  auto file = OpenAudioFile(Path("sine.wav"));
  ASSERT_TRUE(file);
  // Process reads from the file's current position, so the file is put on its first sample, behind
  // the 44-byte header. SetDataStart gets the same offset.
  file->Seek(44, SeekOrigin::Begin);
  CExternalAudioProcessor p(context);
  p.CopyName(44100, 2, 2, Path("sine.wav").string());
  p.SetDataStart(44);
  std::vector<std::int16_t> block(8192 * 2);
  // The loop below also stops after 3 s worth of output. The expected 2.5 s fit under that, and a
  // processor that never reports the end cannot hang the test.
  std::size_t delivered = 0, read = 0;
  while (p.Process(*file, block.data(), block.size() * 2, read, 8192) && delivered < 44100 * 4 * 3) delivered += read;
  EXPECT_NEAR(static_cast<double>(delivered) / (44100 * 4 * 2), 1.25, 0.05);
  // The registration belongs to the process, so it is taken back before other tests run.
  CoRevokeClassObject(cookie);
}

} // namespace
} // namespace audiofiles
