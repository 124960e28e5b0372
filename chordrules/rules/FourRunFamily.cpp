/*
 * Proposes chords for a span of four pitch runs by matching its melodic shape against a table of
 * clauses. FourRunFamily hands the table and the arguments to RunClauses. Most clauses build a
 * Four with FourOf, test intervals, repeated pitches, meter, length and the links to neighbouring
 * spans, then write chord text to out or leave the decision to a chooser. They keep no state, and
 * a false result means that the shape did not fit or a chooser declined. Distances count
 * semitones, so 5 is a fourth and 7 a fifth. The shapes overlap, so the order of the table is part
 * of the rules.
 */
#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/FourRunChoosers.h"
#include "chordrules/rules/FourRunGridClauses.h"
#include "chordrules/rules/FourRunToneChecks.h"
#include "chordrules/rules/NeighbourToneReduction.h"
#include "chordrules/rules/RuleBaseOps.h"
#include "chordrules/rules/SpanShapes.h"
#include "chordrules/rules/ThreeRunRules.h"

namespace chordrules {

namespace {

// Holds the motions between neighbouring runs. Motions across runs, such as p1 to p3, are worked
// out in the clauses that need them.
struct Four {
  FourRunShape s;
  Motion m12, m23, m34;
};

// Copies the first four runs without checking how many there are. The value is rebuilt on each
// call, so a clause may change its copy, as C27 does, without affecting another.
Four FourOf(const FamilyArgs& a)
{
  Four f;
  f.s = {Nth(1, a.runs), Nth(2, a.runs), Nth(3, a.runs), Nth(4, a.runs), a.current, a.notes,
         a.length};
  f.m12 = MotionOf(f.s.p1, f.s.p2);
  f.m23 = MotionOf(f.s.p2, f.s.p3);
  f.m34 = MotionOf(f.s.p3, f.s.p4);
  return f;
}

// Accepts any distance that IsStep does, whereas Is with a number demands one exact distance.
bool StepIn(const Motion& m, const char* direction)
{
  return m.direction == direction && IsStep(m.distance);
}

bool FourFour(const FamilyArgs& a)
{
  return a.meter == "(4/4)";
}

// BoundaryFlag takes the earlier span first. C12 and C40 ask the same question about the preceding
// span by putting cleanPrevious in front.
bool LinkedToNext(const FamilyArgs& a)
{
  return BoundaryFlag(a.notes, a.cleanNext) == 1;
}

// Measures by pitch over Cur, not by run over a.notes. Two runs of the same pitch therefore report
// the same figure: when p2 = p4, Dur of p2 already stands for both and must not be added twice.
int Dur(const FamilyArgs& a, const Term& p)
{
  return NotePitchDuration(p, a.current);
}

// Looks for the first sounding note, unlike the clauses that read the first entry of cleanNext
// directly.
Term FirstSoundingOf(const Term& notes)
{
  return NotePitch(NoteListFirstSounding(notes));
}

// The tie and the pitch must both be on the first entry, so a next span that is empty or opens on
// another pitch fails.
bool NextOpensTiedOn(const FamilyArgs& a, const Term& pitch)
{
  const Term first = Nth(1, a.cleanNext);
  return !IsEmpty(a.cleanNext) && NoteTie(first) == 1 && NotePitch(first) == pitch;
}

Term Pitches3(const Term& a, const Term& b, const Term& c)
{
  return List3(a, b, c);
}

// p3 wins when its duration equals that of p1; it has to be strictly shorter for the answer to
// become [p1,p2].
bool C1StepBetweenReturn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || f.s.p2 != f.s.p4 || !StepBetweenTest(f.s.p1, f.s.p2, f.s.p3) ||
      !LinkedToNext(a)) {
    return false;
  }
  out = Dur(a, f.s.p3) < Dur(a, f.s.p1) ? TwoTones(a.length, f.s.p1, f.s.p2)
                                        : OneTone(a.length, f.s.p3);
  return true;
}

// The three motions lead back to the first pitch: C, D, A, C moving on to B flat gives [A,C].
bool C2FourthDownIntoNext(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!Is(f.m12, "U", 2) || !Is(f.m23, "D", 5) || !Is(f.m34, "U", 3) || IsEmpty(a.cleanNext) ||
      !ShortGap(a.notes, a.cleanNext) || !Moves(f.s.p4, FirstSoundingOf(a.cleanNext), "D", 2)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p3, f.s.p4);
  return true;
}

// D, C, G, D with the last D tied into the next span gives [G,D].
bool C3FifthUpTiedOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || f.s.p1 != f.s.p4 || !Is(f.m12, "D", 2) || !Is(f.m23, "U", 7) ||
      !Is(f.m34, "D", 5) || !NextOpensTiedOn(a, f.s.p4)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p3, f.s.p4);
  return true;
}

// p3 has to lie a step above p1 while p2 lies a step below it, as in D, C, E, C. The first note
// must also pass the held test over the full 192.
bool C4HeldFirstUpperNeighbour(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Motion m13 = MotionOf(f.s.p1, f.s.p3);
  if (!FourFour(a) || a.length != 192 || f.s.p2 != f.s.p4 || !StepIn(f.m12, "D") ||
      f.m23.direction != "U" || f.m23.distance <= 2 || !StepIn(m13, "U") || !LinkedToNext(a) ||
      FirstNoteHeldTest(a.notes, 192) != 1) {
    return false;
  }
  out = OneTone(192, f.s.p1);
  return true;
}

