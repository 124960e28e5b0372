/*
 * Chooses the chord tones of a span from the shape of its first three pitch runs: how far and
 * which way the pitches move, how long they last and how the span joins its neighbours.
 * ThreeRunFamily hands a table of clauses to RunClauses; a clause returns false to decline, or
 * writes the chord text to out and returns true. The clauses share no state and read everything
 * from FamilyArgs. Lengths come from a.notes in some tests and from a.current in others, so
 * swapping one list for the other changes results.
 */
#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/RuleBaseOps.h"
#include "chordrules/rules/SpanShapes.h"
#include "chordrules/rules/ThreeRunLaterRules.h"
#include "chordrules/rules/ThreeRunRules.h"

namespace chordrules {

// Returns 1 when the first note, plus a rest right after it, fills more than half of length. With
// length 192, a note of 72 and a rest of 36 make 108, which is over 96, so the result is 1.
int FirstNoteHeldTest(const Term& notes, int length)
{
  Term merged = NoteListMergeNeighbours(notes);
  // A leading rest is dropped so that the test measures the note behind it.
  if (IsRestNote(Nth(1, merged)) && !IsEmpty(merged)) {
    merged = TermListSplit(merged).tail;
  }
  const Term after = Nth(2, merged);
  const int held = NoteLength(Nth(1, merged)) + (IsRestNote(after) ? NoteLength(after) : 0);
  // The comparison is strict, so exactly half gives 0, and an empty list gives 0 too.
  return !IsEmpty(merged) && held > length / 2 ? 1 : 0;
}

namespace {

// Picks the tone for the second half from q, the pitches of that half. Returns false and leaves t
// untouched when q is empty, or has three or more pitches and does not open on p2.
bool SecondHalfTone(const Term& half, const Term& q, const Term& p2, Term& t)
{
  const int n = CountOf(q);
  if (n == 1) {
    // q is already a list of one pitch, so it needs no wrapping.
    t = q;
    return true;
  }
  // The caller has p2 in the first half already, so a second half that opens on p2 contributes its
  // next pitch: p2, x, y gives x.
  if (n > 1 && Nth(1, q) == p2) {
    t = TermWrap(Nth(2, q));
    return true;
  }
  if (n == 2) {
    const Term a = Nth(1, q);
    const Term b = Nth(2, q);
    // The strict comparison gives a tie to the earlier pitch.
    t = TermWrap(NotePitchDuration(b, half) > NotePitchDuration(a, half) ? b : a);
    return true;
  }
  return false;
}

}  // namespace

// Both results are written for 192 ticks, so the caller must have checked the span;
// ThirdLeapClause does this with WholeBar.
bool ThirdLeapRules(const Term& runs, const Term& notes, Term& out)
{
  const Term p1 = Nth(1, runs);
  const Term p2 = Nth(2, runs);
  int start = 0;
  // One chord covers the bar when p1 sounds for more than 96 ticks or p2 is found starting at 96
  // or later. The lookup fills start, so it has to stay in front of the comparison that reads it.
  if (NotePitchDuration(p1, notes) > 96 ||
      (NoteListValueOfPitch(p2, NoteListRebuildTriples(NoteListMergeNeighbours(notes)), start) &&
       start >= 96)) {
    out = TwoTones(192, p1, p2);
    return true;
  }
  const Term second = Nth(2, NoteListCutAndGroup(96, notes));
  const Term q = TermListColumn(2, RestFreeMerged(second));
  Term t;
  if (!SecondHalfTone(second, IsEmpty(second) ? kEmpty : q, p2, t)) {
    return false;
  }
  // t already carries its own brackets, unlike p1 and p2, so its placeholder has none around it.
  out = Fmt("[[96,[%s,%s]],[96,%s]]", p1.c_str(), p2.c_str(), t.c_str());
  return true;
}

namespace {

// The pitches p1, p2, p3 of the three runs and the motions between them.
struct Shape {
  Term p1, p2, p3;
  Motion m12, m23;
};

Shape ShapeOf(const FamilyArgs& a)
{
  Shape s{Nth(1, a.runs), Nth(2, a.runs), Nth(3, a.runs), {}, {}};
  s.m12 = MotionOf(s.p1, s.p2);
  s.m23 = MotionOf(s.p2, s.p3);
  return s;
}

Term FirstOfNext(const FamilyArgs& a)
{
  return NotePitch(Nth(1, NoteListDropRests(a.cleanNext)));
}

// Takes a rise of 7 and a fall of 2 whose first note fills at least half the span.
bool FifthUpStepDown(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!BarOrHalf(a) || !Is(s.m12, "U", 7) || !Is(s.m23, "D", 2) ||
      NoteLength(Nth(1, RestFreeMerged(a.notes))) < a.length / 2) {
    return false;
  }
  // In a whole bar, a first sounding note of 96 ticks or more, measured with its continuations
  // joined, becomes the only tone. A half bar takes the first two pitches whatever that length is.
  const Term held = NoteListFirstSounding(NoteListJoinContinuations(a.current));
  if (a.length == 192 && NoteLength(held) >= 96) {
    out = OneTone(a.length, NotePitch(held));
  } else {
    out = TwoTones(a.length, s.p1, s.p2);
  }
  return true;
}

// Accepts a rise that is neither a second nor a seventh (1, 2, 10 and 11 are refused), followed by
// a step down.
bool LeapUpStepDownHeldOn(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  const int d = s.m12.distance;
  if (!BarOrHalf(a) || s.m12.direction != "U" || s.m23.direction != "D" || d == 1 || d == 2 ||
      d == 10 || d == 11 || !IsStep(s.m23.distance) || BoundaryFlag(a.notes, a.cleanNext) == 0) {
    return false;
  }
  const int d1 = NotePitchDuration(s.p1, a.current);
  const int d2 = NotePitchDuration(s.p2, a.current);
  // The time p1 and p2 sound in a.current decides: 24 against 72 gives p2, 48 against 48 gives p1,
  // and 72 against 24 keeps both.
  out = d1 < d2 ? OneTone(a.length, s.p2) : d1 == d2 ? OneTone(a.length, s.p1)
                                                     : TwoTones(a.length, s.p1, s.p2);
  return true;
}

bool StepUpThirdDown(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!BarOrHalf(a) || !Is(s.m12, "U", 2) || !Is(s.m23, "D", 4) ||
      BoundaryFlag(a.notes, a.cleanNext) == 0) {
    return false;
  }
  // In a half bar p1 wins only if it is held for more than 48 ticks; otherwise the upper pitch p2
  // is taken.
  out = OneTone(a.length, FirstNoteHeldTest(a.notes, a.length) == 1 ? s.p1 : s.p2);
  return true;
}

