// Switching audio on through the application: a song that cannot start its audio device sends
// the user to the audio setup, and audio stays off, in the application and the song alike,
// while the song still cannot start it.
#include "app/tests/StartupRig.h"
#include "engine/audio/tests/ListedAudio.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace app {
namespace {

using song::kAudioOn;
using test::StartupRig;

TEST(AudioMode, ARefusedSwitchOnOpensTheAudioSetupAndLeavesAudioOffWhileTheDeviceFails) {
  struct Case {
    const char* name;
    int answer;  ///< what the user does on the sheet: 1 confirms
  } cases[] = {
      {"cancelled", 0},
      {"confirmed, the device still fails", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto audio = com::MakeObject<audioengine::testing::ListedAudio>();
    audio->lists[audioengine::kSoundOutList] = {{"Speakers", true, 4}};
    audio->modeResult = E_FAIL;
    StartupRig rig({.audio = audio.Get()});
    CVelmoApp velmo(rig.shell, {}, std::filesystem::current_path().string());
    ASSERT_TRUE(velmo.InitInstance());
    velmo.ToggleAudioMode(kAudioOn);
    ASSERT_EQ(velmo.Settings().audioMode & kAudioOn, 0u) << "switching off is always taken";
    rig.shell.audioSetupPages.clear();
    rig.shell.audioSetupAnswer = [&] { return c.answer; };

    velmo.ToggleAudioMode(kAudioOn);
    EXPECT_EQ(rig.shell.audioSetupPages, std::vector<int>{0}) << "the device page";
    EXPECT_EQ(velmo.Settings().audioMode & kAudioOn, 0u);
    EXPECT_EQ(velmo.CurrentDocument()->Player().audioMode & kAudioOn, 0u)
        << "the song does not claim audio that no engine plays";
    velmo.ExitInstance();
  }
}

} // namespace
} // namespace app
