// MIDI output lateness on JACK, against jack_midi_dump's timestamps, on a `jackd -d dummy`
// server of the benchmark's own (48 kHz, 256 frames a period):
// The scheduled notes are ours; the messages sent straight to the output are their floor (the
// output alone, without the pump): each row's time is its mean of frames off, early or late
// and before rounding to whole frames (most messages are within a frame), in seconds at 48 kHz.
// - JackMessageLateness: messages sent straight to the output at times anywhere within a
//   period; each is due one period after it was sent, on the line the messages' arrival frames
//   keep against their send times on the system clock (core/tests/FrameGrid.h: a line a few
//   late messages do not move, at the server's pace). The system clock is read either side of
//   the send, so that a pause of the sending thread between the reading and the send does not
//   count as lateness; latency_beyond_period is the median of the frames from the frame the
//   server ran at the send (by the line the probe draws under the cycles' wake-ups) to the
//   arrival, less a period.
// - JackScheduledNoteLateness: notes scheduled on the device core's output 80 ticks (40 ms)
//   apart and sent by its clock's pump, which hands each to the output ahead of its time with
//   the time its tick fell; each is due on the grid the notes keep at the server's pace (the
//   same kind of line), so its lateness is the pump's and the output's (the core's timer
//   period is 4 ms, 192 frames).
// Counters: p50, p99 and max frames off the due frame (early or late), the messages heard, the
// server's xruns and the runs made, written_late the messages our output had only after their
// frame had passed (handed over late), server_ppm the server's pace off the nominal rate by the
// line its cycles kept; for the scheduled notes also the server's pace against the system clock
// by the notes' grid (server_pace). jack_midi_dump counts frames from its own start, a period
// for each cycle it ran in; the benchmark's JACK client hears every message too and ties the
// two clocks at the first one, and dump_off_probe counts the frames by which the dump's stamp
// of a later message differs from the client's. A cycle the server missed
// breaks the tie (and says little of our output), and a line fitted to frames of a server
// that stalled and went on later measures the server, so a run that saw an xrun or in which
// the server did not keep time (the probe's SteadySince) is made again on a fresh server, up
// to eight runs (on a loaded machine the dummy server stalls every few seconds); not_steady
// counts those of the second kind.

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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using core::testing::ChildProcess;
using core::testing::JackProbe;
using core::testing::ReadFile;
using core::testing::RunCommand;
using core::testing::WaitFor;

constexpr int kPatienceMs = 10000;
constexpr int kRate = 48000;
constexpr int kRuns = 8;

bool HasPort(const std::string& port) { return RunCommand("jack_lsp 2>/dev/null").find(port) != std::string::npos; }

// The note-ons jack_midi_dump printed: its frame stamp and the note, in order.
struct Heard {
  std::int64_t frame;
  int note;
};
std::vector<Heard> ReadDump(const std::string& path) {
  static const std::regex line(R"(^\s*(\d+): 90 ([0-9a-f]{2}) )");
  std::vector<Heard> heard;
  std::istringstream text(ReadFile(path));
  std::string row;
  std::smatch match;
  while (std::getline(text, row))
    if (std::regex_search(row, match, line)) heard.push_back({std::stoll(match[1].str()), std::stoi(match[2].str(), nullptr, 16)});
  return heard;
}

// A server, jack_midi_dump on it, a probe client and our JACK MIDI output connected to both.
class JackBench {
 public:
  // Empty when everything runs; else what did not.
  std::string Start() {
    for (const char* program : {"jackd", "jack_lsp", "jack_connect", "jack_midi_dump", "stdbuf"})
      if (!core::testing::HaveProgram(program)) return std::string(program) + " is missing (package jackd2)";
    m_server = std::make_unique<core::testing::DummyJackServer>(
        core::testing::DummyJackServer::Options{static_cast<int>(kRate), 256, true, m_folder.Path() + "/jackd.log"});
    if (!m_server->Running()) return m_server->Why();
    m_dump = std::make_unique<ChildProcess>(std::vector<std::string>{"stdbuf", "-oL", "jack_midi_dump", "-a", "dump"},
                                            DumpPath());
    m_probe = std::make_unique<JackProbe>("probe");
    if (!m_probe->Open() || !WaitFor([] { return HasPort("dump:input"); }, kPatienceMs)) return "no dump or probe";
    std::vector<std::unique_ptr<midi::MidiBackend>> backends;
    backends.push_back(midi::MakeJackBackend("zolmbench"));
    m_system = std::make_unique<midi::MidiSystem>(std::move(backends));
    std::string name;
    for (std::size_t i = 0; m_system->OutputName(i, name); ++i)
      if (name == "dump:input") m_port = static_cast<LONG>(i);
    return m_port < 0 ? "the output does not list dump:input" : "";
  }

