// Swell stage: how intense the melody of each scene type is, the types ordered from calmest to
// most intense and divided among the style's main sections, the first taking the largest share.

#include "analysis/internal/MainSectionPartition.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"
#include "analysis/internal/WorkSpans.h"

#include <algorithm>
#include <cstdlib>

namespace analysis {

namespace {

// Sections past this index beyond the types have a weight that single precision rounds to 0,
// so they add nothing to any deviation and need no record.
constexpr std::int64_t kWeightedSections = 200;

// Counts on scene types being numbered 0, 1, 2, ... in order of first appearance, so a type not
// below the count is new and its record lands at the index equal to the type. Types 0, 1, 0 give
// two records, the third scene adding its ticks to record 0.
bool BuildTypeTable(KadraWork& work) {
  for (const KadraScene& scene : work.scenes) {
    const std::int64_t ticks = PhraseSpanToTicks(work, scene.phraseSpan).length;
    if (scene.type < work.swells.Count()) {
      work.swells[scene.type].ticks += ticks;
      continue;
    }
    KadraSwell swell{};
    swell.type = scene.type;
    swell.ticks = ticks;
    if (!work.swells.Append(swell)) return false;
  }
  return true;
}

// Adds one scene's raw counts to its type's record. `direction` and `length` restart at 0 for
// every scene, so the first note of nonzero length counts as a length change and the first step
// that moves counts as a turn.
void AddSceneFeatures(const KadraWork& work, const KadraScene& scene, KadraSwell& swell) {
  const KadraSpan notes = PhraseSpanToNoteSpan(work, scene.phraseSpan);
  std::int32_t direction = 0;
  std::int32_t length = 0;
  for (std::int32_t i = notes.start; i < notes.End(); ++i) {
    const KadraNote& note = work.notes[i];
    ++swell.noteTotal;
    // Weighted by length, so that dividing by the type's ticks gives a pitch level rather than a
    // note count; the 64-bit product keeps long notes from overflowing.
    swell.pitchSum += static_cast<std::int64_t>(note.pitch) * note.length;
    if (note.length != length) {
      ++swell.lengthChangeCount;
      length = note.length;
    }
    // The first note has no step: the note before it lies outside this scene.
    if (i == notes.start) continue;
    const std::int32_t step = note.pitch - work.notes[i - 1].pitch;
    const std::int32_t move = step > 0 ? 1 : (step < 0 ? -1 : 0);
    // A repeated pitch is a direction of its own. Pitches 60, 62, 62, 65 move 1, 0, 1 and count
    // three turns; only the last step, 3, is a leap.
    if (move != direction) {
      ++swell.turnCount;
      direction = move;
    }
    if (std::abs(step) > 2) swell.leapSum += std::abs(step);
  }
}

// Each score is the feature per tick against the greatest over all types, times 100; all 0
// when the greatest is 0.
template <class Feature>
void Score(KadraWork& work, Feature feature, float KadraSwell::*score) {
  float largest = 0.0f;
  for (KadraSwell& swell : work.swells) {
    const float perTick =
        swell.ticks > 0 ? static_cast<float>(static_cast<double>(swell.*feature) / swell.ticks) : 0.0f;
    // Holds the plain rate until the second loop, because the greatest rate is known only after
    // all types have been seen. Rates 0.002 and 0.004 become 50 and 100.
    swell.*score = perTick;
    if (perTick > largest) largest = perTick;
  }
  for (KadraSwell& swell : work.swells) {
    swell.*score = largest == 0.0f ? 0.0f : static_cast<float>(swell.*score / largest * 100.0);
  }
}

// Must run before SortBySwell, since it finds a scene's record by using the type as the index.
void ComputeSwells(KadraWork& work) {
  for (const KadraScene& scene : work.scenes) AddSceneFeatures(work, scene, work.swells[scene.type]);
  Score(work, &KadraSwell::noteTotal, &KadraSwell::densityScore);
  Score(work, &KadraSwell::pitchSum, &KadraSwell::pitchScore);
  Score(work, &KadraSwell::turnCount, &KadraSwell::turnScore);
  Score(work, &KadraSwell::leapSum, &KadraSwell::leapScore);
  Score(work, &KadraSwell::lengthChangeCount, &KadraSwell::rhythmScore);
  for (KadraSwell& swell : work.swells) {
    swell.weightedDensity = swell.densityScore * 1.0f;
    swell.weightedPitch = swell.pitchScore * 1.0f;
    swell.weightedTurn = swell.turnScore * 1.0f;
    swell.weightedLeap = swell.leapScore * 1.0f;
    swell.weightedRhythm = swell.rhythmScore * 1.0f;
    const double numerator =
        static_cast<double>(swell.pitchScore) * swell.leapScore * swell.weightedRhythm;
    // Cannot be 0 when the numerator is not: a leap needs a note and a step that moves, which
    // counts at least one turn. Pitch 100, leap 50 and rhythm 80 over density 100 and turn 40 give
    // 400000 / 4000 = 100.
    const double denominator = static_cast<double>(swell.densityScore) * swell.turnScore;
    // Without leaps (and so without a numerator) a type is calm, even when it never turns.
    swell.swell = numerator == 0.0 ? 0.0f : static_cast<float>(numerator / denominator);
  }
}

// Stable insertion sort, calmest first; types of equal swell keep their order. Afterwards a
// record's index no longer equals its type, so later code has to compare `type`.
void SortBySwell(KadraWork& work) {
  for (std::int32_t i = 1; i < work.swells.Count(); ++i) {
    const KadraSwell moving = work.swells[i];
    std::int32_t j = 0;
    while (j < i && !(work.swells[j].swell > moving.swell)) ++j;
    for (std::int32_t k = i; k > j; --k) work.swells[k] = work.swells[k - 1];
    work.swells[j] = moving;
  }
}

// Each section weighs half as much as the one before. Three sections weigh 100, 50 and 25, so 7000
// ticks are shared out as targets of 4000, 2000 and 1000. Targets are cut to whole ticks and may
// add up to slightly less than the total.
bool SetTargets(KadraWork& work, std::int32_t mainSectionCount, std::int64_t total) {
  const std::int64_t kept = std::min<std::int64_t>(mainSectionCount,
                                                   work.swells.Count() + kWeightedSections);
  if (!work.mainSections.Allocate(static_cast<std::size_t>(kept) + 10)) return false;
  work.mainSections.SetCount(static_cast<std::int32_t>(kept));
  float weight = 100.0f;
  float sum = 0.0f;
  for (KadraMainSection& section : work.mainSections) {
    section.sectionWeight = weight;
    sum += weight;
    weight /= 2.0f;
  }
  for (KadraMainSection& section : work.mainSections) {
    section.share = section.sectionWeight / sum;
    section.targetTicks = static_cast<std::int64_t>(static_cast<double>(total) * section.share);
    section.trialTicks = 0;
  }
  return true;
}

// Copies the sorted table into plain arrays for PartitionMainSections and writes the chosen
// sections back by index, so the table must not be reordered in between.
bool Partition(KadraWork& work, std::int32_t mainSectionCount) {
  const std::int32_t types = work.swells.Count();
  const std::int32_t sections = std::min(mainSectionCount, types);
  KadraArray<std::int64_t> ticks;
  KadraArray<std::int64_t> targets;
  KadraArray<std::int32_t> sectionOfType;
  if (!ticks.Allocate(static_cast<std::size_t>(types)) ||
      !targets.Allocate(static_cast<std::size_t>(work.mainSections.Count())) ||
      !sectionOfType.Allocate(static_cast<std::size_t>(types))) {
    return false;
  }
  for (const KadraSwell& swell : work.swells) {
    if (!ticks.Append(swell.ticks) || !sectionOfType.Append(swell.main)) return false;
  }
  for (const KadraMainSection& section : work.mainSections) {
    if (!targets.Append(section.targetTicks)) return false;
  }
  if (!PartitionMainSections({ticks.begin(), ticks.end()}, {targets.begin(), targets.end()},
                             sections, work.bestDeviation,
                             {sectionOfType.begin(), sectionOfType.end()})) {
    return false;
  }
  for (std::int32_t t = 0; t < types; ++t) work.swells[t].main = sectionOfType[t];
  // Cut down only now, because the targets passed above cover every kept section. With five main
  // sections and two types, five targets go in and two sections remain.
  work.mainSections.SetCount(sections);
  return true;
}

} // namespace

int RunSwellStage(const KadraInput& input, KadraWork& work, KadraStatus& status) {
  if (!work.swells.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10) ||
      !BuildTypeTable(work)) {
    return SetOutOfMemory(status);
  }
  ComputeSwells(work);
  SortBySwell(work);
  std::int64_t total = 0;
  for (const KadraSwell& swell : work.swells) total += swell.ticks;
  if (!SetTargets(work, input.mainSectionCount, total)) return SetOutOfMemory(status);
  // Has to be set before Partition, which hands it on to PartitionMainSections.
  work.bestDeviation = total;
  if (!Partition(work, input.mainSectionCount)) return SetOutOfMemory(status);
  for (KadraScene& scene : work.scenes) {
    for (const KadraSwell& swell : work.swells) {
      if (swell.type == scene.type) scene.main = swell.main;
    }
  }
  return 1;
}

} // namespace analysis
