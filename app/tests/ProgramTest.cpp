// The Zolm program as scripts/run starts it: the system store through a start and SIGTERM, and
// a MIDI file played on the offline audio device with every real component.
#include "app/store/CSystemStore.h"
#include "app/tests/ProgramRun.h"
#include "app/tests/StoreTestSupport.h"
#include "app/tests/WaveCapture.h"
#include "core/tests/DummyJackServer.h"
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/sys/tests/TestFolder.h"
#include "project/StorageIo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <thread>

#include <csignal>

#include <sys/wait.h>

namespace app {
namespace {

using test::ProgramRun;
using test::ReadWave;

/// Every stream of system.stg by "storage/stream".
std::map<std::string, std::vector<std::uint8_t>> StoreStreams(const std::string& path) {
  std::map<std::string, std::vector<std::uint8_t>> streams;
  std::vector<std::uint8_t> bytes;
  com::ComPtr<IStorage> root;
  if (FAILED(storage::ReadFileContent(path, bytes)) ||
      FAILED(storage::OpenStorageOnBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.Put())))
    return streams;
  for (const wchar_t* list : {L"Accel", L"Window Layout"}) {
    com::ComPtr<IStorage> child = project::OpenChildStorage(root.Get(), list);
    for (unsigned i = 0; child && i < CountStreams(child.Get()); ++i) {
      com::ComPtr<IStream> stream = project::OpenChildStream(child.Get(), std::to_wstring(i).c_str());
      std::vector<std::uint8_t> data;
      if (stream && project::ReadWholeStream(stream.Get(), data))
        streams[com::ToUtf8(list) + "/" + std::to_string(i)] = std::move(data);
    }
  }
  return streams;
}

/// Waits (up to a minute) until the program run in `home` is nearly up: start-up registers the
/// event-log source just before its last stage.
void WaitUntilNearlyUp(const std::string& home) {
  const std::string machine = home + "/machine.reg";
  // (grep prints nothing while the file is not there yet, and 0 while it lacks the value.)
  for (int i = 0; i < 600; ++i) {
    const std::string count = test::RunCommand("grep -c TypesSupported '" + machine + "' 2>/dev/null");
    if (!count.empty() && count[0] != '0') return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool ExitedWith(int status, int code) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

TEST(Program, TheStoreKeepsAUsersKeyAndLayoutThroughAStartAndSigterm) {
  sys::test::TestFolder home;
  ProgramRun run(home.Path());
  ASSERT_TRUE(run.Install({"zolmcatalog"}));
  {
    CSystemStore store;
    store.Load(home.Path() + "/");
    CShortcutList list;
    store.CopyShortcutList(list);
    for (auto& group : list)
      if (CShortcut* e = group->FindByCommand(32808)) e->key = 'D', e->flags = FVIRTKEY | FNOINVERT | FALT;
    store.ReplaceShortcutList(list);
    auto layout = std::make_unique<CWindowLayout>();
    layout->name = "Practice";
    layout->mainPlacement = {44, 0, 1, -1, -1, -1, -1, 40, 30, 840, 630};
    store.Layouts().layouts.push_back(std::move(layout));
    ASSERT_TRUE(store.Save(home.Path() + "/"));
  }
  const auto before = StoreStreams(home.Path() + "/system.stg");
  ASSERT_TRUE(before.count("Window Layout/0"));

  ASSERT_TRUE(run.Start({}));
  WaitUntilNearlyUp(home.Path());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(ExitedWith(run.Terminate(std::chrono::seconds(60)), 0)) << "SIGTERM acts as Exit";
  EXPECT_EQ(StoreStreams(home.Path() + "/system.stg"), before);
}

TEST(Program, TheInstallToolShowsTheSequencerWindowWhenAsked) {
  sys::test::TestFolder home;
  const std::string bin = ZOLM_BIN_DIR;
  const std::string tool = "ZOLM_HOME='" + home.Path() + "' '" + bin + "/zolm-install-values' ";
  const std::string files = " '" + bin + "/Skins/Zolm/skin.xml' '" + bin + "/Skins/Zolm/menu.xml' >/dev/null 2>&1; echo $?";
  ASSERT_EQ(test::RunCommand(tool + "--show-sequencer" + files), "0\n");
  std::ifstream machine(home.Path() + "/machine.reg");
  const std::string values((std::istreambuf_iterator<char>(machine)), std::istreambuf_iterator<char>());
  EXPECT_NE(values.find("\"showtarn\"=\"mapleton\""), std::string::npos) << values;
  EXPECT_EQ(test::RunCommand(tool + "--show" + files), "2\n") << "an unknown option is refused";
}

TEST(Program, SigtermDuringStartUpEndsTheProgram) {
  sys::test::TestFolder home;
  ProgramRun run(home.Path());
  ASSERT_TRUE(run.InstallAll());
  ASSERT_TRUE(run.Start({}));
  // Under a sanitizer on a loaded machine the program can take more than a second to reach
  // main, where it arms its handler. A second after that, start-up still waits for its pages:
  // the signal is served inside that wait.
  ASSERT_TRUE(run.WaitUntilCatching(SIGTERM, std::chrono::seconds(60)));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(ExitedWith(run.Terminate(std::chrono::seconds(60)), 0));
}

TEST(Program, WithoutTheCatalogueStartupFails) {
  sys::test::TestFolder home;
  ProgramRun run(home.Path());
  ASSERT_TRUE(run.Install({}));
  EXPECT_TRUE(ExitedWith(run.RunToEnd({}, std::chrono::seconds(60)), 1));
}

/// The power of `frequency` in the mono mix of `samples` from `first` for `count` frames.
double Goertzel(const std::vector<double>& mono, std::size_t first, std::size_t count, double frequency, int rate) {
  const double w = 2 * std::numbers::pi * frequency / rate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = first; i < first + count && i < mono.size(); ++i) {
    const double s = mono[i] + c * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - c * s1 * s2;
}

/// Checks a capture of the tune: not silent, not clipping, with energy at the first note's
/// fundamental (440 Hz) well above two frequencies no note of the tune has.
void ExpectTheTuneIn(const std::string& wave) {
  int channels = 0, rate = 0;
  const std::vector<std::int16_t> samples = ReadWave(wave, channels, rate);
  ASSERT_FALSE(samples.empty()) << "no wave capture at " << wave;
  std::vector<double> mono(samples.size() / channels);
  std::size_t clipped = 0;
  double peak = 0, loudest = 0;
  for (std::size_t i = 0; i < mono.size(); ++i) {
    for (int c = 0; c < channels; ++c) {
      const std::int16_t s = samples[i * channels + c];
      clipped += s == 32767 || s == -32768;
      mono[i] += s / 32768.0 / channels;
      loudest = std::max(loudest, std::abs(s / 32768.0));
    }
    peak = std::max(peak, std::abs(mono[i]));
  }
  // Silence is judged on the loudest channel: an instrument panned to one side is heard, though
  // the mono mix halves it.
  EXPECT_GT(loudest, 0.01) << "the capture is silent";
  EXPECT_LT(clipped, mono.size() / 1000) << "the capture clips";
  // The first sounding frame, then the first note's half second.
  std::size_t first = 0;
  while (first < mono.size() && std::abs(mono[first]) < peak / 20) ++first;
  const std::size_t span = static_cast<std::size_t>(rate) / 2;
  ASSERT_LT(first + span, mono.size());
  const double fundamental = Goertzel(mono, first, span, 440, rate);
  for (double off : {311.0, 523.0})
    EXPECT_GT(fundamental, 4 * Goertzel(mono, first, span, off, rate)) << "at " << off << " Hz";
}

/// The tune (A4 again and again, so that a recording that starts late still hears it) as a
/// MIDI file made by abc2midi; empty without it.
std::string MakeTune(const std::string& folder) {
  const std::string abc = folder + "/tune.abc", mid = folder + "/tune.mid";
  std::ofstream(abc) << "X:1\nT:t\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nA2 A2|A2 A2|A2 A2|A2 A2|\n";
  test::RunCommand("abc2midi '" + abc + "' -o '" + mid + "' >/dev/null 2>&1");
  return std::filesystem::exists(mid) ? mid : std::string();
}

/// Why the program cannot be heard yet, or nothing when it can.
std::string MissingPlayComponent() {
  for (const char* module : {"Sonarch", "Patchyard", "Fadeboard"})
    if (!test::ModuleBuilt(module)) return std::string(module) + " is not built here";
  return {};
}

TEST(Program, PlaysAMidiFileOnTheOfflineDeviceUntilSigterm) {
  if (const std::string missing = MissingPlayComponent(); !missing.empty())
    GTEST_SKIP() << missing << ": the song cannot be heard";
  sys::test::TestFolder home;
  const std::string mid = MakeTune(home.Path());
  if (mid.empty()) GTEST_SKIP() << "abc2midi is not installed";
  const std::string wave = home.Path() + "/played.wav";
  ProgramRun run(home.Path(), {{"ZOLM_OFFLINE_WAVE", wave}});
  ASSERT_TRUE(run.InstallAll());
  ASSERT_TRUE(run.Start({mid}));
  // The song plays once start-up is through, which on a loaded machine takes a while; the
  // program runs until two seconds of it are in the wave.
  test::HeardOnsets(wave, 2, std::chrono::seconds(60), test::SleepingPause);
  EXPECT_TRUE(ExitedWith(run.Terminate(std::chrono::seconds(60)), 0));
  ExpectTheTuneIn(wave);
}

TEST(Program, PlaysAMidiFileOnAJackServerRecordedByAnotherClient) {
  if (const std::string missing = MissingPlayComponent(); !missing.empty())
    GTEST_SKIP() << missing << ": the song cannot be heard";
  if (!core::testing::DummyJackServer::Installed() || !std::filesystem::exists("/usr/bin/jack_rec"))
    GTEST_SKIP() << "jackd or jack_rec is not installed";
  sys::test::TestFolder home;
  const std::string mid = MakeTune(home.Path());
  if (mid.empty()) GTEST_SKIP() << "abc2midi is not installed";
  ProgramRun run(home.Path());
  ASSERT_TRUE(run.InstallAll());
  const core::testing::DummyJackServer jackd({44100, 512, true, home.Path() + "/jackd.log"});
  ASSERT_TRUE(jackd.Running()) << jackd.Why();
  const std::string& server = jackd.Name();
  run.SetEnvironment("JACK_DEFAULT_SERVER", server);
  run.SetEnvironment("JACK_NO_AUDIO_RESERVATION", "1");
  ASSERT_TRUE(run.Start({mid}));
  // The program's output ports, once its JACK client is there (a listing that hangs on a
  // server busy with a client gone astray counts as none).
  const auto outputPorts = [&] {
    std::string ports;
    const std::string list = test::RunCommand("JACK_DEFAULT_SERVER=" + server + " timeout 5 jack_lsp -p 2>/dev/null");
    std::istringstream lines(list);
    std::string name, properties;
    while (std::getline(lines, name) && std::getline(lines, properties))
      if (properties.find("output") != std::string::npos && name.rfind("system:", 0) != 0)
        ports += " '" + name + "'";
    return ports;
  };
  // Start-up opens the device, then closes and opens it again around the engine stage: the
  // ports are taken once they have stayed for a second, so the recorder does not connect to
  // ports that are about to go. On a loaded machine a listing takes long, so the wait is
  // bounded by time, not by a count of listings.
  using Clock = std::chrono::steady_clock;
  const auto giveUp = Clock::now() + std::chrono::seconds(60);
  std::string ports;
  for (auto since = Clock::now(); Clock::now() < giveUp;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string now = outputPorts();
    if (now.empty() || now != ports) since = Clock::now();
    ports = now;
    if (!ports.empty() && Clock::now() - since >= std::chrono::seconds(1)) break;
  }
  ASSERT_FALSE(ports.empty()) << "the program made no JACK output port";
  const std::string wave = home.Path() + "/recorded.wav";
  // The recorder takes 6 s of the song; on a loaded machine its own start can take seconds
  // more, so its time limit leaves room for that. What it said is kept for a failure.
  const std::string recorder =
      test::RunCommand("JACK_DEFAULT_SERVER=" + server + " timeout 30 jack_rec -f '" + wave + "' -d 6 -b 16" + ports +
                       " 2>&1; echo \"jack_rec exit status $?\"");
  SCOPED_TRACE("the recorder said:\n" + recorder);
  EXPECT_TRUE(ExitedWith(run.Terminate(std::chrono::seconds(60)), 0));
  ExpectTheTuneIn(wave);
}

} // namespace
} // namespace app