  // After our port to the dump is open: the probe hears it too.
  bool ConnectProbe() {
    std::istringstream ports(RunCommand("jack_lsp 2>/dev/null"));
    std::string port;
    while (std::getline(ports, port))
      if (port.rfind("zolmbench:out", 0) == 0) {
        int status = 0;
        RunCommand("jack_connect '" + port + "' probe:in", &status);
        // The graph's change may cost a cycle before the connection carries messages; the
        // cycles after it tell the server's time.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_steadyFrom = sys::MonotonicUnits();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return status == 0;
      }
    return false;
  }

  // The arrival frames (JACK's frame time) of the `count` note-ons the dump printed, in the
  // order of their notes 0..count-1; empty when some did not arrive (`why` says how many).
  // `offProbe`: the most frames by which a note's arrival by the dump differs from the probe's.
  std::vector<std::int64_t> Arrivals(int count, std::string& why, std::int64_t& offProbe) {
    std::vector<Heard> heard;
    WaitFor([&] { return static_cast<int>((heard = ReadDump(DumpPath())).size()) >= count; }, kPatienceMs);
    const std::vector<JackProbe::Arrival> probed = m_probe->Arrivals();
    why = (heard.empty() ? std::string() : "first note " + std::to_string(heard.front().note) + "; ") +
          std::to_string(heard.size()) + " of " + std::to_string(count) + " heard by the dump, " +
          std::to_string(probed.size()) + " by the probe";
    if (static_cast<int>(heard.size()) < count || probed.empty()) return {};
    const std::int64_t offset = static_cast<std::int64_t>(probed.front().frame) - heard.front().frame;
    std::vector<std::int64_t> frames(static_cast<std::size_t>(count), -1);
    for (const Heard& h : heard)
      if (h.note < count) frames[static_cast<std::size_t>(h.note)] = h.frame + offset;
    if (std::count(frames.begin(), frames.end(), -1) > 0) return {};
    offProbe = 0;
    for (const JackProbe::Arrival& arrival : probed)
      if (arrival.status == 0x90 && arrival.data < count)
        offProbe = std::max<std::int64_t>(offProbe, std::abs(static_cast<std::int32_t>(arrival.frame - frames[arrival.data])));
    return frames;
  }

  // The line the server's cycles kept since the probe was connected; nothing when it did not
  // keep time.
  std::optional<JackProbe::CycleLine> Steady() const { return m_probe->SteadySince(m_steadyFrom); }
  midi::MidiSystem& System() { return *m_system; }
  JackProbe& Probe() { return *m_probe; }
  LONG Port() const { return m_port; }

 private:
  std::string DumpPath() const { return m_folder.Path() + "/dump.txt"; }

  sys::test::TestFolder m_folder;
  std::unique_ptr<core::testing::DummyJackServer> m_server;
  std::unique_ptr<ChildProcess> m_dump;
  std::unique_ptr<JackProbe> m_probe;
  std::unique_ptr<midi::MidiSystem> m_system;
  LONG m_port = -1;
  std::int64_t m_steadyFrom = 0; // system clock units
};

// What one run measured: each message's frames off its due frame, early (negative) or late,
// in the order sent; empty, with `failed` saying why, when the run did not finish.
struct Run {
  std::vector<std::int64_t> off;
  std::string failed;
  int xruns = 0;               // the server's, while the run sent
  bool steady = false;         // the server kept time through the run
  int writtenLate = 0;         // messages our output had after their frame had passed
  double serverPpm = 0;        // its pace off the nominal rate by the line its cycles kept, parts per million
  std::int64_t dumpOffProbe = 0;
  double meanFramesOff = 0;    // of the frames off before rounding, whichever way
  double serverPace = 0;       // frames per system-clock frame; 0 when not measured
  std::optional<double> latencyBeyondPeriod; // messages sent now: median frames beyond a period
};

