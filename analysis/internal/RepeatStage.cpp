// Repeat stage: one repeat per chorus to begin with, grouped by their material; a repeat is
// split where the material of a new group turns up inside it, or where it falls into three
// long parts whose last two match.

#include "analysis/internal/MelodyCompare.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/SortByPhrase.h"
#include "analysis/internal/Stages.h"
#include "analysis/internal/WorkSpans.h"

namespace analysis {

namespace {

KadraSpan RepeatNotes(const KadraWork& work, std::int32_t repeat) {
  return PhraseSpanToNoteSpan(work, work.repeats[repeat].phraseSpan);
}

// q keeps the phrases before x; a new undecided repeat takes x to q's old end.
bool SplitRepeat(KadraWork& work, std::int32_t q, std::int32_t x) {
  KadraSpan& span = work.repeats[q].phraseSpan;
  const KadraRepeat tail{{x, span.End() - x}, -1};
  span.length = x - span.start;
  return work.repeats.Append(tail);
}

// Looks for r's material inside every repeat (r included), at phrases at least three measures
// inside both ends of that repeat, and splits each repeat at most once.
bool SearchMaterial(KadraWork& work, std::int32_t r, KadraStatus& status) {
  const auto margin = static_cast<std::int32_t>(static_cast<float>(work.measureTicks) * 3.0f);
  for (std::int32_t q = 0; q < work.repeats.Count(); ++q) {
    const KadraSpan phrases = work.repeats[q].phraseSpan;
    const KadraSpan ticks = PhraseSpanToTicks(work, phrases);
    for (std::int32_t x = phrases.start; x < phrases.End(); ++x) {
      const std::int32_t t = PhraseStartTick(work, x);
      if (t < ticks.start + margin || t > ticks.End() - margin) continue;
      const KadraSpan tail = PhraseSpanToNoteSpan(work, {x, phrases.End() - x});
      Comparison found;
      if (!ComparePhrases(work, RepeatNotes(work, r), tail, found, status)) return false;
      bool split = found.similar && work.phrases[x].boundaryMark == kBoundaryFree;
      if (!found.similar) {
        if (!CompareFromStarts(work, RepeatNotes(work, r), tail, 1.0f, found, status)) return false;
        split = found.score >= 1000 && work.phrases[x].boundaryMark == kBoundaryFree;
      }
      if (split) {
        if (!SplitRepeat(work, q, x)) return FailOutOfMemory(status);
        work.phrases[x].boundaryMark = kBoundaryPlaced;
        MarkAroundPhrase(work, x, 6);
        break;
      }
    }
  }
  return true;
}

// Gives the first undecided repeat the group of the first decided repeat that matches it, or a
// new group whose material is then searched for. `assigned` is false when none was undecided.
bool GroupNextRepeat(KadraWork& work, std::int32_t& counter, bool& assigned, KadraStatus& status) {
  assigned = false;
  std::int32_t r = 0;
  while (r < work.repeats.Count() && work.repeats[r].group != -1) ++r;
  if (r == work.repeats.Count()) return true;
  assigned = true;
  for (std::int32_t q = 0; q < work.repeats.Count(); ++q) {
    if (q == r || work.repeats[q].group == -1) continue;
    Comparison found;
    if (!ComparePhrases(work, RepeatNotes(work, r), RepeatNotes(work, q), found, status)) {
      return false;
    }
    if (found.similar) {
      work.repeats[r].group = work.repeats[q].group;
      return true;
    }
  }
  work.repeats[r].group = counter++;
  return SearchMaterial(work, r, status);
}

float MeasuresOf(const KadraWork& work, KadraSpan phrases) {
  return static_cast<float>(PhraseSpanToTicks(work, phrases).length) /
         static_cast<float>(work.measureTicks);
}

// Splits the first repeat found whose phrases fall into three parts of more than 5.5 measures
// each, the last two matching, at free boundaries of which one is strong.
bool ThreePartSplit(KadraWork& work, bool& split, KadraStatus& status) {
  split = false;
  for (std::int32_t r = 0; r < work.repeats.Count(); ++r) {
    const std::int32_t a = work.repeats[r].phraseSpan.start;
    const std::int32_t e = work.repeats[r].phraseSpan.End();
    for (std::int32_t b = a + 1; b < e; ++b) {
      if (MeasuresOf(work, {a, b - a}) <= 5.5f) continue;
      for (std::int32_t c = b + 1; c < e; ++c) {
        if (MeasuresOf(work, {b, c - b}) <= 5.5f || MeasuresOf(work, {c, e - c}) <= 5.5f) continue;
        const KadraSpan second = PhraseSpanToNoteSpan(work, {b, c - b});
        const KadraSpan third = PhraseSpanToNoteSpan(work, {c, e - c});
        Comparison found;
        if (!CompareFromStarts(work, second, third, 3.0f, found, status)) return false;
        if (!found.similar && !ComparePhrases(work, second, third, found, status)) return false;
        const KadraPhrase& pb = work.phrases[b];
        const KadraPhrase& pc = work.phrases[c];
        if (!found.similar || pb.boundaryMark != kBoundaryFree || pc.boundaryMark != kBoundaryFree ||
            !(pb.strength > 3.0f || pc.strength > 3.0f)) {
          continue;
        }
        work.repeats[r].phraseSpan.length = b - a;
        if (!work.repeats.Append({{b, c - b}, -1}) || !work.repeats.Append({{c, e - c}, -1})) {
          return FailOutOfMemory(status);
        }
        MarkAroundPhrase(work, b, 6);
        MarkAroundPhrase(work, c, 6);
        split = true;
        return true;
      }
    }
  }
  return true;
}

} // namespace

int RunRepeatStage(KadraWork& work, KadraStatus& status) {
  if (!work.repeats.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10)) {
    return SetOutOfMemory(status);
  }
  for (const KadraChorus& chorus : work.choruses) {
    if (!work.repeats.Append({chorus.phraseSpan, -1})) return SetOutOfMemory(status);
  }
  std::int32_t counter = 0;
  for (;;) {
    bool assigned = false;
    if (!GroupNextRepeat(work, counter, assigned, status)) return 0;
    if (assigned) continue;
    bool split = false;
    if (!ThreePartSplit(work, split, status)) return 0;
    if (!split) break;
  }
  work.groupCount = counter;
  SortByFirstPhrase(work.repeats);
  return 1;
}

} // namespace analysis
