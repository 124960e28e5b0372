// The MP3 reader: frame headers, the frame scan, the presented wave stream beside mpg123's
// decoding, seeking, the index cache, and broken files.
#include "audiofiles/CMp3WaveFile.h"
#include "audiofiles/Mp3Header.h"
#include "audiofiles/WaveParser.h"

#include "audiofiles/tests/AudioTestSupport.h"
#include "audiofiles/tests/Mp3Fixtures.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace audiofiles {
namespace {

using namespace audiofiles::testing;

// Tests the MP3 reader from single header words up to whole files opened through OpenAudioFile.
// The header and scan tests run on bytes built in memory, so they need no tools; the Mp3Reader
// fixture encodes real files once for its suite and skips its tests where the tools are missing.
// Those tests compare what the reader presents, a 46-byte wave header followed by 16-bit samples,
// with the fixtures' reference samples. ParseWave leaves the file at its first data byte, which
// the reads after it depend on. The helper here packs four bytes into one header word; its default
// last byte 0x64 means stereo.
std::uint32_t Header(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3 = 0x64) {
  const std::uint8_t b[4] = {0xFF, b1, b2, b3};
  return Mp3HeaderWord(b);
}

// The expected lengths follow from 144 x bitrate / rate with the fraction dropped: 144 x 128000 /
// 44100 is 417.96, so 417. The third byte 0x92 differs from 0x90 in the padding bit alone, which
// adds one byte and gives 418.
TEST(Mp3Header, FieldsAndFrameLengths) {
  // MPEG-1 Layer III, 128 kbit/s, 44100 Hz, without and with padding.
  EXPECT_EQ(GetMp3Layer(Header(0xFB, 0x90)), 3);
  EXPECT_EQ(GetMp3Version(Header(0xFB, 0x90)), 1);
  EXPECT_EQ(GetMp3Bitrate(Header(0xFB, 0x90)), 128000u);
  EXPECT_EQ(GetMp3SampleRate(Header(0xFB, 0x90)), 44100u);
  EXPECT_EQ(GetMp3FrameLength(Header(0xFB, 0x90)), 417u);
  EXPECT_EQ(GetMp3FrameLength(Header(0xFB, 0x92)), 418u);
  EXPECT_EQ(GetMp3SamplesPerFrame(Header(0xFB, 0x90)), 1152u);
  // The top two bits of the fourth byte are the channel mode; 0xC4 sets both, which means mono.
  EXPECT_EQ(GetMp3Channels(Header(0xFB, 0x90, 0xC4)), 1);
  // MPEG-2 Layer III, 64 kbit/s at 22050 Hz: 72 x bitrate / rate, 576 sample frames.
  EXPECT_EQ(GetMp3Version(Header(0xF3, 0x80)), 2);
  EXPECT_EQ(GetMp3SampleRate(Header(0xF3, 0x80)), 22050u);
  EXPECT_EQ(GetMp3FrameLength(Header(0xF3, 0x80)), 208u);
  EXPECT_EQ(GetMp3SamplesPerFrame(Header(0xF3, 0x80)), 576u);
  // Layer II and Layer I of MPEG-1 at 44100.
  EXPECT_EQ(GetMp3FrameLength(Header(0xFD, 0x90)), 144u * 160000 / 44100);
  EXPECT_EQ(GetMp3FrameLength(Header(0xFF, 0x90)), (12u * 288000 / 44100) * 4);
  // No frame: free format, bitrate index 15, rate index 3, layer bits 0.
  for (std::uint32_t h : {Header(0xFB, 0x00), Header(0xFB, 0xF0), Header(0xFB, 0x9C), Header(0xF9, 0x90)})
    EXPECT_EQ(GetMp3FrameLength(h), 0u) << std::hex << h;
}

// The stray 0xFF at offset 1 pairs with the real frame's 0xFF to form the word FF FF FB 90, which
// is no frame because its bitrate index is 15. The scan must then move on by one byte; a step of
// two would jump over the start at offset 2.
TEST(Mp3FrameIndex, ScanFindsFramesAndRetestsTheSecondByte) {
  // A stray 0xFF, then 0xFF 0xFB: the second byte is tested again as a start; then an
  // invalid header (rate index 3); then two frames; a last frame that runs past the end.
  std::vector<std::uint8_t> bytes = {0x00, 0xFF};
  // Appends a frame of 417 bytes, the length its header gives for 0x90. The 0x11 filler holds no
  // 0xFF, so a body can't produce a start of its own.
  auto frame = [&](std::uint8_t b2) {
    const std::size_t at = bytes.size();
    bytes.insert(bytes.end(), {0xFF, 0xFB, b2, 0x64});
    bytes.resize(at + 417, 0x11);
  };
  frame(0x90);
  bytes.insert(bytes.end(), {0xFF, 0xFB, 0x9C, 0x64, 0x22});
  frame(0x90);
  frame(0x90);
  // This header promises 417 bytes but the data ends after five, so its offset 1258 must not show
  // up in the index.
  bytes.insert(bytes.end(), {0xFF, 0xFB, 0x90, 0x64, 0x00});
  MemoryAudioFile file(bytes);
  const Mp3FrameIndex index = BuildMp3FrameIndex(file);
  EXPECT_EQ(index.offsets, (std::vector<std::uint64_t>{2, 2 + 417 + 5, 2 + 417 + 5 + 417}));
  // One decoded frame is 1152 samples x 2 channels x 2 bytes = 4608 bytes.
  EXPECT_EQ(index.FrameBytes(), 4608u);
  EXPECT_EQ(index.sampleRate, 44100u);
}

// The tag is 10 header bytes plus a body of 8, so the first real frame is at 18. The pattern at
// offset 10 would pass as a whole frame, since 10 + 417 = 427 lies within the 435 bytes; only
// skipping the tag by its length keeps it out.
TEST(Mp3FrameIndex, SkipsALeadingId3v2Tag) {
  // A tag whose body holds a header-like pattern.
  std::vector<std::uint8_t> bytes = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 8, 0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0};
  const std::size_t at = bytes.size();
  bytes.insert(bytes.end(), {0xFF, 0xFB, 0x90, 0x64});
  bytes.resize(at + 417, 0);
  MemoryAudioFile file(bytes);
  EXPECT_EQ(BuildMp3FrameIndex(file).offsets, (std::vector<std::uint64_t>{18}));
}

