// The engine and the job through the real song structure analysis and chord rule libraries:
// the fourteen steps on the job thread, key sources, staleness between runs, the melody range
// limit, and the properties of the chosen chords.
#include "plugins/arranger/analysis/CAAJob.h"
#include "plugins/arranger/analysis/CAaEngine.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "plugins/arranger/tests/ArrangementChecks.h"
#include "plugins/arranger/tests/FakeJobPanel.h"

#include <gtest/gtest.h>

using namespace arranger;
using arrangertest::ArrangerSong;
using arrangertest::FakeJobPanel;
using arrangertest::CheckChosenChords;
using arrangertest::JobOutcome;
using arrangertest::RunJob;

namespace {

// Four quarters of 960 ticks.
constexpr std::int64_t kEngineBar = 3840;

/// A 16-measure tune in C major, quarter notes, outlining I IV V I per phrase.
void WriteTune(ArrangerSong& s, DWORD block, int measures = 16, int transpose = 0) {
  // One row per measure, four quarter notes each: C E G E, F A C A, G B D B, C G E C. Measure m
  // takes row m % 4, so the tune repeats every four measures.
  static constexpr int kPhrase[4][4] = {{60, 64, 67, 64}, {65, 69, 72, 69}, {67, 71, 74, 71}, {72, 67, 64, 60}};
  for (int m = 0; m < measures; ++m)
    for (int q = 0; q < 4; ++q)
      s.AddNote(block, m * kEngineBar + q * 960, kPhrase[m % 4][q] + transpose, 900);
}

/// A block holding the tune, selected as the melody.
DWORD SelectTune(ArrangerSong& s, int measures, int transpose = 0) {
  // The block is exactly as long as the tune. With 16 measures it ends at 61440, and the last
  // note, 900 ticks from 60480, stops 60 ticks before that.
  const DWORD block = s.AddBlock(0, measures * kEngineBar);
  WriteTune(s, block, measures, transpose);
  s.SelectMelody({block});
  return block;
}

} // namespace

TEST(CAaEngine, JobRunsItsFourteenStepsAndChoosesChords) {
  ArrangerSong s;
  SelectTune(s, 16);
  for (int mode = 0; mode <= 7; ++mode) {
    SCOPED_TRACE(mode);
    AA_INFO options;
    options.values[AA_INFO::kDetectionMode] = mode;
    // A new engine for each mode, so no result of the mode before is reused.
    CAaEngine engine(&s.editor, &options);
    FakeJobPanel panel;
    const JobOutcome run = RunJob(engine, panel);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.step, kLastJobStep);
    EXPECT_EQ(panel.preparedStart, 1u);
    // The panel is told the last measure itself, unlike the end measures of key areas and scenes,
    // which lie one past the last.
    EXPECT_EQ(panel.preparedEnd, 16u);
    EXPECT_EQ(engine.CheckKeyNG(), 0);
    EXPECT_EQ(engine.CheckSceneNG(), 0);
    EXPECT_EQ(engine.LastOptions()[AA_INFO::kDetectionMode], mode);
    CheckChosenChords(engine, mode);
  }
}

TEST(CAaEngine, KeySourceFollowsTheKeySignaturesOrTheAnalysis) {
  ArrangerSong s;
  SelectTune(s, 16, 7);
  AA_INFO options;
  options.values[AA_INFO::kKeySource] = 1;
  {
    CAaEngine engine(&s.editor, &options);
    FakeJobPanel panel;
    const JobOutcome run = RunJob(engine, panel);
    EXPECT_EQ(run.result, 0);
    // The missing key signature does not fail the job: it is reported in the answer while the run
    // goes on with the analysed key, so the result alone does not show which source was used.
    EXPECT_EQ(run.keySignatureAnswer, 1) << "no key signature: the analysis gives the key";
    EXPECT_EQ(engine.CheckKeyNG(), 0);
  }
  {
    // A song of its own, because the one outside must stay without key signatures until the D
    // major one is added below.
    ArrangerSong c;
    SelectTune(c, 8);
    c.AddKeySignature(0, 0, false);
    CAaEngine engine(&c.editor, &options);
    FakeJobPanel panel;
    EXPECT_EQ(RunJob(engine, panel).keySignatureAnswer, 2) << "the only key signature is C major";
  }
  s.AddKeySignature(0, 2, false);  // D major, as written, though the tune is in G
  CAaEngine engine(&s.editor, &options);
  FakeJobPanel panel;
  ASSERT_EQ(RunJob(engine, panel).result, 0);
  ASSERT_EQ(engine.GetKeyPtr()->Areas().size(), 1u);
  EXPECT_EQ(engine.GetKeyPtr()->Areas()[0]->tonic, 2);
  // One area covers measures 1 to 16, and its end is exclusive.
  EXPECT_EQ(engine.GetKeyPtr()->Areas()[0]->endMeasure, 17u);
}

