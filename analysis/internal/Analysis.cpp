/*
 * Guards and drives the analysis: Analyse validates the request, then passes one local work record
 * through the stages, and only the last of them receives the caller's result. Stages take the
 * input by reference, so CheckInput has to come first. The caller later gives the result to
 * FreeResult, which finds the blocks through their handles.
 */
#include "analysis/internal/Analysis.h"

#include "analysis/internal/FixedBlock.h"
#include "analysis/internal/KadraWork.h"
#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"

namespace analysis {

namespace {

// Every record is read here once, so that the stages can trust pitches, lengths and the
// melody's total length.
bool NotesAreSound(const KadraInput& input, std::int64_t& totalTicks) {
  totalTicks = 0;
  for (std::int32_t i = 0; i < input.noteCount; ++i) {
    const KadraInputNote& note = input.notes[i];
    if (note.pitch < 0 || note.pitch > kRestPitch || note.length < 0) return false;
    // The 64-bit sum cannot overflow: fewer than 2^31 records of less than 2^31 ticks each stay
    // below 2^62.
    totalTicks += note.length;
  }
  return true;
}

bool OnlyRests(const KadraInput& input) {
  for (std::int32_t i = 0; i < input.noteCount; ++i) {
    if (input.notes[i].pitch != kRestPitch) return false;
  }
  return true;
}

} // namespace

int CheckInput(const KadraInput* input, KadraStatus& status) {
  if (!input || input->noteCount <= 0 || !input->notes) return SetInputError(status, kTextNoNotes);
  // Tested before the records are validated, so an all-rest melody gets this text even if a length
  // is negative.
  if (OnlyRests(*input)) return SetInputError(status, kTextOnlyRests);
  std::int64_t totalTicks = 0;
  if (!NotesAreSound(*input, totalTicks)) return SetInputError(status, kTextBadNoteData);
  // Three notes of 2^27 ticks each pass the record check, but their sum exceeds 2^28 and is
  // refused here.
  if (input->sectionTicks <= 0 || input->sectionTicks > kMaxTicks || totalTicks > kMaxTicks) {
    return SetInputError(status, kTextBadSectionTicks);
  }
  if (input->beatsPerMeasure <= 0 || input->beatsPerMeasure > kMaxBeatsPerMeasure) {
    return SetInputError(status, kTextBadBeatsPerMeasure);
  }
  if (input->ticksPerBeat < kMinTicksPerBeat || input->ticksPerBeat > kMaxTicksPerBeat) {
    return SetInputError(status, kTextBadTicksPerBeat);
  }
  if (input->mainSectionCount <= 0) return SetInputError(status, kTextBadMainSectionCount);
  return 1;
}

int Analyse(const KadraInput* input, KadraResult* result, KadraStatus* status) {
  if (!status) return 0;
  SetNoError(*status);
  if (!CheckInput(input, *status)) return 0;
  if (!result) return SetInputError(*status, kTextNoNotes);
  // The work record's arrays are released when it goes out of scope, on every path.
  KadraWork work;
  // The chain stops at the first stage that returns 0, so later stages cannot overwrite its reason
  // in the status.
  const bool ran = RunMelodyStage(*input, work, *status) && RunChorusStage(work, *status) &&
                   RunPhraseStage(work, *status) && RunRepeatStage(work, *status) &&
                   RunKeyScaleStage(work, *status) && RunMotifStage(work, *status) &&
                   RunSceneStage(work, *status) && RunSwellStage(*input, work, *status) &&
                   RunOutputStage(work, *result, *status);
  return ran ? 1 : 0;
}

void FreeResult(KadraResult* result) {
  if (!result) return;
  // The handle decides, not the pointer: once it is zeroed a second call does nothing, while the
  // stale array pointer stays and must not be read.
  if (result->scenesHandle != 0) {
    FreeBlock(reinterpret_cast<void*>(result->scenesHandle));
    result->scenesHandle = 0;
  }
  if (result->keysHandle != 0) {
    FreeBlock(reinterpret_cast<void*>(result->keysHandle));
    result->keysHandle = 0;
  }
}

float Version() { return 0.15f; }

} // namespace analysis