// The last run falls from the repeated pitch to something other than p2, as in D, C, D, A, which
// gives D. C35 takes the linked form in which the last run steps up.
bool C5FallingNeighbourHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || f.s.p1 != f.s.p3 || f.s.p2 == f.s.p4 || !StepIn(f.m12, "D") ||
      f.m34.direction != "D" || !LinkedToNext(a)) {
    return false;
  }
  out = OneTone(a.length, f.s.p1);
  return true;
}

// Each falling third fills one half: E, C, D, B flat over 192 gives [E,C] for 96 and [D,B flat]
// for 96.
bool C6ThirdsInHalves(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || !Is(f.m12, "D", 4) || !Is(f.m23, "U", 2) || !Is(f.m34, "D", 4)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]],[%d,[%s,%s]]]", a.length / 2, f.s.p1.c_str(), f.s.p2.c_str(),
            a.length / 2, f.s.p3.c_str(), f.s.p4.c_str());
  return true;
}

// Four merged notes are required so that each length belongs to one run. The lengths of notes 1
// and 3 are then weighed against those of 2 and 4, and the chooser may still decline.
bool C7ScaleRunAlternating(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term notes = RestFreeMerged(a.notes);
  if (!ScaleRun(a.runs) || !LinkedToNext(a) || CountOf(notes) != 4) {
    return false;
  }
  const int l[4] = {NoteLength(Nth(1, notes)), NoteLength(Nth(2, notes)),
                    NoteLength(Nth(3, notes)), NoteLength(Nth(4, notes))};
  return AlternateNotesChoice(l[0] + l[2], l[1] + l[3], f.s, notes, out);
}

// Covers linked rising scales that C7, listed earlier, also accepts but may decline.
bool C8RisingScaleHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || a.length != 192 || !ScaleRun(a.runs) || f.m12.direction != "U" ||
      !LinkedToNext(a)) {
    return false;
  }
  out = TwoTones(192, f.s.p1, f.s.p3);
  return true;
}

// The last run is not tested; the next span must instead answer p3 a semitone higher. C, B, F
// sharp, any fourth run and then G gives [C,F sharp].
bool C9FourthDownAnswered(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!Is(f.m12, "D", 1) || !Is(f.m23, "D", 5) || !LinkedToNext(a) || IsEmpty(a.cleanNext) ||
      !Moves(f.s.p3, FirstSoundingOf(a.cleanNext), "U", 1)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p3);
  return true;
}

bool C10ThirdDownThenSteps(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!BarOrHalf(a) || f.m12.direction != "D" || (f.m12.distance != 3 && f.m12.distance != 4) ||
      !StepIn(f.m23, "D") || !StepIn(f.m34, "D") || !LinkedToNext(a)) {
    return false;
  }
  // p1 stays in the chord and the longest of the other three joins it. Durations 24, 24, 48 for
  // p2, p3, p4 give [p1,p4], while 48, 48, 24 has no single longest and falls back to [p1,p3].
  const Term items = Fmt("[[%s,%d],[%s,%d],[%s,%d]]", f.s.p2.c_str(), Dur(a, f.s.p2),
                         f.s.p3.c_str(), Dur(a, f.s.p3), f.s.p4.c_str(), Dur(a, f.s.p4));
  const Term best = PairListFirstMax(items);
  if (!IsEmpty(best) && PairListCountOfSecond(best, items) == 1) {
    out = TwoTones(a.length, f.s.p1, Nth(1, best));
  } else {
    out = TwoTones(a.length, f.s.p1, f.s.p3);
  }
  return true;
}

// The semitone up into the next span returns to p3: G, F, E flat, D and then E flat gives G.
bool C11FallingIntoSemitone(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || !Is(f.m12, "D", 2) || !Is(f.m23, "D", 2) || !Is(f.m34, "D", 1) ||
      IsEmpty(a.cleanNext) || !ShortGap(a.notes, a.cleanNext) ||
      !Moves(f.s.p4, NotePitch(Nth(1, a.cleanNext)), "U", 1)) {
    return false;
  }
  out = OneTone(a.length, f.s.p1);
  return true;
}

// The run has to be linked to the span before it and not to the one after; linked falling scales
// are left to other clauses.
bool C12FallingScaleFromPrevious(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!ScaleRun(a.runs) || f.m12.direction != "D" || BoundaryFlag(a.cleanPrevious, a.notes) != 1 ||
      LinkedToNext(a)) {
    return false;
  }
  const Term notes = RestFreeMerged(a.notes);
  if (CountOf(notes) != 4) {
    return false;
  }
  // The order follows the merged notes, but each value is the pitch's duration in Cur, which is
  // what NoteDurationChoice compares.
  int d[4];
  for (int i = 0; i < 4; ++i) {
    d[i] = Dur(a, NotePitch(Nth(i + 1, notes)));
  }
  Term x;
  if (!NoteDurationChoice(Nth(2, a.nextStart), f.s, d, x)) {
    return false;
  }
  out = OneChord(a.length, x);
  return true;
}

// A chromatic run is represented by its two ends.
bool C13SemitoneRunHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!NoteListSemitoneRun(a.runs) || !LinkedToNext(a)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p4);
  return true;
}

// Equal directions alone would also admit runs that do not move, so the first one must be up or
// down.
bool SameWay(const Four& f)
{
  return (f.m12.direction == "U" || f.m12.direction == "D") && f.m12.direction == f.m23.direction &&
         f.m23.direction == f.m34.direction;
}

