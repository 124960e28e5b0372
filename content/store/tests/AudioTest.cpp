// The audio toolkit: WAVE reading bounded by the file, MP3 encoding options checked by soxi and
// mpg123, and MP3 decoding of a file made by lame.
#include "content/schema/NerbSchema.h"
#include "content/store/audio/CMp3Converter.h"
#include "content/store/audio/CRiffWaveFile.h"
#include "content/store/audio/CWaveOutPlayer.h"
#include "content/store/audio/Mp3Decode.h"
#include "content/store/tests/TestPackage.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace store {
namespace {

using testing::HaveProgram;
using testing::ReadBytes;
using testing::RunCommand;
using testing::WriteBytes;

// sox can be installed without its MP3 handler, so the format list in its help text is searched as
// well.
bool HaveSoxMp3() {
  return HaveProgram("sox") && HaveProgram("soxi") &&
         RunCommand("sox -h 2>&1").find("mp3") != std::string::npos;
}

// Lowest byte first, as RIFF stores numbers: 8000 (0x1F40) becomes 40 1F 00 00.
std::string Le32(std::uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

/// A WAVE file: the RIFF header with `riffSize` and the given chunks.
std::string Riff(std::uint32_t riffSize, const std::string& chunks) { return "RIFF" + Le32(riffSize) + "WAVE" + chunks; }
// The size is passed separately from the body so that a case can announce more bytes than it
// holds. No pad byte is added; cases with an odd body append it themselves.
std::string Chunk(const char* id, std::uint32_t size, const std::string& body) { return id + Le32(size) + body; }

// Drops the cbSize field, giving the 16-byte form of the chunk that the reader has to extend to 18
// bytes.
std::string PcmFmt() {
  const std::vector<std::uint8_t> block = CRiffWaveFile::PcmFormat(8000, 1, 16);
  return Chunk("fmt ", 16, std::string(block.begin(), block.begin() + 16));
}

// Gives each test its own folder and wraps the command-line tools that make or inspect audio
// independently of the code under test.
class Audio : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return m_folder.Path() + "/" + name; }
  /// A one-second 16-bit sine made by sox.
  std::string SoxWave(const std::string& name, int rate, int channels) {
    const std::string path = PathOf(name);
    int status = 0;
    RunCommand("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 '" + path +
                   "' synth 1 sine 440 2>&1",
               &status);
    // A failure is recorded but the path is still returned, so the test goes on and later checks
    // may fail too.
    EXPECT_EQ(status, 0);
    return path;
  }
  std::string Soxi(const char* option, const std::string& path) {
    // Error output is discarded, so a file soxi cannot read yields an empty string and the
    // comparison fails.
    std::string text = RunCommand(std::string("soxi ") + option + " '" + path + "' 2>/dev/null");
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  sys::test::TestFolder m_folder;
};

TEST_F(Audio, WaveReaderBoundsEveryChunk) {
  const std::string data = Chunk("data", 4, "abcd");
  // The RIFF sizes are summed by part: 4 for "WAVE", 24 for the format chunk (8 + 16), 12 for the
  // data chunk (8 + 4) and 10 for the padded one-byte LIST chunk (8 + 1 + 1).
  const struct {
    const char* title;
    std::string bytes;
    int expected;
  } cases[] = {
      {"plain", Riff(4 + 24 + 12, PcmFmt() + data), 0},
      {"odd chunk before the data", Riff(4 + 10 + 24 + 12, Chunk("LIST", 1, "x") + std::string(1, '\0') + PcmFmt() + data), 0},
      {"empty data", Riff(4 + 24 + 8, PcmFmt() + Chunk("data", 0, "")), 1},
      {"no format", Riff(4 + 12, data), 1},
      {"data runs past the end", Riff(4 + 24 + 12, PcmFmt() + Chunk("data", 4000, "abcd")), 1},
      {"format too short", Riff(4 + 12 + 12, Chunk("fmt ", 4, "abcd") + data), 1},
      {"not RIFF", "RIFX" + Le32(4) + "WAVE", 1},
      {"truncated header", "RIFF", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    WriteBytes(PathOf("case.wav"), c.bytes);
    CRiffWaveFile wave;
    EXPECT_EQ(wave.OpenRead(PathOf("case.wav")), c.expected);
    if (c.expected == 0) {
      char bytes[16] = {};
      // The buffer is larger than the data, so getting 4 shows that the read stops at the end of
      // the data chunk.
      EXPECT_EQ(wave.Read(bytes, sizeof bytes), 4);
      EXPECT_EQ(std::string(bytes, 4), "abcd");
      // There is no fact chunk, so the count is derived: 4 bytes at 2 bytes a frame.
      EXPECT_EQ(wave.FrameCount(), 2u);
      EXPECT_EQ(wave.SampleRate(), 8000u);
      // The file stores 16 bytes; the reader supplies an empty cbSize.
      EXPECT_EQ(wave.FormatSize(), 18u);
    } else {
      // A refused file must leave nothing behind, even when its format chunk had already been
      // read.
      EXPECT_EQ(wave.Format(), nullptr);
    }
  }
}

TEST_F(Audio, WaveWriterLaysOutItsChunks) {
  // The fmt chunk holds the whole format block (padded when odd), formats other than PCM get a
  // "fact" chunk with the frame count, and the RIFF size counts the pad byte of odd data.
  const std::string pcmBlock = std::string("\x01\x00\x01\x00", 4) + Le32(8000) + Le32(16000) +
                               std::string("\x02\x00\x10\x00\x00\x00", 6);
  // Tag 0x55 with a block alignment of 1, a cbSize of 1 and one extra byte: 19 bytes, so the
  // format chunk needs a pad byte and takes 8 + 19 + 1 = 28.
  const std::string mp3Block = std::string("\x55\x00\x01\x00", 4) + Le32(8000) + Le32(1000) +
                               std::string("\x01\x00\x00\x00\x01\x00\x07", 7);
  const struct {
    const char* title;
    std::string format;
    std::string data;
    // With -1 the writer derives the count: the last case has 4 data bytes at an alignment of 1
    // and expects 4 in its fact chunk, where the case before it sets 5.
    long frames;
    std::string expected;
  } cases[] = {
      {"PCM, odd data", pcmBlock, "abc", -1,
       Riff(4 + 26 + 8 + 4, Chunk("fmt ", 18, pcmBlock) + Chunk("data", 3, "abc") + std::string(1, '\0'))},
      {"PCM, even data", pcmBlock, "abcd", -1, Riff(4 + 26 + 12, Chunk("fmt ", 18, pcmBlock) + Chunk("data", 4, "abcd"))},
      {"odd format block with a frame count", mp3Block, "wxyz", 5,
       Riff(4 + 28 + 12 + 12, Chunk("fmt ", 19, mp3Block) + std::string(1, '\0') + Chunk("fact", 4, Le32(5)) +
                                 Chunk("data", 4, "wxyz"))},
      {"frame count from the block alignment", mp3Block, "wxyz", -1,
       Riff(4 + 28 + 12 + 12, Chunk("fmt ", 19, mp3Block) + std::string(1, '\0') + Chunk("fact", 4, Le32(4)) +
                                 Chunk("data", 4, "wxyz"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    CRiffWaveFile wave;
    ASSERT_EQ(wave.Create(PathOf("layout.wav"), std::vector<std::uint8_t>(c.format.begin(), c.format.end())), 0);
    ASSERT_EQ(wave.Write(c.data.data(), static_cast<long>(c.data.size())), static_cast<long>(c.data.size()));
    ASSERT_EQ(wave.Finish(nullptr, c.frames), 0);
    // Comparing whole files also catches a wrong size field or a stray byte after the data.
    EXPECT_EQ(ReadBytes(PathOf("layout.wav")), c.expected);
  }
}

TEST_F(Audio, WaveWriterOutputReadsInSox) {
  if (!HaveProgram("soxi")) GTEST_SKIP() << "soxi is not installed (package sox)";
  CRiffWaveFile wave;
  // Created as stereo at 44100 Hz but finished below as mono at 22050 Hz, the way the MP3 decoder
  // starts a file before it fills in the stream's real shape.
  ASSERT_EQ(wave.CreatePcm(PathOf("out.wav"), 44100, 2, 16), 0);
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.wav")));  // appears when finished
  std::vector<std::int16_t> samples(2 * 4410, 1000);
  ASSERT_EQ(wave.Write(samples.data(), static_cast<long>(samples.size() * 2)), static_cast<long>(samples.size() * 2));
  ASSERT_EQ(wave.FinishPcm(22050, 1, 16), 0);
  EXPECT_EQ(Soxi("-r", PathOf("out.wav")), "22050");
  EXPECT_EQ(Soxi("-c", PathOf("out.wav")), "1");
  // The 2 × 4410 samples are 17640 bytes, which at 2 bytes per mono frame count as 8820.
  EXPECT_EQ(Soxi("-s", PathOf("out.wav")), "8820");
}

TEST_F(Audio, Mp3FormatOptionsChooseTheSettings) {
  // "Sometimes" is not a known padding mode and must give the same setting as no option at all, 1;
  // a missing quality gives 2.
  const struct {
    const char* padding;
    const char* quality;
    int paddingMode, quality_;
  } cases[] = {{"ISO", "Medium", 0, 1}, {"Always", "Low", 2, 0}, {"Sometimes", nullptr, 1, 2}, {nullptr, "High", 1, 2}};
  for (const auto& c : cases) {
    schema::CMP3FormatType format;
    if (c.padding) format.AddPaddingMode(schema::CPaddingModeValue(c.padding));
    if (c.quality) format.AddQuality(schema::CQualityValue(c.quality));
    const Mp3Settings settings = SettingsFromMp3Format(format);
    EXPECT_EQ(settings.paddingMode, c.paddingMode);
    EXPECT_EQ(settings.quality, c.quality_);
    EXPECT_TRUE(settings.intensityAllowed);
    EXPECT_FALSE(settings.crcIncluded);
    // Without a rate option the entry stays at 34, which lies past the end of the table and is
    // clamped when used.
    EXPECT_EQ(settings.bitRateEntry, 34);
    EXPECT_EQ(settings.variableRate, 0);
  }
  // The table depends on the sample rate: MPEG-1 Layer 3 covers 44100 Hz and reaches 320 kbit/s,
  // while MPEG-2 covers 22050 Hz and stops at 160.
  const std::vector<int> rates = ConstantBitRates(44100);
  EXPECT_EQ(rates.front(), 32);
  EXPECT_EQ(rates.back(), 320);
  EXPECT_TRUE(std::is_sorted(rates.begin(), rates.end()));
  EXPECT_EQ(ConstantBitRates(22050).back(), 160);
}

// Runs the whole path from manifest options to an MP3 file and lets two independent tools judge
// the result.
TEST_F(Audio, WaveToMp3WithConstantAndVariableRates) {
  if (!HaveSoxMp3() || !HaveProgram("mpg123")) {
    GTEST_SKIP() << "soxi with MP3 support (sox, libsox-fmt-mp3) or mpg123 is not installed";
  }
  const std::string source = SoxWave("tone.wav", 44100, 2);
  const struct {
    const char* title;
    // Entries are 1-based, so 9 picks 128 from 32, 40, 48, 56, 64, 80, 96, 112, 128. Entry 99 is
    // clamped to the last rate, 320, and 0 to the first, 32.
    const char* constant;
    const char* variable;
    // Searched for in mpg123's output; the space after "cbr32 " keeps it from matching cbr320.
    const char* mpg123Says;
    // Empty for the variable case, which has no single rate to compare.
    std::string bitRate;
  } cases[] = {
      {"entry 9", "9", nullptr, "cbr128", "128k"},
      {"past the table", "99", nullptr, "cbr320", "320k"},
      {"below the table", "0", nullptr, "cbr32 ", "32.0k"},
      {"no rate given", nullptr, nullptr, "cbr320", "320k"},
      {"variable", nullptr, "5", "vbr ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    schema::CMP3FormatType format;
    format.AddCRCIncluded(schema::CBooleanValue("True"));
    if (c.constant) {
      schema::CConstantBitRateType rate;
      rate.AddFormat(schema::CFormatValue(c.constant));
      format.AddConstantBitRate(rate);
    }
    if (c.variable) {
      schema::CVariableBitRateType rate;
      rate.AddFormat(schema::CFormatValue(c.variable));
      format.AddVariableBitRate(rate);
    }
    const std::string mp3 = PathOf("tone.mp3");
    // The target already exists, so Encode has to replace a file and not merely create one.
    WriteBytes(mp3, "an older, longer file that the encoder must replace entirely............");
    CMp3Converter converter;
    // The quality must be set before Open, while the other options can only be applied afterwards:
    // a closed converter answers kMp3NotOpen.
    converter.SetQuality(format);
    ASSERT_EQ(converter.Open(source), 0u);
    ASSERT_EQ(converter.ApplyMp3Format(format), 0u);
    ASSERT_EQ(converter.Encode(mp3), 0u);
    EXPECT_EQ(Soxi("-r", mp3), "44100");
    EXPECT_EQ(Soxi("-c", mp3), "2");
    if (!c.bitRate.empty()) {
      EXPECT_EQ(Soxi("-B", mp3), c.bitRate);
    }
    const double seconds = std::atof(Soxi("-D", mp3).c_str());
    // MP3 holds whole frames of 1152 samples, about 26 ms at 44100 Hz, so the tolerance allows a
    // little over two frames of padding.
    EXPECT_NEAR(seconds, 1.0, 0.06);
    // With -t mpg123 decodes the file without playing it, and -v makes it print the stream's
    // details.
    const std::string info = RunCommand("mpg123 -t -v '" + mp3 + "' 2>&1");
    EXPECT_NE(info.find(c.mpg123Says), std::string::npos) << info;
    EXPECT_NE(info.find("44100"), std::string::npos) << info;
  }
  CMp3Converter closed;
  EXPECT_EQ(closed.Encode(PathOf("never.mp3")), kMp3NotOpen);
  EXPECT_EQ(closed.Open(PathOf("missing.wav")), kMp3SourceFailed);
}

// Mono at 22050 Hz differs from the stereo 44100 Hz that the decoder first gives its WAVE file, so
// a header that was never updated would show here.
TEST_F(Audio, AMonoMp3DecodesToAMonoWaveOfItsRate) {
  if (!HaveProgram("lame") || !HaveProgram("soxi") || !HaveProgram("sox")) {
    GTEST_SKIP() << "lame or sox is not installed";
  }
  const std::string source = SoxWave("mono.wav", 22050, 1);
  const std::string mp3 = PathOf("mono.mp3");
  int status = 0;
  RunCommand("lame --quiet -m m '" + source + "' '" + mp3 + "' 2>&1", &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(DecodeMp3File(mp3, PathOf("decoded.wav")), 0u);
  EXPECT_EQ(Soxi("-r", PathOf("decoded.wav")), "22050");
  EXPECT_EQ(Soxi("-c", PathOf("decoded.wav")), "1");
  EXPECT_EQ(Soxi("-b", PathOf("decoded.wav")), "16");

  const std::string bytes = ReadBytes(mp3);
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, stream.Put()), S_OK);
  ASSERT_EQ(DecodeMp3Stream(stream.Get(), PathOf("streamed.wav")), 0u);
  // Both inputs go through the same decoder, so the two files must match byte for byte.
  EXPECT_EQ(ReadBytes(PathOf("streamed.wav")), ReadBytes(PathOf("decoded.wav")));

  // A run of 0x11 bytes contains no MPEG frame sync, which begins with 0xFF.
  WriteBytes(PathOf("noise.mp3"), std::string(20000, '\x11'));
  EXPECT_EQ(DecodeMp3File(PathOf("noise.mp3"), PathOf("noise.wav")), kDecodeFailed);
  // A failed decode must not leave a WAVE file at the target path.
  EXPECT_FALSE(std::filesystem::exists(PathOf("noise.wav")));
  EXPECT_EQ(DecodeMp3File(PathOf("missing.mp3"), PathOf("x.wav")), kMp3OpenFailed);
}

TEST_F(Audio, WaveOutputWithoutADeviceFailsToOpen) {
  // On a machine with sound hardware Open could succeed, so the failure can only be expected
  // without it.
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card; not playing in a test";
  CWaveOutPlayer player;
  EXPECT_FALSE(player.Open(2, 44100, 256));
  // After a failed Open each of these calls must return at its check for a null device and not
  // reach ALSA.
  EXPECT_EQ(player.GetSlot(), nullptr);
  player.Flush();
  player.Close(true);
}

} // namespace
} // namespace store
