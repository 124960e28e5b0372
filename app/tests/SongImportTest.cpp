// Songs the program opens from other programs' files: a zws song's wave events take their
// lengths from the wave files it carries.
#include "app/tests/StartupRig.h"
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "song/CVelmoDoc.h"
#include "song/files/tests/ZwsWaveSong.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace app {
namespace {

using test::StartupRig;

TEST(SongImport, ZwsSongOpensWithItsWaveEventsAsLongAsTheirWaves) {
  StartupRig rig({});
  CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
  ASSERT_TRUE(velmo.InitInstance());
  const std::filesystem::path folder = rig.home.Folder();
  // 0.5 s of 44100 Hz stereo 16-bit, carried inside the song.
  audiofiles::testing::WriteTestWave(folder / "take.wav", audiofiles::MakeWaveFormat(1, 2, 44100, 16),
                                     std::vector<float>(2 * 22050, 0.2f));
  const std::filesystem::path songPath = folder / "carried.zws";
  const std::vector<std::uint8_t> carried = audiofiles::testing::ReadBytes(folder / "take.wav");
  audiofiles::testing::WriteBytes(songPath, songfiles::testing::ZwsSongWithEmbeddedWave("take.wav", carried));

  song::CVelmoDoc* opened = nullptr;
  ASSERT_EQ(velmo.OpenSongFile(songPath.string(), &opened), 0);
  ASSERT_NE(opened, nullptr);
  const song::SongWaveRecord* wave = songfiles::testing::ImportedWave(*opened);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->clipStart, 0);
  EXPECT_EQ(wave->clipEnd, 5'000'000) << "half a second in 100 ns units";
  velmo.ExitInstance();
}

} // namespace
} // namespace app