// Leaves out p2, the note passed between p1 and p3: C, D, E, A gives [C,E,A], and the falling E,
// D, C, G gives [E,C,G].
bool C14StepsThenFourth(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!BarOrHalf(a) || f.m12.distance != 2 || f.m23.distance != 2 || f.m34.distance != 5 ||
      !SameWay(f)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s,%s]]]", a.length, f.s.p1.c_str(), f.s.p3.c_str(), f.s.p4.c_str());
  return true;
}

// Mirrors C14 with the fourth in front, so p3 is the note left out: C, F, G, A gives [C,F,A].
bool C15FourthThenSteps(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!BarOrHalf(a) || f.m12.distance != 5 || f.m23.distance != 2 || f.m34.distance != 2 ||
      !SameWay(f)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s,%s]]]", a.length, f.s.p1.c_str(), f.s.p2.c_str(), f.s.p4.c_str());
  return true;
}

// The last sounding pitch of the previous span must extend the scale backwards. After G, the run
// A, B, C, D has distances 2, 1, 2 and gives [A,C]; after F, the run G, A, B, C has 2, 2, 1 and
// gives [A,C] as its second and fourth notes.
bool C16ScaleFromPrevious(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || a.length != 96 || IsEmpty(a.cleanPrevious) ||
      !ShortGap(a.cleanPrevious, a.notes)) {
    return false;
  }
  const Term q = NotePitch(NoteListLastSounding(a.cleanPrevious));
  if (IsEmpty(q) || !ScaleRun(Prepended(q, a.runs))) {
    return false;
  }
  const bool pattern = f.m12.distance == 2 && f.m23.distance == 1 && f.m34.distance == 2;
  out = pattern ? TwoTones(96, f.s.p1, f.s.p3) : TwoTones(96, f.s.p2, f.s.p4);
  return true;
}

// The leap must continue in the direction of the scale. C18 accepts a similar shape but answers
// with the leap itself, because there the next span opens tied on p4.
bool C17ScaleThenLeapHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!BarOrHalf(a) || !ScaleRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) ||
      f.m34.direction != f.m23.direction || f.m34.distance <= 2 || !LinkedToNext(a)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p3);
  return true;
}

bool C18StepsThenLeapTiedOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || !NoteListStepwiseRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) ||
      f.m34.direction != f.m12.direction || f.m34.distance <= 2 || !NextOpensTiedOn(a, f.s.p4)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p3, f.s.p4);
  return true;
}

// B, C, D, E flat gives [B,D].
bool C19RisingSemitoneTone(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || !Is(f.m12, "U", 1) || !Is(f.m23, "U", 2) || !Is(f.m34, "U", 1)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p3);
  return true;
}

// Joins the notes with the next span before taking runs, so a pitch carried over the boundary
// counts once. The position test picks the half that looks forward; C21 uses the opposite result
// and looks back.
bool C20HalfWithNext(const FamilyArgs& a, Term& out)
{
  if (!FourFour(a) || a.length != 96 || IsEmpty(a.cleanNext) ||
      FractionPlusHalf(Nth(2, a.nextStart)).whole != 1) {
    return false;
  }
  const Term q = NoteListPitchRuns(TermListAppend(a.notes, a.cleanNext));
  if (CountOf(q) != 4 || !LeapThenStepsTest(q)) {
    return false;
  }
  out = TwoTones(96, Nth(1, q), Nth(2, q));
  return true;
}

bool C21HalfWithPrevious(const FamilyArgs& a, Term& out)
{
  if (!FourFour(a) || a.length != 96 || FractionPlusHalf(Nth(2, a.nextStart)).whole == 1) {
    return false;
  }
  // The previous span may add one run too many. Five joined runs are cut to the first four, which
  // drops a run at the end of the current span; any other number declines.
  Term q = NoteListPitchRuns(TermListAppend(a.cleanPrevious, a.notes));
  if (CountOf(q) == 5) {
    Term ignored;
    TermListTake(q, 4, q, ignored);
  }
  if (CountOf(q) != 4 || !LeapThenStepsTest(q)) {
    return false;
  }
  out = TwoTones(96, Nth(1, q), Nth(2, q));
  return true;
}

// The previous span must consist of one leap, and its second pitch must start a scale through p1,
// p2 and p3. After G, C, the run B, A, G, A gives B for a 96 span and A for other lengths.
bool C22ReturnAfterLeapIn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (f.s.p2 != f.s.p4 || f.m12.direction != "D" || !ShortGap(a.cleanPrevious, a.notes)) {
    return false;
  }
  const Term r = NoteListPitchRuns(a.cleanPrevious);
  if (CountOf(r) != 2 || PitchDistance(Nth(1, r), Nth(2, r)) <= 2) {
    return false;
  }
  const Term run = Fmt("[%s,%s,%s,%s]", Nth(2, r).c_str(), f.s.p1.c_str(), f.s.p2.c_str(),
                       f.s.p3.c_str());
  if (!ScaleRun(run)) {
    return false;
  }
  out = a.length == 96 ? OneTone(96, f.s.p1) : OneTone(a.length, f.s.p4);
  return true;
}

