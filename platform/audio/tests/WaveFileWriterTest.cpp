// The streaming wave writer: a committed file starts with the canonical 44-byte header of its
// format and sample count, followed by the samples; an abandoned file leaves nothing behind.
#include "platform/audio/WaveFileWriter.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector, so the
// comparison fails instead of the read.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Takes the low `bytes` bytes of `v`, lowest first: Le(176400, 4) gives 10 B1 02 00 in hex.
std::vector<std::uint8_t> Le(std::uint32_t v, int bytes) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return out;
}

TEST(WaveFileWriter, CommittedFilesCarryTheHeaderOfTheirFormatAndSize) {
  struct Case {
    audio::PcmFormat format;
    std::uint32_t dataBytes;
    std::uint32_t bytesPerSecond;
    std::uint16_t blockAlign;
  } cases[] = {{{44100, 2, 2}, 4000, 176400, 4}, {{48000, 1, 3}, 3 * 7, 144000, 3}, {{22050, 1, 1}, 5, 22050, 1}};
  const sys::test::TestFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format.bytesPerSample);
    // Each case reuses the name, so Open must also work over the previous result, and no old tail
    // may survive when the file shrinks from 4044 to 65 and then 49 bytes.
    const std::filesystem::path path = std::filesystem::path(folder.Path()) / "take.wav";
    audio::WaveFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string(), c.format));
    const std::vector<std::uint8_t> samples(c.dataBytes, 0x11);
    ASSERT_TRUE(writer.Append(samples.data(), c.dataBytes));
    ASSERT_TRUE(writer.Commit());

    std::vector<std::uint8_t> expected = {'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows its own field: the 44-byte header less 8, plus the
    // samples, so 4036 for 4000 bytes. The odd sizes 21 and 5 are expected without a pad byte.
    for (const auto& part : {Le(36 + c.dataBytes, 4), std::vector<std::uint8_t>{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '},
                             Le(16, 4), Le(1, 2), Le(static_cast<std::uint32_t>(c.format.channels), 2),
                             Le(static_cast<std::uint32_t>(c.format.rate), 4), Le(c.bytesPerSecond, 4),
                             Le(c.blockAlign, 2), Le(static_cast<std::uint32_t>(c.format.bytesPerSample * 8), 2),
                             std::vector<std::uint8_t>{'d', 'a', 't', 'a'}, Le(c.dataBytes, 4), samples})
      expected.insert(expected.end(), part.begin(), part.end());
    // The writer is still alive here, so Commit itself must have put everything in place under the
    // final name.
    EXPECT_EQ(ReadFile(path), expected);
  }
}

TEST(WaveFileWriter, AnAbandonedFileLeavesNothingBehind) {
  const sys::test::TestFolder folder;
  const std::filesystem::path path = std::filesystem::path(folder.Path()) / "take.wav";
  {
    // The inner scope destroys the writer without Commit, so its cleanup has run before the folder
    // is checked.
    audio::WaveFileWriter writer;
    ASSERT_TRUE(writer.Open(path.string(), {44100, 2, 2}));
    const std::uint8_t frame[4] = {1, 2, 3, 4};
    ASSERT_TRUE(writer.Append(frame, 4));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << "neither the file nor its temporary file";
}

} // namespace
