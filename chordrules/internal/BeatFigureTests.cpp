/*
 * Looks for small melodic figures in a beat: stepping around a note, running up or down a scale
 * and back, or leaping at either end. FigurePitches first reduces notes to sounding pitches, and
 * most tests then compare those pitches and the intervals between them. Searches return an empty
 * term when nothing matches, which BeatFigureFree reads as the absence of that figure.
 * MelodicVarietyTest and the attacked-note helpers judge the notes separately from these searches.
 */
#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/Motion.h"

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

// Window search: the first k elements tested, then the list without its first element.
template <typename Test>
Term WindowSearch(const Term& list, int k, Test test)
{
  // The window moves one pitch at a time and the first match wins. Five pitches with k = 4 give
  // two windows; fewer than k pitches give none.
  for (Term rest = list; TermListLength(rest) >= k && !IsEmpty(rest);
       rest = TermListSplit(rest).tail) {
    Term window;
    Term ignored;
    TermListTake(rest, k, window, ignored);
    Term found;
    if (test(window, found)) {
      return found;
    }
  }
  return kEmpty;
}

}  // namespace

Term FigurePitches(const Term& notes)
{
  return NoteListSummaryRecord(NoteListMergeNeighbours(NoteListDropRests(notes))).sounding;
}

Term NeighbourReturnSearch(const Term& pitches)
{
  return WindowSearch(pitches, 4, [](const Term& w, Term& found) {
    const Term e1 = Nth(1, w);
    const IntervalRecord first = IntervalRecordOfPitchPair(e1, Nth(2, w));
    const IntervalRecord last = IntervalRecordOfPitchPair(Nth(3, w), Nth(4, w));
    // C4 D4 B3 C4 matches: it returns to its first pitch, and both the opening and the closing
    // step rise. The pitch returned to is the result.
    if (e1 == Nth(4, w) && IsStep(first.distance) && IsStep(last.distance) &&
        first.direction == last.direction) {
      found = TermWrap(e1);
      return true;
    }
    return false;
  });
}

bool StepBetweenTest(const Term& a, const Term& b, const Term& c)
{
  const IntervalRecord ac = IntervalRecordOfPitchPair(a, c);
  const IntervalRecord bc = IntervalRecordOfPitchPair(b, c);
  // Holds when a and b lie on opposite sides of c, each a step away: in D4 B3 C4 the first falls
  // to C4 and the second rises to it.
  return IsStep(ac.distance) && IsStep(bc.distance) && ac.direction != bc.direction;
}

Term StepBetweenSearch(const Term& pitches)
{
  return WindowSearch(pitches, 3, [](const Term& w, Term& found) {
    if (StepBetweenTest(Nth(1, w), Nth(2, w), Nth(3, w))) {
      found = Nth(3, w);
      return true;
    }
    return false;
  });
}

namespace {

// t1 = t(2m+1), t2 = t(2m), ... mirrored around t(m+1), steps of one direction up to t(m+1).
bool ScaleReturn(const Term& pitches, const Term& nextNote, int m, Term& out)
{
  out = kEmpty;
  const int n = TermListLength(pitches);
  Term t;
  if (n == 2 * m && !IsEmpty(pitches)) {
    const Term xp = NotePitch(nextNote);
    if (IsEmpty(nextNote) || IsEmpty(xp)) {
      return false;
    }
    t = Prepended(xp, pitches);
  } else if (n == 2 * m + 1) {
    t = pitches;
  } else {
    return false;
  }
  // With m = 3 this compares pitches 1 and 7, 2 and 6, 3 and 5, leaving the fourth as the turning
  // point.
  for (int i = 1; i <= m; ++i) {
    if (Nth(i, t) != Nth(2 * m + 2 - i, t)) {
      return false;
    }
  }
  // Empty until the first interval sets it, so a rising or a falling run is accepted but not a
  // mix. The second half needs no check, as it mirrors the first.
  Term direction;
  for (int i = 1; i <= m; ++i) {
    const IntervalRecord r = IntervalRecordOfPitchPair(Nth(i, t), Nth(i + 1, t));
    if (!IsStep(r.distance) || (!direction.empty() && r.direction != direction)) {
      return false;
    }
    direction = r.direction;
  }
  out = Fmt("[%s,%s]", Nth(1, t).c_str(), Nth(m + 1, t).c_str());
  return true;
}

}  // namespace

bool ScaleReturnSix(const Term& pitches, const Term& nextNote, Term& out)
{
  return ScaleReturn(pitches, nextNote, 3, out);
}

bool ScaleReturnEight(const Term& pitches, const Term& nextNote, Term& out)
{
  return ScaleReturn(pitches, nextNote, 4, out);
}