// The shape is tested on the notes left after NeighbourToneReduction, so a decorated turn can
// match too.
bool C23ReducedTurnIntoNext(const FamilyArgs& a, Term& out)
{
  if (!BarOrHalf(a) || !ShortGap(a.notes, a.cleanNext) || IsEmpty(a.cleanNext)) {
    return false;
  }
  const Term q = NoteListPitchRuns(NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext));
  if (CountOf(q) != 4) {
    return false;
  }
  const Term q1 = Nth(1, q);
  const Term q2 = Nth(2, q);
  const Term q3 = Nth(3, q);
  const Term q4 = Nth(4, q);
  const Motion m23 = MotionOf(q2, q3);
  if (!StepIn(MotionOf(q1, q2), "D") || m23.direction != "D" ||
      (m23.distance != 3 && m23.distance != 4) || MotionOf(q3, q4).direction != "U" ||
      !ScaleRun(Pitches3(q3, q4, FirstSoundingOf(a.cleanNext)))) {
    return false;
  }
  // The durations still come from Cur, not from the reduced notes. On equal sums the outer pair
  // [q1,q4] wins.
  out = Dur(a, q1) + Dur(a, q4) < Dur(a, q2) + Dur(a, q3) ? TwoTones(a.length, q2, q3)
                                                          : TwoTones(a.length, q1, q4);
  return true;
}

// D, C, G, C gives [C,G]; the opening D stays out of the chord.
bool C24StepDownFourthDown(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!BarOrHalf(a) || f.s.p2 != f.s.p4 || !Is(f.m12, "D", 2) || !Is(f.m23, "D", 5)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p2, f.s.p3);
  return true;
}

// The previous span may reach p1 from a third above or below, since PitchDistance is used without
// a direction.
bool C25ThirdApproachNeighbour(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (f.s.p2 != f.s.p4 || !NoteListStepwiseRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) ||
      f.m12.direction != "D" || IsEmpty(a.cleanPrevious) || !ShortGap(a.cleanPrevious, a.notes)) {
    return false;
  }
  const int d = PitchDistance(NotePitch(NoteListLastSounding(a.cleanPrevious)), f.s.p1);
  if (d != 3 && d != 4) {
    return false;
  }
  // The figure for p2 also covers p4. With 24 for p1, 24 for p3 and 48 for p2 the sums are equal,
  // and the answer is [p1,p3].
  out = Dur(a, f.s.p1) + Dur(a, f.s.p3) < Dur(a, f.s.p2) ? OneTone(a.length, f.s.p2)
                                                         : TwoTones(a.length, f.s.p1, f.s.p3);
  return true;
}

bool C26ReturnRunOnBeats(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  Term steps;
  const Term n = NotePitch(Nth(1, a.cleanNext));
  if (!FourFour(a) || a.length != 192 || IsEmpty(a.cleanNext) ||
      !ReturnRunTest(f.s.p1, f.s.p2, f.s.p3, f.s.p4, n, steps) || f.m12.direction != "D") {
    return false;
  }
  // The fourth note must start at tick 96, the middle of the span. Lengths 48, 24, 24, 96 compare
  // 72 with 120 and give the second note; if the last note lasts 48 and a rest follows, 72 meets
  // 72 and the first and third notes are taken.
  const Term onsets = BridgedSoundingOnsets(a.notes);
  const Term notes = RestFreeMerged(a.notes);
  if (CountOf(onsets) != 4 || NoteLength(Nth(4, onsets)) != 96 || CountOf(notes) != 4) {
    return false;
  }
  const int l1 = NoteLength(Nth(1, notes));
  const int l2 = NoteLength(Nth(2, notes));
  const int l3 = NoteLength(Nth(3, notes));
  const int l4 = NoteLength(Nth(4, notes));
  out = l1 + l3 < l2 + l4 ? OneTone(192, NotePitch(Nth(2, notes)))
                          : TwoTones(192, NotePitch(Nth(1, notes)), NotePitch(Nth(3, notes)));
  return true;
}

// The scale carries on past the repeated pitch, away from the neighbour: D, C, D, E fits.
bool NeighbourThenScale(const Four& f)
{
  return f.s.p1 == f.s.p3 && IsStep(f.m12.distance) &&
         ScaleRun(Pitches3(f.s.p2, f.s.p3, f.s.p4));
}

// A half span that HeldPitchChoice declines can still match C28, which has the same shape test and
// no limit on length.
bool C27HeldPitchHalf(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || a.length != 96 || !NeighbourThenScale(f)) {
    return false;
  }
  FourRunShape s = f.s;
  s.length = 96;
  return HeldPitchChoice(a.previous, Nth(2, a.nextStart), s, out);
}

bool C28MelodyRhythm(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  return FourFour(a) && NeighbourThenScale(f) && MelodyRhythmChoice(f.s, out);
}

// The scale must run on into the next span's first sounding pitch: D, C, D, E and then F gives D.
// The emptiness of n is checked before it is built into the run.
bool C29LowerNeighbourIntoScale(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term n = FirstSoundingOf(a.cleanNext);
  if (!BarOrHalf(a) || f.s.p1 != f.s.p3 || !StepIn(f.m12, "D") || !ShortGap(a.notes, a.cleanNext) ||
      IsEmpty(n) ||
      !ScaleRun(Fmt("[%s,%s,%s,%s]", f.s.p2.c_str(), f.s.p3.c_str(), f.s.p4.c_str(), n.c_str()))) {
    return false;
  }
  out = OneTone(a.length, f.s.p1);
  return true;
}

