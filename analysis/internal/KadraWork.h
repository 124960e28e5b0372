#pragma once
// The analysis's private work record and its records. Every stage reads the arrays of the
// stages before it and adds its own; KadraforAA makes one per call and frees it at the end.

#include "analysis/Kadra.h"
#include "analysis/internal/KadraArray.h"

#include <cstdint>

namespace analysis {

/// Pitch that marks a rest.
inline constexpr std::int32_t kRestPitch = KADRA_REST_PITCH;
/// Grid cells per beat of the quantisation and of the melodic comparison.
inline constexpr std::int32_t kGridPerBeat = 16;

/// A start and a length over ticks, measures or record indices; the end is exclusive.
struct KadraSpan {
  std::int32_t start = 0;
  std::int32_t length = 0;
  /// start + length.
  std::int32_t End() const { return start + length; }
  /// start + length - 1, the last element.
  std::int32_t Last() const { return start + length - 1; }
};

/// A note or rest of the melody in ticks from the start of the stretch.
struct KadraNote {
  std::int32_t start;
  std::int32_t length;
  std::int32_t source;      ///< Index of the input record, -1 for a rest.
  std::int32_t pitch;       ///< 0 to 127, kRestPitch for a rest.
  std::int32_t mark;        ///< The input record's mark; -1 on rests the analysis inserts.
  std::int32_t chorusStart; ///< Chorus start (chorus stage), then the phrase mark (phrase stage).
};

/// A stretch of continuous melody; the spans index notes, phrases, motif regions and scenes.
struct KadraChorus {
  KadraSpan noteSpan;
  KadraSpan phraseSpan;
  KadraSpan motifSpan;
  KadraSpan sceneSpan;
};

/// Boundary marks of phrases.
inline constexpr std::int32_t kBoundaryFree = 0;
inline constexpr std::int32_t kBoundaryPlaced = 1;
inline constexpr std::int32_t kBoundaryBlocked = -1;

struct KadraPhrase {
  KadraSpan noteSpan;
  float strength;           ///< Last note of the previous phrase against its onset spacing.
  float cadence;            ///< Cadence level at the boundary before the phrase, 0 to 100.
  float weight;             ///< Strength and cadence combined, 0 to 100.
  std::int32_t boundaryMark; ///< kBoundaryFree, kBoundaryPlaced or kBoundaryBlocked.
  std::int32_t key;         ///< Tonic pitch class 0 to 11.
  std::int32_t scale;       ///< 0 to 3, see ScaleTable.h.
};

/// A span of phrases in a group of spans that carry the same material.
struct KadraRepeat {
  KadraSpan phraseSpan;
  std::int32_t group; ///< -1 while undecided.
};

struct KadraKeyRegion {
  KadraSpan phraseSpan;
  std::int32_t group;
  std::int32_t shift;       ///< Semitones above the group's first region; -1 while undecided.
  std::int32_t key;         ///< Tonic of the group; -1 while undecided.
  std::int32_t absoluteKey; ///< (key + shift) modulo 12.
  std::int32_t scale;       ///< -1 while undecided.
};

struct KadraMotifRegion {
  KadraSpan phraseSpan;
  KadraSpan measureSpan;
  std::int32_t group;
  std::int32_t shift;
  std::int32_t key;
  std::int32_t absoluteKey;
  std::int32_t scale;
  std::int32_t status; ///< Motif stage: 1 settled, -1 open; scene stage: 0 free, 1 start, -1 covered.
};

struct KadraScene {
  KadraSpan motifSpan;
  KadraSpan phraseSpan;
  KadraSpan measureSpan;
  std::int32_t key;
  std::int32_t scale;
  std::int32_t type;
  std::int32_t main;
};

/// Intensity features of one scene type.
struct KadraSwell {
  std::int32_t type;
  std::int64_t ticks;
  std::int32_t main;
  std::int32_t trialMain;
  std::int64_t noteTotal;
  float densityScore;
  float weightedDensity;
  std::int64_t pitchSum;
  float pitchScore;
  float weightedPitch;
  std::int64_t turnCount;
  float turnScore;
  float weightedTurn;
  std::int64_t leapSum;
  float leapScore;
  float weightedLeap;
  std::int64_t lengthChangeCount;
  float rhythmScore;
  float weightedRhythm;
  float swell;
};

struct KadraMainSection {
  float sectionWeight;
  float share;
  std::int64_t targetTicks;
  std::int64_t trialTicks;
};

} // namespace analysis

/// The work record of one analysis.
struct KadraWork {
  analysis::KadraArray<analysis::KadraNote> notes;
  std::int32_t sectionTicks = 0;
  std::int32_t beatsPerMeasure = 0;
  std::int32_t ticksPerBeat = 0;
  std::int32_t melodyTicks = 0;
  std::int32_t measureCount = 0;
  std::int32_t measureTicks = 0;
  std::int32_t gridTicks = 0;
  std::int32_t gridPerBeat = 0;
  analysis::KadraArray<analysis::KadraChorus> choruses;
  analysis::KadraArray<analysis::KadraPhrase> phrases;
  analysis::KadraArray<analysis::KadraRepeat> repeats;
  std::int32_t groupCount = 0;
  analysis::KadraArray<analysis::KadraKeyRegion> keyRegions;
  std::int32_t keyGroupCount = 0;
  analysis::KadraArray<analysis::KadraMotifRegion> motifRegions;
  std::int32_t motifGroupCount = 0;
  analysis::KadraArray<analysis::KadraScene> scenes;
  std::int32_t sceneMeasures = 0;
  analysis::KadraArray<analysis::KadraSwell> swells;
  analysis::KadraArray<analysis::KadraMainSection> mainSections;
  std::int64_t bestDeviation = 0;
};