bool SemitoneUpThirdDown(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!BarOrHalf(a) || !Is(s.m12, "U", 1) || !Is(s.m23, "D", 3) ||
      BoundaryFlag(a.notes, a.cleanNext) == 0) {
    return false;
  }
  // Unlike in StepUpThirdDown, a first note that is not held long enough yields the pair p2 and
  // p3.
  out = FirstNoteHeldTest(a.notes, a.length) == 1 ? OneTone(a.length, s.p1)
                                                   : TwoTones(a.length, s.p2, s.p3);
  return true;
}

bool HeldStepThenLeap(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!WholeBar(a) || NoteLength(Nth(1, RestFreeMerged(a.notes))) < 96 ||
      s.m12.direction != "U" || !IsStep(s.m12.distance) || s.m23.direction != "D" ||
      s.m23.distance <= 2) {
    return false;
  }
  // With p1 sounding for 96 of the 192 ticks, the bar splits into p1 and then p2 with p3. From 144
  // ticks on, p1 stands alone.
  if (NotePitchDuration(s.p1, a.current) < 144) {
    out = Fmt("[[96,[%s]],[96,[%s,%s]]]", s.p1.c_str(), s.p2.c_str(), s.p3.c_str());
  } else {
    out = OneTone(192, s.p1);
  }
  return true;
}