// The previous span must not end on p1; otherwise the clause declines. The comparison uses its
// last note, not its last sounding one.
bool C30ReturnRunAgainstPrevious(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term n = FirstSoundingOf(a.cleanNext);
  Term steps;
  if (!BarOrHalf(a) || IsEmpty(a.cleanNext) ||
      !ReturnRunTest(f.s.p1, f.s.p2, f.s.p3, f.s.p4, n, steps) || !StepIn(f.m12, "D") ||
      !ShortGap(a.notes, a.cleanNext) || IsEmpty(a.cleanPrevious) ||
      NotePitch(NoteListLast(a.cleanPrevious)) == f.s.p1) {
    return false;
  }
  out = OneTone(a.length, f.s.p3);
  return true;
}

// D, C, B flat, D with lengths 48 and 24 for the first two notes gives D. The second note wins as
// soon as it is no shorter than the first.
bool C31FallingTurnHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term notes = RestFreeMerged(a.notes);
  if (f.s.p1 != f.s.p4 || !StepIn(f.m12, "D") || !Is(f.m23, "D", 2) || f.m34.direction != "U" ||
      !LinkedToNext(a)) {
    return false;
  }
  out = NoteLength(Nth(2, notes)) < NoteLength(Nth(1, notes)) ? OneTone(a.length, f.s.p1)
                                                              : OneTone(a.length, f.s.p2);
  return true;
}

// OuterNoteChoice may write two halves of 96, hence the fixed length. Dur of p4 includes p2: a Cur
// of 96, 48, 24, 24 compares 96 for p1 with 48 + 24 = 72 for p4 and gives p1.
bool C32ReturningPitchOuterNotes(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || a.length != 192 || !ReturningPitch(f.s) ||
      (NoteLength(Nth(1, a.current)) != 96 && NoteLength(NoteListLast(a.current)) != 96)) {
    return false;
  }
  OuterNoteChoice(f.s, Dur(a, f.s.p1), Dur(a, f.s.p4), out);
  return true;
}

// The record's lengths are compared as text, so spacing and order must match exactly. In both
// rhythms the first three entries make 96, which puts the fourth at the start of the second half.
// The same pitch is written as two separate chords, one per half.
bool C33NeighbourInDottedRhythm(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || a.length != 192 || f.s.p2 != f.s.p4 ||
      !NoteListStepwiseRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) || f.m12.direction != "D" ||
      LinkedToNext(a) ||
      (a.record.lengths != "[48,24,24,48,48]" && a.record.lengths != "[48,24,24,96]")) {
    return false;
  }
  out = Fmt("[[96,[%s]],[96,[%s]]]", f.s.p2.c_str(), f.s.p2.c_str());
  return true;
}

// Dur of p2 covers p4 as well, so p3 has to last at least as long as both together to be chosen.
bool C34LeapDownNeighbourHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || f.s.p2 != f.s.p4 || f.m12.direction != "D" || f.m12.distance <= 2 ||
      !StepIn(f.m23, "D") || !LinkedToNext(a)) {
    return false;
  }
  out = Dur(a, f.s.p3) < Dur(a, f.s.p2) ? OneTone(a.length, f.s.p2) : OneTone(a.length, f.s.p3);
  return true;
}

// The neighbour lies below and the last run steps up, as in D, C, D, E. Four equal lengths give D,
// because [p2,p4] needs strictly more time than the repeated pitch.
bool C35LowerNeighbourHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term notes = RestFreeMerged(a.notes);
  if (!FourFour(a) || f.s.p1 != f.s.p3 || !StepIn(f.m12, "D") || !StepIn(f.m34, "U") ||
      !LinkedToNext(a) || CountOf(notes) != 4) {
    return false;
  }
  const int l1 = NoteLength(Nth(1, notes));
  const int l2 = NoteLength(Nth(2, notes));
  const int l3 = NoteLength(Nth(3, notes));
  const int l4 = NoteLength(Nth(4, notes));
  out = l1 + l3 < l2 + l4 ? TwoTones(a.length, f.s.p2, f.s.p4) : OneTone(a.length, f.s.p1);
  return true;
}

// The three rising pitches must also match one of the distance keys known to PairListSelectByKeys.
// p3 takes part in that test but not in the answer, where p4 alone fills the second half.
bool C36ArpeggioThenStep(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || a.length != 192 || f.m12.direction != "U" || f.m23.direction != "U" ||
      !StepIn(f.m34, "D")) {
    return false;
  }
  Term triples;
  TermListTriples(Pitches3(f.s.p1, f.s.p2, f.s.p3), triples);
  if (IsEmpty(PairListSelectByKeys(NoteTripleDistances(triples)))) {
    return false;
  }
  out = Fmt("[[96,[%s,%s]],[96,[%s]]]", f.s.p1.c_str(), f.s.p2.c_str(), f.s.p4.c_str());
  return true;
}

// C, D, E, B with B tied on gives [C,E], or [D,B] when Cur begins with a rest. LeadingRestChoice
// returns a bare pitch list, so OneChord has to add the length.
bool C37ScaleThenFourthTiedOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (!FourFour(a) || !ScaleRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) || f.m12.direction != "U" ||
      !Is(f.m34, "D", 5) || !NextOpensTiedOn(a, f.s.p4)) {
    return false;
  }
  out = OneChord(a.length, LeadingRestChoice(f.s));
  return true;
}

