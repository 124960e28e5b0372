/*
 * Flattens neighbour tones to the pitch they decorate while keeping every note term, its length
 * and its tie. NeighbourToneReduction merges the notes, runs the double-neighbour pass, then the
 * single one on its output. A last note silenced for the first pass is put back before the second.
 * If the segment is linked to the next, TieOverRepair may restore the ending from before the
 * single pass. That exchange works by position from the end, so the single pass must go on
 * emitting one term per input term.
 */
#include "chordrules/rules/NeighbourToneReduction.h"

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/SplitBlocking.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

Term ReplaceLastElements(const Term& list, int k, const Term& source)
{
  const int n = TermListLength(list);
  Term sourceLast;
  Term ignored;
  TermListTakeLast(source, k, sourceLast, ignored);
  // With k or fewer elements nothing of list survives, and the result is the ending of source
  // alone.
  if (n <= k) {
    return sourceLast;
  }
  Term kept;
  TermListTake(list, n - k, kept, ignored);
  return TermListAppend(kept, sourceLast);
}

// The window starts at each note in turn and spans four sounding notes, with the rests between
// them carried along. In C D B C the outer pitches agree and both outer steps rise, so all four
// become C. The equal direction is what tells this from C D D C, where the first step rises and
// the last falls.
Term DoubleNeighbourPass(const Term& notes)
{
  if (TermListLength(notes) <= 3 || IsEmpty(notes)) {
    return notes;
  }
  Term result = kEmpty;
  Term s = notes;
  while (TermListLength(s) > 3 && !IsEmpty(s)) {
    Term taken = kEmpty;
    Term rest = s;
    int sounding = 0;
    while (sounding < 4 && !IsEmpty(rest)) {
      TermSplit split = TermListSplit(rest);
      taken = Appended(taken, split.head);
      sounding += IsRestNote(split.head) ? 0 : 1;
      rest = split.tail;
    }
    const Term k = NoteListDropRests(taken);
    // The list can run out before four sounding notes are found, so the count is checked again
    // before positions 2 to 4 are read.
    if (TermListLength(k) == 4 && !IsEmpty(k)) {
      const Term q1 = NotePitch(Nth(1, k));
      const IntervalRecord first = IntervalRecordOfPitchPair(q1, NotePitch(Nth(2, k)));
      const IntervalRecord last =
          IntervalRecordOfPitchPair(NotePitch(Nth(3, k)), NotePitch(Nth(4, k)));
      if (q1 == NotePitch(Nth(4, k)) && (first.distance == 1 || first.distance == 2) &&
          (last.distance == 1 || last.distance == 2) && first.direction == last.direction) {
        Term flattened = kEmpty;
        for (Term t = taken; !IsEmpty(t);) {
          TermSplit note = TermListSplit(t);
          flattened = Appended(flattened, IsRestNote(note.head)
                                              ? note.head
                                              : MakeNote(NoteTie(note.head), q1,
                                                         NoteLength(note.head)));
          t = note.tail;
        }
        taken = flattened;
      }
    }
    // Only the head is settled per turn, so later windows see the flattened notes. Each turn
    // shortens s by one term, which ends the loop; the last three or fewer terms are appended
    // unchanged.
    TermSplit y = TermListSplit(TermListAppend(taken, rest));
    result = Appended(result, y.head);
    s = y.tail;
  }
  return TermListAppend(result, s);
}

