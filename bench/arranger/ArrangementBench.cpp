// A whole arrangement of a 3-minute song (90 measures of 4/4 at 120 per minute) on the panel:
// Create (the analysis job, the style laid, the chords written), then the whole accompaniment
// rendered through the document's event windows; the panel is opened before timing. Beside
// it, in the same run, mma renders the chord sequence the arrangement wrote for the same
// length with one of its grooves. mma starts as a new process and ours runs in this one, so
// the peer's time is its run of the song less its run of a one-measure song (its start-up and
// groove loading, a counter of its own). The counters give each of our phases.
#include "platform/sys/tests/TestFolder.h"
#include "plugins/arranger/tests/RecordingEventList.h"
#include "plugins/arranger/tests/panel/PanelRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using namespace arranger;
using Clock = std::chrono::steady_clock;

constexpr int kMeasures = 90;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

/// The chord sequence of the song's chord list as an mma file, one chord per measure.
std::string MmaSong(CAutoAccompDocument& doc) {
  static constexpr const char* kRoots[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  std::string text = "Tempo 120\nGroove 8Beat\n";
  for (int measure = 1; measure <= kMeasures; ++measure) {
    CAutoAccompDocument::ChordAt chord{};
    doc.GetChordAt((measure - 1) * arrangertest::kPanelBar, chord);
    const int type = static_cast<int>((chord.code >> 16) & 0xFF);
    text += std::to_string(measure) + " " + kRoots[(chord.code >> 24) % 12] + (type >= 8 && type <= 18 ? "m" : "") + "\n";
  }
  return text;
}

/// A panel that has opened the song, or a skip saying why not.
CAutoAccompView* OpenPanel(benchmark::State& state, arrangertest::PanelRig& rig) {
  CAutoAccompView* panel = rig.OpenWithMelody(kMeasures);
  if (!panel) state.SkipWithError("the panel did not open");
  return panel;
}

void WholeArrangement(benchmark::State& state) {
  double create = 0, render = 0;
  for (auto _ : state) {
    arrangertest::PanelRig rig;
    CAutoAccompView* panel = OpenPanel(state, rig);
    if (!panel) return;
    const Clock::time_point start = Clock::now();
    panel->OnCreateAccomp();
    const Clock::time_point created = Clock::now();
    arrangertest::RecordingEventList sink;
    sink.keep = false;
    arrangertest::PanelRig::PlayWindows(*rig.doc, kMeasures * arrangertest::kPanelBar, sink);
    const Clock::time_point rendered = Clock::now();
    if (!rig.doc->IsArrangementPresent() || sink.count == 0) {
      state.SkipWithError("nothing was arranged");
      return;
    }
    state.SetIterationTime(Seconds(start, rendered));
    create += Seconds(start, created);
    render += Seconds(created, rendered);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["create_s"] = create / runs;
  state.counters["render_s"] = render / runs;
}
BENCHMARK(WholeArrangement)->Name("WholeArrangement/ours")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

/// Seconds mma takes to render `mmaFile`; negative when it failed.
double MmaSeconds(const std::string& folder, const std::string& mmaFile) {
  const std::string command = "mma -f " + folder + "/song.mid " + folder + "/" + mmaFile + " >/dev/null 2>&1";
  const Clock::time_point start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return Seconds(start, Clock::now());
}

void Mma(benchmark::State& state) {
  const sys::test::TestFolder scratch;
  {
    arrangertest::PanelRig rig;
    CAutoAccompView* panel = OpenPanel(state, rig);
    if (!panel) return;
    panel->OnCreateAccomp();
    const std::string song = MmaSong(*rig.doc);
    std::ofstream(scratch.Path() + "/song.mma") << song;
    std::ofstream(scratch.Path() + "/start.mma") << song.substr(0, song.find("\n2 ") + 1);
  }
  double startup = 0;
  for (auto _ : state) {
    const double whole = MmaSeconds(scratch.Path(), "song.mma");
    const double start = MmaSeconds(scratch.Path(), "start.mma");
    if (whole < 0 || start < 0) {
      state.SkipWithError("mma is not installed or failed");
      return;
    }
    state.SetIterationTime(std::max(0.0, whole - start));
    startup += start;
  }
  state.counters["startup_s"] = startup / static_cast<double>(state.iterations());
}
BENCHMARK(Mma)->Name("WholeArrangement/peer:mma")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
