#pragma once
// Helpers that build melodies for the analysis tests and run the stages over them.

#include "analysis/Kadra.h"
#include "analysis/internal/KadraWork.h"
#include "analysis/internal/Stages.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace analysis::testing {

inline constexpr std::int32_t kC4 = 60;
inline constexpr std::int32_t kE4 = 64;
inline constexpr std::int32_t kG4 = 67;
inline constexpr std::int32_t kTicksPerBeat = 480;
inline constexpr std::int32_t kMeasure = 4 * kTicksPerBeat;

/// A melody of notes and rests, with the meter and style values of the request.
struct Melody {
  std::vector<KadraInputNote> notes;
  std::int32_t sectionTicks = 0; ///< 0: the sum of the lengths.
  std::int32_t beatsPerMeasure = 4;
  std::int32_t ticksPerBeat = kTicksPerBeat;
  std::int32_t mainSectionCount = 4;

  Melody& Note(std::int32_t pitch, std::int32_t length, std::int32_t mark = -1) {
    notes.push_back({pitch, length, mark});
    return *this;
  }
  Melody& Rest(std::int32_t length) { return Note(KADRA_REST_PITCH, length); }
  /// Appends notes of one length.
  Melody& Notes(std::initializer_list<std::int32_t> pitches, std::int32_t length) {
    for (std::int32_t pitch : pitches) Note(pitch, length);
    return *this;
  }
  /// Appends another melody's notes.
  Melody& Then(const Melody& other) {
    notes.insert(notes.end(), other.notes.begin(), other.notes.end());
    return *this;
  }
  std::int32_t TotalTicks() const {
    std::int32_t total = 0;
    for (const KadraInputNote& note : notes) total += note.length;
    return total;
  }
  /// The request record over `notes` (which must outlive it).
  KadraInput Input() const {
    KadraInput input{};
    input.notes = notes.data();
    input.noteCount = static_cast<std::int32_t>(notes.size());
    input.noteCapacity = input.noteCount + 10;
    input.sectionTicks = sectionTicks != 0 ? sectionTicks : TotalTicks();
    input.beatsPerMeasure = beatsPerMeasure;
    input.ticksPerBeat = ticksPerBeat;
    input.reserved = 1;
    input.mainSectionCount = mainSectionCount;
    return input;
  }
};

/// The stages in their order; RunStages runs the first `count` of them.
enum class Stage { Melody = 1, Chorus, Phrase, Repeat, KeyScale, Motif, Scene, Swell };

/// Runs the stages up to and including `last`; returns what the last one run returned.
inline int RunStages(const KadraInput& input, KadraWork& work, KadraStatus& status, Stage last) {
  using Runner = int (*)(const KadraInput&, KadraWork&, KadraStatus&);
  static const Runner runners[] = {
      [](const KadraInput& in, KadraWork& w, KadraStatus& s) { return RunMelodyStage(in, w, s); },
      [](const KadraInput&, KadraWork& w, KadraStatus& s) { return RunChorusStage(w, s); },
      [](const KadraInput&, KadraWork& w, KadraStatus& s) { return RunPhraseStage(w, s); },
      [](const KadraInput&, KadraWork& w, KadraStatus& s) { return RunRepeatStage(w, s); },
      [](const KadraInput&, KadraWork& w, KadraStatus& s) { return RunKeyScaleStage(w, s); },
      [](const KadraInput&, KadraWork& w, KadraStatus& s) { return RunMotifStage(w, s); },
      [](const KadraInput&, KadraWork& w, KadraStatus& s) { return RunSceneStage(w, s); },
      [](const KadraInput& in, KadraWork& w, KadraStatus& s) { return RunSwellStage(in, w, s); },
  };
  int ok = 0;
  for (int i = 0; i < static_cast<int>(last); ++i) {
    ok = runners[i](input, work, status);
    if (!ok) break;
  }
  return ok;
}

/// One 8-bar chorus in 4/4 on C, E and G only: 26 quarter notes (4 C, 11 E, 11 G) and a closing
/// C of six beats. With the chorus twice, six bars apart, and the stretch ending with the
/// second, C, E and G sound equally long once the first closing C has absorbed two measures.
inline Melody EightBarChorus() {
  Melody melody;
  melody.Notes({kC4, kE4, kG4, kE4, kG4, kE4, kG4, kE4, kG4, kC4, kE4, kG4, kE4,
                kG4, kE4, kG4, kC4, kE4, kG4, kE4, kG4, kE4, kG4, kC4, kE4, kG4},
               kTicksPerBeat);
  melody.Note(kC4, 6 * kTicksPerBeat);
  return melody;
}

} // namespace analysis::testing