TEST(CAaEngine, OnlyTheChangedModeRerunsDetectionAndAssignment) {
  ArrangerSong s;
  SelectTune(s, 8);
  AA_INFO options;
  CAaEngine engine(&s.editor, &options);
  FakeJobPanel panel;
  ASSERT_EQ(RunJob(engine, panel).result, 0);
  // The engine relies on the caller to say what is unchanged. The first run left them unset,
  // having nothing to reuse.
  options.values[AA_INFO::kBlocksUnchanged] = 1;
  options.values[AA_INFO::kKeysUnchanged] = 1;
  options.values[AA_INFO::kMelodyUnchanged] = 1;
  // The addresses are kept to tell reuse from rebuilding: a stage that is skipped leaves its
  // object where it was.
  const CAaScore* score = engine.GetScorePtr();
  const CAaKeyKadra* keys = engine.GetKeyPtr();
  const CAaSceneKadra* scenes = engine.GetScenePtr();
  const CAaChdNoteDetector* notes = engine.GetChdNoteDetPtr();
  const CAaChdDetector* detector = engine.GetChdDetPtr();
  ASSERT_EQ(RunJob(engine, panel).result, 0);
  EXPECT_EQ(engine.GetChdDetPtr(), detector) << "nothing changed: nothing reruns";
  // The engine was given a pointer to these options, so the change reaches it without another
  // call. The three unchanged flags stay set, which limits the rerun to the stages that depend on
  // the mode.
  options.values[AA_INFO::kDetectionMode] = 3;
  ASSERT_EQ(RunJob(engine, panel).result, 0);
  EXPECT_EQ(engine.GetScorePtr(), score);
  EXPECT_EQ(engine.GetKeyPtr(), keys);
  EXPECT_EQ(engine.GetScenePtr(), scenes);
  EXPECT_EQ(engine.GetChdNoteDetPtr(), notes);
  // Detection ran again: in a major key the table rows of mode 3 are minor chords only.
  int tableCandidates = 0;
  for (const auto& c : engine.GetChdDetPtr()->Candidates()) {
    // Candidates with a value below 1 are left out, since the rule about minor chords is checked
    // for table rows alone.
    if (c->value < 1) continue;
    ++tableCandidates;
    for (const CAaChdSymbol& chord : c->chords) EXPECT_TRUE(chord.type == 8 || chord.type == 10);
  }
  // Without this the loop would pass even if no candidate came from the tables.
  EXPECT_GT(tableCandidates, 0);
}

TEST(CAaEngine, EmptyMelodyStopsAfterTheScoreCheck) {
  ArrangerSong s;
  const DWORD block = s.AddBlock(0, 4 * kEngineBar);
  s.SelectMelody({block});
  AA_INFO options;
  CAaEngine engine(&s.editor, &options);
  FakeJobPanel panel;
  const JobOutcome run = RunJob(engine, panel);
  // A block without notes can be selected, but the job gives up in its first step, step 0, with
  // result 1.
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.step, 0);
}

TEST(CAaEngine, MelodiesOfAThousandMeasuresAreNotAnalysed) {
  for (const int span : {999, 1000}) {
    SCOPED_TRACE(span);
    ArrangerSong s;
    // The second note starts measure span + 1, so the block needs one measure more than the span.
    // With 999 the notes lie in measures 1 and 1000, with 1000 in measures 1 and 1001, the first
    // distance refused.
    const DWORD block = s.AddBlock(0, (span + 1) * kEngineBar);
    s.AddNote(block, 0, 60, 960);
    s.AddNote(block, span * kEngineBar, 62, 960);
    s.SelectMelody({block});
    AA_INFO options;
    CAaEngine engine(&s.editor, &options);
    FakeJobPanel panel;
    CAAJobWnd window;
    window.Start(&panel, &engine, nullptr);
    ASSERT_TRUE(window.Create());
    EXPECT_EQ(window.NotStarted(), span >= 1000);
    EXPECT_EQ(engine.GetEndMeasure() - engine.GetStartMeasure(), static_cast<std::uint32_t>(span));
    // A job that was not started cannot finish, so a short wait is enough to see it run out. The
    // long analysis gets up to a minute.
    const int result = window.Wait(span >= 1000 ? 50 : 60000);
    window.Finish();
    if (span >= 1000) EXPECT_EQ(result, 1) << "the wait runs out, the job never ran";
    else EXPECT_GE(panel.report.step, 0) << "the job ran";
  }
}

