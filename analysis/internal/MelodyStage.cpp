// Melody stage: the caller's notes laid out in ticks, snapped to sixteen cells per beat, with
// runs of rests joined and the last record reaching the end of its measure.

#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"

namespace analysis {

namespace {

void LoadInputNotes(const KadraInput& input, KadraWork& work) {
  for (std::int32_t i = 0; i < input.noteCount; ++i) {
    const KadraInputNote& in = input.notes[i];
    const bool rest = in.pitch == kRestPitch;
    work.notes[i] = {0, in.length, rest ? -1 : i, in.pitch, in.mark, 0};
  }
  work.notes.SetCount(input.noteCount);
  work.sectionTicks = input.sectionTicks;
  work.beatsPerMeasure = input.beatsPerMeasure;
  work.ticksPerBeat = input.ticksPerBeat;
}

// Every run of neighbouring rests becomes its first rest with the run's total length.
void MergeRests(KadraWork& work) {
  std::int32_t write = 0;
  std::int32_t read = 0;
  const std::int32_t count = work.notes.Count();
  while (read < count) {
    KadraNote record = work.notes[read++];
    if (record.pitch == kRestPitch) {
      while (read < count && work.notes[read].pitch == kRestPitch) {
        record.length += work.notes[read++].length;
      }
    }
    work.notes[write++] = record;
  }
  work.notes.SetCount(write);
}

void LayOutNotes(KadraWork& work) {
  std::int32_t position = 0;
  for (KadraNote& note : work.notes) {
    note.start = position;
    position += note.length;
  }
  work.melodyTicks = position;
  work.measureTicks = work.beatsPerMeasure * work.ticksPerBeat;
  work.measureCount = work.sectionTicks / work.measureTicks +
                      (work.sectionTicks % work.measureTicks != 0 ? 1 : 0);
}

void SetGrid(KadraWork& work) {
  work.gridPerBeat = kGridPerBeat;
  work.gridTicks = work.ticksPerBeat / kGridPerBeat;
}

std::int32_t SnapToGrid(std::int32_t tick, std::int32_t grid) {
  return static_cast<std::int32_t>(static_cast<double>(tick) / grid + 0.5) * grid;
}

void QuantiseNotes(KadraWork& work) {
  for (KadraNote& note : work.notes) note.start = SnapToGrid(note.start, work.gridTicks);
  work.melodyTicks = SnapToGrid(work.melodyTicks, work.gridTicks);
  const std::int32_t count = work.notes.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t next = i + 1 < count ? work.notes[i + 1].start : work.melodyTicks;
    work.notes[i].length = next - work.notes[i].start;
  }
  std::int32_t write = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    if (work.notes[i].length > 0) work.notes[write++] = work.notes[i];
  }
  work.notes.SetCount(write);
}

bool HasSoundingNote(const KadraWork& work) {
  for (const KadraNote& note : work.notes) {
    if (note.pitch != kRestPitch) return true;
  }
  return false;
}

// The last record reaches the end of the last measure. A melody that runs past the stretch
// gets as many more measures as its last record needs, so that no record ends up with a
// negative length.
void StretchLastNote(KadraWork& work) {
  KadraNote& last = work.notes[work.notes.Count() - 1];
  if (last.start >= work.measureCount * work.measureTicks) {
    work.measureCount = last.start / work.measureTicks + 1;
  }
  last.length = work.measureCount * work.measureTicks - last.start;
}

} // namespace

int RunMelodyStage(const KadraInput& input, KadraWork& work, KadraStatus& status) {
  if (!work.notes.Allocate(2 * static_cast<std::size_t>(input.noteCount) + 10)) {
    return SetOutOfMemory(status);
  }
  LoadInputNotes(input, work);
  MergeRests(work);
  LayOutNotes(work);
  SetGrid(work);
  QuantiseNotes(work);
  MergeRests(work);
  if (!HasSoundingNote(work)) return SetInputError(status, kTextNoValidNotes);
  StretchLastNote(work);
  return 1;
}

} // namespace analysis