// C, D, C, B flat moving on to A gives C.
bool C38UpperNeighbourIntoNext(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (f.s.p1 != f.s.p3 || !Is(f.m12, "U", 2) || !Is(f.m34, "D", 2) || !LinkedToNext(a) ||
      !ShortGap(a.notes, a.cleanNext) || IsEmpty(a.cleanNext) ||
      !Moves(f.s.p4, FirstSoundingOf(a.cleanNext), "D", 1)) {
    return false;
  }
  out = OneTone(a.length, f.s.p1);
  return true;
}

// The last step turns back, and the outer pitches must still be more than 2 apart. Motions of 1
// up, 3 up and 2 down leave 2 and decline.
bool C39StepLeapStepHalves(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term& d = f.m12.direction;
  const int d14 = PitchDistance(f.s.p1, f.s.p4);
  if (!BarOrHalf(a) || !IsStep(f.m12.distance) || (f.m23.distance != 3 && f.m23.distance != 4) ||
      !IsStep(f.m34.distance) || (d != "U" && d != "D") || f.m23.direction != d ||
      f.m34.direction == d || f.m34.direction == "H" || d14 <= 2) {
    return false;
  }
  // One note filling the first half offers no pair to choose from, so the clause leaves such spans
  // alone.
  const Term first = Nth(1, NoteListCutAndGroup(a.length / 2, a.notes));
  if (NoteListSummaryRecord(first).count == 1) {
    return false;
  }
  return HalfMeasureChoice(f.s, out);
}

// NoteLengthChoice yields a bare pitch list in x, which OneChord wraps with the length.
bool C40NeighbourReturnLengths(const FamilyArgs& a, Term& out)
{
  if (!BarOrHalf(a) || BoundaryFlag(a.cleanPrevious, a.notes) != 1 ||
      !NeighbourReturnTest(a.type, a.runs)) {
    return false;
  }
  Term x;
  if (!NoteLengthChoice(a.current, RestFreeMerged(a.notes), a.runs, a.length, a.notes, x)) {
    return false;
  }
  out = OneChord(a.length, x);
  return true;
}

// p1 and p2 form the chord, so seconds and sevenths between them are refused. The line must leave
// p3 in the direction in which it arrived: C, A, C, D and then E gives [C,A].
bool C41ReturnThenStepsIntoNext(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term name = IntervalRecordOfPitchPair(f.s.p1, f.s.p2).name;
  const Term n = FirstSoundingOf(a.cleanNext);
  if (!BarOrHalf(a) || f.s.p1 != f.s.p3 || f.s.p1 == f.s.p2 || name == "i2" || name == "i2b" ||
      name == "i7" || name == "i7b" || IsEmpty(a.cleanNext) || !ShortGap(a.notes, a.cleanNext) ||
      IsEmpty(n) || !NoteListStepwiseRun(Pitches3(f.s.p3, f.s.p4, n)) ||
      f.m23.direction != f.m34.direction) {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p2);
  return true;
}

// Passes the time of p2, which already includes p4, against that of p1 and p3. The direction must
// be down; C43 takes the rising form without weighing durations.
bool C42MiddleTone(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (f.s.p2 != f.s.p4 || !LinkedToNext(a) ||
      !NoteListStepwiseRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) || f.m12.direction != "D") {
    return false;
  }
  return MiddleToneChoice(a.runs, a.notes, Dur(a, f.s.p2), Dur(a, f.s.p1) + Dur(a, f.s.p3),
                          a.length, out);
}

bool C43RisingNeighbourHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (f.s.p2 != f.s.p4 || !LinkedToNext(a) || !ScaleRun(Pitches3(f.s.p1, f.s.p2, f.s.p3)) ||
      f.m12.direction != "U") {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p3);
  return true;
}

bool C44ThirdLeap(const FamilyArgs& a, Term& out)
{
  if (!FourFour(a) || a.length != 192 || (a.type != 3 && a.type != 4)) {
    return false;
  }
  // In a linked span the last run is set aside and the first three are judged, so four runs are
  // needed there and three in an unlinked span.
  Term r = a.runs;
  if (LinkedToNext(a)) {
    Term ignored;
    TermListTake(a.runs, CountOf(a.runs) - 1, r, ignored);
  }
  // The second pitch must be a third from the first, and the third pitch a semitone, a tone or an
  // octave from it. ThirdLeapRules may still decline.
  const int ab = PitchDistance(Nth(1, r), Nth(2, r));
  const int ac = PitchDistance(Nth(1, r), Nth(3, r));
  if (CountOf(r) != 3 || (ab != 3 && ab != 4) || (ac != 1 && ac != 2 && ac != 12)) {
    return false;
  }
  return ThirdLeapRules(r, a.notes, out);
}

// Refuses falls of 1, 2, 10 and 11, that is, seconds and sevenths, so the repeated pitch and the
// one below it can belong together. D, B, D, E fits.
bool ReturnShape(const Term& q)
{
  const Motion m12 = MotionOf(Nth(1, q), Nth(2, q));
  const int d = m12.distance;
  return CountOf(q) == 4 && Nth(1, q) == Nth(3, q) && m12.direction == "D" && d != 1 && d != 2 &&
         d != 10 && d != 11 && IsStep(PitchDistance(Nth(3, q), Nth(4, q)));
}

// The answer is the pitch that follows the return, which may come from the next span because the
// runs are taken from the joined notes.
bool C45HalfReturnWithNext(const FamilyArgs& a, Term& out)
{
  if (!FourFour(a) || a.length != 96 || IsEmpty(a.cleanNext) ||
      FractionPlusHalf(Nth(2, a.nextStart)).whole != 1) {
    return false;
  }
  const Term q = NoteListPitchRuns(TermListAppend(a.notes, a.cleanNext));
  if (!ReturnShape(q)) {
    return false;
  }
  out = OneTone(96, Nth(4, q));
  return true;
}

