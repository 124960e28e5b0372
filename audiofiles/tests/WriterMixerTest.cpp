// The wave writer and the offline clip mixer: byte-exact files, sox reading what we write,
// and failures that leave the old file.
#include "audiofiles/CRateConverter.h"
#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/CWaveWriter.h"
#include "audiofiles/SampleCodec.h"

#include "audiofiles/tests/AudioTestSupport.h"
#include "audiofiles/tests/WaveBytes.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace audiofiles {
namespace {

using namespace audiofiles::testing;
namespace fs = std::filesystem;

// Checks sample conversion, the block-wise wave writer and the clip mixer, mostly by comparing
// finished files byte by byte. A writer goes through Create, WriteBlock and Close, with Flush in
// between when blocks should reach the disk early; blocks wait in a ring, and the target path gets
// its new content only at Close. The mixer takes a job with an output path and clips placed on a
// time line in units of 100 ns. Both report failures as codes, and the tests also check that a
// failed run leaves an existing output as it was. This helper gives the header that expected files
// start with.
Bytes HeaderBytes(const WaveFormat& f, std::uint32_t data) {
  const auto h = BuildWaveHeader(f, data);
  return {h.begin(), h.end()};
}

TEST(SampleCodec, FloatToStoredSamples) {
  // Converts a single sample and returns its stored bytes, lowest byte first.
  auto one = [](auto convert, float v, std::size_t width) {
    std::vector<std::uint8_t> out(width);
    convert(out.data(), &v, 1, 1);
    return out;
  };
  EXPECT_EQ(one(ConvertFloatToPcm24, 1.0f, 3), (Bytes{0xFF, 0xFF, 0x7F}));
  // 24 and 32 bits scale by the largest positive value, so -1.0 gives -8388607, one above the
  // minimum. Only values below -1.0, such as -1.5, are clamped to the minimum itself.
  EXPECT_EQ(one(ConvertFloatToPcm24, -1.0f, 3), (Bytes{0x01, 0x00, 0x80}));
  EXPECT_EQ(one(ConvertFloatToPcm24, -1.5f, 3), (Bytes{0x00, 0x00, 0x80}));
  EXPECT_EQ(one(ConvertFloatToPcm8, 0.0f, 1), (Bytes{128}));
  EXPECT_EQ(one(ConvertFloatToPcm8, 1.0f, 1), (Bytes{255}));
  EXPECT_EQ(one(ConvertFloatToPcm16, 0.5f, 2), (Bytes{0x00, 0x40}));
  // 16 bits scale by 32768 instead: 0.5 gives 16384 and -1.0 reaches the minimum of -32768.
  EXPECT_EQ(one(ConvertFloatToPcm16, -1.0f, 2), (Bytes{0x00, 0x80}));
  // Not-a-number has no integer value, so it must come out as silence.
  EXPECT_EQ(one(ConvertFloatToPcm16, std::nanf(""), 2), (Bytes{0, 0}));
  EXPECT_EQ(one(ConvertFloatToPcm32, 1.0f, 4), (Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
  EXPECT_EQ(one(ConvertFloatToPcm32, -1.0f, 4), (Bytes{0x01, 0x00, 0x00, 0x80}));
  EXPECT_EQ(one(ConvertFloatToPcm32, 2.0f, 4), (Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
  // And back: every sample of a stereo 32-bit buffer, not only the first.
  std::vector<std::int32_t> ints = {0x40000000, -0x40000000, 0x20000000, -0x7FFFFFFF - 1};
  // The conversion works in place: the floats replace the integers in the same buffer, which is
  // why the result is read through `ints`. Each value is divided by 2^31, so 0x40000000 gives 0.5
  // and the minimum gives -1.0.
  ASSERT_TRUE(ConvertPcm32ToFloat(2, 2, ints.data()));
  const float* f = reinterpret_cast<const float*>(ints.data());
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{0.5f, -0.5f, 0.25f, -1.0f}));
}

class WaveWriter : public ::testing::Test {
 protected:
  // A member rather than a static, so each test gets a folder of its own and may count the files
  // in it.
  sys::test::TestFolder m_scratch;
  fs::path Path(const char* name) const { return fs::path(m_scratch.Path()) / name; }
};

TEST_F(WaveWriter, FlushesHalfRingsAndCloseWritesTheRest) {
  CWaveWriter w;
  // The ring holds 8 blocks of 512 frames, 4096 in all, and half of it is 2048 frames or 4096
  // bytes. The six blocks written below are 3072 frames, so Flush writes four of them and leaves
  // two for Close.
  ASSERT_EQ(w.Create(Path("mono.wav"), 1, 1, 44100, 16, 512, 8, 0), 0);
  std::vector<float> block(512);
  const float* buffers[1] = {block.data()};
  Bytes expected = HeaderBytes(MakeWaveFormat(1, 1, 44100, 16), 6144);
  for (int b = 0; b < 6; ++b) {
    // A ramp gives each sample its own value, so a lost, repeated or swapped block shows up in the
    // comparison. The same buffer is filled again for the next block, so WriteBlock must have
    // taken the samples before it returns.
    for (int i = 0; i < 512; ++i) block[static_cast<std::size_t>(i)] = static_cast<float>(b * 512 + i) / 4096.0f;
    ASSERT_EQ(w.WriteBlock(1, buffers), 0);
    const std::size_t at = expected.size();
    expected.resize(at + 1024);
    ConvertFloatToPcm16(&expected[at], block.data(), 512, 1);
  }
  EXPECT_EQ(w.BlocksWaiting(), 6u);
  ASSERT_EQ(w.Flush(), 0);
  EXPECT_EQ(w.DataBytes(), 4096u) << "2048 frames: half the ring";
  EXPECT_FALSE(fs::exists(Path("mono.wav"))) << "the target appears only at Close";
  ASSERT_EQ(w.Close(), 0);
  EXPECT_EQ(w.DataBytes(), 6144u);
  EXPECT_EQ(ReadBytes(Path("mono.wav")), expected);
}

TEST_F(WaveWriter, CloseWritesEveryWaitingBlockAndThePadByte) {
  CWaveWriter w;
  ASSERT_EQ(w.Create(Path("odd.wav"), 1, 1, 22050, 8, 3, 4, 0), 0);
  const std::vector<float> block = {0.0f, 1.0f, -1.0f};
  const float* buffers[1] = {block.data()};
  for (int b = 0; b < 4; ++b) ASSERT_EQ(w.WriteBlock(1, buffers), 0);
  // The four blocks fill the ring, so this fifth one is lost. The call still returns 0; the loss
  // shows only in BlocksDropped.
  EXPECT_EQ(w.WriteBlock(1, buffers), 0);
  EXPECT_EQ(w.BlocksDropped(), 1u) << "a full ring drops the block instead of overwriting";
  ASSERT_EQ(w.Close(), 0);
  const Bytes bytes = ReadBytes(Path("odd.wav"));
  // 4 blocks x 3 frames x 1 byte = 12 bytes, an even count, so no pad byte follows.
  ASSERT_EQ(bytes.size(), 44u + 12u + 0u);
  EXPECT_EQ(Le32(&bytes[40]), 12u);
  // Three frames only: the data size stays 3 and one pad byte follows.
  CWaveWriter three;
  ASSERT_EQ(three.Create(Path("three.wav"), 1, 1, 11025, 8, 3, 2, 0), 0);
  ASSERT_EQ(three.WriteBlock(1, buffers), 0);
  ASSERT_EQ(three.Close(), 0);
  Bytes expected = HeaderBytes(MakeWaveFormat(1, 1, 11025, 8), 3);
  // 0.0, 1.0 and -1.0 become 128, 255 and 0; the last 0 is the pad byte, which the header's data
  // size of 3 leaves out.
  expected.insert(expected.end(), {128, 255, 0, 0});
  EXPECT_EQ(ReadBytes(Path("three.wav")), expected);
}

TEST_F(WaveWriter, PicksTheEvenAlignedChannelPair) {
  std::vector<std::vector<float>> channels(6, std::vector<float>(2));
  // Each channel holds its own number / 8, so a stored sample names its source: c / 8 x 32768 = c
  // x 4096.
  for (std::size_t c = 0; c < 6; ++c) channels[c] = {static_cast<float>(c) / 8, static_cast<float>(c) / 8};
  const float* buffers[6];
  for (std::size_t c = 0; c < 6; ++c) buffers[c] = channels[c].data();
  struct Case {
    int k, count, result;
    // The channel number is rounded down to an even one, so 3 selects the pair 2 and 3. With 4 and
    // only five channels the right side would be channel 5, which isn't there, and the block is
    // refused with 16.
    int left, right;
  } cases[] = {{3, 6, 0, 2, 3}, {4, 6, 0, 4, 5}, {4, 5, 16, 0, 0}, {6, 6, 16, 0, 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.k);
    CWaveWriter w;
    ASSERT_EQ(w.Create(Path("pair.wav"), 1, 2, 48000, 16, 2, 2, k.k), 0);
    EXPECT_EQ(w.WriteBlock(k.count, buffers), k.result);
    if (k.result != 0) continue;
    ASSERT_EQ(w.Close(), 0);
    const Bytes bytes = ReadBytes(Path("pair.wav"));
    ASSERT_EQ(bytes.size(), 44u + 8u);
    EXPECT_EQ(static_cast<std::int16_t>(Le16(&bytes[44])), k.left * 4096);
    EXPECT_EQ(static_cast<std::int16_t>(Le16(&bytes[46])), k.right * 4096);
  }
  const float* holes[2] = {channels[0].data(), nullptr};
  CWaveWriter w;
  ASSERT_EQ(w.Create(Path("hole.wav"), 1, 2, 48000, 16, 2, 2, 0), 0);
  // A null buffer for one side of the pair is refused like a missing channel.
  EXPECT_EQ(w.WriteBlock(2, holes), 16);
}

TEST_F(WaveWriter, RefusesFormatsAndSecondFiles) {
  struct Case {
    int tag, channels;
    std::uint32_t rate;
    int bits;
    int result;
  } cases[] = {{1, 2, 22050, 16, 0}, {1, 2, 32000, 16, 16}, {3, 2, 44100, 32, 16}, {1, 3, 44100, 16, 16},
               {1, 1, 44100, 12, 16}, {1, 1, 44100, 64, 16}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.rate);
    CWaveWriter w;
    EXPECT_EQ(w.Create(Path("f.wav"), k.tag, k.channels, k.rate, k.bits, 64, 4, 0), k.result);
  }
  CWaveWriter w;
  ASSERT_EQ(w.Create(Path("a.wav"), 1, 1, 44100, 16, 64, 4, 0), 0);
  // A writer holds one file at a time; while "a.wav" is open, another Create returns 64.
  EXPECT_EQ(w.Create(Path("b.wav"), 1, 1, 44100, 16, 64, 4, 0), 64);
  EXPECT_EQ(w.Create(Path("missing/c.wav"), 1, 1, 44100, 16, 64, 4, 0), 2) << "no such folder";
}

// Stands in for the disk space check: 0 means enough room, and another value is passed on as the
// result of the call that made the check.
int FullDisk(const fs::path&) { return 8; }
int g_freeChecks = 0;
// Lets the first check, made by Create, succeed and reports a full disk from then on. The counter
// is global because a plain function pointer can't carry state, so a test has to reset it first.
int FullAfterOneCheck(const fs::path&) { return g_freeChecks++ == 0 ? 0 : 8; }

TEST_F(WaveWriter, AFullDiskStopsWritingAndAnUnclosedFileKeepsTheOldOne) {
  WriteBytes(Path("old.wav"), {'o', 'l', 'd'});
  CWaveWriter full;
  // The check must be set before Create, which already runs it.
  full.SetDiskSpaceCheck(&FullDisk);
  EXPECT_EQ(full.Create(Path("old.wav"), 1, 1, 44100, 16, 64, 4, 0), 8);
  {
    g_freeChecks = 0;
    // This writer is never closed. Its destructor at the end of the block must remove the
    // temporary file and leave "old.wav" alone, which the two checks after the block confirm.
    CWaveWriter w;
    w.SetDiskSpaceCheck(&FullAfterOneCheck);
    ASSERT_EQ(w.Create(Path("old.wav"), 1, 1, 44100, 16, 64, 4, 0), 0);
    std::vector<float> block(64, 0.25f);
    const float* buffers[1] = {block.data()};
    ASSERT_EQ(w.WriteBlock(1, buffers), 0);
    EXPECT_EQ(w.Flush(), 8);
    EXPECT_EQ(w.DataBytes(), 0u) << "nothing written below the free-space limit";
  }
  EXPECT_EQ(ReadBytes(Path("old.wav")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_scratch.Path()), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST_F(WaveWriter, SoxReadsOurFilesWithOurSamples) {
  AUDIOFILES_REQUIRE_TOOL("sox");
  const std::uint32_t rates[] = {11025, 22050, 44100, 48000, 96000};
  int i = 0;
  for (int bits : {8, 16, 24, 32})
    for (int channels = 1; channels <= 2; ++channels) {
      // Eight files run through the five rates in turn, so each rate occurs at least once.
      const std::uint32_t rate = rates[i++ % 5];
      SCOPED_TRACE(::testing::Message() << bits << " bits, " << channels << " channels, " << rate);
      const auto path = Path("ours.wav");
      CWaveWriter w;
      ASSERT_EQ(w.Create(path, 1, channels, rate, bits, 256, 4, 0), 0);
      // The sides differ in pitch and loudness, so swapped channels would not compare equal. A
      // mono writer takes just the first of the two buffers.
      const auto left = Sine(256, 440, rate, 0.8), right = Sine(256, 1000, rate, 0.3);
      const float* buffers[2] = {left.data(), right.data()};
      for (int b = 0; b < 3; ++b) ASSERT_EQ(w.WriteBlock(2, buffers), 0);
      ASSERT_EQ(w.Close(), 0);
      std::string info;
      ASSERT_EQ(RunCommand("soxi " + Quote(path), &info), 0) << info;
      EXPECT_NE(info.find("Channels       : " + std::to_string(channels)), std::string::npos) << info;
      EXPECT_NE(info.find("Sample Rate    : " + std::to_string(rate)), std::string::npos) << info;
      // The writer stores 32 bits as floats, so sox names the file differently from the other
      // depths.
      EXPECT_NE(info.find(bits == 32 ? "32-bit Floating Point PCM" : std::to_string(bits) + "-bit"), std::string::npos) << info;
      const Bytes bytes = ReadBytes(path);
      const Bytes ours(bytes.begin() + 44, bytes.begin() + 44 + static_cast<std::ptrdiff_t>(Le32(&bytes[40])));
      const Bytes theirs = SoxRaw(path);
      if (bits != 32) {
        EXPECT_EQ(theirs, ours);
        continue;
      }
      // sox carries floats through its own 32-bit integers: equal to within that precision.
      ASSERT_EQ(theirs.size(), ours.size());
      // Only the 32-bit files get here, and their data are floats of four bytes each.
      const auto* a = reinterpret_cast<const float*>(ours.data());
      const auto* b = reinterpret_cast<const float*>(theirs.data());
      for (std::size_t s = 0; s < ours.size() / 4; ++s) ASSERT_NEAR(a[s], b[s], 1e-6) << s;
    }
  // 32-bit integer files come from the mixer.
  const auto path = Path("int32.wav");
  WriteTestWave(path, MakeWaveFormat(1, 2, 44100, 32), Sine(1000, 440, 44100, 0.9));
  std::string info;
  ASSERT_EQ(RunCommand("soxi " + Quote(path), &info), 0);
  EXPECT_NE(info.find("32-bit Signed Integer PCM"), std::string::npos) << info;
  const Bytes bytes = ReadBytes(path);
  EXPECT_EQ(SoxRaw(path), Bytes(bytes.begin() + 44, bytes.end()));
}

// Takes over the scratch folder and Path(); the separate class gives the mixer tests a suite name
// of their own.
class WaveClipMixer : public WaveWriter {};

TEST_F(WaveClipMixer, OverlappingClipsAddUp) {
  WriteTestWave(Path("a.wav"), MakeWaveFormat(1, 2, 44100, 16), std::vector<float>(88200, 0.25f));
  WriteTestWave(Path("b.wav"), MakeWaveFormat(1, 2, 44100, 16), std::vector<float>(88200, 0.5f));
  WaveMixJob job;
  job.outputPath = Path("mix.wav");
  // A clip is its path, its place on the time line, then start and end within the file. 88200
  // floats are one second of stereo, so the second clip starts halfway through the first, and the
  // mix lasts 1.5 s or 66150 frames.
  job.clips = {{Path("a.wav"), 0, 0, 10'000'000}, {Path("b.wav"), 5'000'000, 0, 10'000'000}};
  CWaveClipMixer mixer;
  ASSERT_EQ(mixer.Mix(job), 0) << mixer.LastError();
  const Bytes bytes = ReadBytes(Path("mix.wav"));
  ASSERT_EQ(bytes.size(), 44u + 66150u * 4);
  auto sample = [&](std::size_t frame, int side) {
    return static_cast<std::int16_t>(Le16(&bytes[44 + frame * 4 + static_cast<std::size_t>(side) * 2]));
  };
  // The checks sit on both sides of each change: 0.25 x 32768 = 8192 alone, 8192 + 16384 = 24576
  // from frame 22050, and 16384 from frame 44100.
  EXPECT_EQ(sample(0, 0), 8192);
  EXPECT_EQ(sample(22049, 1), 8192);
  EXPECT_EQ(sample(22050, 0), 24576);
  EXPECT_EQ(sample(44099, 1), 24576);
  EXPECT_EQ(sample(44100, 0), 16384);
  EXPECT_EQ(sample(66149, 1), 16384);
}

TEST_F(WaveClipMixer, ConvertsTheRateOfAClipAndSpreadsMonoToBothSides) {
  const auto sine = Sine(22050, 440, 22050, 0.5);
  WriteTestWave(Path("mono.wav"), MakeWaveFormat(3, 1, 22050, 32), sine);
  WaveMixJob job;
  job.outputPath = Path("out.wav");
  job.bitsPerSample = 32;
  job.floatOutput = 1;
  job.clips = {{Path("mono.wav"), 0, 0, 10'000'000}};
  CWaveClipMixer mixer;
  ASSERT_EQ(mixer.Mix(job), 0) << mixer.LastError();
  // The expected samples come from the converter itself, run over the whole clip at once. The
  // mixer must match them exactly, with the same value on both sides.
  CRateConverter c;
  c.SetFormat(1, 0, 22050, 44100, 1);
  std::uint32_t planned = 0;
  // PlanBlock gives the output size for this input, so the buffer is allocated before Process
  // fills it.
  c.PlanBlock(22050, planned);
  std::vector<float> converted(planned);
  void* ins[1] = {const_cast<float*>(sine.data())};
  void* outs[1] = {converted.data()};
  std::uint32_t produced = 0;
  ASSERT_EQ(c.Process(22050, ins, produced, outs), S_OK);
  const Bytes bytes = ReadBytes(Path("out.wav"));
  ASSERT_EQ(bytes.size(), 44u + 44100u * 8);
  const float* out = reinterpret_cast<const float*>(&bytes[44]);
  for (std::size_t f = 0; f < 44100; ++f) {
    ASSERT_EQ(out[f * 2], converted[f]) << f;
    ASSERT_EQ(out[f * 2 + 1], converted[f]) << f;
  }
}

TEST_F(WaveClipMixer, ReadsPartsOfFilesAndEveryIntegerFormat) {
  // A 32-bit integer stereo clip from 0.25 s for 0.5 s into 16-bit mono: (left + right) / 2.
  std::vector<float> samples(2 * 44100);
  for (std::size_t f = 0; f < 44100; ++f) {
    samples[f * 2] = static_cast<float>(f) / 65536.0f;
    samples[f * 2 + 1] = 0.25f;
  }
  WriteTestWave(Path("int32.wav"), MakeWaveFormat(1, 2, 44100, 32), samples);
  WaveMixJob job;
  job.outputPath = Path("part.wav");
  job.channels = 1;
  // The clip starts at 0.25 s, which is frame 11025, and ends at 0.75 s, so 22050 frames are
  // written.
  job.clips = {{Path("int32.wav"), 0, 2'500'000, 7'500'000}};
  CWaveClipMixer mixer;
  ASSERT_EQ(mixer.Mix(job), 0) << mixer.LastError();
  const Bytes bytes = ReadBytes(Path("part.wav"));
  ASSERT_EQ(bytes.size(), 44u + 22050u * 2);
  for (std::size_t f = 0; f < 22050; f += 1000) {
    // For f = 0 this is (11025 / 65536 + 0.25) / 2 x 32768 = 6852.25. The tolerance of 1 allows
    // for rounding to 16 bits.
    const double expected = (static_cast<double>(f + 11025) / 65536.0 + 0.25) / 2 * 32768;
    EXPECT_NEAR(static_cast<std::int16_t>(Le16(&bytes[44 + f * 2])), expected, 1.0) << f;
  }
}

TEST_F(WaveClipMixer, RefusesBadClipsAndKeepsTheOldOutput) {
  WriteBytes(Path("out.wav"), {'o', 'l', 'd'});
  WriteBytes(Path("three.wav"), WaveBytes(Fmt(1, 3, 44100, 16), Data(60)));
  WriteBytes(Path("32k.wav"), WaveBytes(Fmt(1, 1, 32000, 16), Data(60)));
  // The LIST body of 5 bytes needs a pad byte, so the mixer must skip it correctly to find the one
  // second of data behind it.
  WriteBytes(Path("list.wav"), WaveBytes(Fmt(1, 1, 44100, 16), Chunk("LIST", {'I', 'N', 'F', 'O', 1}), Data(44100 * 2)));
  struct Case {
    const char* clip;
    int result;
  } cases[] = {{"three.wav", -2}, {"32k.wav", -2}, {"missing.wav", -2}, {"list.wav", 0}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.clip);
    WaveMixJob job;
    // The case that succeeds writes to another file, so "out.wav" can show that the failed ones
    // left it alone.
    job.outputPath = Path(k.result == 0 ? "list-out.wav" : "out.wav");
    // A good clip comes first, so the failure arises from the second one, after a valid clip has
    // been listed.
    job.clips = {{Path("list.wav"), 0, 0, 10'000'000}, {Path(k.clip), 0, 0, 10'000'000}};
    CWaveClipMixer mixer;
    EXPECT_EQ(mixer.Mix(job), k.result) << mixer.LastError();
  }
  EXPECT_EQ(ReadBytes(Path("out.wav")), (Bytes{'o', 'l', 'd'}));
  CWaveClipMixer mixer;
  WaveMixJob job;
  job.outputPath = Path("out.wav");
  job.bitsPerSample = 12;
  // -4 stands for an unsupported output format; the job has no clips yet, so nothing else is
  // reported first.
  EXPECT_EQ(mixer.Mix(job), -4);
  // Back to a valid depth, so the next result comes from the clip's length.
  job.bitsPerSample = 16;
  job.clips = {{Path("list.wav"), 0, 0, std::numeric_limits<std::int64_t>::max()}};
  EXPECT_EQ(mixer.Mix(job), -1) << "a time line too long to hold";
  job.outputPath = Path("no-folder/out.wav");
  job.clips = {{Path("list.wav"), 0, 0, 10'000'000}};
  // -3 is returned when the output can't be created; the clip is valid here, so the missing folder
  // is the cause.
  EXPECT_EQ(mixer.Mix(job), -3);
}

} // namespace
} // namespace audiofiles
