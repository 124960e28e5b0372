#pragma once
// Span arithmetic of the work record: conversions between note, phrase, motif and tick spans,
// and the boundary marks that keep later cuts away from a placed phrase boundary.
// Spans given to these functions index existing records of the work record.

#include "analysis/internal/KadraWork.h"

namespace analysis {

/// Ticks from the start of the span's first note to the end of its last; {0, 0} when empty.
KadraSpan NoteSpanToTicks(const KadraWork& work, KadraSpan noteSpan);
/// Notes from the first phrase's first note to the last phrase's last note; {0, 0} when empty.
KadraSpan PhraseSpanToNoteSpan(const KadraWork& work, KadraSpan phraseSpan);
/// Tick span of the notes of the phrases; {0, 0} when the span's length is below 1.
KadraSpan PhraseSpanToTicks(const KadraWork& work, KadraSpan phraseSpan);
/// Phrases from the first region's first phrase to the last region's last; {0, 0} when empty.
KadraSpan MotifSpanToPhraseSpan(const KadraWork& work, KadraSpan motifSpan);
/// Start tick of the phrase's first note.
std::int32_t PhraseStartTick(const KadraWork& work, std::int32_t phrase);
/// Index of the phrase whose note span holds the note; 0 when none does.
std::int32_t FindPhraseOfNote(const KadraWork& work, std::int32_t note);
/// Ticks of the phrases from the smaller index up to, not including, the larger; 0 when equal.
std::int32_t PhraseDistanceTicks(const KadraWork& work, std::int32_t i, std::int32_t j);
/// Sets the phrase's boundary mark to `value` only while it is kBoundaryFree.
void SetBoundaryMark(KadraWork& work, std::int32_t phrase, std::int32_t value);
/// Places a boundary at phrase p and blocks the free phrases that start less than `measures`
/// measures before or after it.
void MarkAroundPhrase(KadraWork& work, std::int32_t p, std::int32_t measures);

} // namespace analysis
