// Key and scale stage: key regions start as the repeats; the whole melody's key holds when it
// fits one scale well enough, else each repeat group is decided on its first member's notes and
// cut at a strong boundary when no scale fits; regions of a group lie a fixed interval apart.

#include "analysis/internal/KeyFinder.h"
#include "analysis/internal/MelodyCompare.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/SortByPhrase.h"
#include "analysis/internal/Stages.h"
#include "analysis/internal/WorkSpans.h"

namespace analysis {

namespace {

// Rounds up to a bar line: with 1920 ticks per measure, tick 1920 gives 1 and tick 2000 gives 2.
std::int32_t CeilMeasures(std::int32_t tick, std::int32_t measureTicks) {
  return tick / measureTicks + (tick % measureTicks != 0 ? 1 : 0);
}

KadraSpan RegionNotes(const KadraWork& work, std::int32_t region) {
  return PhraseSpanToNoteSpan(work, work.keyRegions[region].phraseSpan);
}

// On success every region gets shift 0, so neither the group decision nor the transposition search
// has to run; on failure no region is changed.
bool WholeMelodyKey(KadraWork& work) {
  const KadraSpan all{0, work.notes.Count()};
  const PitchProfile profile = PitchClassHistogram(work, all);
  KeyChoice choice;
  if (!ChooseKey(profile, ScaleFitScores(profile), kFitThreshold, FirstSoundingPitch(work, all),
                 choice)) {
    return false;
  }
  for (KadraKeyRegion& region : work.keyRegions) {
    region.key = choice.key;
    region.scale = choice.scale;
    region.shift = 0;
  }
  return true;
}

void SetGroupKey(KadraWork& work, std::int32_t group, KeyChoice choice) {
  for (KadraKeyRegion& region : work.keyRegions) {
    if (region.group != group) continue;
    region.key = choice.key;
    region.scale = choice.scale;
  }
}

// The strongest phrase of region k that starts in the measure `offset` whole measures after
// k's first whole measure (both bar lines included); -1 when none has a strength above 0.
std::int32_t FindSplitPhrase(const KadraWork& work, std::int32_t k, std::int32_t offset) {
  const KadraSpan phrases = work.keyRegions[k].phraseSpan;
  const std::int32_t mt = work.measureTicks;
  const std::int32_t m = CeilMeasures(PhraseSpanToTicks(work, phrases).start, mt);
  const std::int64_t low = static_cast<std::int64_t>(m + offset) * mt;
  // With 1920 ticks per measure, a region starting at tick 1000 has m = 1, so offset 4 searches
  // ticks 9600 to 11520.
  const std::int64_t high = low + mt;
  std::int32_t best = -1;
  float bestStrength = 0.0f;
  for (std::int32_t x = phrases.start; x < phrases.End(); ++x) {
    const std::int32_t t = PhraseStartTick(work, x);
    if (t < low || t > high) continue;
    if (work.phrases[x].strength > bestStrength) {
      best = x;
      bestStrength = work.phrases[x].strength;
    }
  }
  return best;
}

// Cuts every region of r's group at its split phrase `offset` measures in, the tails forming a
// new group. True when a region was cut.
bool SplitRegion(KadraWork& work, std::int32_t r, bool& split, KadraStatus& status) {
  // The return value only reports whether memory sufficed; split tells the caller whether a cut
  // was made.
  split = false;
  // A copy, because the cuts below shorten the stored span and Append may move the array.
  const KadraKeyRegion region = work.keyRegions[r];
  const KadraSpan ticks = PhraseSpanToTicks(work, region.phraseSpan);
  const std::int32_t mt = work.measureTicks;
  const auto margin = static_cast<std::int32_t>(3.0 * mt);
  std::int32_t best = -1;
  float bestStrength = 0.0f;
  for (std::int32_t x = region.phraseSpan.start; x < region.phraseSpan.End(); ++x) {
    const std::int32_t t = PhraseStartTick(work, x);
    // Candidates keep three measures to each end of the region: from tick 0 to 15360 with 1920
    // ticks per measure, only starts from 5760 up to but not including 9600 qualify.
    if (t < ticks.start + margin || t >= ticks.End() - margin) continue;
    if (work.phrases[x].strength > bestStrength) {
      best = x;
      bestStrength = work.phrases[x].strength;
    }
  }
  if (best < 0) return true;
  const std::int32_t offset =
      CeilMeasures(PhraseStartTick(work, best), mt) - CeilMeasures(ticks.start, mt);
  const std::int32_t existing = work.keyRegions.Count();
  // The other regions of the group are checked before any is changed, so one without a split
  // phrase at this offset leaves the whole group as it is.
  for (std::int32_t k = 0; k < existing; ++k) {
    if (k != r && work.keyRegions[k].group == region.group && FindSplitPhrase(work, k, offset) < 0) {
      return true;
    }
  }
  const std::int32_t newGroup = work.keyGroupCount;
  for (std::int32_t k = 0; k < existing; ++k) {
    if (work.keyRegions[k].group != region.group) continue;
    const std::int32_t p = FindSplitPhrase(work, k, offset);
    KadraSpan& span = work.keyRegions[k].phraseSpan;
    if (p <= span.start || work.phrases[p].boundaryMark != kBoundaryFree) continue;
    // The tail must be built before the span is shortened, since it takes its length from the old
    // end: phrases 4 to 11 cut at 8 become 4 to 7 and 8 to 11. The shortening in turn precedes
    // Append, which can move the array and leave the reference dangling.
    const KadraKeyRegion tail{{p, span.End() - p}, newGroup, -1, -1, -1, -1};
    span.length = p - span.start;
    if (!work.keyRegions.Append(tail)) return FailOutOfMemory(status);
    // A placed boundary is no longer free, so the same phrase cannot be cut again; this bounds how
    // often DecideGroupKeys can split.
    work.phrases[p].boundaryMark = kBoundaryPlaced;
    MarkAroundPhrase(work, p, 6);
    split = true;
  }
  ++work.keyGroupCount;
  return true;
}

// Looks for the first undecided region anew after each step. A split leaves the group undecided,
// so it is tried again; without a split the best key below the threshold is accepted, which lets
// the loop move on.
bool DecideGroupKeys(KadraWork& work, KadraStatus& status) {
  for (;;) {
    std::int32_t r = 0;
    while (r < work.keyRegions.Count() && work.keyRegions[r].key != -1) ++r;
    if (r == work.keyRegions.Count()) return true;
    KeyChoice choice;
    if (!DecideKey(work, RegionNotes(work, r), choice)) {
      bool split = false;
      if (!SplitRegion(work, r, split, status)) return false;
      if (split) continue;
    }
    SetGroupKey(work, work.keyRegions[r].group, choice);
  }
}

// The first region of a group is the reference with shift 0. It gives the others a shift of 0 to
// 11, so they are skipped when their turn comes.
bool DecideShifts(KadraWork& work, KadraStatus& status) {
  for (std::int32_t r = 0; r < work.keyRegions.Count(); ++r) {
    if (work.keyRegions[r].shift != -1) continue;
    work.keyRegions[r].shift = 0;
    for (std::int32_t j = 0; j < work.keyRegions.Count(); ++j) {
      if (j == r || work.keyRegions[j].group != work.keyRegions[r].group) continue;
      std::int32_t interval = 0;
      if (!FindTransposition(work, RegionNotes(work, r), RegionNotes(work, j), interval, status)) {
        return false;
      }
      work.keyRegions[j].shift = interval;
    }
  }
  return true;
}

void CopyKeysToPhrases(KadraWork& work) {
  for (KadraKeyRegion& region : work.keyRegions) {
    // Key 9 with shift 5 gives (9 + 5 + 12) % 12 = 2.
    region.absoluteKey = (region.key + region.shift + 12) % 12;
    for (std::int32_t p = region.phraseSpan.start; p < region.phraseSpan.End(); ++p) {
      work.phrases[p].key = region.absoluteKey;
      work.phrases[p].scale = region.scale;
    }
  }
}

} // namespace

int RunKeyScaleStage(KadraWork& work, KadraStatus& status) {
  if (!work.keyRegions.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10)) {
    return SetOutOfMemory(status);
  }
  for (const KadraRepeat& repeat : work.repeats) {
    if (!work.keyRegions.Append({repeat.phraseSpan, repeat.group, -1, -1, -1, -1})) {
      return SetOutOfMemory(status);
    }
  }
  // Groups made by splitting take their numbers from here on, after the count of the repeats'
  // groups.
  work.keyGroupCount = work.groupCount;
  if (!WholeMelodyKey(work) && (!DecideGroupKeys(work, status) || !DecideShifts(work, status))) {
    return 0;
  }
  // Splitting appends tails at the end of the array, so the order by phrase has to be restored.
  SortByFirstPhrase(work.keyRegions);
  CopyKeysToPhrases(work);
  return RunCadenceStep(work, status);
}

} // namespace analysis