// Shares one scratch folder and one set of encoded files among its tests. The tests add their own
// files to that folder under other names and leave the fixtures unchanged, because later tests
// read them again.
class Mp3Reader : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_folder = new sys::test::TestFolder;
    s_fixtures = new std::vector<Mp3Fixture>(MakeMp3Fixtures(s_folder->Path()));
  }
  static void TearDownTestSuite() {
    delete s_fixtures;
    delete s_folder;
  }
  // A skip or a failed assertion here keeps the test body from running, so the bodies may use
  // front() and index 2 without checking the size themselves.
  void SetUp() override {
    if (!HaveMp3Tools()) GTEST_SKIP() << "lame, mpg123 or sox is not installed";
    ASSERT_EQ(s_fixtures->size(), 3u);
  }
  // Reads from the current position to the end. A read shorter than the buffer counts as the end;
  // if the rest is an exact multiple of `piece`, one more read returns 0 and ends the loop.
  static std::vector<std::uint8_t> ReadAll(AudioFile& f, std::size_t piece = 5000) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(piece);
    for (;;) {
      const std::size_t n = f.Read(buffer.data(), buffer.size());
      out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
      if (n < buffer.size()) return out;
    }
  }
  static inline sys::test::TestFolder* s_folder = nullptr;
  static inline std::vector<Mp3Fixture>* s_fixtures = nullptr;
};