// Makes `run` on a fresh server until a run sees no xrun on a server that kept time (at most
// kRuns), and reports that run: p50, p99 and max of its frames off, whichever way. A run that
// did not finish skips the benchmark unless an xrun explains it and runs are left; so does
// the last run when it was not judged, whose frames measure the server rather than our output.
void Measure(benchmark::State& state, const std::function<Run(JackBench&)>& run) {
  for (auto _ : state) {
    Run last;
    int runs = 0;
    int notSteady = 0;
    do {
      sys::FakeEventLog log;
      {
        sys::ScopedEventLogSink sink(log);
        JackBench jack;
        if (const std::string failed = jack.Start(); !failed.empty()) {
          state.SkipWithError(failed.c_str());
          return;
        }
        last = run(jack);
      } // the output's reader thread reports what is left as it stops
      last.writtenLate = core::testing::Reported(log, std::regex(R"(JACK MIDI output: (\d+) messages came after their cycle)"));
      ++runs;
      if (last.xruns == 0 && !last.steady) ++notSteady;
    } while ((last.xruns > 0 || !last.steady) && runs < kRuns);
    if (!last.failed.empty()) {
      state.SkipWithError(last.failed.c_str());
      return;
    }
    if (last.xruns > 0 || !last.steady) {
      const std::string why = "no run judged in " + std::to_string(runs) + ": the last saw " + std::to_string(last.xruns) +
                              " xruns" + (last.steady ? "" : " on a server that did not keep time");
      state.SkipWithError(why.c_str());
      return;
    }
    std::vector<std::int64_t> off;
    for (const std::int64_t frames : last.off) off.push_back(std::abs(frames));
    std::sort(off.begin(), off.end());
    const auto at = [&](std::size_t percent) {
      return static_cast<double>(off[std::min(off.size() - 1, off.size() * percent / 100)]);
    };
    state.counters["heard"] = static_cast<double>(off.size());
    state.counters["p50_frames"] = at(50);
    state.counters["p99_frames"] = at(99);
    state.SetIterationTime(last.meanFramesOff / kRate);
    state.counters["max_frames"] = static_cast<double>(off.back());
    state.counters["xruns"] = last.xruns;
    state.counters["runs"] = runs;
    state.counters["not_steady"] = notSteady;
    state.counters["dump_off_probe"] = static_cast<double>(last.dumpOffProbe);
    if (last.serverPace > 0) state.counters["server_pace"] = last.serverPace;
    state.counters["server_ppm"] = last.serverPpm;
    state.counters["written_late"] = last.writtenLate;
    if (last.latencyBeyondPeriod) state.counters["latency_beyond_period"] = *last.latencyBeyondPeriod;
  }
}

// The server's pace off the nominal rate, by the line its cycles kept.
double PartsPerMillionOff(const JackProbe::CycleLine& line) { return (1e7 / line.unitsPerFrame / kRate - 1) * 1e6; }

constexpr int kMessages = 120;

