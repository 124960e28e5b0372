#pragma once
// Key areas and scenes of the melody, measure ranges with an exclusive end measure, and the two
// objects that hold them in timeline order with their lookups by measure.

#include "platform/archive/CObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace arranger {

/// One key area: measures [start, end) in the key of `tonic` (C = 0).
class CAaKeyArea : public CObject {
 public:
  CAaKeyArea() : scaleName("Maj") {}
  CAaKeyArea(std::uint32_t start, std::uint32_t end, int tonic_, int minor_, int flats = 0)
      : startMeasure(start), endMeasure(end), tonic(tonic_), minor(minor_), flatsFlag(flats) {}
  std::uint32_t startMeasure = 1;
  std::uint32_t endMeasure = 2;
  int tonic = 0;
  std::string scaleName;
  int minor = 0;     ///< 0 major, 1 minor
  int flatsFlag = 0; ///< 1 for an area read from a key signature written with flats
};

using KeyAreaList = std::vector<std::unique_ptr<CAaKeyArea>>;

/// The key areas of the melody.
class CAaKeyKadra : public CObject {
 public:
  void Append(std::unique_ptr<CAaKeyArea> area) { m_areas.push_back(std::move(area)); }
  void DeleteAll() { m_areas.clear(); }
  /// Replaces the areas by those of `other`, which is left empty.
  void TakeOver(KeyAreaList& other) {
    m_areas = std::move(other);
    other.clear();
  }
  /// The first area with start <= m < end; null when none holds m.
  const CAaKeyArea* AreaAt(std::uint32_t measure) const {
    for (const auto& a : m_areas)
      if (a->startMeasure <= measure && measure < a->endMeasure) return a.get();
    return nullptr;
  }
  KeyAreaList& Areas() { return m_areas; }
  const KeyAreaList& Areas() const { return m_areas; }

 private:
  KeyAreaList m_areas;
};

/// Section type of a gap scene that the engine inserts.
inline constexpr int kGapSceneType = 255;

/// One scene (song section): measures [start, end).
class CAaSceneItem : public CObject {
 public:
  CAaSceneItem() = default;
  CAaSceneItem(std::uint32_t start, std::uint32_t end, int type, int main = 0, int fill = 0)
      : startMeasure(start), endMeasure(end), sectionType(type), mainSection(main), fillMark(fill) {}
  std::uint32_t startMeasure = 1;
  std::uint32_t endMeasure = 2;
  int sectionType = 0;
  int mainSection = 0;
  int fillMark = 0; ///< 1: a fill leads into the next scene; -1: none
};

using SceneList = std::vector<std::unique_ptr<CAaSceneItem>>;

/// The scenes of the melody.
class CAaSceneKadra : public CObject {
 public:
  void Append(std::unique_ptr<CAaSceneItem> scene) { m_scenes.push_back(std::move(scene)); }
  void DeleteAll() { m_scenes.clear(); }
  /// The first scene holding m, else the last scene; null for an empty list.
  const CAaSceneItem* SceneAt(std::uint32_t measure) const {
    for (const auto& s : m_scenes)
      if (s->startMeasure <= measure && measure < s->endMeasure) return s.get();
    return m_scenes.empty() ? nullptr : m_scenes.back().get();
  }
  SceneList& Scenes() { return m_scenes; }
  const SceneList& Scenes() const { return m_scenes; }

 private:
  SceneList m_scenes;
};

} // namespace arranger
