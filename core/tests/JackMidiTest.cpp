// JACK MIDI against a real server (jackd with its dummy driver, started here under a server
// name of its own): other programs see our port and receive the scheduled notes in order and
// on their tick grid, each message sent now one period after it was sent, at its frame
// within the cycle, and each message sent ahead one period after the frame it is due at; our
// input receives what another client sends. A run in which the server reported an xrun is
// not judged on completeness or timing (a missed cycle says nothing of our output), nor is a
// run timed against a server that did not keep time meanwhile (the probe's SteadySince): it
// is run again on a fresh server, up to a few times, and the test is skipped only when no run
// could be judged; the xruns and the runs not judged are recorded in the test's properties.
#include "core/CoreEngines.h"
#include "core/tests/ChildProcess.h"
#include "core/tests/DummyJackServer.h"
#include "core/tests/FrameGrid.h"
#include "core/tests/JackProbe.h"
#include "core/tests/ReportedCount.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/SystemBackends.h"
#include "platform/sys/FakeEventLog.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <thread>

namespace {

using core::testing::ChildProcess;
using core::testing::DummyJackServer;
using core::testing::HaveProgram;
using core::testing::JackProbe;
using core::testing::ReadFile;
using core::testing::Reported;
using core::testing::RunCommand;
using core::testing::WaitFor;

// How long a busy machine may take to start the server, a client or a connection.
constexpr int kPatienceMs = 10000;
constexpr int kRate = 48000;
// How many runs a test makes at most while server xruns, or a server that does not keep time,
// keep it from judging its output: on a loaded machine the dummy server stalls every few
// seconds.
constexpr int kRuns = 8;
// Frames a message may leave off its due frame: a message leaves at the frame its due time
// falls on in its cycle, known from the cycles' wake-ups. On a busy machine no cycle in a while
// may wake on time, and the pace measured over the first second of a client's cycles is off by
// a few hundred parts in a million there, so the cycles' times carried forward drift by up to
// several frames before an on-time wake-up sets them right; a frame is rounding. A message at
// its timer's tick or at the start of its cycle is off by up to 192 or 256 frames.
constexpr double kOnTimeFrames = 8;

class JackMidi : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"jackd", "jack_lsp", "jack_midi_dump", "jack_midiseq"}) {
      if (!HaveProgram(program)) GTEST_SKIP() << program << " is missing (package jackd2)";
    }
    StartServer();
  }

  void TearDown() override {
    if (m_probe) m_xruns += m_probe->Xruns();
    RecordProperty("xruns", m_xruns);
    RecordProperty("runs_not_judged", m_notJudged);
    StopServer();
  }

  void StartServer() {
    m_server = std::make_unique<DummyJackServer>(DummyJackServer::Options{kRate, 256, true, m_folder.Path() + "/jackd.log"});
    ASSERT_TRUE(m_server->Running()) << m_server->Why();
    m_probe = std::make_unique<JackProbe>("probe");
    ASSERT_TRUE(m_probe->Open());
  }

  void StopServer() {
    m_probe.reset();
    m_engines.reset();
    m_system.reset();
    m_clients.clear();
    m_server.reset();
  }

  // Makes `run` until one run is judged: a run sets its flag when a server xrun, or a server
  // that did not keep time, kept it from judging, and the next starts on a fresh server. Skips
  // the test when no run was judged.
  void UntilJudged(const std::function<void(bool& spoiled)>& run) {
    for (int attempt = 0; attempt < kRuns; ++attempt) {
      if (attempt > 0) {
        m_xruns += m_probe->Xruns();
        StopServer();
        StartServer();
        if (HasFatalFailure()) return;
      }
      bool spoiled = false;
      run(spoiled);
      if (HasFatalFailure() || !spoiled) return;
      ++m_notJudged;
    }
    GTEST_SKIP() << "a server xrun or a server that did not keep time in each of " << kRuns << " runs: not judged";
  }

  // Until a run is judged: opens our output to the probe with the event log caught and runs
  // `send` on it; a server xrun meanwhile (a missed cycle may leave messages unsent or unread)
  // makes the run again. Then closes the output, so that its reader thread reports what is
  // left, and hands the log to `judge`.
  void UntilJudgedWithLog(const std::function<void(midi::MidiOutput& out)>& send,
                          const std::function<void(const sys::FakeEventLog& log)>& judge) {
    UntilJudged([&](bool& spoiled) {
      sys::FakeEventLog log;
      sys::ScopedEventLogSink sink(log);
      std::unique_ptr<midi::MidiOutput> out;
      OpenOutputToProbe(out);
      if (HasFatalFailure()) return;
      const int xrunsBefore = m_probe->Xruns();
      send(*out);
      if (HasFatalFailure()) return;
      if (m_probe->Xruns() > xrunsBefore) {
        spoiled = true;
        return;
      }
      out.reset();
      m_system.reset();
      judge(log);
    });
  }

  // Sends note 1 now and at every look until the probe has one: on a loaded machine the graph's
  // change may take longer than the settling wait, and a message written before it is lost to
  // the probe, not to the output. Then waits for those still on their way.
  void UntilTheConnectionCarries(midi::MidiOutput& out) {
    ASSERT_TRUE(WaitFor([&] { return ArrivalsOf(0x90) > 0 || !out.SendShort(core::ShortMessage(0x90, 1, 100)); },
                        kPatienceMs));
    ASSERT_GT(ArrivalsOf(0x90), 0u) << "the output refused a note";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  // How many messages of `status` the probe received.
  std::size_t ArrivalsOf(std::uint8_t status) const {
    const std::vector<JackProbe::Arrival> arrivals = m_probe->Arrivals();
    return static_cast<std::size_t>(std::count_if(arrivals.begin(), arrivals.end(),
                                                  [&](const JackProbe::Arrival& a) { return a.status == status; }));
  }

  static bool HasPort(const std::string& port) {
    return RunCommand("jack_lsp 2>/dev/null").find(port) != std::string::npos;
  }

  void Start(const std::vector<std::string>& argv, const std::string& output = "") {
    m_clients.push_back(std::make_unique<ChildProcess>(argv, output));
    ASSERT_TRUE(m_clients.back()->Running());
  }

  core::CoreEngines& Engines() {
    std::vector<std::unique_ptr<midi::MidiBackend>> backends;
    backends.push_back(midi::MakeJackBackend("zolmtest"));
    m_system = std::make_unique<midi::MidiSystem>(std::move(backends));
    core::CoreServices services;
    services.midi = m_system.get();
    m_engines = std::make_unique<core::CoreEngines>(services);
    return *m_engines;
  }

  // Our output, connected to the probe's input once the connection's graph change (which may
  // cost a cycle) is made.
  void OpenOutputToProbe(std::unique_ptr<midi::MidiOutput>& out) {
    Engines();
    LONG index = -1;
    ASSERT_TRUE(WaitFor([&] { return (index = IndexOf(OutputNames(), "probe:in")) >= 0; }, kPatienceMs));
    out = m_system->OpenOutput(static_cast<std::size_t>(index));
    ASSERT_NE(out, nullptr);
    SettleConnection();
  }

  // Waits for the graph change of a connection just made; the cycles of the last part of the
  // wait tell the server's time (SteadySince(m_steadyFrom)) before the test sends.
  void SettleConnection() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    m_steadyFrom = sys::MonotonicUnits();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  static LONG IndexOf(const std::vector<std::string>& names, const std::string& name) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return static_cast<LONG>(i);
    }
    return -1;
  }

  std::vector<std::string> OutputNames() {
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 0; m_system->OutputName(i, name); ++i) names.push_back(name);
    return names;
  }

  std::vector<std::string> InputNames() {
    std::vector<std::string> names;
    std::string name;
    for (std::size_t i = 0; m_system->InputName(i, name); ++i) names.push_back(name);
    return names;
  }

  sys::test::TestFolder m_folder;
  std::unique_ptr<DummyJackServer> m_server;
  std::vector<std::unique_ptr<ChildProcess>> m_clients;
  std::unique_ptr<midi::MidiSystem> m_system;
  std::unique_ptr<core::CoreEngines> m_engines;
  std::unique_ptr<JackProbe> m_probe; // watches the server's xruns and cycles
  int m_xruns = 0;                     // of the servers of earlier runs
  int m_notJudged = 0;                 // runs made again
  std::int64_t m_steadyFrom = 0;       // system clock units: the connection is settled
};