// Takes the position that C45 refuses and joins the previous span instead. Unlike C21 it does not
// cut a fifth run, so five joined runs decline.
bool C46HalfReturnWithPrevious(const FamilyArgs& a, Term& out)
{
  if (!FourFour(a) || a.length != 96 || IsEmpty(a.cleanNext) ||
      FractionPlusHalf(Nth(2, a.nextStart)).whole == 1) {
    return false;
  }
  const Term q = NoteListPitchRuns(TermListAppend(a.cleanPrevious, a.notes));
  if (!ReturnShape(q)) {
    return false;
  }
  out = OneTone(96, Nth(4, q));
  return true;
}

// p1 and p3 are the same pitch and carry the same total, and the earlier of equal items wins.
// Totals of 96 for p1, 48 for p2 and 48 for p4 give p1.
bool C47LongestOfLeapReturn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const int d = f.m12.distance;
  if (!FourFour(a) || a.length != 192 || !LinkedToNext(a) || f.s.p1 != f.s.p3 ||
      f.m12.direction != "D" || d == 1 || d == 2 || d == 10 || d == 11 ||
      !IsStep(f.m34.distance)) {
    return false;
  }
  const Term items = Fmt("[[%s,%d],[%s,%d],[%s,%d],[%s,%d]]", f.s.p1.c_str(), Dur(a, f.s.p1),
                         f.s.p2.c_str(), Dur(a, f.s.p2), f.s.p3.c_str(), Dur(a, f.s.p3),
                         f.s.p4.c_str(), Dur(a, f.s.p4));
  const Term best = PairListFirstMax(items);
  if (IsEmpty(best)) {
    return false;
  }
  out = OneTone(192, Nth(1, best));
  return true;
}

// The reduced notes must form four runs over three distinct pitches whose sorted gaps are 2 and 5,
// such as C, D, G. The answer is the third run of the reduced line, not the third sorted pitch.
bool C48ReducedTiedOn(const FamilyArgs& a, Term& out)
{
  if (!FourFour(a) || IsEmpty(a.cleanNext) || NoteTie(Nth(1, a.cleanNext)) != 1) {
    return false;
  }
  const Term r = NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext);
  const Term q = NoteListPitchRuns(r);
  const Term u = PitchListSort(Distinct(NoteListSummaryRecord(r).sounding));
  if (CountOf(q) != 4 || CountOf(u) != 3 || PitchDistance(Nth(1, u), Nth(2, u)) != 2 ||
      PitchDistance(Nth(2, u), Nth(3, u)) != 5) {
    return false;
  }
  out = OneTone(a.length, Nth(3, q));
  return true;
}

// p1 is free. G, C, A as the last three runs, followed by F, rises a fourth and then falls through
// two thirds, which gives [G,C].
bool C49FourthUpThirdsDown(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  const Term n = NotePitch(Nth(1, a.cleanNext));
  const Motion m4n = MotionOf(f.s.p4, n);
  if (!FourFour(a) || BoundaryFlag(a.cleanPrevious, a.notes) != 1 ||
      !ShortGap(a.notes, a.cleanNext) || !Is(f.m23, "U", 5) || f.m34.direction != "D" ||
      (f.m34.distance != 3 && f.m34.distance != 4) || m4n.direction != "D" ||
      (m4n.distance != 3 && m4n.distance != 4)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p2, f.s.p3);
  return true;
}

// Works on merged sounding notes, not on a.runs, and takes the following pitch from nextStart,
// whose second element is the position read by other clauses. The line has to turn at the fourth
// note and leave it by step.
bool C50TurnAgainstNext(const FamilyArgs& a, Term& out)
{
  const Term s = NoteListSummaryRecord(RestFreeMerged(a.notes)).sounding;
  if (CountOf(s) != 4 || IsEmpty(NeighbourReturnSearch(s))) {
    return false;
  }
  const Term n = NotePitch(Nth(1, a.nextStart));
  const Motion m34 = MotionOf(Nth(3, s), Nth(4, s));
  const Motion m4n = MotionOf(Nth(4, s), n);
  if (m34.direction == m4n.direction || !IsStep(m4n.distance)) {
    return false;
  }
  out = OneTone(a.length, Nth(3, s));
  return true;
}

// The candidate must last longer than half the span, more than 96 of 192, measured after the end
// has been adjusted to the next span.
bool C51LongNoteCandidate(const FamilyArgs& a, Term& out)
{
  const Term j = NoteListSilenceCarriedEnd(NoteListMergeNeighbours(a.notes), a.cleanNext);
  const NoteListSummary s = NoteListSummaryRecord(RestFreeMerged(j));
  Term cand;
  if (s.count != 4 || !FirstNoteLongerThan(a.length / 2, s.lengths, s.sounding, cand)) {
    return false;
  }
  // When no pitch set from the summary contains the candidate, it stands alone. HeldToneCheck then
  // settles what goes into out, and the clause claims the span without testing its result.
  const Term entry = NoteListFindInSet(cand, SortedPitchesOfThirdField(s.summary));
  const Term k = IsEmpty(entry) ? OneTone(a.length, cand) : OneChord(a.length, Nth(2, entry));
  HeldToneCheck(cand, a.current, a.length, k, out);
  return true;
}

