/*
 * Converts spans of motif regions, phrases and notes by reading only the first and last record of
 * each span, and keeps the boundary marks of the phrases. The conversions build on each other:
 * motif regions lead to phrases, phrases to notes, and notes to ticks. MarkAroundPhrase measures
 * its distances through the same chain.
 */
#include "analysis/internal/WorkSpans.h"

#include <algorithm>
#include <cstdlib>

namespace analysis {

KadraSpan NoteSpanToTicks(const KadraWork& work, KadraSpan noteSpan) {
  if (noteSpan.length < 1) return {};
  const KadraNote& first = work.notes[noteSpan.start];
  const KadraNote& last = work.notes[noteSpan.Last()];
  // Silence between the notes counts too: notes at 480 (length 240) and 960 (length 480) give
  // {480, 960}.
  return {first.start, last.start + last.length - first.start};
}

KadraSpan PhraseSpanToNoteSpan(const KadraWork& work, KadraSpan phraseSpan) {
  if (phraseSpan.length < 1) return {};
  const std::int32_t start = work.phrases[phraseSpan.start].noteSpan.start;
  return {start, work.phrases[phraseSpan.Last()].noteSpan.End() - start};
}

KadraSpan PhraseSpanToTicks(const KadraWork& work, KadraSpan phraseSpan) {
  return NoteSpanToTicks(work, PhraseSpanToNoteSpan(work, phraseSpan));
}

KadraSpan MotifSpanToPhraseSpan(const KadraWork& work, KadraSpan motifSpan) {
  if (motifSpan.length < 1) return {};
  const std::int32_t start = work.motifRegions[motifSpan.start].phraseSpan.start;
  return {start, work.motifRegions[motifSpan.Last()].phraseSpan.End() - start};
}

std::int32_t PhraseStartTick(const KadraWork& work, std::int32_t phrase) {
  return work.notes[work.phrases[phrase].noteSpan.start].start;
}

std::int32_t FindPhraseOfNote(const KadraWork& work, std::int32_t note) {
  // Phrases lie in note order without overlap, so the only candidate is the last phrase that
  // starts at or before the note.
  const KadraPhrase* begin = work.phrases.begin();
  const KadraPhrase* end = work.phrases.end();
  const KadraPhrase* after = std::upper_bound(
      begin, end, note, [](std::int32_t n, const KadraPhrase& p) { return n < p.noteSpan.start; });
  // No phrase starts at or before the note, so stepping back one would leave the array.
  if (after == begin) return 0;
  const KadraPhrase& candidate = *(after - 1);
  if (note < candidate.noteSpan.End()) return static_cast<std::int32_t>(after - 1 - begin);
  return 0;
}

std::int32_t PhraseDistanceTicks(const KadraWork& work, std::int32_t i, std::int32_t j) {
  if (i == j) return 0;
  // For 2 and 5 this measures phrases 2, 3 and 4, up to the end of the last note of phrase 4.
  return PhraseSpanToTicks(work, {std::min(i, j), std::abs(i - j)}).length;
}

void SetBoundaryMark(KadraWork& work, std::int32_t phrase, std::int32_t value) {
  std::int32_t& mark = work.phrases[phrase].boundaryMark;
  if (mark == kBoundaryFree) mark = value;
}

void MarkAroundPhrase(KadraWork& work, std::int32_t p, std::int32_t measures) {
  const std::int32_t reach = measures * work.measureTicks;
  SetBoundaryMark(work, p, kBoundaryPlaced);
  for (std::int32_t j = p - 1; j >= 0; --j) {
    // Distances grow away from p, so the first phrase out of reach ends the search; one exactly at
    // `reach` stays free.
    if (PhraseDistanceTicks(work, p, j) >= reach) break;
    SetBoundaryMark(work, j, kBoundaryBlocked);
  }
  for (std::int32_t j = p + 1; j < work.phrases.Count(); ++j) {
    if (PhraseDistanceTicks(work, p, j) >= reach) break;
    SetBoundaryMark(work, j, kBoundaryBlocked);
  }
}

} // namespace analysis