TEST_F(JackMidi, ScheduledNotesReachAnotherClientInOrder) {
  UntilJudged([&](bool& spoiled) {
    const std::string dump = m_folder.Path() + "/dump.txt";
    Start({"stdbuf", "-oL", "jack_midi_dump"}, dump);
    ASSERT_TRUE(WaitFor([] { return HasPort("midi-monitor:input"); }, kPatienceMs));

    core::CoreEngines& engines = Engines();
    LONG index = -1;
    ASSERT_TRUE(WaitFor([&] { return (index = IndexOf(OutputNames(), "midi-monitor:input")) >= 0; },
                        kPatienceMs));
    ASSERT_TRUE(engines.out.SetPortCount(index + 1));
    ASSERT_TRUE(engines.out.OpenPort(index));
    EXPECT_TRUE(HasPort("zolmtest:out_")) << RunCommand("jack_lsp");

    const DWORD track = 0;
    ASSERT_TRUE(engines.out.SetTrackStates(1, &track));
    ASSERT_TRUE(engines.timebase.StartClock(4, 1));
    ASSERT_TRUE(engines.timebase.TransportCommand(1, 0));
    const BYTE notes[] = {60, 62, 64, 65};
    for (BYTE note : notes) {
      core::CoreMidiEvent event;
      event.port = index;
      event.wait = 48; // 25 ms apart
      event.message = core::ShortMessage(0x90, note, 100);
      ASSERT_TRUE(engines.out.Schedule(event, false));
      event.wait = 0;
      event.message = core::ShortMessage(0x80, note, 0);
      ASSERT_TRUE(engines.out.Schedule(event, false));
    }
    const std::regex noteOn(R"(90 ([0-9a-f]{2}) 64)");
    std::vector<int> heard;
    const bool complete = WaitFor([&] {
      const std::string text = ReadFile(dump);
      heard.clear();
      for (auto it = std::sregex_iterator(text.begin(), text.end(), noteOn); it != std::sregex_iterator(); ++it) {
        heard.push_back(std::stoi((*it)[1].str(), nullptr, 16));
      }
      return heard.size() >= 4;
    }, kPatienceMs);
    if (!complete && m_probe->Xruns() > 0) {
      spoiled = true;
      return;
    }
    ASSERT_TRUE(complete) << ReadFile(dump);
    EXPECT_EQ(heard, (std::vector<int>{60, 62, 64, 65}));
    engines.timebase.StopClock();
  });
}