// window holds the main note, its neighbour and the return; pending holds the terms that a
// completed figure may still rewrite. settled followed by pending accounts for each term read so
// far exactly once, in order. removed gains one entry per figure, so C D C D C records D twice.
Term SingleNeighbourPass(const Term& notes, Term& removed)
{
  Term window[3] = {kEmpty, kEmpty, kEmpty};
  Term settled = kEmpty;
  Term pending = kEmpty;
  removed = kEmpty;
  // A leap of three or more semitones ends the current figure, and the note leapt to becomes the
  // new main note.
  const auto restart = [&](const Term& x) {
    window[0] = x;
    window[1] = kEmpty;
    window[2] = kEmpty;
    settled = TermListAppend(settled, pending);
    pending = TermWrap(x);
  };
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term& x = split.head;
    rest = split.tail;
    if (IsEmpty(window[0])) {
      if (IsRestNote(x)) {
        settled = Appended(settled, x);
      } else {
        window[0] = x;
        pending = Appended(pending, x);
      }
    } else if (IsEmpty(window[1])) {
      const int d = PitchDistance(NotePitch(window[0]), NotePitch(x));
      if (IsRestNote(window[0]) || d == 0 || d == -1) {
        pending = Appended(pending, x);
      } else if (d >= 3) {
        restart(x);
      } else {
        window[1] = x;
        pending = Appended(pending, x);
      }
    } else {
      const int d = PitchDistance(NotePitch(window[1]), NotePitch(x));
      if (d == 0 || d == -1) {
        pending = Appended(pending, x);
      } else if (d >= 3) {
        restart(x);
      } else if (NotePitch(x) == NotePitch(window[0])) {
        window[2] = x;
        pending = Appended(pending, x);
      } else {
        // The step went on instead of returning, so the old neighbour becomes the main note. In C
        // D E D, reading E settles C D and makes D the main note with E as neighbour; the next D
        // completes the figure and the result is C D D D.
        const Term w2 = window[1];
        settled = TermListAppend(settled, pending);
        pending = TermWrap(x);
        window[0] = w2;
        window[1] = x;
      }
    }
    if (!IsEmpty(window[2])) {
      const Term main = NotePitch(window[0]);
      const Term neighbour = NotePitch(window[1]);
      Term rewritten = kEmpty;
      for (Term b = pending; !IsEmpty(b);) {
        TermSplit note = TermListSplit(b);
        rewritten = Appended(rewritten, NotePitch(note.head) == neighbour
                                            ? MakeNote(NoteTie(note.head), main,
                                                       NoteLength(note.head))
                                            : note.head);
        b = note.tail;
      }
      settled = TermListAppend(settled, rewritten);
      removed = Appended(removed, neighbour);
      // The return note stays as the main note of the next figure, so C D C B C loses both
      // neighbours. It is already in settled, hence the empty pending.
      window[0] = window[2];
      window[1] = kEmpty;
      window[2] = kEmpty;
      pending = kEmpty;
    }
  }
  return TermListAppend(settled, pending);
}

Term TieOverRepair(const Term& s, const Term& nextStart, int nextTotal, const Term& reduced)
{
  const int n = TermListLength(s);
  if (n <= 2 || IsEmpty(s)) {
    return reduced;
  }
  const int f = NoteLength(Nth(1, nextStart));
  const int half = nextTotal / 2;
  // Counts from the end: from(1) is the last term of s.
  const auto from = [&](int back) { return Nth(n + 1 - back, s); };
  // A closing rest shifts the figure back one place and makes the length tests strict: with a next
  // segment of 192, a first note of 96 passes the test further down but not this one.
  if (n >= 4 && IsRestNote(from(1))) {
    const int d = PitchDistance(NotePitch(from(4)), NotePitch(from(3)));
    if (NotePitch(from(4)) == NotePitch(from(2)) && (d == 1 || d == 2) &&
        NoteLength(from(2)) < 48 && nextTotal != 0 && f > half && f > 48) {
      return ReplaceLastElements(reduced, 4, s);
    }
  }
  const int d = PitchDistance(NotePitch(from(3)), NotePitch(from(2)));
  if (NotePitch(from(3)) == NotePitch(from(1)) && (d == 1 || d == 2) &&
      NoteLength(from(1)) < 48 && nextTotal != 0 && f >= half && f >= 48) {
    return ReplaceLastElements(reduced, 3, s);
  }
  return reduced;
}

Term NeighbourToneReduction(const Term& notes, const Term& nextStart, const Term& next)
{
  const Term n1 = NoteListMergeNeighbours(notes);
  // With at most four sounding notes the carried end stays in, since silencing it would leave too
  // few for a double-neighbour window.
  const bool few = TermListLength(NoteListMergeNeighbours(NoteListDropRests(n1))) <= 4 ||
                   IsEmpty(NoteListDropRests(n1));
  const Term t = few ? n1 : NoteListSilenceCarriedEnd(n1, next);
  const Term d = DoubleNeighbourPass(t);
  Term s = d;
  // The carried end was hidden from the double pass and now returns. When a rest of at most 12
  // ticks follows it, two terms must be taken back to reach the note itself.
  if (t != n1) {
    const Term last = NoteListLast(n1);
    s = (IsRestNote(last) && NoteLength(last) <= 12) ? ReplaceLastElements(d, 2, n1)
                                                      : ReplaceLastElements(d, 1, n1);
  }
  Term removed;
  const Term r = SingleNeighbourPass(s, removed);
  int flag = 0;
  NoteListsBoundaryRelation(s, next, flag);
  if (flag == 0) {
    return r;
  }
  return TieOverRepair(s, nextStart, NoteListTotal(next), r);
}

}  // namespace chordrules
