// Reading back what the offline device wrote: the samples from a given time on, of a finished
// file and of one still being written (its data size still 0, a frame cut short at its end).
#include "app/tests/WaveCapture.h"

#include "platform/sys/tests/TestFolder.h"

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

namespace app::test {
namespace {

/// A 16-bit PCM wave of two channels at 10 frames a second whose samples count 0, 1, 2, ...;
/// `dataSize` is written as the data chunk's size, `extra` bytes follow the samples.
std::string WriteWave(const std::string& path, int frames, std::uint32_t dataSize, int extra) {
  const std::uint16_t channels = 2, bits = 16, format = 1, align = 4;
  const std::uint32_t rate = 10, byteRate = rate * align, fmtSize = 16, riffSize = 0;
  std::ofstream out(path, std::ios::binary);
  const auto put = [&out](const auto& value) { out.write(reinterpret_cast<const char*>(&value), sizeof value); };
  out.write("RIFF", 4);
  put(riffSize);
  out.write("WAVEfmt ", 8);
  put(fmtSize);
  put(format);
  put(channels);
  put(rate);
  put(byteRate);
  put(align);
  put(bits);
  out.write("data", 4);
  put(dataSize);
  for (std::int16_t sample = 0; sample < frames * channels; ++sample) put(sample);
  for (int i = 0; i < extra; ++i) out.put('\x7f');
  return path;
}

TEST(ReadWave, GivesTheWholeFramesFromTheAskedTimeOn) {
  struct Case {
    const char* what;
    std::uint32_t dataSize;
    int extra;
    double from;
    std::int16_t first;  // the first sample read, -1 when none is
    std::size_t count;
  };
  const Case cases[] = {
      {"a finished file from its start", 40, 0, 0.0, 0, 20},
      {"a finished file from its fourth frame", 40, 0, 0.3, 6, 14},
      {"a finished file from its end on", 40, 0, 1.0, -1, 0},
      {"from past its end", 40, 0, 5.0, -1, 0},
      {"a file being written, to its last whole frame", 0, 3, 0.5, 10, 10},
      {"a chunk that claims more than the file holds", 400, 0, 0.9, 18, 2},
      {"bytes after a finished chunk are not samples", 40, 8, 0.0, 0, 20},
  };
  const sys::test::TestFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string wave = WriteWave(folder.Path() + "/played.wav", 10, c.dataSize, c.extra);
    int channels = 0, rate = 0;
    const std::vector<std::int16_t> samples = ReadWave(wave, channels, rate, c.from);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 10);
    ASSERT_EQ(samples.size(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(samples.front(), c.first);
    }
    for (std::size_t i = 1; i < samples.size(); ++i) ASSERT_EQ(samples[i], samples[i - 1] + 1) << "sample " << i;
  }
}

} // namespace
} // namespace app::test