TEST_F(JackMidi, NotesTheClockSendsLeaveOnTheirTickGrid) {
  UntilJudged([&](bool& spoiled) {
    core::CoreEngines& engines = Engines();
    LONG index = -1;
    ASSERT_TRUE(WaitFor([&] { return (index = IndexOf(OutputNames(), "probe:in")) >= 0; }, kPatienceMs));
    ASSERT_TRUE(engines.out.SetPortCount(index + 1));
    ASSERT_TRUE(engines.out.OpenPort(index));
    SettleConnection();
    const DWORD track = 0;
    ASSERT_TRUE(engines.out.SetTrackStates(1, &track));
    engines.timebase.SetTempo(480000); // 500 microseconds a tick
    // 37 ticks (18.5 ms, 888 frames) apart: off the grids of the 4 ms timer and of the period.
    constexpr int kNotes = 40;
    constexpr LONG kApartTicks = 37;
    constexpr std::int64_t kApartFrames = 888;
    const int xrunsBefore = m_probe->Xruns();
    ASSERT_TRUE(engines.timebase.StartClock(4, 1));
    ASSERT_TRUE(engines.timebase.TransportCommand(1, 0));
    for (int i = 0; i < kNotes; ++i) {
      core::CoreMidiEvent event;
      event.port = index;
      event.wait = i == 0 ? 8 : kApartTicks;
      event.message = core::ShortMessage(0x90, static_cast<BYTE>(i), 100);
      ASSERT_TRUE(engines.out.Schedule(event, false));
    }
    std::vector<JackProbe::Arrival> arrivals;
    const bool complete = WaitFor([&] {
      arrivals = m_probe->Arrivals();
      return arrivals.size() >= kNotes;
    }, kPatienceMs);
    engines.timebase.StopClock();
    const int xruns = m_probe->Xruns() - xrunsBefore;
    if (xruns > 0) {
      spoiled = true;
      return;
    }
    ASSERT_TRUE(complete) << arrivals.size() << " of " << kNotes << " arrived";
    // The notes are due on a grid of the system clock; they keep one in frames only while the
    // server's frames keep to that clock.
    if (!m_probe->SteadySince(m_steadyFrom)) {
      spoiled = true;
      return;
    }

    std::vector<std::int64_t> frames;
    for (std::size_t i = 0; i < kNotes; ++i) {
      ASSERT_EQ(arrivals[i].status, 0x90);
      ASSERT_EQ(arrivals[i].data, i);
      frames.push_back(static_cast<std::int32_t>(arrivals[i].frame - arrivals[0].frame));
    }
    const core::testing::FrameGrid grid = core::testing::FitFrameGrid(frames);
    std::string all;
    int onTime = 0;
    for (const double off : grid.offGrid) {
      all += std::to_string(std::lround(off)) + " ";
      if (std::abs(off) <= kOnTimeFrames) ++onTime;
    }
    // Sent at the timer's ticks, the notes would spread over its period (192 frames).
    EXPECT_GE(onTime, kNotes * 9 / 10) << "frames off the grid: " << all;
    EXPECT_NEAR(grid.spacing, kApartFrames, kApartFrames * 0.2) << "the server's frames and the clock's time differ too much";
  });
}

