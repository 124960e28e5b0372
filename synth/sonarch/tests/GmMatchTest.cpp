// Sonarch keeps the level and brightness of the soundfont it is made from: a few programs'
// short notes and the kit's kick, snare and hi-hat stay within 6 dB of libfluidsynth on the
// same soundfont in level and in their share of energy between 4 and 16 kHz.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>

#include "platform/sys/tests/TestFolder.h"
#include "synth/sonarch/tests/GmMatchKit.h"

namespace sonarch::test {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(GmMatch, LevelAndBrightnessStayNearFluidSynth) {
  if (!Exists(std::string(ZOLM_BIN_DIR) + "/vst/sonarchbinp1.tbl") || !Exists(kGmSoundFont)) {
    GTEST_SKIP() << "no voice data or FluidR3_GM.sf2 (Debian fluid-soundfont-gm)";
  }
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home{"ZOLM_HOME", folder.Path()};
  // Piano, violin, soprano sax, flute, square lead, acoustic bass (stereo and mono samples,
  // long and short waves), then kick, snare and closed hi-hat.
  const GmProbe probes[] = {{0, 60, false},  {40, 60, false}, {64, 60, false}, {73, 60, false}, {80, 60, false},
                            {32, 60, false}, {0, 36, true},   {0, 38, true},   {0, 42, true}};
  const GmSongShape shape{0.4, 0.6};
  const auto song = GmProbeSong(probes, shape);
  const int64_t frames = shape.Frames(std::size(probes));
  Host host(std::string(ZOLM_BIN_DIR) + "/vst/Sonarch.so");
  ASSERT_TRUE(host.Ok());
  const auto ours = host.Render(song, frames - song.back().frame);
  const auto theirs = RenderWithFluidSynth(song, frames);
  ASSERT_FALSE(theirs.empty());
  for (size_t i = 0; i < std::size(probes); ++i) {
    const GmMeasure a = MeasureSlot(ours, i, shape), b = MeasureSlot(theirs, i, shape);
    SCOPED_TRACE((probes[i].drum ? "drum note " : "program ") +
                 std::to_string(probes[i].drum ? probes[i].key : probes[i].program));
    EXPECT_GT(b.levelDb, -60.0);
    EXPECT_NEAR(a.levelDb, b.levelDb, 6.0);
    EXPECT_NEAR(a.highShareDb, b.highShareDb, 6.0);
  }
}

}  // namespace
}  // namespace sonarch::test
