// Journeys through the program as a user meets it: the real program started as scripts/run
// starts it, with every component registered, played on the offline device, and what the user
// would hear checked in the wave the device wrote.
#include "app/tests/ProgramRun.h"
#include "app/tests/WaveCapture.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>

namespace app {
namespace {

using test::ProgramRun;

constexpr double kSecondsPerBeat = 0.5;

bool ExitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

std::string MissingPlayComponent() {
  for (const char* module : {"Sonarch", "Patchyard", "Fadeboard", "zolmcatalog"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

std::string WriteSong(const std::string& folder, const std::vector<double>& beats) {
  const std::string path = folder + "/song.mid";
  const std::vector<std::uint8_t> bytes = test::MakeMidiFile(beats);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

/// The onsets heard in the wave the offline device is writing for `wave`, once it holds
/// `seconds` after its first sound (or after the deadline, what it holds then).
std::vector<double> HeardOnsets(const std::string& wave, double seconds, std::chrono::seconds deadline) {
  const auto giveUp = std::chrono::steady_clock::now() + deadline;
  std::vector<double> onsets;
  while (std::chrono::steady_clock::now() < giveUp) {
    int channels = 0, rate = 0;
    const std::string partial = test::PartialWave(wave);
    const std::vector<std::int16_t> samples = partial.empty() ? std::vector<std::int16_t>{} : test::ReadWave(partial, channels, rate);
    if (!samples.empty()) {
      const std::vector<double> mono = test::MonoMix(samples, channels);
      onsets = test::Onsets(mono, rate);
      if (!onsets.empty() && static_cast<double>(mono.size()) / rate >= onsets.front() + seconds) return onsets;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return onsets;
}

/// Every note of `beats` heard at its time (within 30 ms, counted from the first note's), and
/// no other onset.
void ExpectTheSong(const std::vector<double>& heard, const std::vector<double>& beats) {
  ASSERT_FALSE(heard.empty()) << "nothing was heard";
  std::string times;
  for (double t : heard) times += " " + std::to_string(t - heard.front());
  ASSERT_EQ(heard.size(), beats.size()) << "notes heard at" << times << " s";
  for (std::size_t i = 0; i < beats.size(); ++i)
    EXPECT_NEAR(heard[i] - heard.front(), (beats[i] - beats.front()) * kSecondsPerBeat, 0.030) << "note " << i;
}

// Each play is a start of the program with the song on its command line, as a user opens a
// song from the file manager; an early stop showed in only some starts, so there are ten, each
// a test of its own (a start under the sanitizers takes most of a minute).
class JourneyPlay : public testing::TestWithParam<int> {};

TEST_P(JourneyPlay, ASongNamedOnTheCommandLinePlaysEveryNoteAtItsTimeToItsEnd) {
  if (const std::string missing = MissingPlayComponent(); !missing.empty()) GTEST_SKIP() << missing;
  // Notes far enough apart for the tone generator's release to fade between them.
  const std::vector<double> beats = {0, 2, 4.5, 7, 9, 11.5, 13.5};
  const double length = (beats.back() - beats.front()) * kSecondsPerBeat + 1;
  sys::test::TestFolder home;
  const std::string song = WriteSong(home.Path(), beats);
  const std::string wave = home.Path() + "/played.wav";
  ProgramRun run(home.Path(), {{"ZOLM_OFFLINE_WAVE", wave}});
  ASSERT_TRUE(run.InstallAll());
  ASSERT_TRUE(run.Start({song}));
  ExpectTheSong(HeardOnsets(wave, length, std::chrono::seconds(90)), beats);
  EXPECT_TRUE(ExitedWith(run.Terminate(std::chrono::seconds(60)), 0));
}

INSTANTIATE_TEST_SUITE_P(TenStarts, JourneyPlay, testing::Range(1, 11));

} // namespace
} // namespace app