TEST_F(JackMidi, InputReceivesWhatAnotherClientSends) {
  Start({"jack_midiseq", "Sequencer", "24000", "0", "60", "8000"});
  ASSERT_TRUE(WaitFor([] { return HasPort("Sequencer:out"); }, kPatienceMs));
  core::CoreEngines& engines = Engines();
  LONG index = -1;
  ASSERT_TRUE(WaitFor([&] { return (index = IndexOf(InputNames(), "Sequencer:out")) >= 0; },
                      kPatienceMs));
  ASSERT_TRUE(engines.in.SetPortCount(index + 1));
  ASSERT_TRUE(engines.in.OpenPort(index));
  core::CoreMidiEvent event;
  bool noteOn = false;
  ASSERT_TRUE(WaitFor([&] {
    while (engines.in.Read(event)) {
      if (event.message == core::ShortMessage(0x90, 60, 64)) noteOn = true;
      engines.in.Release();
    }
    return noteOn;
  }, kPatienceMs));
  EXPECT_EQ(event.port, index);
}

// A message handed to the output (100-ns units on the system clock): the lead it was sent
// with and when it was due, to within `uncertainUnits`.
struct Sent {
  std::int64_t lead = 0;
  double dueUnits = 0;
  double uncertainUnits = 0;
};

// Without a lead the note is sent now, due when the output reads the clock: between the
// readings either side of the send. With one it is sent with its due time, the clock's time
// before the send plus the lead.
Sent SendNoteAt(midi::MidiOutput& out, BYTE note, std::int64_t lead) {
  Sent sent;
  sent.lead = lead;
  const std::int64_t before = sys::MonotonicUnits();
  const DWORD message = core::ShortMessage(0x90, note, 100);
  EXPECT_TRUE(lead == 0 ? out.SendShort(message) : out.SendShortAt(message, before + lead));
  const std::int64_t after = lead == 0 ? sys::MonotonicUnits() : before;
  sent.dueUnits = static_cast<double>(before + after) / 2 + static_cast<double>(lead);
  sent.uncertainUnits = static_cast<double>(after - before) / 2;
  return sent;
}

// How the messages arrived against their due times: the line that fits their arrival frames,
// each one's frames off it, and the median frames from the frame the server ran at their due
// time (by `server`, the line its cycles kept) to their arrival, less one period: the latency
// beyond a period.
struct Timing {
  core::testing::FrameGrid line;
  std::int64_t latencyBeyondPeriod = 0;
};
Timing TimingOf(const std::vector<Sent>& sent, const std::vector<JackProbe::Arrival>& arrivals,
                const JackProbe::CycleLine& server, jack_nframes_t period) {
  std::vector<double> due;
  std::vector<std::int64_t> frames, latency;
  for (const JackProbe::Arrival& arrival : arrivals) {
    const Sent& s = sent[arrival.data];
    due.push_back(s.dueUnits);
    frames.push_back(static_cast<std::int32_t>(arrival.frame - arrivals.front().frame));
    latency.push_back(static_cast<std::int32_t>(arrival.frame - server.FrameAt(std::llround(s.dueUnits)) - period));
  }
  std::sort(latency.begin(), latency.end());
  return {core::testing::FitFrameLine(due, frames), latency[latency.size() / 2]};
}

