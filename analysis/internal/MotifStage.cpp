// Motif stage: key regions split further at strong phrase boundaries at least three measures
// inside them; where a new piece's material recurs inside another region, that region is split
// too and both pieces share a group. Then measure spans, a key check per region and one key
// per group.

#include "analysis/internal/KeyFinder.h"
#include "analysis/internal/MelodyCompare.h"
#include "analysis/internal/SortByPhrase.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"
#include "analysis/internal/WorkSpans.h"

#include <algorithm>

namespace analysis {

namespace {

constexpr std::int32_t kSettled = 1;
constexpr std::int32_t kOpen = -1;

KadraSpan MotifNotes(const KadraWork& work, std::int32_t region) {
  return PhraseSpanToNoteSpan(work, work.motifRegions[region].phraseSpan);
}

std::int32_t MotifMargin(const KadraWork& work) {
  return static_cast<std::int32_t>(static_cast<double>(work.measureTicks) * 3.0);
}

// True when phrase x of the region is free and starts at least the margin inside both ends.
bool IsInnerFreePhrase(const KadraWork& work, KadraSpan regionTicks, std::int32_t x) {
  const std::int32_t t = PhraseStartTick(work, x);
  const std::int32_t margin = MotifMargin(work);
  return work.phrases[x].boundaryMark == kBoundaryFree && t >= regionTicks.start + margin &&
         t < regionTicks.End() - margin;
}

void PrepareBoundaryMarks(KadraWork& work) {
  for (KadraPhrase& phrase : work.phrases) {
    if (phrase.boundaryMark != kBoundaryPlaced) phrase.boundaryMark = kBoundaryFree;
  }
  for (std::int32_t p = 0; p < work.phrases.Count(); ++p) {
    if (work.phrases[p].boundaryMark == kBoundaryPlaced) MarkAroundPhrase(work, p, 3);
  }
  // No boundary in the last three measures of a chorus, whose last note counts one measure.
  for (const KadraChorus& chorus : work.choruses) {
    const KadraSpan phrases = chorus.phraseSpan;
    const KadraNote& lastNote = work.notes[chorus.noteSpan.Last()];
    std::int32_t end = PhraseSpanToTicks(work, phrases).End();
    if (lastNote.length > work.measureTicks) end = lastNote.start + work.measureTicks;
    for (std::int32_t p = phrases.Last(); p >= phrases.start; --p) {
      if (end - PhraseStartTick(work, p) > 3 * work.measureTicks) break;
      work.phrases[p].boundaryMark = kBoundaryBlocked;
    }
  }
}

void SetRegionStatuses(KadraWork& work) {
  for (KadraMotifRegion& region : work.motifRegions) {
    region.status = kSettled;
    for (std::int32_t p = region.phraseSpan.start; p < region.phraseSpan.End(); ++p) {
      if (work.phrases[p].boundaryMark == kBoundaryFree) region.status = kOpen;
    }
  }
}

// Region m keeps its phrases before x; a new open region of `group` takes x to m's old end.
bool SplitMotif(KadraWork& work, std::int32_t m, std::int32_t x, std::int32_t group) {
  KadraMotifRegion tail = work.motifRegions[m];
  KadraSpan& span = work.motifRegions[m].phraseSpan;
  tail.phraseSpan = {x, span.End() - x};
  tail.group = group;
  tail.status = kOpen;
  span.length = x - span.start;
  if (!work.motifRegions.Append(tail)) return false;
  ++work.motifGroupCount;
  MarkAroundPhrase(work, x, 3);
  return true;
}

// The free inner phrase of m with the largest weight, else with the largest strength; -1 when
// every candidate has 0 of both.
std::int32_t ChooseSplitPhrase(const KadraWork& work, std::int32_t m) {
  const KadraSpan phrases = work.motifRegions[m].phraseSpan;
  const KadraSpan ticks = PhraseSpanToTicks(work, phrases);
  for (float KadraPhrase::*field : {&KadraPhrase::weight, &KadraPhrase::strength}) {
    std::int32_t best = -1;
    float bestValue = 0.0f;
    for (std::int32_t x = phrases.start; x < phrases.End(); ++x) {
      if (IsInnerFreePhrase(work, ticks, x) && work.phrases[x].*field > bestValue) {
        best = x;
        bestValue = work.phrases[x].*field;
      }
    }
    if (best >= 0) return best;
  }
  return -1;
}

// Splits every other region where n's material begins a free inner phrase, in n's group.
bool SearchMotifMaterial(KadraWork& work, std::int32_t n, KadraStatus& status) {
  for (std::int32_t j = 0; j < work.motifRegions.Count(); ++j) {
    if (j == n) continue;
    const KadraSpan phrases = work.motifRegions[j].phraseSpan;
    const KadraSpan ticks = PhraseSpanToTicks(work, phrases);
    for (std::int32_t x = phrases.start; x < phrases.End(); ++x) {
      if (!IsInnerFreePhrase(work, ticks, x)) continue;
      const KadraSpan tail = PhraseSpanToNoteSpan(work, {x, phrases.End() - x});
      Comparison found;
      if (!CompareFromStarts(work, MotifNotes(work, n), tail, 1.0f, found, status)) return false;
      if (found.similar) {
        if (!SplitMotif(work, j, x, work.motifRegions[n].group)) return FailOutOfMemory(status);
        break;
      }
    }
  }
  return true;
}

bool SplitRegions(KadraWork& work, KadraStatus& status) {
  for (;;) {
    std::int32_t m = 0;
    while (m < work.motifRegions.Count() && work.motifRegions[m].status != kOpen) ++m;
    if (m == work.motifRegions.Count()) return true;
    const std::int32_t x = ChooseSplitPhrase(work, m);
    if (x < 0) {
      const KadraSpan phrases = work.motifRegions[m].phraseSpan;
      for (std::int32_t p = phrases.start; p < phrases.End(); ++p) {
        SetBoundaryMark(work, p, kBoundaryBlocked);
      }
      work.motifRegions[m].status = kSettled;
      continue;
    }
    if (!SplitMotif(work, m, x, -1)) return FailOutOfMemory(status);
    const std::int32_t n = work.motifRegions.Count() - 1;
    for (std::int32_t j = 0; j < n && work.motifRegions[n].group == -1; ++j) {
      Comparison found;
      if (!ComparePhrases(work, MotifNotes(work, n), MotifNotes(work, j), found, status)) {
        return false;
      }
      if (found.similar) work.motifRegions[n].group = work.motifRegions[j].group;
    }
    if (work.motifRegions[n].group == -1) work.motifRegions[n].group = work.motifGroupCount++;
    if (!SearchMotifMaterial(work, n, status)) return false;
    SetRegionStatuses(work);
  }
}

void SetChorusMotifSpans(KadraWork& work) {
  for (KadraChorus& chorus : work.choruses) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    for (std::int32_t r = 0; r < work.motifRegions.Count(); ++r) {
      const std::int32_t start = work.motifRegions[r].phraseSpan.start;
      if (first < 0 && start >= chorus.phraseSpan.start) first = r;
      if (start < chorus.phraseSpan.End()) last = r;
    }
    chorus.motifSpan = first < 0 || last < first ? KadraSpan{0, 0} : KadraSpan{first, last + 1 - first};
  }
}

// A tick in measure units: a position more than one beat into a measure counts from the next.
std::int32_t MeasureOfTick(const KadraWork& work, std::int32_t tick) {
  return tick / work.measureTicks + (tick % work.measureTicks > work.ticksPerBeat ? 1 : 0);
}

void SetMeasureSpans(KadraWork& work) {
  for (const KadraChorus& chorus : work.choruses) {
    for (std::int32_t r = chorus.motifSpan.start; r < chorus.motifSpan.End(); ++r) {
      KadraMotifRegion& region = work.motifRegions[r];
      const KadraSpan ticks = PhraseSpanToTicks(work, region.phraseSpan);
      const std::int32_t start = MeasureOfTick(work, ticks.start);
      region.measureSpan = {start, MeasureOfTick(work, ticks.End()) - start};
    }
  }
}

void CheckKeys(KadraWork& work) {
  for (std::int32_t r = 0; r < work.motifRegions.Count(); ++r) {
    KadraMotifRegion& region = work.motifRegions[r];
    const KadraSpan notes = MotifNotes(work, r);
    const PitchProfile profile = PitchClassHistogram(work, notes);
    const FitTable fits = ScaleFitScores(profile);
    if (FitReaches(fits, kFitThreshold, region.absoluteKey, region.scale)) continue;
    KeyChoice choice;
    ChooseKey(profile, fits, 0.0f, FirstSoundingPitch(work, notes), choice);
    region.absoluteKey = choice.key;
    region.scale = choice.scale;
    region.key = (region.absoluteKey + 12 - region.shift % 12) % 12;
  }
}

void MotifStageSetGroupKey(KadraWork& work, std::int32_t group, std::int32_t scale, std::int32_t key) {
  for (KadraMotifRegion& region : work.motifRegions) {
    if (region.group != group) continue;
    region.scale = scale;
    region.key = key;
    region.absoluteKey = (key + region.shift % 12 + 12) % 12;
  }
}

// The cell with the greatest value, the first on ties, and how many cells hold it.
struct BestCell {
  std::int32_t scale = 0;
  std::int32_t key = 0;
  std::int64_t value = 0;
  std::int32_t ties = 0;
};

BestCell FindBestCell(const std::int64_t (&table)[kScaleCount][12], BestCell fallback) {
  BestCell best = fallback;
  best.value = 0;
  best.ties = 0;
  bool found = false;
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    for (std::int32_t k = 0; k < 12; ++k) {
      if (table[s][k] > best.value) {
        best = {s, k, table[s][k], 1};
        found = true;
      } else if (found && table[s][k] == best.value) {
        ++best.ties;
      }
    }
  }
  return best;
}

