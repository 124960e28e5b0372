#pragma once
// CAaKadraIF2: the bridge to the song structure analysis. It cuts the score into meter regions,
// hands each region's melody (tied pieces joined, a leading rest up to the first note) to the
// library once, and collects the key areas and scenes it answers, offset to song measures.

#include "plugins/arranger/analysis/CAaScore.h"
#include "plugins/arranger/analysis/KeyScene.h"

#include <memory>
#include <vector>

struct KadraResult;

namespace arranger {

class CAaKadraIF2 : public CObject {
 public:
  /// `tempos` may be null. Neither is owned. [job thread]
  CAaKadraIF2(const CAaScore* score, int mainSections,
              const std::vector<std::unique_ptr<CAaTempo>>* tempos = nullptr)
      : m_score(score), m_mainSections(mainSections), m_tempos(tempos) {}

  /// Analyses every meter region. [job thread]
  void Analyse();
  KeyAreaList& KeyAreas() { return m_keyAreas; }
  SceneList& Scenes() { return m_scenes; }
  /// The region's input notes of the last analysed region (tied chains joined, leading rest).
  const NoteList& InputNotes() const { return m_inputNotes; }
  /// How many times the library was called.
  int CallCount() const { return m_calls; }
  /// Appends the key areas and scenes of one region's answer, offset to the region's first
  /// measure `start`; a key area after a gap that holds a note starts at the gap.
  void ReadResult(const KadraResult& result, std::uint32_t start);

 private:
  /// Builds the input notes of region [start, end); false when there is none.
  bool MakeInputNotes(std::uint32_t start, std::uint32_t end, std::uint32_t numerator,
                      std::int64_t* ticksPerBeat, bool* onlyRests);
  void CallLibrary(std::uint32_t start, std::uint32_t numerator, std::int64_t ticksPerBeat);
  bool GapHoldsNote(std::uint32_t from, std::uint32_t to) const;

  const CAaScore* m_score;
  int m_mainSections;
  const std::vector<std::unique_ptr<CAaTempo>>* m_tempos;
  NoteList m_regionNotes;
  NoteList m_inputNotes;
  KeyAreaList m_keyAreas;
  SceneList m_scenes;
  int m_calls = 0;
};

} // namespace arranger