// The server's frames against the system clock: the line's slope is the rate, within the
// dummy driver's pace; its offset one period, within a frame for rounding, the probe's
// kSteadyFrames for the line it draws through the cycles of the run, and a few for the time
// the server takes to wake the probe after our output, whose callback runs first (under the
// sanitizers that alone is up to 9 frames: the probe's line is that much later than our
// output's cycle times).
void ExpectOnePeriodAtTheServersPace(const Timing& timing) {
  constexpr std::int64_t kBeyondPeriodFrames = 1 + JackProbe::kSteadyFrames + 6;
  EXPECT_NEAR(timing.line.spacing * 1e7, kRate, kRate * 0.01) << "frames per second against the system clock";
  EXPECT_LE(std::abs(timing.latencyBeyondPeriod), kBeyondPeriodFrames) << "frames of latency beyond one period";
}

TEST_F(JackMidi, EachMessageLeavesOnePeriodAfterItWasSentAtItsFrame) {
  UntilJudged([&](bool& spoiled) {
    std::unique_ptr<midi::MidiOutput> out;
    OpenOutputToProbe(out);
    if (HasFatalFailure()) return;
    // Sent at times that fall anywhere within a period (1.1 ms apart, 256 frames are 5.3 ms).
    const int xrunsBefore = m_probe->Xruns();
    constexpr int kMessages = 48;
    std::vector<Sent> sent;
    for (int note = 0; note < kMessages; ++note) {
      sent.push_back(SendNoteAt(*out, static_cast<BYTE>(note), 0));
      std::this_thread::sleep_for(std::chrono::microseconds(1100));
    }
    std::vector<JackProbe::Arrival> arrivals;
    const bool complete = WaitFor([&] {
      arrivals = m_probe->Arrivals();
      return arrivals.size() >= kMessages;
    }, kPatienceMs);
    const int xruns = m_probe->Xruns() - xrunsBefore;
    if (xruns > 0) {
      spoiled = true;
      return;
    }
    ASSERT_TRUE(complete) << arrivals.size() << " of " << kMessages << " arrived";
    for (const JackProbe::Arrival& arrival : arrivals) {
      ASSERT_EQ(arrival.status, 0x90);
      ASSERT_LT(arrival.data, kMessages);
    }

    const std::optional<JackProbe::CycleLine> server = m_probe->SteadySince(m_steadyFrom);
    if (!server) {
      spoiled = true;
      return;
    }
    const Timing timing = TimingOf(sent, arrivals, *server, m_probe->Period());
    std::vector<double> sorted;
    std::string all;
    for (const double off : timing.line.offGrid) {
      sorted.push_back(std::abs(off));
      all += std::to_string(std::lround(off)) + " ";
    }
    std::sort(sorted.begin(), sorted.end());
    // At frame 0 of the next cycle, a message sent in the middle of a period would arrive half a
    // period off the line (128 frames here); at its frame it arrives on the line, give or take
    // the scheduling of this thread between reading the time and sending.
    EXPECT_LE(sorted[sorted.size() / 2], 2) << "frames off the line: " << all;
    EXPECT_LE(sorted[sorted.size() * 9 / 10], 16) << "frames off the line: " << all;
    ExpectOnePeriodAtTheServersPace(timing);
  });
}

