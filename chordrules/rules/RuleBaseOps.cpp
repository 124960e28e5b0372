/*
 * Small queries and edits on note lists, pitch lists and duration lists. PitchListDurations turns
 * pitches into [pitch, duration] records through NotePitchDuration; LongestPitches and
 * ShortestPitches then pick from such records. The remaining functions look for rests and long
 * notes or rebuild a list term by term, leaving their input unchanged.
 */
#include "chordrules/rules/RuleBaseOps.h"

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/Pipeline.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

int NotePitchDuration(const Term& p, const Term& notes)
{
  int sum = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NotePitch(split.head) == p) {
      sum += NoteLength(split.head);
    }
    rest = split.tail;
  }
  return sum;
}

int NoteNameDuration(const Term& name, const Term& notes)
{
  return ReadInt(Nth(2, Nth(1, NoteNamesDurations(TermWrap(name), notes))));
}

// A pitch that does not occur in notes still gets a record, with duration 0, and a repeated pitch
// gets one record each time.
Term PitchListDurations(const Term& pitches, const Term& notes)
{
  Term out = kEmpty;
  for (Term rest = pitches; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    out = Appended(out, Fmt("[%s,%d]", split.head.c_str(), NotePitchDuration(split.head, notes)));
    rest = split.tail;
  }
  return out;
}

Term LongestPitches(const Term& durations)
{
  int maximum = 0;
  NameDurationsMax(durations, maximum);
  const Term p = NameDurationsWithValue(maximum, durations);
  const int n = IsEmpty(p) ? 0 : TermListLength(p);
  // Intervals are measured from the lowest pitch alone. With C E G equally long the result is
  // [C,E]; with C F G the gaps are 5 and 7, so it is [C,[]], and a caller must expect the empty
  // second place.
  if (n >= 3) {
    const Term sorted = PitchListSort(p);
    TermSplit split = TermListSplit(sorted);
    for (Term rest = split.tail; !IsEmpty(rest);) {
      TermSplit next = TermListSplit(rest);
      const int d = PitchDistance(split.head, next.head);
      if (d == 3 || d == 4) {
        return Fmt("[%s,%s]", split.head.c_str(), next.head.c_str());
      }
      rest = next.tail;
    }
    return Fmt("[%s,[]]", split.head.c_str());
  }
  if (n == 2) {
    const Term sorted = PitchListSort(p);
    const int d = PitchDistance(Nth(1, sorted), Nth(2, sorted));
    // Seconds and sevenths are not kept as a pair: C and D give [C], while C and G, 7 apart, are
    // both returned.
    if (d == 1 || d == 2 || d == 10 || d == 11) {
      return TermWrap(Nth(1, sorted));
    }
  }
  return p;
}

Term ShortestPitches(const Term& durations)
{
  int minimum = 999;
  for (Term rest = durations; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const int d = ReadInt(Nth(2, split.head));
    if (d < minimum) {
      minimum = d;
    }
    rest = split.tail;
  }
  return NameDurationsWithValue(minimum, durations);
}

bool NoteListSoundingPitches(const Term& notes, Term& pitches, int& count)
{
  pitches = kEmpty;
  count = 0;
  if (IsEmpty(notes)) {
    return false;
  }
  // Returns true for any non-empty list, even if no sounding pitches come out of it, so callers
  // need count to tell.
  pitches = NoteListSummaryRecord(notes).sounding;
  count = IsEmpty(pitches) ? 0 : TermListLength(pitches);
  return true;
}

bool NoteListHasRest(const Term& notes)
{
  return NoteListCountRests(notes) > 0;
}

bool NoteListHasLongRest(const Term& notes)
{
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // Rests are judged one by one; two neighbouring rests of 24 do not make a long one.
    if (IsRestNote(split.head) && NoteLength(split.head) >= 48) {
      return true;
    }
    rest = split.tail;
  }
  return false;
}

Term NoteListFirstLong(const Term& notes)
{
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NoteLength(split.head) >= 96) {
      return split.head;
    }
    rest = split.tail;
  }
  return kEmpty;
}

// Dropped terms leave no rest behind, so the list's total length shrinks.
Term NoteListWithoutPitch(const Term& p, const Term& notes)
{
  Term out = kEmpty;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NotePitch(split.head) != p) {
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return out;
}

Term NoteListBridgeRests(const Term& notes)
{
  const int n = TermListLength(notes);
  Term out = kEmpty;
  for (int i = 1; i <= n && !IsEmpty(notes); ++i) {
    const Term note = Nth(i, notes);
    if (i > 1 && i < n && IsRestNote(note)) {
      // Neighbours are read from the input, not from out, so two rests in a row between equal
      // pitches stay rests. C 24, rest 12, C 24 becomes three C terms with the same lengths, the
      // middle one a continuation.
      const Term before = NotePitch(Nth(i - 1, notes));
      if (!IsRest(before) && before == NotePitch(Nth(i + 1, notes))) {
        out = Appended(out, MakeNote(1, before, NoteLength(note)));
        continue;
      }
    }
    out = Appended(out, note);
  }
  return out;
}

}  // namespace chordrules