bool ReturnRunTest(const Term& a, const Term& b, const Term& c, const Term& d, const Term& e,
                   Term& out)
{
  out = kEmpty;
  const IntervalRecord ab = IntervalRecordOfPitchPair(a, b);
  const IntervalRecord bc = IntervalRecordOfPitchPair(b, c);
  // Matches a five-note run out and back, such as C4 D4 E4 D4 C4; the result holds the two step
  // distances.
  if (a != e || b != d || !IsStep(ab.distance) || !IsStep(bc.distance) ||
      ab.direction != bc.direction) {
    return false;
  }
  out = Fmt("[%d,%d]", ab.distance, bc.distance);
  return true;
}

namespace {

Term TurnWindow(const Term& list)
{
  return WindowSearch(list, 5, [](const Term& w, Term& found) {
    Term steps;
    if (ReturnRunTest(Nth(1, w), Nth(2, w), Nth(3, w), Nth(4, w), Nth(5, w), steps)) {
      found = Fmt("[%s,[%s,%s,%s]]", steps.c_str(), Nth(1, w).c_str(), Nth(2, w).c_str(),
                  Nth(3, w).c_str());
      return true;
    }
    return false;
  });
}

}  // namespace

Term TurnFigureSearch(const Term& pitches, const Term& nextNote)
{
  const Term found = TurnWindow(pitches);
  if (!IsEmpty(found)) {
    return found;
  }
  const int n = TermListLength(pitches);
  // Even with the next note added, three pitches cannot fill a window of five.
  if (n <= 3 || IsEmpty(pitches)) {
    return kEmpty;
  }
  Term ignored;
  Term last4;
  // Keeps the last four pitches: with n = 6 the first two are dropped. Adding the next note makes
  // exactly one window, so that note can only be the closing pitch of the turn.
  TermListTake(pitches, n - 4, ignored, last4);
  if (n == 4) {
    last4 = pitches;
  }
  return TurnWindow(Appended(last4, NotePitch(nextNote)));
}

bool BeatFigureFree(const Term& smoothed, const Term& cleanPrevious, const Term& cleanNext)
{
  (void)cleanPrevious;
  const Term s = FigurePitches(smoothed);
  const int n = TermListLength(s);
  const Term x = Nth(1, cleanNext);
  Term ignored;
  // Each of these two searches is used only when the list is longer than its window: five pitches
  // or more for the window of four, four or more for the window of three.
  if (n > 4 && !IsEmpty(NeighbourReturnSearch(s))) {
    return false;
  }
  if (n > 3 && !IsEmpty(StepBetweenSearch(s))) {
    return false;
  }
  if (ScaleReturnEight(s, x, ignored) || ScaleReturnSix(s, x, ignored)) {
    return false;
  }
  return IsEmpty(TurnFigureSearch(s, x));
}

int EndLeapPair(const Term& pitches, Term& pair)
{
  const int n = TermListLength(pitches);
  // The opening pair is tested first, so leaps at both ends report 1. The code tells the caller
  // which end to cut off.
  if (PitchDistance(Nth(1, pitches), Nth(2, pitches)) >= 3) {
    pair = Fmt("[%s,%s]", Nth(1, pitches).c_str(), Nth(2, pitches).c_str());
    return 1;
  }
  if (PitchDistance(Nth(n - 1, pitches), Nth(n, pitches)) >= 3) {
    pair = Fmt("[%s,%s]", Nth(n - 1, pitches).c_str(), Nth(n, pitches).c_str());
    return 2;
  }
  pair = kEmpty;
  return 0;
}

bool MelodicVarietyTest(const Term& notes)
{
  const Term s = FigurePitches(notes);
  const int n = TermListLength(s);
  if (n <= 3 || IsEmpty(s) || NoteListStepwiseRun(s)) {
    return false;
  }
  Term pair;
  const int code = EndLeapPair(s, pair);
  Term head;
  Term tail;
  // The leaping pair is removed and the remainder must still not be a plain stepwise run;
  // otherwise one leap attached to a scale would count as variety.
  if (code == 1) {
    TermListTake(s, 2, head, tail);
    return !NoteListStepwiseRun(tail);
  }
  if (code == 2) {
    TermListTake(s, n - 2, head, tail);
    return !NoteListStepwiseRun(head);
  }
  return true;
}

Term AttackedNotes(const Term& notes)
{
  Term out = kEmpty;
  for (Term rest = NoteListDropRests(notes); !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // A set tie flag marks a box that continues a note, so a held note is kept once, at its
    // attack.
    if (NoteTie(split.head) == 0) {
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return out;
}

int AttackedPitchCount(const Term& notes)
{
  const Term attacked = AttackedNotes(notes);
  if (IsEmpty(attacked)) {
    return 0;
  }
  // Column 2 is the pitch with its octave, so C4, C4 and C5 count as two.
  return TermListLength(Distinct(TermListColumn(2, attacked)));
}

}  // namespace chordrules