TEST_F(JackMidi, AMessageSentAheadLeavesOnePeriodAfterItsDueFrame) {
  UntilJudged([&](bool& spoiled) {
    std::unique_ptr<midi::MidiOutput> out;
    OpenOutputToProbe(out);
    if (HasFatalFailure()) return;
    // Leads in 100-ns units: none, within the period, across it, several periods.
    constexpr std::int64_t kLeads[] = {0, 5'100, 26'100, 70'000, 200'000};
    constexpr int kPerLead = 6;
    std::vector<Sent> sent;
    const int xrunsBefore = m_probe->Xruns();
    for (const std::int64_t lead : kLeads) {
      for (int i = 0; i < kPerLead; ++i) {
        sent.push_back(SendNoteAt(*out, static_cast<BYTE>(sent.size()), lead));
        // Each due after the one before (the port writes in the order sent), at times that
        // fall anywhere within a period.
        std::this_thread::sleep_for(std::chrono::microseconds(lead / 10 + 1100));
      }
    }
    std::vector<JackProbe::Arrival> arrivals;
    const bool complete = WaitFor([&] { return (arrivals = m_probe->Arrivals()).size() >= sent.size(); }, kPatienceMs);
    if (m_probe->Xruns() > xrunsBefore) {
      spoiled = true;
      return;
    }
    ASSERT_TRUE(complete) << arrivals.size() << " of " << sent.size() << " arrived";
    for (const JackProbe::Arrival& arrival : arrivals) ASSERT_LT(arrival.data, sent.size());

    const std::optional<JackProbe::CycleLine> server = m_probe->SteadySince(m_steadyFrom);
    if (!server) {
      spoiled = true;
      return;
    }
    const Timing timing = TimingOf(sent, arrivals, *server, m_probe->Period());
    std::string offFrame; // the messages that left off their frame
    int off = 0;
    for (std::size_t i = 0; i < arrivals.size(); ++i) {
      const Sent& s = sent[arrivals[i].data];
      // The frames of a busy machine's wake-ups and how far off the due time may be.
      const double allowed = kOnTimeFrames + s.uncertainUnits * kRate / 1e7;
      if (std::abs(timing.line.offGrid[i]) <= allowed) continue;
      ++off;
      offFrame += "note " + std::to_string(arrivals[i].data) + " sent " + std::to_string(s.lead / 10) + " us ahead: " +
                  std::to_string(std::lround(timing.line.offGrid[i])) + " frames off; ";
    }
    // A lead taken wrongly moves its messages many frames off the line the others keep.
    EXPECT_LE(off, 1) << offFrame;
    ExpectOnePeriodAtTheServersPace(timing);
  });
}

TEST_F(JackMidi, MessagesThatDoNotFitInTheCycleAreCountedInTheEventLog) {
  constexpr int kMessages = 60;
  UntilJudgedWithLog(
      [&](midi::MidiOutput& out) {
        UntilTheConnectionCarries(out);
        if (HasFatalFailure()) return;
        // Sent at once, so all are due in one cycle: more bytes than a port buffer holds.
        std::vector<BYTE> sysEx(1000, 0x11);
        sysEx.front() = 0xF0;
        sysEx.back() = 0xF7;
        for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(out.SendLong(sysEx.data(), sysEx.size()));
        ASSERT_TRUE(WaitFor([&] { return ArrivalsOf(0xF0) > 0; }, kPatienceMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the server's next cycles
      },
      [&](const sys::FakeEventLog& log) {
        const std::size_t arrived = ArrivalsOf(0xF0);
        ASSERT_LT(arrived, static_cast<std::size_t>(kMessages)) << "the port buffer took them all";
        const int reported = Reported(log, std::regex(R"(JACK MIDI output: (\d+) messages did not fit)"));
        EXPECT_EQ(reported + arrived, static_cast<std::size_t>(kMessages));
      });
}

TEST_F(JackMidi, AMessageHandedOverAfterItsCycleLeavesAtOnceAndIsCountedLate) {
  jack_nframes_t sent = 0;
  const auto late = [&]() -> std::optional<JackProbe::Arrival> {
    for (const JackProbe::Arrival& arrival : m_probe->Arrivals()) {
      if (arrival.data == 2) return arrival;
    }
    return std::nullopt;
  };
  UntilJudgedWithLog(
      [&](midi::MidiOutput& out) {
        UntilTheConnectionCarries(out);
        if (HasFatalFailure()) return;
        // Due 20 ms ago: its frame passed four cycles before.
        sent = m_probe->FrameTime();
        ASSERT_TRUE(out.SendShortAt(core::ShortMessage(0x90, 2, 100), sys::MonotonicUnits() - 200'000));
        ASSERT_TRUE(WaitFor([&] { return late().has_value(); }, kPatienceMs));
      },
      [&](const sys::FakeEventLog& log) {
        EXPECT_LE(static_cast<std::int32_t>(late()->frame - sent), 2 * static_cast<std::int32_t>(m_probe->Period()))
            << "it waits for no later cycle";
        EXPECT_EQ(Reported(log, std::regex(R"(JACK MIDI output: (\d+) messages came after their cycle)")), 1)
            << "the messages sent now were on time, the other late";
      });
}

} // namespace
