#pragma once
// CAaChdDetector: proposes the chords of the accompaniment. It lays windows of 4, 2, 1 and 1/2
// measures over every scene, splits each into 4, 2 or 1 chord slots, and keeps every row of the
// detection mode's progression tables that fits the slots' chord tones (and, outside mode 0,
// their melody); a last pass adds one-chord candidates per chord box. The candidates are then
// grouped into spans of equal start and length for the chord assignment.

#include "plugins/arranger/analysis/ChordRhythm.h"
#include "plugins/arranger/analysis/KeyScene.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace arranger {

/// One chord of a candidate.
class CAaChdSymbol : public CObject {
 public:
  CAaChdSymbol(int root_, int type_, const CAaKeyArea* key);
  int root;
  int type;
  const CAaKeyArea* keyArea; ///< not owned
  std::uint8_t rootByte;     ///< letter in the low nibble (1 C .. 7 B), accidental in the high
};

/// The root byte of a chord event for a pitch class (sharps for the black keys).
std::uint8_t RootByteOf(int pitchClass);

/// One candidate progression for one time span.
class CAaChdCandidate : public CObject {
 public:
  CAaChdCandidate(const CAaFrac& start_, const CAaFrac& length_, int value_)
      : start(start_), length(length_), value(value_) {}
  /// Span length per chord, reduced.
  CAaFrac ChordLength() const { return Reduced(length.GetNumerator(), length.GetDenominator() * static_cast<std::uint32_t>(chords.size())); }
  CAaFrac start;
  CAaFrac length;
  int value;
  std::vector<CAaChdSymbol> chords;
};

/// One time span with its candidates (not owned) and the chosen one.
class CAaChdSpan : public CObject {
 public:
  CAaChdSpan(const CAaFrac& start_, const CAaFrac& length_) : start(start_), length(length_) {}
  CAaFrac End() const { return FracSum(start, length); }
  CAaFrac start;
  CAaFrac length;
  std::vector<CAaChdCandidate*> candidates;
  CAaChdCandidate* chosen = nullptr;
};

using SpanList = std::vector<std::unique_ptr<CAaChdSpan>>;

/// Distinct pitch classes in order of first appearance.
using PitchSet = std::vector<int>;

class CAaChdDetector : public CObject {
 public:
  /// None of the arguments is owned. [job thread]
  CAaChdDetector(const CAaScore* score, const ChordBoxList* boxes, const CAaKeyKadra* keys,
                 const CAaSceneKadra* scenes)
      : m_score(score), m_boxes(boxes), m_keys(keys), m_scenes(scenes) {}

  /// Runs the detection of a mode (values above 7 run mode 7). [job thread]
  void Detect(int mode);
  void DetectMode0() { Detect(0); }
  void DetectMode1() { Detect(1); }
  void DetectMode2() { Detect(2); }
  void DetectMode3() { Detect(3); }
  void DetectMode4() { Detect(4); }
  void DetectMode5() { Detect(5); }
  void DetectMode6() { Detect(6); }
  void DetectMode7() { Detect(7); }
  /// Groups the candidates into spans (replacing earlier spans).
  void MakeSpans();

  const std::vector<std::unique_ptr<CAaChdCandidate>>& Candidates() const { return m_candidates; }
  SpanList& Spans() { return m_spans; }
  const ChordBoxList& ChordBoxes() const { return *m_boxes; }
  const CAaKeyKadra* Keys() const { return m_keys; }
  const CAaSceneKadra* Scenes() const { return m_scenes; }

  /// Melody pitch classes of the score between two timeline positions (rests left out).
  PitchSet MelodySet(const CAaFrac& from, const CAaFrac& to) const;
  /// Tone pitch classes of the chord boxes that lie in [from, to).
  PitchSet BoxToneSet(const CAaFrac& from, const CAaFrac& to) const;

 private:
  void WindowWalk(int mode, const CAaFrac& windowLength);
  bool SlotTest(const CAaFrac& p, const CAaFrac& s, std::uint32_t n, std::uint32_t sceneEnd) const;
  void TryGroup(int mode, std::uint32_t n, const CAaFrac& p, const CAaFrac& s, const CAaKeyArea& key);
  void ChordBoxPass();

  const CAaScore* m_score;
  const ChordBoxList* m_boxes;
  const CAaKeyKadra* m_keys;
  const CAaSceneKadra* m_scenes;
  std::vector<std::unique_ptr<CAaChdCandidate>> m_candidates;
  SpanList m_spans;
};

} // namespace arranger
