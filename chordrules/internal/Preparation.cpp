/*
 * Adjusts a segment's opening notes in the light of what sounded just before it. PrepareNotes
 * chains two steps: a short leading rest may take the previous segment's last pitch, then in (4/4)
 * a held first note may become a rest. The second step reads the first one's output, so their
 * order matters. Both steps write out on their refusing paths too, and PrepareNotes relies on that
 * when it drops their return values.
 */
#include "chordrules/internal/Preparation.h"

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

bool LeadingRestCarryOver(const Term& current, const Term& previous, const Term& nextStart,
                          const Term& tones, const Term& next, Term& out)
{
  (void)nextStart;
  (void)next;
  out = current;
  if (IsEmpty(previous)) {
    return false;
  }
  TermSplit split = TermListSplit(current);
  const Term& first = split.head;
  // Integer halves: with a total of 192 a rest of 95 ticks can be filled, one of 96 cannot.
  if (!IsRestNote(first) || NoteLength(first) >= NoteListTotal(current) / 2) {
    return false;
  }
  const Term carried = NotePitch(NoteListLast(previous));
  Term names;
  PitchListSortedNames(tones, names);
  if (IsRest(carried) || TermListMember(PitchName(carried), names)) {
    return false;
  }
  // The new note keeps the rest's tie and length, so the total and the start of the following
  // notes do not move.
  out = Prepended(MakeNote(NoteTie(first), carried, NoteLength(first)), split.tail);
  return true;
}

bool HeldOverChordTone(const Term& tones, const Term& previous, const Term& notes)
{
  if (IsEmpty(previous) || IsEmpty(notes)) {
    return false;
  }
  const Term pm = NoteListMergeNeighbours(previous);
  const Term xm = NoteListMergeNeighbours(notes);
  if (TermListLength(NoteListDropRests(xm)) == 1) {
    return false;
  }
  const Term last = NoteListLast(pm);
  const Term first = Nth(1, xm);
  // A rest of 48 ticks on either side of the boundary still counts as holding on; 49 breaks it.
  if ((IsRestNote(last) && NoteLength(last) > 48) || (IsRestNote(first) && NoteLength(first) > 48)) {
    return false;
  }
  const Term pitch = NotePitch(NoteListLastSounding(pm));
  if (IsEmpty(pitch) || pitch != NotePitch(NoteListFirstSounding(xm))) {
    return false;
  }
  return TermListMember(PitchName(pitch), TermListColumn(1, tones));
}

bool TriadOfThree(const Term& pitches, Term& triad)
{
  triad = kEmpty;
  // Sorting matters because the gap table is matched on ascending pitches: [C,4], [E,4], [G,4] are
  // 72, 76, 79 and give the listed pair [4,3].
  const Term sorted = PitchListSort(Distinct(pitches));
  if (TermListLength(sorted) <= 2) {
    return false;
  }
  Term triples;
  TermListTriples(sorted, triples);
  const Term kept = PairListSelectByKeys(NoteTripleDistances(triples));
  if (IsEmpty(kept)) {
    return false;
  }
  triad = Nth(1, kept);
  return true;
}

bool HeldNoteToRest(const Term& meter, const Term& notes, const Term& previous,
                    const Term& nextStart, const Term& tones, const Term& next, Term& out)
{
  (void)nextStart;
  (void)next;
  out = notes;
  if (meter != "(4/4)") {
    return false;
  }
  const Term merged = NoteListMergeNeighbours(NoteListDropRests(notes));
  // More than four merged notes also guarantees that the three pitches read below exist.
  if (TermListLength(merged) <= 4 || !HeldOverChordTone(tones, previous, notes)) {
    return false;
  }
  Term first3;
  Term ignored;
  TermListTake(NoteListSummaryRecord(merged).sounding, 3, first3, ignored);
  Term triad;
  if (TriadOfThree(first3, triad)) {
    return false;
  }
  // Both moves must exceed two semitones. [C,4], [F,4], [B,4] moves by 5 and 6, a pair the triad
  // table lacks, so its first note is silenced.
  if (PitchDistance(Nth(1, first3), Nth(2, first3)) <= 2 ||
      PitchDistance(Nth(2, first3), Nth(3, first3)) <= 2) {
    return false;
  }
  // The change is made to the unmerged notes, so the rests and splits dropped for the test survive
  // in the result.
  out = NoteListFirstNoteToRest(1, notes);
  return true;
}

bool SameNameNotes(const Term& pitches)
{
  if (TermListLength(pitches) < 2 || IsEmpty(pitches)) {
    return false;
  }
  const Term name = PitchName(Nth(1, pitches));
  for (Term rest = pitches; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // Octaves are ignored, but names compare as text, so two spellings of one class differ.
    if (PitchName(split.head) != name) {
      return false;
    }
    rest = split.tail;
  }
  return true;
}

Term PrepareNotes(const Term& meter, const Term& notes, const Term& previous,
                  const Term& nextStart, const Term& tones, const Term& next)
{
  Term x;
  LeadingRestCarryOver(notes, previous, nextStart, tones, next, x);
  Term y;
  HeldNoteToRest(meter, x, previous, nextStart, tones, next, y);
  return y;
}

}  // namespace chordrules
