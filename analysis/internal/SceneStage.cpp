// Scene stage: motif regions grouped into scenes. Every repeat begins a scene; a scene start
// keeps the regions within about 6.4 measures around it from starting another; regions of one
// group start scenes together; each scene's type is the group of its first region.

#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"
#include "analysis/internal/WorkSpans.h"

#include <algorithm>

namespace analysis {

namespace {

constexpr std::int32_t kFree = 0;
constexpr std::int32_t kSceneStart = 1;
constexpr std::int32_t kCovered = -1;

std::int32_t RegionTicks(const KadraWork& work, std::int32_t region) {
  return PhraseSpanToTicks(work, work.motifRegions[region].phraseSpan).length;
}

// The chorus whose motif span holds the region; -1 when none does.
std::int32_t ChorusOfRegion(const KadraWork& work, std::int32_t region) {
  for (std::int32_t c = 0; c < work.choruses.Count(); ++c) {
    const KadraSpan span = work.choruses[c].motifSpan;
    if (region >= span.start && region < span.End()) return c;
  }
  return -1;
}

void CoverAround(KadraWork& work, std::int32_t s) {
  const auto reach = static_cast<std::int32_t>(work.measureTicks * (work.sceneMeasures * 0.8));
  const std::int32_t chorus = ChorusOfRegion(work, s);
  if (chorus < 0) return;
  const KadraSpan regions = work.choruses[chorus].motifSpan;
  std::int64_t sum = 0;
  for (std::int32_t r = s - 1; r >= regions.start; --r) {
    sum += RegionTicks(work, r);
    if (sum >= reach || work.motifRegions[r].status != kFree) break;
    work.motifRegions[r].status = kCovered;
  }
  sum = 0;
  for (std::int32_t r = s; r < regions.End(); ++r) {
    if (r != s && work.motifRegions[r].status == kFree) work.motifRegions[r].status = kCovered;
    sum += RegionTicks(work, r);
    if (sum > reach) break;
  }
}

void MakeSceneStart(KadraWork& work, std::int32_t region) {
  work.motifRegions[region].status = kSceneStart;
  CoverAround(work, region);
}

// The first chorus whose first region is free gives that region; else, in the first chorus with
// a free region, the first run of free regions gives the one whose first phrase has the largest
// cadence (the later on ties). -1 when no region is free.
std::int32_t ChooseSceneStart(const KadraWork& work) {
  for (const KadraChorus& chorus : work.choruses) {
    if (chorus.motifSpan.length > 0 && work.motifRegions[chorus.motifSpan.start].status == kFree) {
      return chorus.motifSpan.start;
    }
  }
  for (const KadraChorus& chorus : work.choruses) {
    std::int32_t r = chorus.motifSpan.start;
    while (r < chorus.motifSpan.End() && work.motifRegions[r].status != kFree) ++r;
    if (r == chorus.motifSpan.End()) continue;
    std::int32_t best = r;
    float bestCadence = 0.0f;
    for (; r < chorus.motifSpan.End() && work.motifRegions[r].status == kFree; ++r) {
      const float cadence = work.phrases[work.motifRegions[r].phraseSpan.start].cadence;
      if (cadence >= bestCadence) {
        best = r;
        bestCadence = cadence;
      }
    }
    return best;
  }
  return -1;
}

bool BuildScenes(KadraWork& work) {
  for (KadraChorus& chorus : work.choruses) {
    const std::int32_t first = work.scenes.Count();
    const KadraSpan regions = chorus.motifSpan;
    for (std::int32_t r = regions.start; r < regions.End(); ++r) {
      // The chorus's first region always begins a scene, so the scenes cover the chorus.
      if (r != regions.start && work.motifRegions[r].status != kSceneStart) continue;
      if (work.scenes.Count() > first) {
        KadraScene& previous = work.scenes[work.scenes.Count() - 1];
        previous.motifSpan.length = r - previous.motifSpan.start;
      }
      const KadraMotifRegion& region = work.motifRegions[r];
      const KadraScene scene{{r, regions.End() - r}, {}, {}, region.absoluteKey, region.scale,
                             region.group, 0};
      if (!work.scenes.Append(scene)) return false;
    }
    chorus.sceneSpan = {first, work.scenes.Count() - first};
  }
  return true;
}

void SetSceneSpans(KadraWork& work) {
  for (KadraScene& scene : work.scenes) {
    scene.phraseSpan = MotifSpanToPhraseSpan(work, scene.motifSpan);
    const KadraSpan first = work.motifRegions[scene.motifSpan.start].measureSpan;
    const KadraSpan last = work.motifRegions[scene.motifSpan.Last()].measureSpan;
    scene.measureSpan = {first.start, last.End() - first.start};
  }
}

// Types become 0, 1, 2, ... in order of first appearance.
bool RenumberTypes(KadraWork& work) {
  std::int32_t largest = -1;
  for (const KadraScene& scene : work.scenes) largest = std::max(largest, scene.type);
  KadraArray<std::int32_t> numbers;
  if (!numbers.Allocate(static_cast<std::size_t>(largest) + 1)) return false;
  numbers.SetCount(largest + 1);
  for (std::int32_t& number : numbers) number = -1;
  std::int32_t next = 0;
  for (KadraScene& scene : work.scenes) {
    if (scene.type < 0) continue;
    std::int32_t& number = numbers[scene.type];
    if (number < 0) number = next++;
    scene.type = number;
  }
  return true;
}

} // namespace

int RunSceneStage(KadraWork& work, KadraStatus& status) {
  if (!work.scenes.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10)) {
    return SetOutOfMemory(status);
  }
  for (KadraMotifRegion& region : work.motifRegions) region.status = kFree;
  work.sceneMeasures = 8;
  for (std::int32_t r = 0; r < work.motifRegions.Count(); ++r) {
    for (const KadraRepeat& repeat : work.repeats) {
      if (repeat.phraseSpan.start == work.motifRegions[r].phraseSpan.start) MakeSceneStart(work, r);
    }
  }
  for (std::int32_t s = ChooseSceneStart(work); s >= 0; s = ChooseSceneStart(work)) {
    MakeSceneStart(work, s);
    const std::int32_t group = work.motifRegions[s].group;
    for (std::int32_t r = 0; r < work.motifRegions.Count(); ++r) {
      if (r != s && work.motifRegions[r].group == group && work.motifRegions[r].status == kFree) {
        MakeSceneStart(work, r);
      }
    }
  }
  if (!BuildScenes(work)) return SetOutOfMemory(status);
  SetSceneSpans(work);
  if (!RenumberTypes(work)) return SetOutOfMemory(status);
  return 1;
}

} // namespace analysis