// Judges the pitches of the first half alone, provided that the second half opens with a sounding
// note whose tie flag is 1.
bool TiedAcrossTheMiddle(const FamilyArgs& a, Term& out)
{
  if (a.length != 192 || a.meter != "(4/4)" || CountOf(TermListCollapseRuns(a.record.sounding)) != 3) {
    return false;
  }
  const Term halves = NoteListCutAndGroup(96, a.notes);
  const Term crossing = Nth(1, Nth(2, halves));
  if (IsRestNote(crossing) || IsEmpty(crossing) || NoteTie(crossing) != 1) {
    return false;
  }
  const Term q = NoteListSummaryRecord(Nth(1, halves)).sounding;
  if (CountOf(q) != 3) {
    return false;
  }
  const Motion m12 = MotionOf(Nth(1, q), Nth(2, q));
  const Motion m23 = MotionOf(Nth(2, q), Nth(3, q));
  // The first half must step up and then fall by 3 to 9. Up 2 and down 5 passes and gives the
  // third pitch for the whole bar; a fall of 10 declines.
  if (m12.direction != "U" || !IsStep(m12.distance) || m23.direction != "D" ||
      m23.distance <= 2 || m23.distance >= 10) {
    return false;
  }
  out = OneTone(192, Nth(3, q));
  return true;
}

// Tests neither meter nor length, so the shape is enough at any span; the middle pitch is left
// out.
bool ThirdDownSemitoneUp(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!Is(s.m12, "D", 4) || !Is(s.m23, "U", 1)) {
    return false;
  }
  out = TwoTones(a.length, s.p1, s.p3);
  return true;
}

bool FifthDownStepUp(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  const int l = a.length;
  if ((a.meter != "(4/4)" && a.meter != "(3/4)") || (l != 96 && l != 144 && l != 192) ||
      !Is(s.m12, "D", 7) || s.m23.direction != "U" || !IsStep(s.m23.distance)) {
    return false;
  }
  const Term notes = RestFreeMerged(a.notes);
  // Lengths are compared by position below, so there must be exactly three notes.
  if (CountOf(notes) != 3) {
    return false;
  }
  const int l1 = NoteLength(Nth(1, notes));
  const int l2 = NoteLength(Nth(2, notes));
  const int l3 = NoteLength(Nth(3, notes));
  // The last two notes must be equal and the first at least as long as both together: 96, 24, 24
  // passes in a span of 144, while 48, 48, 48 declines.
  if (l2 != l3 || l1 < l2 + l3) {
    return false;
  }
  out = BoundaryFlag(a.notes, a.cleanNext) == 1 ? TwoTones(l, s.p1, s.p2)
                                                : TwoTones(l, s.p1, s.p3);
  return true;
}

// Bridges the rests before merging, so that both neighbour-figure clauses count notes in the same
// way.
Term BridgedNotes(const FamilyArgs& a)
{
  return RestFreeMerged(NoteListBridgeRests(a.notes));
}

bool HeldNeighbourFigure(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  // As p1 equals p3, testing the first move for a step covers the way back too.
  if (!BarOrHalf(a) || s.p1 != s.p3 || BoundaryFlag(a.notes, a.cleanNext) == 0 ||
      !IsStep(s.m12.distance)) {
    return false;
  }
  const Term notes = BridgedNotes(a);
  if (CountOf(notes) != 3 || NoteLength(Nth(1, notes)) < a.length / 2) {
    return false;
  }
  out = OneTone(a.length, s.p1);
  return true;
}

// Lets the notes on either side of the middle override x, the caller's choice, but only in spans
// of 96 ticks.
Term HalfBoundaryTone(const Term& halves, int length, const Shape& s, const Term& x)
{
  const Term g1 = NoteListJoinContinuations(Nth(1, halves));
  const Term g2 = NoteListJoinContinuations(Nth(2, halves));
  const Term last = NoteListLast(g1);
  const Term first = Nth(1, g2);
  const Term pa = NotePitch(last);
  const Term pb = NotePitch(first);
  const int tb = NoteTie(first);
  // p2 across the middle with the tie flag set counts only if its two parts are equally long; with
  // unequal parts the result is x.
  if (length == 96 && pa == s.p2 && pb == s.p2 && tb == 1 && NoteLength(first) == NoteLength(last)) {
    return TermWrap(s.p2);
  }
  if (length == 96 && pa == s.p1 && pb == s.p1 && tb == 1 &&
      !TermListMember(s.p2, NoteListSummaryRecord(g1).sounding)) {
    return TermWrap(s.p2);
  }
  // An untied p2 on both sides wins whatever the two lengths are.
  if (length == 96 && pa == s.p2 && pb == s.p2 && tb == 0) {
    return TermWrap(s.p2);
  }
  return TermWrap(x);
}