TEST_F(Mp3Reader, PresentsTheDecodedStreamAsAWaveFile) {
  for (const auto& f : *s_fixtures) {
    SCOPED_TRACE(f.name);
    auto file = OpenAudioFile(f.mp3);
    ASSERT_TRUE(file);
    auto* mp3 = dynamic_cast<CMp3WaveFile*>(file.get());
    ASSERT_NE(mp3, nullptr);
    WaveLayout layout;
    std::string error;
    ASSERT_TRUE(ParseWave(*file, layout, error)) << error;
    EXPECT_EQ(layout.format, MakeWaveFormat(1, static_cast<std::uint16_t>(f.channels), f.rate, 16));
    EXPECT_EQ(layout.dataOffset, 46u);
    // As many samples as the encoder was given (the fixtures are two seconds long), each one
    // where mpg123's gapless decoding has it.
    EXPECT_EQ(layout.dataBytes, f.rate * 2u * static_cast<std::uint32_t>(f.channels) * 2u);
    EXPECT_EQ(layout.dataBytes, f.referencePcm.size());
    EXPECT_EQ(file->GetLength(), 46u + f.referencePcm.size());
    // The read starts at byte 46, where ParseWave stopped, so `pcm` holds samples without the
    // header and can be compared directly.
    std::vector<std::uint8_t> pcm = ReadAll(*file);
    EXPECT_TRUE(pcm == f.referencePcm) << "decoded samples differ from mpg123's";
    // From the start again: the header, then the data from its first byte.
    ASSERT_EQ(file->Seek(0, SeekOrigin::Begin), 0);
    // Another piece size cuts the stream at other places than the first pass did, and the samples
    // must still be the same.
    std::vector<std::uint8_t> again = ReadAll(*file, 4096);
    ASSERT_EQ(again.size(), 46u + f.referencePcm.size());
    EXPECT_EQ(std::vector<std::uint8_t>(again.begin(), again.begin() + 4),
              (std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}));
    // The RIFF length leaves out its own 8-byte start: 46 + data - 8 = data + 38.
    EXPECT_EQ(Le32(&again[4]), f.referencePcm.size() + 38);
    EXPECT_TRUE(std::equal(again.begin() + 46, again.end(), f.referencePcm.begin()));
  }
}

// Seeks to fixed and random data bytes and compares the next 6000 bytes with the reference at the
// same place. The seed is fixed, so a run can be repeated. 6000 is more than a frame's 4608 bytes
// in stereo, so a full read has to carry on into further frames.
TEST_F(Mp3Reader, SeekingToAnyByteReadsAsFromTheStart) {
  std::mt19937 random(17);
  for (const auto& f : *s_fixtures) {
    SCOPED_TRACE(f.name);
    auto file = OpenAudioFile(f.mp3);
    ASSERT_TRUE(file);
    auto* mp3 = dynamic_cast<CMp3WaveFile*>(file.get());
    ASSERT_NE(mp3, nullptr);
    const std::uint32_t frameBytes = mp3->Index().FrameBytes();
    // The fixed targets are the first data byte, an odd byte inside a sample, a point within the
    // sixth frame's worth of data, the last byte of the first and the exact start of the third.
    std::vector<std::uint64_t> targets = {46, 47, 46 + 5ull * frameBytes + 100, 46 + frameBytes - 1,
                                          46 + 2ull * frameBytes};
    for (int i = 0; i < 12; ++i)
      targets.push_back(46 + std::uniform_int_distribution<std::uint64_t>(0, f.referencePcm.size() - 1)(random));
    for (std::uint64_t p : targets) {
      SCOPED_TRACE(p);
      ASSERT_EQ(file->Seek(static_cast<std::int64_t>(p), SeekOrigin::Begin), static_cast<std::int64_t>(p));
      std::vector<std::uint8_t> got(6000);
      got.resize(file->Read(got.data(), got.size()));
      const std::size_t q = p - 46;
      // Near the end fewer than 6000 bytes remain, and the read must return just those.
      const std::size_t expected = std::min<std::size_t>(6000, f.referencePcm.size() - q);
      ASSERT_EQ(got.size(), expected);
      // After a seek, fixtures not marked as constant bitrate are held to a tolerance instead of
      // equality. Read in order, they too must match exactly, as
      // PresentsTheDecodedStreamAsAWaveFile checks.
      if (f.constantBitrate) {
        EXPECT_TRUE(std::equal(got.begin(), got.end(), f.referencePcm.begin() + static_cast<std::ptrdiff_t>(q)));
        continue;
      }
      // Whole 16-bit samples within 1 LSB.
      int worst = 0;
      // For an odd `q` the first byte read is the high half of a sample, so the comparison starts
      // one byte later. With target 47, q is 1, i starts at 1 and q + i = 2 is a sample start
      // again. A lone byte left at the end is not compared.
      for (std::size_t i = (q & 1); i + 1 < got.size(); i += 2) {
        // The two bytes are joined as an int, and the cast to 16 bits restores the sign: FF FF
        // becomes -1, not 65535.
        const auto ours = static_cast<std::int16_t>(got[i] | got[i + 1] << 8);
        const auto theirs = static_cast<std::int16_t>(f.referencePcm[q + i] | f.referencePcm[q + i + 1] << 8);
        worst = std::max(worst, std::abs(ours - theirs));
      }
      EXPECT_LE(worst, 1);
    }
    // Relative and end-relative seeks; past the end is refused.
    EXPECT_EQ(file->Seek(-10, SeekOrigin::End), static_cast<std::int64_t>(file->GetLength() - 10));
    // Continues from the position the previous line set: length - 10 + 4 = length - 6.
    EXPECT_EQ(file->Seek(4, SeekOrigin::Current), static_cast<std::int64_t>(file->GetLength() - 6));
    EXPECT_EQ(file->Seek(static_cast<std::int64_t>(file->GetLength()) + 1, SeekOrigin::Begin), -1);
    EXPECT_EQ(file->Seek(-5, SeekOrigin::Begin), 46) << "a negative target is the first data byte";
  }
}

