// Phrase stage: every chorus is cut into phrases that end on a note clearly longer than the
// notes before it, found by a forward and a backward pass; single-note phrases are folded into
// the phrase before them.

#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"
#include "analysis/internal/WorkSpans.h"

namespace analysis {

namespace {

// Phrase marks kept in KadraNote::chorusStart while the stage works.
constexpr std::int32_t kPhraseStarts = 1;
constexpr std::int32_t kPhraseEnds = -1;

std::int32_t& PhraseMark(KadraWork& work, std::int32_t note) { return work.notes[note].chorusStart; }

// Cuts after a note that lasts at least `factor` times the mean of the phrase so far. While the
// phrase runs over two measures the factor drops by 0.1 down to just below 2 and the phrase is
// measured again from its anchor.
void ForwardPass(KadraWork& work, KadraSpan chorus) {
  const std::int32_t limit = 2 * work.measureTicks;
  const std::int32_t end = chorus.End();
  PhraseMark(work, chorus.start) = kPhraseStarts;
  bool starting = true;
  float factor = 3.0f;
  std::int32_t anchor = chorus.start;
  std::int64_t sum = 0;
  std::int32_t count = 0;
  std::int32_t i = chorus.start;
  while (i < end - 1) {
    const std::int32_t length = work.notes[i].length;
    if (starting) {
      factor = 3.0f;
      anchor = i;
      sum = length;
      count = 1;
      starting = false;
      ++i;
    } else if (factor >= 2.0f && sum > limit) {
      factor -= 0.1f;
      sum = work.notes[anchor].length;
      count = 1;
      i = anchor;
    } else if (static_cast<float>(length) >=
               factor * (static_cast<float>(sum) / static_cast<float>(count))) {
      PhraseMark(work, i) = kPhraseEnds;
      PhraseMark(work, i + 1) = kPhraseStarts;
      starting = true;
      ++i;
    } else {
      sum += length;
      ++count;
      ++i;
    }
  }
}

// From the last cut backwards: a phrase starts after a note of at least 2.2 times the mean of
// the notes after it.
void BackwardPass(KadraWork& work, KadraSpan chorus) {
  std::int32_t lastCut = -1;
  for (std::int32_t i = chorus.Last(); i >= chorus.start; --i) {
    if (PhraseMark(work, i) == kPhraseEnds) {
      lastCut = i;
      break;
    }
  }
  if (lastCut < 0) return;
  bool starting = true;
  std::int64_t sum = 0;
  std::int32_t count = 0;
  for (std::int32_t j = lastCut - 1; j >= chorus.start; --j) {
    const std::int32_t length = work.notes[j].length;
    if (starting) {
      sum = length;
      count = 1;
      starting = false;
    } else if (static_cast<float>(length) >=
               2.2f * (static_cast<float>(sum) / static_cast<float>(count))) {
      if (PhraseMark(work, j) == kPhraseStarts) return;
      PhraseMark(work, j + 1) = kPhraseStarts;
      starting = true;
    } else {
      sum += length;
      ++count;
    }
  }
}

// Of neighbouring phrase starts only the last stays, so no phrase is a single note followed by
// another phrase start.
void FoldSingleNotePhrases(KadraWork& work) {
  for (std::int32_t i = 0; i + 1 < work.notes.Count(); ++i) {
    if (PhraseMark(work, i) == kPhraseStarts && PhraseMark(work, i + 1) == kPhraseStarts) {
      PhraseMark(work, i) = kPhraseEnds;
    }
  }
}

bool BuildPhrases(KadraWork& work) {
  for (KadraChorus& chorus : work.choruses) {
    const std::int32_t first = work.phrases.Count();
    std::int32_t start = chorus.noteSpan.start;
    for (std::int32_t i = chorus.noteSpan.start + 1; i <= chorus.noteSpan.End(); ++i) {
      if (i < chorus.noteSpan.End() && PhraseMark(work, i) != kPhraseStarts) continue;
      const KadraPhrase phrase{{start, i - start}, 0.0f, 0.0f, 0.0f, kBoundaryFree, 0, 0};
      if (!work.phrases.Append(phrase)) return false;
      start = i;
    }
    chorus.phraseSpan = {first, work.phrases.Count() - first};
  }
  return true;
}

void FixChorusBoundaries(KadraWork& work) {
  for (KadraPhrase& phrase : work.phrases) phrase.boundaryMark = kBoundaryFree;
  for (const KadraChorus& chorus : work.choruses) {
    work.phrases[chorus.phraseSpan.start].boundaryMark = kBoundaryPlaced;
  }
  for (const KadraChorus& chorus : work.choruses) MarkAroundPhrase(work, chorus.phraseSpan.start, 3);
}

// A phrase's strength: the last note of the phrase before it against that phrase's mean onset
// spacing; 0 for the first phrase of a chorus.
void ComputeStrengths(KadraWork& work) {
  for (const KadraChorus& chorus : work.choruses) {
    work.phrases[chorus.phraseSpan.start].strength = 0.0f;
    for (std::int32_t p = chorus.phraseSpan.start; p < chorus.phraseSpan.Last(); ++p) {
      const std::int32_t a = work.phrases[p].noteSpan.start;
      const std::int32_t b = work.phrases[p].noteSpan.Last();
      const double spacing =
          b > a ? static_cast<double>(work.notes[b].start - work.notes[a].start) / (b - a) : 0.0;
      work.phrases[p + 1].strength =
          spacing > 0.0 ? static_cast<float>(work.notes[b].length / spacing) : 0.0f;
    }
  }
}

} // namespace

int RunPhraseStage(KadraWork& work, KadraStatus& status) {
  if (!work.phrases.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10)) {
    return SetOutOfMemory(status);
  }
  for (KadraNote& note : work.notes) note.chorusStart = 0;
  for (const KadraChorus& chorus : work.choruses) ForwardPass(work, chorus.noteSpan);
  for (const KadraChorus& chorus : work.choruses) BackwardPass(work, chorus.noteSpan);
  FoldSingleNotePhrases(work);
  if (!BuildPhrases(work)) return SetOutOfMemory(status);
  FixChorusBoundaries(work);
  ComputeStrengths(work);
  return 1;
}

} // namespace analysis
