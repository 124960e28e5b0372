// Wave lengths: the two length functions, and a zws song whose embedded waves import with clip
// ends at their files' lengths.
#include "audiofiles/WaveDuration.h"

#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/files/CFileManager.h"
#include "song/files/tests/ZwsWaveSong.h"

#include <gtest/gtest.h>

namespace audiofiles {
namespace {

namespace fs = std::filesystem;
using songfiles::testing::ByteVec;

// Checks wave lengths, first on files written to a scratch folder and then through a song import
// that takes its clip ends from GetWaveDuration. Lengths are in units of 100 ns, so a second is
// 10,000,000. The two length functions agree on readable files but differ on a missing one:
// GetWaveDuration returns 0 and GetAudioFileLength returns -1.
TEST(WaveDuration, LengthsOfReadableAndUnreadableFiles) {
  const sys::test::TestFolder scratch;
  const fs::path folder = scratch.Path();
  struct Case {
    std::uint16_t channels;
    std::uint32_t rate;
    std::uint16_t bits;
    std::size_t frames;
    // Frames / rate x 10,000,000: 22050 frames at 44100 Hz last half a second, 5,000,000 units.
    // Channels and bits must not change the result.
    std::int64_t length;
  } cases[] = {{2, 44100, 16, 22050, 5'000'000}, {1, 11025, 8, 11025, 10'000'000}, {2, 96000, 24, 960, 100'000},
               {1, 48000, 32, 4800, 1'000'000}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.bits);
    const auto path = folder / "w.wav";
    testing::WriteTestWave(path, MakeWaveFormat(1, k.channels, k.rate, k.bits), std::vector<float>(k.frames * k.channels, 0.1f));
    EXPECT_EQ(GetWaveDuration(path), k.length);
    EXPECT_EQ(GetAudioFileLength(path), k.length);
  }
  EXPECT_EQ(GetWaveDuration(folder / "missing.wav"), 0);
  EXPECT_EQ(GetAudioFileLength(folder / "missing.wav"), -1);
}

TEST(WaveDuration, ZwsSongWithEmbeddedWavesImportsWithClipEndsFromTheWave) {
  const sys::test::TestFolder scratch;
  const fs::path folder = scratch.Path();
  // The embedded wave: 0.75 s of 22050 Hz mono 16-bit.
  testing::WriteTestWave(folder / "src.wav", MakeWaveFormat(1, 1, 22050, 16), std::vector<float>(16537, 0.2f));
  const ByteVec wave = testing::ReadBytes(folder / "src.wav");
  const ByteVec file = songfiles::testing::ZwsSongWithEmbeddedWave("..\\take.wav", wave);

  song::CVelmoDoc doc;
  songfiles::CFileManager manager(&doc);
  manager.SetTempFolder(folder / "atemp");
  // The importer gets lengths through this callback, so it has to be set before ImportSong for the
  // clip end to come from the wave.
  manager.SetWaveDuration([](const std::string& path) { return GetWaveDuration(path); });
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  ASSERT_TRUE(manager.ImportSong(file, type, smpte, sub)) << manager.LastError();
  ASSERT_EQ(manager.ExtractedFiles().size(), 1u);
  const song::SongWaveRecord* imported = songfiles::testing::ImportedWave(doc);
  ASSERT_NE(imported, nullptr);
  // The record must point to the extracted file, not to the "..\take.wav" stored in the song.
  EXPECT_EQ(std::wstring(imported->path), manager.ExtractedFiles()[0].wstring());
  EXPECT_EQ(imported->clipStart, 0);
  // The division drops its fraction: 16537 frames at 22050 Hz give 7499773 units, slightly under
  // 0.75 s.
  EXPECT_EQ(imported->clipEnd, 16537LL * 10'000'000 / 22050);
}

} // namespace
} // namespace audiofiles