TEST_F(Mp3Reader, ATagOfAnySizeMayComeBeforeTheFirstFrame) {
  const auto& f = s_fixtures->front();
  // A 64 KiB ID3v2 tag (as cover art makes) whose body holds frame-like bytes.
  const std::uint32_t body = 64 * 1024;
  // An ID3v2 size is stored as four groups of seven bits. 65536 becomes 0, 0, 4, 0, since 4 x 128
  // x 128 = 65536.
  std::vector<std::uint8_t> bytes = {'I', 'D', '3', 3, 0, 0, static_cast<std::uint8_t>(body >> 21 & 0x7F),
                                     static_cast<std::uint8_t>(body >> 14 & 0x7F),
                                     static_cast<std::uint8_t>(body >> 7 & 0x7F), static_cast<std::uint8_t>(body & 0x7F)};
  // Each 0xFF is followed by a byte from 0xF5 to 0xFB, which completes the sync bits. A scan that
  // entered the body would thus meet possible frame starts every three bytes.
  for (std::uint32_t i = 0; i < body; ++i) bytes.push_back(i % 3 == 0 ? 0xFF : static_cast<std::uint8_t>(0xFB - i % 7));
  const auto mp3 = ReadBytes(f.mp3);
  bytes.insert(bytes.end(), mp3.begin(), mp3.end());
  const auto path = std::filesystem::path(s_folder->Path()) / "tagged.mp3";
  WriteBytes(path, bytes);
  std::string error;
  auto file = OpenAudioFile(path, &error);
  ASSERT_TRUE(file) << error;
  const std::vector<std::uint8_t> all = ReadAll(*file);
  ASSERT_EQ(all.size(), 46u + f.referencePcm.size());
  EXPECT_TRUE(std::equal(all.begin() + 46, all.end(), f.referencePcm.begin()));
}

TEST_F(Mp3Reader, IndexCacheIsKeyedByPathSizeAndTimeAndKeepsElevenFiles) {
  // Entries left by earlier tests would upset the count, so the cache starts empty.
  FreeMp3IndexCache();
  const auto& f = s_fixtures->front();
  std::vector<std::filesystem::path> copies;
  for (int i = 0; i < 12; ++i) {
    copies.push_back(std::filesystem::path(s_folder->Path()) / ("copy" + std::to_string(i) + ".mp3"));
    std::filesystem::copy_file(f.mp3, copies.back(), std::filesystem::copy_options::overwrite_existing);
    // The opened file is closed again at once; its index stays in the cache, which is what the
    // checks below look at.
    ASSERT_TRUE(OpenAudioFile(copies.back()));
  }
  EXPECT_EQ(Mp3IndexCacheSize(), 11u);
  // Builds the key from the file as it is on disk now, so a lookup matches only while path, size
  // and time are those seen at opening.
  auto keyOf = [](const std::filesystem::path& p) {
    auto plain = PlainAudioFile::Open(p);
    return Mp3CacheKey{p, plain->GetLength(), plain->ModifiedNs()};
  };
  EXPECT_EQ(FindMp3Index(keyOf(copies[0])), nullptr) << "the first path was evicted";
  EXPECT_NE(FindMp3Index(keyOf(copies[11])), nullptr);
  // The file changes on disk: a new index, not the stale one.
  std::filesystem::copy_file((*s_fixtures)[2].mp3, copies[11], std::filesystem::copy_options::overwrite_existing);
  auto changed = OpenAudioFile(copies[11]);
  ASSERT_TRUE(changed);
  // The new content is the mono fixture with 88200 data bytes. An index kept from the stereo file
  // would give 352800.
  EXPECT_EQ(changed->GetLength(), 46u + (*s_fixtures)[2].referencePcm.size());
  FreeMp3IndexCache();
  EXPECT_EQ(Mp3IndexCacheSize(), 0u);
}

