// A whole arrangement of a 3-minute song (90 measures of 4/4 at 120 per minute) on the panel:
// Create (the analysis job, the style laid, the chords written), then the whole accompaniment
// rendered through the document's event windows. Beside it, in the same run, mma renders the
// chord sequence the arrangement wrote for the same length with one of its grooves. The
// counters give each phase, mma's time and the ratio of ours to mma's.
#include "platform/sys/tests/TestFolder.h"
#include "plugins/arranger/tests/RecordingEventList.h"
#include "plugins/arranger/tests/panel/PanelRig.h"

#include <benchmark/benchmark.h>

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

void BM_WholeArrangementBesideMma(benchmark::State& state) {
  const sys::test::TestFolder scratch;
  double create = 0, render = 0, mma = 0;
  for (auto _ : state) {
    arrangertest::PanelRig rig;
    CAutoAccompView* panel = rig.OpenWithMelody(kMeasures);
    if (!panel) {
      state.SkipWithError("the panel did not open");
      return;
    }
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
    std::ofstream(scratch.Path() + "/song.mma") << MmaSong(*rig.doc);
    const Clock::time_point mmaStart = Clock::now();
    const std::string command = "mma -f " + scratch.Path() + "/song.mid " + scratch.Path() + "/song.mma >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("mma is not installed or failed");
      return;
    }
    const Clock::time_point mmaEnd = Clock::now();
    create += Seconds(start, created);
    render += Seconds(created, rendered);
    mma += Seconds(mmaStart, mmaEnd);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["create_s"] = create / runs;
  state.counters["render_s"] = render / runs;
  state.counters["mma_s"] = mma / runs;
  state.counters["ours_to_mma"] = (create + render) / mma;
}
BENCHMARK(BM_WholeArrangementBesideMma)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
