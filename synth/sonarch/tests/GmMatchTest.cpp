// Sonarch keeps the level and brightness of the soundfont it is made from: a short note of
// every General MIDI melodic program and the kit's kick, snare and hi-hat stay within 6 dB of
// libfluidsynth on the same soundfont in level and in their share of energy between 4 and
// 16 kHz, but for the programs named below, still apart for the reasons given there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/tests/TestFolder.h"
#include "synth/sonarch/tests/GmMatchKit.h"

namespace sonarch::test {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// `probes` rendered by Sonarch (through its VST 2 entry) and by libfluidsynth; a side that
// does not load is reported and left empty.
std::pair<std::vector<float>, std::vector<float>> RenderBoth(const std::vector<GmProbe>& probes, const GmSongShape& shape) {
  const auto song = GmProbeSong(probes, shape);
  const int64_t frames = shape.Frames(probes.size());
  Host host(std::string(ZOLM_BIN_DIR) + "/vst/Sonarch.so");
  EXPECT_TRUE(host.Ok());
  std::vector<float> ours = host.Ok() ? host.Render(song, frames - song.back().frame) : std::vector<float>{};
  std::vector<float> theirs = RenderWithFluidSynth(song, frames);
  EXPECT_FALSE(theirs.empty());
  return {std::move(ours), std::move(theirs)};
}

// Programs still further apart than 6 dB (docs/design/synth.md gives their figures): none.
constexpr std::array<int, 0> kStillApart{};

TEST(GmMatch, LevelAndBrightnessStayNearFluidSynth) {
  if (!Exists(std::string(ZOLM_BIN_DIR) + "/vst/sonarchbinp1.tbl") || !Exists(kGmSoundFont)) {
    GTEST_SKIP() << "no voice data or FluidR3_GM.sf2 (Debian fluid-soundfont-gm)";
  }
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home{"ZOLM_HOME", folder.Path()};
  std::vector<GmProbe> probes;
  for (int p = 0; p < 128; ++p) probes.push_back({p, 60, false});
  for (int key : {36, 38, 42}) probes.push_back({0, key, true});
  const GmSongShape shape{0.4, 0.6};
  const auto [ours, theirs] = RenderBoth(probes, shape);
  ASSERT_FALSE(ours.empty() || theirs.empty());
  for (size_t i = 0; i < probes.size(); ++i) {
    const GmProbe& p = probes[i];
    if (!p.drum && std::find(kStillApart.begin(), kStillApart.end(), p.program) != kStillApart.end()) continue;
    const GmMeasure a = MeasureSlot(ours, i, shape), b = MeasureSlot(theirs, i, shape);
    // A program without a zone at the key (contrabass) is silent in FluidSynth.
    if (!p.drum && b.levelDb < -60.0) continue;
    SCOPED_TRACE((p.drum ? "drum note " : "program ") + std::to_string(p.drum ? p.key : p.program));
    EXPECT_GT(b.levelDb, -60.0);
    EXPECT_NEAR(a.levelDb, b.levelDb, 6.0);
    EXPECT_NEAR(a.highShareDb, b.highShareDb, 6.0);
  }
}

// Programs whose soundfont presets play their soft notes under a lower low-pass (velocity
// layers of one sample): a soft note is darker than a loud one, as in FluidSynth.
TEST(GmMatch, SoftNotesOfVelocityLayeredProgramsAreDarker) {
  if (!Exists(std::string(ZOLM_BIN_DIR) + "/vst/sonarchbinp1.tbl") || !Exists(kGmSoundFont)) {
    GTEST_SKIP() << "no voice data or FluidR3_GM.sf2 (Debian fluid-soundfont-gm)";
  }
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home{"ZOLM_HOME", folder.Path()};
  constexpr std::array<int, 3> kLayered{24, 56, 57};  // nylon guitar, trumpet, trombone
  std::vector<GmProbe> probes;
  for (const int program : kLayered) {
    probes.push_back({program, 60, false, 100});
    probes.push_back({program, 60, false, 60});
  }
  const GmSongShape shape{0.4, 0.6};
  const auto [ours, theirs] = RenderBoth(probes, shape);
  ASSERT_FALSE(ours.empty() || theirs.empty());
  for (size_t i = 0; i < probes.size(); i += 2) {
    SCOPED_TRACE("program " + std::to_string(probes[i].program));
    const double ourDarkening = MeasureSlot(ours, i, shape).highShareDb - MeasureSlot(ours, i + 1, shape).highShareDb;
    const double theirDarkening =
        MeasureSlot(theirs, i, shape).highShareDb - MeasureSlot(theirs, i + 1, shape).highShareDb;
    EXPECT_GT(theirDarkening, 3.0);
    EXPECT_GT(ourDarkening, 3.0);
    EXPECT_NEAR(ourDarkening, theirDarkening, 6.0);
  }
}

}  // namespace
}  // namespace sonarch::test