TEST_F(Mp3Reader, BrokenFilesAreRefusedOrReadShort) {
  const auto& f = s_fixtures->front();
  const auto bytes = ReadBytes(f.mp3);
  const auto folder = std::filesystem::path(s_folder->Path());
  // Truncated in the middle: the whole frames that are there read as mpg123 decoded them.
  const auto half = folder / "half.mp3";
  WriteBytes(half, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
  auto file = OpenAudioFile(half);
  ASSERT_TRUE(file);
  // The buffer is sized for the length the file claims, then cut to what the read returned, which
  // is less for a truncated file.
  std::vector<std::uint8_t> got(file->GetLength());
  got.resize(file->Read(got.data(), got.size()));
  // Half of the 352800 data bytes is about 176400, so the bound of 100000 leaves room for frames
  // lost at the cut.
  ASSERT_GT(got.size(), 46u + 100000u);
  EXPECT_LT(got.size(), 46u + f.referencePcm.size());
  EXPECT_TRUE(std::equal(got.begin() + 46, got.end(), f.referencePcm.begin()));
  // Its info frame still gives the whole length; past the frames that are there nothing reads,
  // wherever the file was read last.
  ASSERT_EQ(file->Seek(46, SeekOrigin::Begin), 46);
  ASSERT_EQ(file->Read(got.data(), 100), 100u);
  const auto late = static_cast<std::int64_t>(file->GetLength() - 100);
  ASSERT_EQ(file->Seek(late, SeekOrigin::Begin), late);
  EXPECT_EQ(file->Read(got.data(), 100), 0u);
  // Garbage, an empty file, a header alone: no stream.
  std::mt19937 random(3);
  std::vector<std::uint8_t> garbage(20000);
  // Masking with 0x7F keeps 0xFF out of the garbage, so no frame sync can arise by chance.
  for (auto& b : garbage) b = static_cast<std::uint8_t>(random() & 0x7F);
  const std::vector<std::vector<std::uint8_t>> refused = {
      garbage, {}, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)};
  for (std::size_t i = 0; i < refused.size(); ++i) {
    const auto path = folder / ("refused" + std::to_string(i) + ".mp3");
    WriteBytes(path, refused[i]);
    std::string error;
    EXPECT_EQ(OpenAudioFile(path, &error), nullptr) << i;
    EXPECT_EQ(error, "cannot open " + path.string() +
                         ": it is neither a RIFF wave file nor an MP3 stream (no MPEG audio frame found)");
  }
  std::string error;
  EXPECT_EQ(OpenAudioFile(folder / "missing.mp3", &error), nullptr);
  // Only the start of the system's message is compared, as its full wording belongs to the
  // platform.
  EXPECT_NE(error.find("missing.mp3: it cannot be read: No such file"), std::string::npos) << error;
}

// 32000 Hz is a valid MPEG-1 rate, so frames are found and the refusal must name the rate rather
// than say that no MPEG audio was found.
TEST_F(Mp3Reader, AStreamOfARateThatCannotBePlayedIsRefusedAsAnMp3) {
  const auto folder = std::filesystem::path(s_folder->Path());
  const auto wave = folder / "tone32k.wav";
  const auto mp3 = folder / "tone32k.mp3";
  ASSERT_EQ(std::system(("sox -n -r 32000 -c 1 -b 16 '" + wave.string() + "' synth 1 sine 440 && lame --quiet '" +
                         wave.string() + "' '" + mp3.string() + "'")
                            .c_str()),
            0);
  std::string error;
  EXPECT_EQ(OpenAudioFile(mp3, &error), nullptr);
  EXPECT_EQ(error, "cannot open " + mp3.string() +
                       ": its MP3 stream has a sample rate of 32000 Hz; MP3 files of 11025, 22050, 44100 or "
                       "48000 Hz can be played");
}

// The first bytes decide the type, not the extension. Opening doesn't parse the chunks, so this
// form without any is accepted, and the position must be back at 0 for ParseWave to start from the
// RIFF header.
TEST(OpenAudioFile, ARiffFileIsAPlainFileWhateverItsName) {
  const sys::test::TestFolder scratch;
  const auto path = std::filesystem::path(scratch.Path()) / "song.mp3";
  WriteBytes(path, {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  auto file = OpenAudioFile(path);
  ASSERT_TRUE(file);
  EXPECT_NE(dynamic_cast<PlainAudioFile*>(file.get()), nullptr);
  EXPECT_EQ(file->GetPosition(), 0u);
}

} // namespace
} // namespace audiofiles