// Takes the same out-and-back shape as HeldNeighbourFigure but without its tests on meter, first
// length and boundary, so it must stay behind it in the table.
bool ThreeRunFamilyNeighbourFigure(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (s.p1 != s.p3 || !IsStep(s.m12.distance)) {
    return false;
  }
  const Term notes = BridgedNotes(a);
  if (CountOf(notes) != 3) {
    return false;
  }
  const int l1 = NoteLength(Nth(1, notes));
  const int l2 = NoteLength(Nth(2, notes));
  const int l3 = NoteLength(Nth(3, notes));
  // The middle note is weighed against the outer two together: 36, 24, 36 gives p1, while 24, 48,
  // 24 is a tie and gives p2. x refers into s, so s must outlive it.
  const Term& x = l2 < l1 + l3 ? s.p1 : s.p2;
  const Term halves = NoteListCutAndGroup(a.length / 2, a.current);
  out = OneChord(a.length, HalfBoundaryTone(halves, a.length, s, x));
  return true;
}

bool RisingRunIntoNext(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  int gap = 0;
  if (!WholeBar(a) || !BoundaryGap(a.notes, a.cleanNext, gap) ||
      gap >= 96) {
    return false;
  }
  const Term n = FirstOfNext(a);
  // This text is built before n is known to hold a pitch; the IsEmpty test comes first in the
  // condition below so that a run with no fourth pitch is not examined.
  const Term run = Fmt("[%s,%s,%s,%s]", s.p1.c_str(), s.p2.c_str(), s.p3.c_str(), n.c_str());
  if (IsEmpty(n) || !NoteListStepwiseRun(run) || NoteListSemitoneRun(run) ||
      s.m12.direction != "U") {
    return false;
  }
  out = TwoTones(192, s.p1, s.p3);
  return true;
}

bool SemitonesUpHeldOn(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!BarOrHalf(a) || !NoteListStepwiseRun(a.runs) || BoundaryFlag(a.notes, a.cleanNext) == 0 ||
      !Is(s.m12, "U", 1) || !Is(s.m23, "U", 1)) {
    return false;
  }
  out = OneTone(a.length, s.p1);
  return true;
}

bool FifthThenStepsIntoNext(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  int gap = 0;
  if (!BoundaryGap(a.notes, a.cleanNext, gap) || !IsShorterThanQuarter(gap)) {
    return false;
  }
  const Term n = FirstOfNext(a);
  const Motion m3n = MotionOf(s.p3, n);
  const Term& d = s.m12.direction;
  // Naming U and D keeps out moves that agree only in having some other direction value.
  if (s.m12.distance != 7 || (d != "U" && d != "D") || s.m23.direction != d ||
      !IsStep(s.m23.distance) || m3n.direction != d || !IsStep(m3n.distance)) {
    return false;
  }
  // The shape alone is not enough: lengths other than 192 and 96 decline.
  if (a.length == 192) {
    out = TwoTones(192, s.p1, s.p2);
    return true;
  }
  if (a.length == 96) {
    out = OneTone(96, s.p1);
    return true;
  }
  return false;
}

// Needs the opposite boundary from several clauses above: a flag of 1 declines, yet the next span
// must begin within 48 ticks. The figure falls by 1, falls by 5 and is answered by a rise of 1.
bool FallingFourthAnswered(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  int gap = 0;
  if (BoundaryFlag(a.notes, a.cleanNext) == 1 || IsEmpty(a.cleanNext) ||
      !BoundaryGap(a.notes, a.cleanNext, gap) || gap >= 48) {
    return false;
  }
  const Term n = FirstOfNext(a);
  if (!Is(s.m12, "D", 1) || !Is(s.m23, "D", 5) || !Moves(s.p3, n, "U", 1)) {
    return false;
  }
  out = TwoTones(a.length, s.p1, s.p3);
  return true;
}

