// Chorus stage: every note absorbs the silence after it, up to two measures; the excess stays a
// rest, and the first note after a rest (or a note marked 1) begins a chorus.

#include "analysis/internal/StatusTexts.h"
#include "analysis/internal/Stages.h"

namespace analysis {

namespace {

void AbsorbRests(KadraWork& work) {
  std::int32_t write = 0;
  const std::int32_t count = work.notes.Count();
  for (std::int32_t read = 0; read < count; ++read) {
    const KadraNote& record = work.notes[read];
    if (record.pitch == kRestPitch && write > 0) {
      work.notes[write - 1].length += record.length;
    } else {
      work.notes[write++] = record;
    }
  }
  work.notes.SetCount(write);
}

bool SplitLongNotes(KadraWork& work) {
  KadraArray<KadraNote> split;
  if (!split.Allocate(2 * static_cast<std::size_t>(work.notes.Count()) + 10)) return false;
  const std::int32_t longest = 2 * work.measureTicks;
  for (const KadraNote& note : work.notes) {
    if (note.pitch != kRestPitch && note.length > longest) {
      KadraNote cut = note;
      cut.length = longest;
      const KadraNote rest{note.start + longest, note.length - longest, -1, kRestPitch, -1, 0};
      if (!split.Append(cut) || !split.Append(rest)) return false;
    } else if (!split.Append(note)) {
      return false;
    }
  }
  work.notes.Swap(split);
  return true;
}

// A chorus begins at a note marked 1 and at the first note after every rest (the first note of
// the melody included). Marks on rests are ignored: a chorus always begins at a note, so that
// every chorus holds at least one.
bool MarkChoruses(KadraWork& work) {
  bool open = true;
  for (KadraNote& note : work.notes) {
    const bool rest = note.pitch == kRestPitch;
    note.chorusStart = !rest && note.mark == 1 ? 1 : 0;
    if (rest) {
      open = true;
    } else if (open) {
      note.chorusStart = 1;
      open = false;
    }
  }
  const std::int32_t count = work.notes.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    if (work.notes[i].chorusStart == 1 && !work.choruses.Append({{i, 0}, {}, {}, {}})) return false;
  }
  const std::int32_t choruses = work.choruses.Count();
  for (std::int32_t c = 0; c < choruses; ++c) {
    KadraSpan& span = work.choruses[c].noteSpan;
    std::int32_t last = c + 1 < choruses ? work.choruses[c + 1].noteSpan.start - 1 : count - 1;
    while (last > span.start && work.notes[last].pitch == kRestPitch) --last;
    span.length = last + 1 - span.start;
  }
  return true;
}

} // namespace

int RunChorusStage(KadraWork& work, KadraStatus& status) {
  if (!work.choruses.Allocate(static_cast<std::size_t>(work.notes.Count()) + 10)) {
    return SetOutOfMemory(status);
  }
  AbsorbRests(work);
  if (!SplitLongNotes(work) || !MarkChoruses(work)) return SetOutOfMemory(status);
  return 1;
}

} // namespace analysis
