#pragma once
// Where the chords may change and which chord tones fit there: the chord rhythm detector cuts
// every scene into one or two segments per measure, and the chord note detector asks the chord
// rule library for the chord tones of each segment, giving the chord boxes.

#include "plugins/arranger/analysis/CAaScore.h"
#include "plugins/arranger/analysis/KeyScene.h"

#include <memory>
#include <string>
#include <vector>

namespace arranger {

/// A position on the timeline (measure number plus fraction) as a (measure, beat) of the score.
struct BeatPosition {
  std::uint32_t measure;
  std::uint32_t beat;
};
/// Measure = the whole part; beat 1 when whole, else 1 + N * fraction (N the meter numerator).
BeatPosition BeatOf(const CAaScore& score, const CAaFrac& position);
/// Copies of the score notes of the segment (position, length in measures).
NoteList SegmentNotes(const CAaScore& score, const CAaFrac& position, const CAaFrac& length);

/// One segment in which one chord is sought.
class CAaChdRhythmPoint : public CObject {
 public:
  CAaChdRhythmPoint(const CAaFrac& position_, const CAaFrac& length_) : position(position_), length(length_) {}
  CAaFrac position;
  CAaFrac length;
};

/// One chord tone.
class CAaChdTone : public CObject {
 public:
  explicit CAaChdTone(int pitchClass_ = 0) : pitchClass(pitchClass_) {}
  /// Writes the note name of the pitch class ("C", "Db", ... "B"); other values leave it.
  void SetNameFromPitchClass();
  std::string name;
  int pitchClass;
};

/// One chord on the timeline with the tones the rule library gave for it.
class CAaChdBox : public CObject {
 public:
  CAaChdBox(const CAaFrac& position_, const CAaFrac& length_) : position(position_), length(length_) {}
  /// Equal position and length by value.
  bool Equals(const CAaChdBox& other) const {
    return position.Equal(other.position) && length.Equal(other.length);
  }
  CAaFrac position;
  CAaFrac length;
  std::vector<CAaChdTone> tones;
};

using RhythmPointList = std::vector<std::unique_ptr<CAaChdRhythmPoint>>;
using ChordBoxList = std::vector<std::unique_ptr<CAaChdBox>>;

class CAaChdRhythmDetector : public CObject {
 public:
  CAaChdRhythmDetector(const CAaScore* score, const CAaSceneKadra* scenes) : m_score(score), m_scenes(scenes) {}
  /// Builds the rhythm points of every scene. [job thread]
  void Detect();
  const RhythmPointList& Points() const { return m_points; }

 private:
  const CAaScore* m_score;
  const CAaSceneKadra* m_scenes;
  RhythmPointList m_points;
};

class CAaChdNoteDetector : public CObject {
 public:
  CAaChdNoteDetector(const CAaScore* score, const RhythmPointList* points) : m_score(score), m_points(points) {}
  /// Calls the chord rule library once per rhythm point and collects the chord boxes.
  /// [job thread]
  void Detect();
  const ChordBoxList& ChordBoxes() const { return m_boxes; }

  /// The note box integers for a note list ([1] for none; the half rest placeholder when
  /// `placeholder` is set and the list yields no note value).
  static std::vector<std::int32_t> NoteBoxes(const NoteList& notes, bool placeholder);
  /// Turns a library result into chord boxes.
  static void ReadResult(const std::int32_t* result, ChordBoxList& boxes);

 private:
  void DetectPoint(std::size_t index);

  const CAaScore* m_score;
  const RhythmPointList* m_points;
  ChordBoxList m_boxes;
};

} // namespace arranger
