// Journeys through the program as a user meets it: the real program started as scripts/run
// starts it, with every component registered, played on the offline device, and what the user
// would hear checked in the wave the device wrote.
#include "app/tests/ProgramRun.h"
#include "app/tests/WaveCapture.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>


#include <sys/wait.h>

namespace app {
namespace {

using test::ProgramRun;

bool ExitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

std::string MissingPlayComponent() {
  for (const char* module : {"Sonarch", "Patchyard", "Fadeboard", "zolmcatalog"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

// Each play is a start of the program with the song on its command line, as a user opens a
// song from the file manager; an early stop showed in only some starts, so there are ten, each
// a test of its own (a start under the sanitizers takes most of a minute).
class JourneyPlay : public testing::TestWithParam<int> {};

TEST_P(JourneyPlay, ASongNamedOnTheCommandLinePlaysEveryNoteAtItsTimeToItsEnd) {
  if (const std::string missing = MissingPlayComponent(); !missing.empty()) GTEST_SKIP() << missing;
  const std::vector<double>& beats = test::kSpacedBeats;
  const double length = test::ListeningSeconds(beats);
  sys::test::TestFolder home;
  const std::string song = test::WriteMidiFile(home.Path() + "/song.mid", beats);
  const std::string wave = home.Path() + "/played.wav";
  ProgramRun run(home.Path(), {{"ZOLM_OFFLINE_WAVE", wave}});
  ASSERT_TRUE(run.InstallAll());
  ASSERT_TRUE(run.Start({song}));
  test::ExpectTheSong(test::HeardOnsets(wave, length, std::chrono::seconds(90), test::SleepingPause), beats);
  EXPECT_TRUE(ExitedWith(run.Terminate(std::chrono::seconds(60)), 0));
}

INSTANTIATE_TEST_SUITE_P(TenStarts, JourneyPlay, testing::Range(1, 11));

} // namespace
} // namespace app