Run MessageLateness(JackBench& jack) {
  Run run;
  std::unique_ptr<midi::MidiOutput> out = jack.System().OpenOutput(static_cast<std::size_t>(jack.Port()));
  if (!out || !jack.ConnectProbe()) {
    run.failed = "the output did not connect";
    return run;
  }
  const auto period = static_cast<std::int64_t>(jack.Probe().Period());
  const int xruns = jack.Probe().Xruns();
  // 1.1 ms apart, so the sends fall anywhere within a period of 5.3 ms.
  std::vector<double> sentAt, halfGap; // the system clock's units, mid-send and half the readings' gap
  for (int note = 0; note < kMessages; ++note) {
    const std::int64_t before = sys::MonotonicUnits();
    out->SendShort(core::ShortMessage(0x90, static_cast<BYTE>(note), 100));
    const std::int64_t after = sys::MonotonicUnits();
    sentAt.push_back(static_cast<double>(before + after) / 2);
    halfGap.push_back(static_cast<double>(after - before) / 2 * kRate / 1e7);
    std::this_thread::sleep_for(std::chrono::microseconds(1100));
  }
  std::string why;
  const std::vector<std::int64_t> arrived = jack.Arrivals(kMessages, why, run.dumpOffProbe);
  run.xruns = jack.Probe().Xruns() - xruns;
  if (arrived.empty()) {
    run.failed = why;
    return run;
  }
  const core::testing::FrameGrid line = core::testing::FitFrameLine(sentAt, arrived);
  for (int i = 0; i < kMessages; ++i) {
    const double off = line.offGrid[i];
    const double beyondGap = std::max(0.0, std::abs(off) - halfGap[i]);
    run.off.push_back(std::llround(std::copysign(beyondGap, off)));
    run.meanFramesOff += beyondGap / kMessages;
  }
  const std::optional<JackProbe::CycleLine> server = jack.Steady();
  run.steady = server.has_value();
  if (!server) return run;
  run.serverPpm = PartsPerMillionOff(*server);
  std::vector<std::int64_t> latency;
  for (int i = 0; i < kMessages; ++i) {
    const jack_nframes_t sentFrame = server->FrameAt(std::llround(sentAt[i]));
    latency.push_back(static_cast<std::int32_t>(arrived[i] - sentFrame) - period);
  }
  std::sort(latency.begin(), latency.end());
  run.latencyBeyondPeriod = static_cast<double>(latency[latency.size() / 2]);
  return run;
}

void JackMessageLateness(benchmark::State& state) { Measure(state, &MessageLateness); }
BENCHMARK(JackMessageLateness)
    ->Name("JackLateness/floor:direct-send")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

Run ScheduledNoteLateness(JackBench& jack) {
  Run run;
  core::CoreServices services;
  services.midi = &jack.System();
  core::CoreEngines engines(services);
  if (!engines.out.SetPortCount(jack.Port() + 1) || !engines.out.OpenPort(jack.Port()) || !jack.ConnectProbe()) {
    run.failed = "the output did not connect";
    return run;
  }
  const DWORD track = 0;
  engines.out.SetTrackStates(1, &track);
  engines.timebase.SetTempo(480000);
  // 80 ticks of 500 microseconds (resolution 960): 40 ms, 1920 frames. The notes' on and off
  // events fill the output queue (128 events).
  constexpr int kNotes = 60;
  constexpr LONG kApartTicks = 80;
  constexpr std::int64_t kApartFrames = kApartTicks * kRate / 2000;
  const int xruns = jack.Probe().Xruns();
  engines.timebase.StartClock(4, 1);
  engines.timebase.TransportCommand(1, 0);
  for (int i = 0; i < kNotes; ++i) {
    core::CoreMidiEvent event;
    event.port = jack.Port();
    event.wait = i == 0 ? 8 : kApartTicks;
    event.message = core::ShortMessage(0x90, static_cast<BYTE>(i), 100);
    engines.out.Schedule(event, false);
    event.wait = 0;
    event.message = core::ShortMessage(0x80, static_cast<BYTE>(i), 0);
    if (!engines.out.Schedule(event, false)) {
      run.failed = "the output queue is full";
      return run;
    }
  }
  std::string why;
  const std::vector<std::int64_t> arrived = jack.Arrivals(kNotes, why, run.dumpOffProbe);
  engines.timebase.StopClock();
  run.xruns = jack.Probe().Xruns() - xruns;
  if (arrived.empty()) {
    run.failed = why;
    return run;
  }
  // The grid the notes keep at the server's pace; a note's own lateness does not move it, so
  // the line stands for the due frames.
  const core::testing::FrameGrid grid = core::testing::FitFrameGrid(arrived);
  for (const double off : grid.offGrid) {
    run.off.push_back(std::llround(off));
    run.meanFramesOff += std::abs(off) / static_cast<double>(grid.offGrid.size());
  }
  run.serverPace = grid.spacing / kApartFrames;
  const std::optional<JackProbe::CycleLine> server = jack.Steady();
  run.steady = server.has_value();
  if (server) run.serverPpm = PartsPerMillionOff(*server);
  return run;
}

void JackScheduledNoteLateness(benchmark::State& state) { Measure(state, &ScheduledNoteLateness); }
BENCHMARK(JackScheduledNoteLateness)
    ->Name("JackLateness/ours")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