bool HeldDescentFromPrevious(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  // The boundary tested is the one with the previous span, hence the order of the arguments.
  if (!BarOrHalf(a) || ReadInt(Nth(1, a.record.lengths)) < a.length / 2 ||
      BoundaryFlag(a.cleanPrevious, a.notes) == 0 || !NoteListStepwiseRun(a.runs) ||
      NoteListSemitoneRun(a.runs) || s.m12.direction != "D" || !IsStep(s.m12.distance)) {
    return false;
  }
  const int d1 = NotePitchDuration(s.p1, a.current);
  const int d2 = NotePitchDuration(s.p2, a.current);
  const int d3 = NotePitchDuration(s.p3, a.current);
  // It does not matter which pitch is strictly longest, because a whole bar then takes p1.
  // Durations of 72, 72 and 48 have no single longest, so p1 and p3 are both kept.
  const bool oneLongest = (d1 > d2 && d1 > d3) || (d2 > d1 && d2 > d3) || (d3 > d1 && d3 > d2);
  if (a.length == 192 && oneLongest) {
    out = OneTone(192, s.p1);
  } else if (a.length == 96) {
    out = OneTone(96, s.p2);
  } else {
    out = TwoTones(a.length, s.p1, s.p3);
  }
  return true;
}

bool FallingTriad(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (!BarOrHalf(a) || !Is(s.m12, "D", 4) || !Is(s.m23, "D", 3) ||
      BoundaryFlag(a.notes, a.cleanNext) == 0) {
    return false;
  }
  out = TwoTones(a.length, s.p1, s.p2);
  return true;
}

// Applies at any meter and length, for example to a fall of 2 followed by a fall of 10.
bool StepDownSeventhDown(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (s.m12.direction != "D" || !IsStep(s.m12.distance) || s.m23.direction != "D" ||
      (s.m23.distance != 10 && s.m23.distance != 11)) {
    return false;
  }
  out = OneTone(a.length, s.p1);
  return true;
}

// Returns a pitch list, not a finished chord; LeapThenStepOnward wraps it. The third note's length
// is looked at first, then the size of the leap.
Term LeapStepTones(const FamilyArgs& a, int leap)
{
  const Term notes = RestFreeMerged(a.notes);
  const Term u = NotePitch(Nth(1, notes));
  const Term v = NotePitch(Nth(2, notes));
  const Term w = NotePitch(Nth(3, notes));
  const int l1 = NoteLength(Nth(1, notes));
  const int l2 = NoteLength(Nth(2, notes));
  const int l3 = NoteLength(Nth(3, notes));
  // Lengths 24, 24, 48 make the third note strictly longest, so total durations decide. With 48,
  // 24, 48 it only ties, and the second pitch is taken.
  if (l3 >= l1 && l3 >= l2) {
    if (l3 > l1 && l3 > l2) {
      return LongestPitches(PitchListDurations(a.runs, a.current));
    }
    return TermWrap(v);
  }
  const Term pair = Fmt("[%s,%s]", u.c_str(), v.c_str());
  if (leap == 3 || leap == 4) {
    return pair;
  }
  int gap = 0;
  // After a leap of 5 the pair survives only if the next span starts within 48 ticks, on a pitch 2
  // away from the third note; otherwise the first pitch stands alone.
  if (leap == 5 && BoundaryGap(a.notes, a.cleanNext, gap) && gap < 48 &&
      PitchDistance(NotePitch(NoteListFirstSounding(a.cleanNext)), w) == 2) {
    return pair;
  }
  return TermWrap(u);
}

bool LeapThenStepOnward(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  if (IsRest(Nth(1, a.record.pitches)) || BoundaryFlag(a.cleanPrevious, a.notes) == 0 ||
      s.m12.direction != s.m23.direction || (s.m12.direction != "U" && s.m12.direction != "D") ||
      s.m12.distance <= 2 || s.m23.distance >= 3) {
    return false;
  }
  out = OneChord(a.length, LeapStepTones(a, s.m12.distance));
  return true;
}