// The triad is sought in the first three runs; the fourth is needed only for the count.
bool C55TriadHeldOn(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  Term names;
  PitchListSortedNames(Pitches3(f.s.p1, f.s.p2, f.s.p3), names);
  if (!LinkedToNext(a) || CountOf(NoteListPitchRuns(a.notes)) != 4 || !TriadNamesTest(names)) {
    return false;
  }
  out = TwoTones(a.length, f.s.p1, f.s.p2);
  return true;
}

// Applies to spans that are not linked to the next: A, C, G, F gives F, the note on which the line
// settles.
bool C56ArpeggioStepDown(const FamilyArgs& a, Term& out)
{
  const Four f = FourOf(a);
  if (LinkedToNext(a) || !Is(f.m12, "U", 3) || !Is(f.m23, "U", 7) || !Is(f.m34, "D", 2)) {
    return false;
  }
  out = OneTone(a.length, f.s.p4);
  return true;
}

// The three Assigned entries are defined outside this table's own functions and stand between C51
// and C55. Each name is passed along with its clause, so the two must stay paired when entries
// move.
const Clause<FamilyArgs> kFourRunClauses[] = {
    {"StepBetweenReturn", C1StepBetweenReturn},
    {"FourthDownIntoNext", C2FourthDownIntoNext},
    {"FifthUpTiedOn", C3FifthUpTiedOn},
    {"HeldFirstUpperNeighbour", C4HeldFirstUpperNeighbour},
    {"FallingNeighbourHeldOn", C5FallingNeighbourHeldOn},
    {"ThirdsInHalves", C6ThirdsInHalves},
    {"ScaleRunAlternating", C7ScaleRunAlternating},
    {"RisingScaleHeldOn", C8RisingScaleHeldOn},
    {"FourthDownAnswered", C9FourthDownAnswered},
    {"ThirdDownThenSteps", C10ThirdDownThenSteps},
    {"FallingIntoSemitone", C11FallingIntoSemitone},
    {"FallingScaleFromPrevious", C12FallingScaleFromPrevious},
    {"SemitoneRunHeldOn", C13SemitoneRunHeldOn},
    {"StepsThenFourth", C14StepsThenFourth},
    {"FourthThenSteps", C15FourthThenSteps},
    {"ScaleFromPrevious", C16ScaleFromPrevious},
    {"ScaleThenLeapHeldOn", C17ScaleThenLeapHeldOn},
    {"StepsThenLeapTiedOn", C18StepsThenLeapTiedOn},
    {"RisingSemitoneTone", C19RisingSemitoneTone},
    {"HalfWithNext", C20HalfWithNext},
    {"HalfWithPrevious", C21HalfWithPrevious},
    {"ReturnAfterLeapIn", C22ReturnAfterLeapIn},
    {"ReducedTurnIntoNext", C23ReducedTurnIntoNext},
    {"StepDownFourthDown", C24StepDownFourthDown},
    {"ThirdApproachNeighbour", C25ThirdApproachNeighbour},
    {"ReturnRunOnBeats", C26ReturnRunOnBeats},
    {"HeldPitchHalf", C27HeldPitchHalf},
    {"MelodyRhythm", C28MelodyRhythm},
    {"LowerNeighbourIntoScale", C29LowerNeighbourIntoScale},
    {"ReturnRunAgainstPrevious", C30ReturnRunAgainstPrevious},
    {"FallingTurnHeldOn", C31FallingTurnHeldOn},
    {"ReturningPitchOuterNotes", C32ReturningPitchOuterNotes},
    {"NeighbourInDottedRhythm", C33NeighbourInDottedRhythm},
    {"LeapDownNeighbourHeldOn", C34LeapDownNeighbourHeldOn},
    {"LowerNeighbourHeldOn", C35LowerNeighbourHeldOn},
    {"ArpeggioThenStep", C36ArpeggioThenStep},
    {"ScaleThenFourthTiedOn", C37ScaleThenFourthTiedOn},
    {"UpperNeighbourIntoNext", C38UpperNeighbourIntoNext},
    {"StepLeapStepHalves", C39StepLeapStepHalves},
    {"NeighbourReturnLengths", C40NeighbourReturnLengths},
    {"ReturnThenStepsIntoNext", C41ReturnThenStepsIntoNext},
    {"MiddleTone", C42MiddleTone},
    {"RisingNeighbourHeldOn", C43RisingNeighbourHeldOn},
    {"ThirdLeap", C44ThirdLeap},
    {"HalfReturnWithNext", C45HalfReturnWithNext},
    {"HalfReturnWithPrevious", C46HalfReturnWithPrevious},
    {"LongestOfLeapReturn", C47LongestOfLeapReturn},
    {"ReducedTiedOn", C48ReducedTiedOn},
    {"FourthUpThirdsDown", C49FourthUpThirdsDown},
    {"TurnAgainstNext", C50TurnAgainstNext},
    {"LongNoteCandidate", C51LongNoteCandidate},
    {"AssignedLeapPair", FourRunAssignedLeapPair},
    {"AssignedScaleRun", FourRunAssignedScaleRun},
    {"AssignedLongFirstNote", FourRunAssignedLongFirstNote},
    {"TriadHeldOn", C55TriadHeldOn},
    {"ArpeggioStepDown", C56ArpeggioStepDown},
};

}  // namespace

bool FourRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("FourRunFamily", kFourRunClauses, args, out);
}

}  // namespace chordrules
