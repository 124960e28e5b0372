// Wave parsing: files that sox made, read back with sox's samples, and broken headers refused
// with an error that names the chunk.
#include "audiofiles/WaveParser.h"

#include "audiofiles/tests/AudioTestSupport.h"
#include "audiofiles/tests/WaveBytes.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

namespace audiofiles {
namespace {

using namespace audiofiles::testing;

// Checks ParseWave on files made by sox and on small forms built in memory. A successful parse
// fills a WaveLayout and leaves the file at the first data byte; a refusal returns false with an
// error that gives the place of the problem. This helper relies on that position: it reads
// `dataBytes` from where the file stands, without a seek, so it must directly follow a successful
// ParseWave. The tests that run sox are skipped where it isn't installed.
std::vector<std::uint8_t> DataOf(AudioFile& file, const WaveLayout& layout) {
  std::vector<std::uint8_t> data(layout.dataBytes);
  EXPECT_TRUE(file.ReadExact(data.data(), data.size()));
  return data;
}

TEST(WaveParser, ReadsSoxFilesOfEveryKindWithSoxSamples) {
  AUDIOFILES_REQUIRE_TOOL("sox");
  const sys::test::TestFolder scratch;
  struct Kind {
    const char* encoding;
    int bits;
    std::uint16_t tag;
  } kinds[] = {{"unsigned-integer", 8, 1}, {"signed-integer", 16, 1}, {"signed-integer", 24, 1},
               {"signed-integer", 32, 1}, {"floating-point", 32, 3}};
  const std::uint32_t rates[] = {11025, 22050, 44100, 48000, 96000};
  int made = 0;
  for (const auto& k : kinds)
    for (int channels = 1; channels <= 2; ++channels)
      for (std::uint32_t rate : rates) {
        // Every kind in both channel counts, every rate at least once.
        if (rate != 44100 && (made++ % 5) != 0) continue;
        SCOPED_TRACE(::testing::Message() << k.encoding << " " << k.bits << " ch" << channels << " " << rate);
        const auto path = std::filesystem::path(scratch.Path()) / "sox.wav";
        // The wavpcm type makes sox write a plain format tag; without it 24-bit files come out in
        // the extensible form, which RefusesSoxExtensibleFilesClearly uses.
        ASSERT_EQ(RunCommand("sox -n -t wavpcm -e " + std::string(k.encoding) + " -b " + std::to_string(k.bits) +
                      " -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " " +
                      Quote(path) + " synth 0.05 sine 300-3000 sine 440"),
                  0);
        auto file = OpenAudioFile(path);
        ASSERT_TRUE(file);
        WaveLayout layout;
        std::string error;
        ASSERT_TRUE(ParseWave(*file, layout, error)) << error;
        EXPECT_EQ(layout.format, MakeWaveFormat(k.tag, static_cast<std::uint16_t>(channels), rate,
                                                static_cast<std::uint16_t>(k.bits)));
        const auto raw = SoxRaw(path);
        EXPECT_EQ(layout.Frames(), raw.size() / layout.format.blockAlign);
        EXPECT_EQ(DataOf(*file, layout), raw);
      }
}

TEST(WaveParser, SkipsAListChunkBeforeTheData) {
  AUDIOFILES_REQUIRE_TOOL("sox");
  const sys::test::TestFolder scratch;
  const auto path = std::filesystem::path(scratch.Path()) / "list.wav";
  ASSERT_EQ(RunCommand("sox -n -t wavpcm -b 16 -r 22050 -c 2 " + Quote(path) + " synth 0.02 sine 440"), 0);
  // The reference samples are taken before the file is changed, so they don't depend on how sox
  // treats the added chunk.
  const auto raw = SoxRaw(path);
  auto bytes = ReadBytes(path);
  // "LIST" of an odd length (with its pad byte) between "fmt " and "data".
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 7, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 'y', 'z', 0};
  // 36 is where "data" starts: 12 bytes of RIFF header, 8 of chunk header and 16 of format. The
  // chunk says 7 but takes 16 bytes with its header and pad byte. A parser that forgot the pad
  // would look for "data" at 51 instead of 52.
  bytes.insert(bytes.begin() + 36, list.begin(), list.end());
  // The RIFF length has to grow with the inserted bytes, or the form would end before its data
  // does.
  PutLe32(&bytes[4], static_cast<std::uint32_t>(bytes.size() - 8));
  WriteBytes(path, bytes);
  auto file = OpenAudioFile(path);
  ASSERT_TRUE(file);
  WaveLayout layout;
  std::string error;
  ASSERT_TRUE(ParseWave(*file, layout, error)) << error;
  EXPECT_EQ(layout.dataOffset, 44u + list.size());
  EXPECT_EQ(DataOf(*file, layout), raw);
}

TEST(WaveParser, RefusesSoxExtensibleFilesClearly) {
  AUDIOFILES_REQUIRE_TOOL("sox");
  const sys::test::TestFolder scratch;
  const auto path = std::filesystem::path(scratch.Path()) / "ext.wav";
  ASSERT_EQ(RunCommand("sox -n -b 24 -r 44100 -c 2 " + Quote(path) + " synth 0.01 sine 440"), 0);
  auto file = OpenAudioFile(path);
  // Opening succeeds because the file starts with RIFF; the format is refused only when the chunks
  // are parsed.
  ASSERT_TRUE(file);
  WaveLayout layout;
  std::string error;
  EXPECT_FALSE(ParseWave(*file, layout, error));
  EXPECT_EQ(error, "chunk 'fmt ' at offset 12: extensible format (tag 0xFFFE) not supported");
}

// Each case has one broken part and pins the whole message. Offsets count from the start of the
// file: "fmt " follows the 12-byte RIFF header, and "data" follows the 24-byte format chunk at 36.
TEST(WaveParser, RefusesBrokenHeaders) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "expected 'RIFF' at offset 0"},
      {"block align 0 (would divide by it)", WaveBytes(Fmt(1, 2, 44100, 16, 0), Data(8)),
       "chunk 'fmt ' at offset 12: block align 0, expected channels x bits / 8 = 4"},
      {"3 channels", WaveBytes(Fmt(1, 3, 44100, 16), Data(12)), "chunk 'fmt ' at offset 12: 3 channels, expected 1 or 2"},
      {"12000 Hz", WaveBytes(Fmt(1, 1, 12000, 16), Data(4)),
       "chunk 'fmt ' at offset 12: sample rate 12000, expected 11025, 22050, 44100, 48000 or 96000"},
      {"12 bits", WaveBytes(Fmt(1, 1, 44100, 12, 2), Data(4)),
       "chunk 'fmt ' at offset 12: 12 bits per sample, expected 8, 16, 24 or 32 (float: 32)"},
      {"empty data", WaveBytes(Fmt(1, 1, 44100, 16), Data(0)), "chunk 'data' at offset 36 is empty"},
      {"data before fmt", WaveBytes(Data(4), Fmt(1, 1, 44100, 16)), "chunk 'data' at offset 12 comes before the 'fmt ' chunk"},
      {"data longer than the file", WaveBytes(Fmt(1, 1, 44100, 16), Data(4, 1000)),
       "chunk 'data' at offset 36 claims 1000 bytes, only 4 left"},
      {"short fmt", WaveBytes(Chunk("fmt ", std::vector<std::uint8_t>(14)), Data(4)),
       "chunk 'fmt ' at offset 12 has 14 bytes, expected at least 16"},
      {"no data", WaveBytes(Fmt(1, 1, 44100, 16)), "no 'data' chunk in the WAVE form at offset 0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Parsing from memory bypasses OpenAudioFile, so even bytes that don't start with RIFF reach
    // ParseWave.
    MemoryAudioFile file(k.bytes);
    WaveLayout layout;
    std::string error;
    EXPECT_FALSE(ParseWave(file, layout, error));
    EXPECT_EQ(error, k.error);
  }
}

TEST(WaveParser, SkipsOtherRiffFormsAndStopsAtTheData) {
  // A RIFF form of another type first, then the wave; nothing past the "data" header is read.
  std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'A', 'V', 'I', ' ', 1, 2, 3, 4};
  const auto wave = WaveBytes(Fmt(1, 1, 11025, 8), Data(3));
  bytes.insert(bytes.end(), wave.begin(), wave.end());
  MemoryAudioFile file(bytes);
  WaveLayout layout;
  std::string error;
  ASSERT_TRUE(ParseWave(file, layout, error)) << error;
  // The offset counts from the start of the file, not of the WAVE form: 16 + 44 = 60.
  EXPECT_EQ(layout.dataOffset, 16u + 44u);
  EXPECT_EQ(file.GetPosition(), layout.dataOffset);
  // The three data bytes are followed by a pad byte, which isn't counted.
  EXPECT_EQ(layout.dataBytes, 3u);
}

} // namespace
} // namespace audiofiles