bool DottedSixteenthRun(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  // The rhythm is compared as text, so spacing counts; the seven lengths add up to 96.
  if (a.meter != "(4/4)" || a.length != 96 || a.record.lengths != "[24,6,6,12,18,6,24]" ||
      !NoteListStepwiseRun(a.runs) || NoteListSemitoneRun(a.runs)) {
    return false;
  }
  out = TwoTones(96, s.p1, s.p3);
  return true;
}

// Guards ThirdLeapRules, which checks none of this itself: a whole bar, a first move of 3 or 4,
// and outer pitches 1, 2 or 12 apart.
bool ThirdLeapClause(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  const int d13 = PitchDistance(s.p1, s.p3);
  if (!WholeBar(a) || BoundaryFlag(a.notes, a.cleanNext) == 1 ||
      (s.m12.distance != 3 && s.m12.distance != 4) || (d13 != 1 && d13 != 2 && d13 != 12)) {
    return false;
  }
  return ThirdLeapRules(a.runs, a.notes, out);
}

bool ApproachedSecondAndFourth(const FamilyArgs& a, Term& out)
{
  const Shape s = ShapeOf(a);
  const Term n = NotePitch(Nth(1, a.nextStart));
  if (IsEmpty(n) || !StepBetweenTest(s.p2, s.p3, n)) {
    return false;
  }
  Term names;
  PitchListSortedNames(a.runs, names);
  if (CountOf(names) != 3) {
    return false;
  }
  const Term c1 = Nth(1, names);
  const Term c2 = Nth(2, names);
  const Term c3 = Nth(3, names);
  // The sorted names must form i2 and i4 above the first, and the runs must sound in that same
  // order, so a reordering of the same three names declines.
  if (IntervalNameBetween(c1, c2) != "i2" || IntervalNameBetween(c1, c3) != "i4" ||
      PitchName(s.p1) != c1 || PitchName(s.p2) != c2 || PitchName(s.p3) != c3) {
    return false;
  }
  out = TwoTones(a.length, s.p2, s.p3);
  return true;
}

// Shapes overlap, so the order of entries can decide the result: a rise of 7 with a fall of 2 fits
// both FifthUpStepDown and LeapUpStepDownHeldOn.
const Clause<FamilyArgs> kThreeRunClauses[] = {
    {"FifthUpStepDown", FifthUpStepDown},
    {"LeapUpStepDownHeldOn", LeapUpStepDownHeldOn},
    {"StepUpThirdDown", StepUpThirdDown},
    {"SemitoneUpThirdDown", SemitoneUpThirdDown},
    {"HeldStepThenLeap", HeldStepThenLeap},
    {"TiedAcrossTheMiddle", TiedAcrossTheMiddle},
    {"ThirdDownSemitoneUp", ThirdDownSemitoneUp},
    {"FifthDownStepUp", FifthDownStepUp},
    {"HeldNeighbourFigure", HeldNeighbourFigure},
    {"NeighbourFigure", ThreeRunFamilyNeighbourFigure},
    {"RisingRunIntoNext", RisingRunIntoNext},
    {"SemitonesUpHeldOn", SemitonesUpHeldOn},
    {"FifthThenStepsIntoNext", FifthThenStepsIntoNext},
    {"FallingFourthAnswered", FallingFourthAnswered},
    {"HeldDescentFromPrevious", HeldDescentFromPrevious},
    {"FallingTriad", FallingTriad},
    {"StepDownSeventhDown", StepDownSeventhDown},
    {"LeapThenStepOnward", LeapThenStepOnward},
    {"DottedSixteenthRun", DottedSixteenthRun},
    {"ThirdLeapClause", ThirdLeapClause},
    {"AssignedSegmentRules", AssignedSegmentRules},
    {"DistinctThreeRules", DistinctThreeRules},
    {"DupleGridRules", DupleGridRules},
    {"ReleasedRunRule", ReleasedRunRule},
    {"ApproachedSecondAndFourth", ApproachedSecondAndFourth},
};

}  // namespace

bool ThreeRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("ThreeRunFamily", kThreeRunClauses, args, out);
}

}  // namespace chordrules
