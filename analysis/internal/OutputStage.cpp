// Output stage: the scenes become scene entries, with a gap entry after a chorus that is
// followed by three or more measures without melody, and the motif regions become key entries.

#include "analysis/internal/FixedBlock.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"

namespace analysis {

namespace {

// Measures between the end of the chorus's last scene and the next chorus's first scene (or
// the end of the stretch).
std::int32_t GapAfterChorus(const KadraWork& work, std::int32_t chorus, const KadraScene& last) {
  const std::int32_t end = last.measureSpan.End();
  for (std::int32_t next = chorus + 1; next < work.choruses.Count(); ++next) {
    const KadraSpan scenes = work.choruses[next].sceneSpan;
    if (scenes.length > 0) return work.scenes[scenes.start].measureSpan.start - end;
  }
  return work.measureCount - end;
}

KadraSceneEntry SceneEntry(const KadraScene& scene) {
  return {scene.measureSpan.start, scene.measureSpan.length, scene.key, scene.scale,
          scene.type, scene.main, 1};
}

std::int32_t FillSceneEntries(const KadraWork& work, KadraSceneEntry* entries) {
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < work.choruses.Count(); ++c) {
    const KadraSpan scenes = work.choruses[c].sceneSpan;
    if (scenes.length < 1) continue;
    for (std::int32_t s = scenes.start; s < scenes.Last(); ++s) entries[count++] = SceneEntry(work.scenes[s]);
    const KadraScene& last = work.scenes[scenes.Last()];
    const std::int32_t gap = GapAfterChorus(work, c, last);
    KadraSceneEntry entry = SceneEntry(last);
    if (gap >= 3) {
      entries[count++] = entry;
      entries[count++] = {last.measureSpan.End(), gap, 0, 0, -1, -1, 1};
    } else {
      entry.measureCount += gap;
      entries[count++] = entry;
    }
  }
  if (count > 0) entries[count - 1].fill = -1;
  return count;
}

} // namespace

int RunOutputStage(KadraWork& work, KadraResult& result, KadraStatus& status) {
  // At most one gap entry per chorus and at most one chorus per scene, so twice the scenes
  // plus ten entries always suffice.
  const std::size_t sceneCapacity = 2 * static_cast<std::size_t>(work.scenes.Count()) + 10;
  auto* scenes = static_cast<KadraSceneEntry*>(AllocateBlock(sceneCapacity * sizeof(KadraSceneEntry)));
  if (!scenes) return SetOutOfMemory(status);
  result.scenesHandle = reinterpret_cast<KadraHandle>(scenes);
  result.scenes = scenes;
  result.sceneCapacity = static_cast<std::int32_t>(sceneCapacity);
  result.sceneCount = FillSceneEntries(work, scenes);
  result.mainSectionCount = work.mainSections.Count();

  const std::size_t keyCapacity = static_cast<std::size_t>(work.motifRegions.Count()) + 10;
  auto* keys = static_cast<KadraKeyEntry*>(AllocateBlock(keyCapacity * sizeof(KadraKeyEntry)));
  if (!keys) return SetOutOfMemory(status);
  result.keysHandle = reinterpret_cast<KadraHandle>(keys);
  result.keys = keys;
  result.keyCapacity = static_cast<std::int32_t>(keyCapacity);
  std::int32_t count = 0;
  for (const KadraMotifRegion& region : work.motifRegions) {
    keys[count++] = {region.measureSpan.start, region.measureSpan.length, region.absoluteKey,
                     region.scale, region.group};
  }
  result.keyCount = count;
  return 1;
}

} // namespace analysis