// Makes the regions of each group agree on one key: the most common among them, ties settled
// by the song-wide length of the regions in each tied key.
void AgreeGroupKeys(KadraWork& work) {
  std::int32_t largest = -1;
  for (const KadraMotifRegion& region : work.motifRegions) largest = std::max(largest, region.group);
  for (std::int32_t g = 0; g <= largest; ++g) {
    std::int64_t table[kScaleCount][12] = {};
    std::int32_t members = 0;
    for (const KadraMotifRegion& region : work.motifRegions) {
      if (region.group != g || region.scale < 0 || region.scale >= kScaleCount) continue;
      ++table[region.scale][((region.key % 12) + 12) % 12];
      ++members;
    }
    if (members < 2) continue;
    const BestCell best = FindBestCell(table, {});
    if (best.value == members) continue;
    if (best.ties == 1) {
      MotifStageSetGroupKey(work, g, best.scale, best.key);
      continue;
    }
    for (std::int32_t s = 0; s < kScaleCount; ++s) {
      for (std::int32_t k = 0; k < 12; ++k) {
        if (table[s][k] < best.value) {
          table[s][k] = 0;
          continue;
        }
        table[s][k] = 0;
        for (const KadraMotifRegion& region : work.motifRegions) {
          if (region.scale == s && region.key + region.shift == k) {
            table[s][k] += PhraseSpanToTicks(work, region.phraseSpan).length;
          }
        }
      }
    }
    const BestCell bySum = FindBestCell(table, best);
    MotifStageSetGroupKey(work, g, bySum.scale, bySum.key);
  }
}

} // namespace

int RunMotifStage(KadraWork& work, KadraStatus& status) {
  if (!work.motifRegions.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10)) {
    return SetOutOfMemory(status);
  }
  for (const KadraKeyRegion& key : work.keyRegions) {
    const KadraMotifRegion region{key.phraseSpan, {}, key.group, key.shift, key.key,
                                  key.absoluteKey, key.scale, kOpen};
    if (!work.motifRegions.Append(region)) return SetOutOfMemory(status);
  }
  work.motifGroupCount = work.keyGroupCount;
  PrepareBoundaryMarks(work);
  SetRegionStatuses(work);
  if (!SplitRegions(work, status)) return 0;
  SortByFirstPhrase(work.motifRegions);
  SetChorusMotifSpans(work);
  SetMeasureSpans(work);
  CheckKeys(work);
  AgreeGroupKeys(work);
  return 1;
}

} // namespace analysis
