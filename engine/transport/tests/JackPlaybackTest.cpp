// The same song through the device core module with MIDI on a JACK server the test starts
// (`jackd -d dummy` under a server name of its own), heard by `jack_midi_dump -a`: every
// message once, in order, each at its time relative to the first within one clock period of
// the core and one JACK period more. A run in which the server reported an xrun is not judged
// on completeness or timing (a cycle the server missed says nothing of our output): the song is
// played again, up to a few times; the xruns are recorded in the test's properties.
#include "core/tests/ChildProcess.h"
#include "core/tests/DummyJackServer.h"
#include "core/tests/JackProbe.h"
#include "engine/transport/tests/PlaybackSong.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/Sanitizers.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

namespace {

using core::testing::ChildProcess;
using core::testing::HaveProgram;
using core::testing::JackProbe;
using core::testing::ReadFile;
using core::testing::RunCommand;
using core::testing::WaitFor;
using namespace transport::testing;

constexpr int kPatienceMs = 10000;
// How many times the test plays the song at most while server xruns keep it from judging.
constexpr int kRuns = 4;
constexpr int kRate = 48000;
constexpr int kPeriodFrames = 256;
// One 4 ms clock period of the core, one JACK period, and one more period of either for a
// busy machine; a sanitizer build runs the core's clock thread several times slower, so it
// gets two more JACK periods of each side.
#if ZOLM_ASAN || ZOLM_TSAN
constexpr std::int64_t kMarginFrames = 2 * (kRate * 4 / 1000) + 5 * kPeriodFrames;
#else
constexpr std::int64_t kMarginFrames = 2 * (kRate * 4 / 1000) + kPeriodFrames;
#endif

LONG FindOutput(ICoreMain& core, const std::string& name) {
  LONG count = 0;
  core.GetMidiOutCount(&count);
  for (LONG i = 0; i < count; ++i) {
    LPOLESTR text = nullptr;
    if (FAILED(core.GetMidiOutName(i, &text))) continue;
    std::string narrow;
    for (const OLECHAR* c = text; c && *c; ++c) narrow += static_cast<char>(*c);
    CoTaskMemFree(text);
    if (narrow == name) return i;
  }
  return -1;
}

struct Heard {
  std::int64_t frame;
  std::vector<int> bytes;
};

std::vector<Heard> ParseDump(const std::string& text) {
  std::vector<Heard> out;
  const std::regex line(R"(^\s*(\d+)\s*:\s*((?:[0-9a-fA-F]{2}\s*)+))");
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (!std::regex_search(l, m, line)) continue;
    Heard h{std::stoll(m[1].str()), {}};
    std::istringstream bytes(m[2].str());
    for (std::string b; bytes >> b;) h.bytes.push_back(std::stoi(b, nullptr, 16));
    out.push_back(std::move(h));
  }
  return out;
}