TEST(CAaEngine, RefusedPreparationLeavesTheJobUnrun) {
  ArrangerSong s;
  SelectTune(s, 4);
  AA_INFO options;
  CAaEngine engine(&s.editor, &options);
  FakeJobPanel panel;
  panel.prepare = false;
  CAAJobWnd window;
  window.Start(&panel, &engine, nullptr);
  // Create succeeds even when the panel refuses the preparation. Callers have to ask NotStarted as
  // well, or they wait for a job that will not end.
  ASSERT_TRUE(window.Create());
  EXPECT_TRUE(window.NotStarted());
  EXPECT_EQ(window.Wait(20), 1);
  EXPECT_EQ(panel.report.step, -1);
}

TEST(CAAJob, MissingParametersOrAStopEndTheJobUnrun) {
  FakeJobPanel panel;
  AA_INFO options;
  CAaEngine engine(nullptr, &options);
  CAAJob missing;
  // The window is missing here, and Run answers 1 before touching the engine, which has no editor
  // either.
  missing.SetJobParams(nullptr, &panel, &engine, nullptr);
  EXPECT_EQ(missing.Run(), 1);
  // Its address merely serves as a window that is not null.
  int window = 0;
  CAAJob stopped;
  stopped.SetJobParams(&window, &panel, &engine, nullptr);
  stopped.StopJob();
  // A job stopped beforehand returns 0, the same as a completed one; the reported step, still -1,
  // tells them apart.
  EXPECT_EQ(stopped.Run(), 0);
  EXPECT_EQ(panel.report.step, -1) << "no step ran";
  // Run was called directly on this thread, so there is no job thread to join, and the call must
  // cope with that.
  stopped.StopAndJoin();
  EXPECT_FALSE(stopped.Started());
}

TEST(CAaEngine, ScenesFromTheStyleBlocks) {
  ArrangerSong s;
  SelectTune(s, 16);
  s.editor.GetStyleBlocks() = {{0, 2 * kEngineBar, "Intro A"},
                               {2 * kEngineBar, 6 * kEngineBar, "Main A"},
                               {6 * kEngineBar, 7 * kEngineBar + 960, "Fill In AB"},
                               {7 * kEngineBar + 960, 16 * kEngineBar, "Main B"}};
  AA_INFO options;
  options.values[AA_INFO::kSceneSource] = 1;
  CAaEngine engine(&s.editor, &options);
  FakeJobPanel panel;
  ASSERT_EQ(RunJob(engine, panel).result, 0);
  struct Expected {
    std::uint32_t start, end;
    // Scenes are whole measures with an exclusive end. The fill joins the main section before it
    // and sets that scene's fillMark to 1. It ends at tick 27840, one beat into measure 8, so the
    // boundary falls back to the start of that measure: the second scene covers measures 3 to 7
    // and the third begins at 8.
    int fill;
  } expected[] = {{1, 3, -1}, {3, 8, 1}, {8, 17, -1}};
  const SceneList& scenes = engine.GetScenePtr()->Scenes();
  ASSERT_EQ(scenes.size(), std::size(expected));
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scenes[i]->startMeasure, expected[i].start);
    EXPECT_EQ(scenes[i]->endMeasure, expected[i].end);
    EXPECT_EQ(scenes[i]->fillMark, expected[i].fill);
    EXPECT_EQ(scenes[i]->sectionType, 0);
  }
  s.editor.GetStyleBlocks().clear();
  CAaEngine without(&s.editor, &options);
  EXPECT_EQ(RunJob(without, panel).result, 1) << "scenes from style blocks, and none laid";
  // The panel is reused, so this step replaces the one reported by the successful run before. The
  // job gets as far as step 7 before the missing style blocks stop it.
  EXPECT_EQ(panel.report.step, 7);
}
