#pragma once
// CAaAutoAssigner: chooses one candidate per span of the chord detector by rules of harmonic
// function at four-measure phrase boundaries, then selects the spans whose chosen candidates make
// the arrangement's chord sequence (longer spans first claim their place).

#include "plugins/arranger/analysis/CAaChdDetector.h"

#include <vector>

namespace arranger {

class CAaAutoAssigner : public CObject {
 public:
  /// Works on the detector's spans, chord boxes, keys and scenes (none owned). [job thread]
  explicit CAaAutoAssigner(CAaChdDetector* detector) : m_detector(detector) {}

  /// Chooses by value (detection mode 0).
  void ChooseByValue();
  /// Chooses by table level (modes 1 to 7).
  void ChooseByLevel();
  /// Builds the selected list from the chosen candidates.
  void SelectSpans();
  const std::vector<CAaChdSpan*>& Selected() const { return m_selected; }

 private:
  using Candidates = std::vector<CAaChdCandidate*>;
  bool IsPhraseStart(const CAaChdSpan& span) const;
  bool IsPhraseEnd(const CAaChdSpan& span) const;
  bool IsSceneEnd(const CAaChdSpan& span) const;
  Candidates OpeningSet(const Candidates& all) const;
  Candidates ClosingSet(const CAaChdSpan& span) const;
  Candidates LevelSet(const Candidates& all, bool opening) const;
  CAaChdCandidate* TryList(const CAaChdSpan& span, const Candidates& list) const;
  const CAaKeyArea* KeyOf(const CAaChdCandidate& c) const;

  CAaChdDetector* m_detector;
  std::vector<CAaChdSpan*> m_selected;
};

} // namespace arranger
