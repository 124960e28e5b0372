#pragma once
// Running an arrangement job the panel's way, and the checks every arrangement must pass.

#include "plugins/arranger/analysis/CAAJob.h"
#include "plugins/arranger/analysis/CAaEngine.h"
#include "plugins/arranger/analysis/ChordTones.h"
#include "plugins/arranger/tests/FakeJobPanel.h"

#include <gtest/gtest.h>

namespace arrangertest {

struct JobOutcome {
  int result;
  int step;
  int keySignatureAnswer;
};

inline JobOutcome RunJob(arranger::CAaEngine& engine, FakeJobPanel& panel) {
  panel.report.step = -1;
  panel.report.result = 0;
  arranger::CAAJobWnd window;
  window.Start(&panel, &engine, nullptr);
  EXPECT_TRUE(window.Create());
  // The wait gives up after this long without a step: a step of the analysis took more than
  // 10 s in the sanitizer build on a loaded machine, and the test then failed though nothing
  // was wrong. A job that really stops still fails the test, only later.
  const int result = window.Wait(60000);
  window.Finish();
  return {result, panel.report.step, window.KeySignatureAnswer()};
}

/// Checks what every arrangement must give: spans that do not overlap and, outside mode 0,
/// chosen candidates of value 1 or more whose chords hold the tones of their slots.
inline void CheckChosenChords(arranger::CAaEngine& engine, int mode) {
  const std::vector<arranger::CAaChdSpan*>* selected = nullptr;
  ASSERT_TRUE(engine.GetSelectBoxPtrList(&selected));
  ASSERT_FALSE(selected->empty());
  for (std::size_t i = 1; i < selected->size(); ++i)
    for (std::size_t j = 0; j < i; ++j) {
      const arranger::CAaChdSpan& a = *(*selected)[i];
      const arranger::CAaChdSpan& b = *(*selected)[j];
      EXPECT_TRUE(arranger::FracLessOrEqual(a.End(), b.start) || arranger::FracLessOrEqual(b.End(), a.start))
          << "spans " << i << " and " << j << " overlap";
    }
  if (mode == 0) return;
  for (const arranger::CAaChdSpan* span : *selected) {
    const arranger::CAaChdCandidate& c = *span->chosen;
    if (c.value < 1) continue;
    const arranger::CAaFrac l = c.ChordLength();
    arranger::CAaFrac slot = c.start;
    for (const arranger::CAaChdSymbol& chord : c.chords) {
      const arranger::PitchSet tones = engine.GetChdDetPtr()->BoxToneSet(slot, arranger::FracSum(slot, l));
      EXPECT_TRUE(arranger::IsChordToneSet(tones, chord.root, 0, chord.type));
      if (mode == 2 && chord.keyArea->minor == 0) {
        const int degree = (chord.root - chord.keyArea->tonic + 12) % 12;
        EXPECT_TRUE((degree == 0 && chord.type == 0) || (degree == 5 && chord.type == 0) ||
                    (degree == 7 && chord.type == 19))
            << "only I, IV and V7 in major";
      }
      slot.Add(l);
    }
  }
}

} // namespace arrangertest