TEST(JackPlayback, TwoTracksArriveOnceInOrderAtTheirTimes) {
  for (const char* program : {"jackd", "jack_lsp", "jack_midi_dump", "stdbuf"}) {
    if (!HaveProgram(program)) GTEST_SKIP() << program << " is missing (package jackd2)";
  }
  sys::test::TestFolder folder;
  const std::string log = folder.Path() + "/jackd.log";
  core::testing::DummyJackServer server({static_cast<int>(kRate), static_cast<int>(kPeriodFrames), true, log});
  ASSERT_TRUE(server.Running()) << server.Why();
  const std::string dump = folder.Path() + "/dump.txt";
  // A server that several tests start at once may refuse a client for a moment: a monitor
  // whose port does not appear is started again, and so is the probe that watches the
  // server's xruns.
  const auto monitorUp = [] {
    return RunCommand("jack_lsp 2>/dev/null").find("midi-monitor:input") != std::string::npos;
  };
  std::unique_ptr<ChildProcess> monitor;
  for (int attempt = 0; attempt < 3 && !monitorUp(); ++attempt) {
    monitor.reset();
    monitor = std::make_unique<ChildProcess>(std::vector<std::string>{"stdbuf", "-oL", "jack_midi_dump", "-a"}, dump);
    WaitFor(monitorUp, kPatienceMs);
  }
  ASSERT_TRUE(monitorUp()) << ReadFile(dump) << ReadFile(log);
  std::unique_ptr<JackProbe> watch;
  ASSERT_TRUE(WaitFor([&] { return (watch = std::make_unique<JackProbe>("probe"))->Open(); }, kPatienceMs));
  JackProbe& probe = *watch;

  registry::testing::TestHome home;
  ASSERT_TRUE(RegisterCoreModule());
  com::ComPtr<ICoreMain> core = FindCore();
  ASSERT_TRUE(core) << com::LastLoadError();
  LONG out = -1;
  ASSERT_TRUE(WaitFor([&] { return (out = FindOutput(*core.Get(), "midi-monitor:input")) >= 0; }, kPatienceMs));
  LONG count = 0;
  core->GetMidiOutCount(&count);
  ASSERT_EQ(core->SetMidiOutPortCount(count), S_OK);
  ASSERT_EQ(core->OpenMidiOut(out), S_OK);
  // Plays the song and judges what was heard; sets `xrun` instead when a server xrun kept the
  // run from being judged, and the song is played again.
  const auto playAndJudge = [&](bool& xrun) {
    TransportRig rig(TransportRig::Setup{core.Get(), out, true});
    AddPlaybackSong(rig);
    const int xrunsBefore = probe.Xruns();
    const std::size_t heardBefore = ReadFile(dump).size();
    PlayToStop(rig);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int xruns = probe.Xruns() - xrunsBefore;
    RecordProperty("xruns", xruns);
    const std::vector<Heard> heard = ParseDump(ReadFile(dump).substr(heardBefore));
    const std::vector<ExpectedMessage> expected = ExpectedMessages();
    const auto matches = [](const Heard& h, const ExpectedMessage& e) {
      return h.bytes.size() >= 2 && h.bytes[0] == e.status && (e.status == 0xF0 ? h.bytes[1] == 0x43 : h.bytes[1] == e.data1);
    };
    // Where each expected message was heard, in order.
    std::vector<std::size_t> found;
    std::size_t at = 0;
    for (const ExpectedMessage& e : expected) {
      while (at < heard.size() && !matches(heard[at], e)) ++at;
      if (at == heard.size() && xruns > 0) {
        xrun = true;
        return;
      }
      ASSERT_LT(at, heard.size()) << "missing " << int(e.status) << " " << int(e.data1) << "\n" << ReadFile(dump);
      found.push_back(at++);
    }
    // The dummy driver's frame clock keeps its own pace against the system clock that drives
    // the core (on a busy machine its periods come late), so the dump's frames are scaled to
    // the song's span between the first and the last message before they are compared.
    const std::int64_t firstTime = rig.doc.TickToRefTime(expected.front().tick);
    const auto wantFrames = [&](const ExpectedMessage& e) {
      return static_cast<double>(rig.doc.TickToRefTime(e.tick) - firstTime) * kRate / 10000000.0;
    };
    if (xruns > 0) std::printf("%d server xruns: the arrival times are not judged\n", xruns);
    if (TooBusyToJudgeTimes() || xruns > 0) found.clear();
    const double span = found.empty() ? 1.0
        : static_cast<double>(heard[found.back()].frame - heard[found.front()].frame);
    ASSERT_GT(span, 0);
    const double scale = found.empty() ? 1.0 : wantFrames(expected.back()) / span;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const double got = static_cast<double>(heard[found[i]].frame - heard[found.front()].frame) * scale;
      EXPECT_NEAR(got, wantFrames(expected[i]), static_cast<double>(kMarginFrames))
          << int(expected[i].status) << " " << int(expected[i].data1);
    }
    EXPECT_NEAR(scale, 1.0, 0.2) << "the server's frames and the song's time differ too much";
    for (const ExpectedMessage& e : expected) {
      const auto times = std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return matches(h, e); });
      if (times != 1 && xruns > 0) {
        xrun = true;
        return;
      }
      EXPECT_EQ(times, 1) << int(e.status) << " " << int(e.data1);
    }
    const bool released = std::any_of(heard.begin(), heard.end(), [](const Heard& h) {
      return h.bytes.size() >= 2 && ((h.bytes[0] == 0x80 && h.bytes[1] == 50) || (h.bytes[0] == 0xB0 && h.bytes[1] == 123));
    });
    if (!released && xruns > 0) {
      xrun = true;
      return;
    }
    EXPECT_TRUE(released) << "the note sounding at the stop is released";
  };
  for (int run = 0; run < kRuns; ++run) {
    bool xrun = false;
    playAndJudge(xrun);
    if (HasFatalFailure() || !xrun) break;
    if (run + 1 == kRuns) GTEST_SKIP() << "server xruns spoilt each of " << kRuns << " runs: not judged";
  }
  core = nullptr;
}

} // namespace
