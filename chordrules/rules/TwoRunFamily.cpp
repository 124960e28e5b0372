/*
 * Chooses chords for a segment of two pitch runs by offering it to a table of clauses. The first
 * seven read the segment and its neighbours directly and answer with one fixed shape, a single
 * pitch or two half-measure pitches. The last one strips neighbour tones and puts the result
 * through three choosers in turn, which is where the two-pitch and four-note rules come in. The
 * clauses share their input read-only through FamilyArgs, and the first seven write out just when
 * they return true.
 */
#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/Preparation.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/FourNoteCurrentRules.h"
#include "chordrules/rules/NeighbourToneReduction.h"
#include "chordrules/rules/SpanShapes.h"
#include "chordrules/rules/TwoPitchChoosers.h"

namespace chordrules {

namespace {

bool HeldNeighbourNote(const FamilyArgs& a, Term& out)
{
  const int l = a.length;
  // 4/4 admits lengths 192 and 96, 3/4 admits 144; other meters pass with any length.
  if ((a.meter == "(4/4)" && l != 192 && l != 96) || (a.meter == "(3/4)" && l != 144)) {
    return false;
  }
  const Term p1 = Nth(1, a.runs);
  if (!IsStep(PitchDistance(p1, Nth(2, a.runs)))) {
    return false;
  }
  const Term nextSounding = NoteListSummaryRecord(a.cleanNext).sounding;
  if (!SameNameNotes(nextSounding) || Nth(1, nextSounding) != p1) {
    return false;
  }
  const Term notes = RestFreeMerged(a.notes);
  // More than half is strict: in 192 ticks a first note of 96 fails and one of 144 passes.
  if (TermListLength(notes) != 2 || IsEmpty(notes) || NoteLength(Nth(1, notes)) <= l / 2) {
    return false;
  }
  out = Fmt("[[%d,[%s]]]", l, NotePitch(Nth(1, notes)).c_str());
  return true;
}

bool TwoHalfNotesLeadingOn(const FamilyArgs& a, Term& out)
{
  const NoteListSummary& r = a.record;
  if (!WholeBar(a) || r.lengths != "[96,96]" ||
      r.sounding != r.pitches || IsEmpty(a.cleanNext)) {
    return false;
  }
  const Term first = Nth(1, a.cleanNext);
  const Term t = NotePitch(first);
  if (IsRest(t) || NoteLength(first) != 96) {
    return false;
  }
  // The next segment's first pitch is appended to test the line across the boundary: C, D leading
  // to E is a run and gives D the whole bar.
  const Term run = Fmt("[%s,%s,%s]", Nth(1, r.sounding).c_str(), Nth(2, r.sounding).c_str(),
                       t.c_str());
  if (!NoteListStepwiseRun(run) || NoteListSemitoneRun(run)) {
    return false;
  }
  out = Fmt("[[192,[%s]]]", Nth(2, r.sounding).c_str());
  return true;
}

// Takes a stepwise segment whose boundary flag is set on the way in and is not 1 on the way out.
bool ContinuedInNotOut(const FamilyArgs& a, Term& out)
{
  if (a.meter != "(4/4)" || !IsStep(PitchDistance(Nth(1, a.runs), Nth(2, a.runs))) ||
      BoundaryFlag(a.cleanPrevious, a.notes) == 0 || BoundaryFlag(a.notes, a.cleanNext) == 1) {
    return false;
  }
  const Term notes = RestFreeMerged(a.notes);
  if (TermListLength(notes) < 2) {
    return false;
  }
  const Term u1 = Nth(1, notes);
  const Term u2 = Nth(2, notes);
  // A tie goes to the first note, and notes after the second are not weighed.
  const Term& longer = NoteLength(u1) >= NoteLength(u2) ? u1 : u2;
  out = Fmt("[[%d,[%s]]]", a.length, NotePitch(longer).c_str());
  return true;
}

// Needs a next segment of one 192-tick entry, so it does not compete with TwoHalfNotesLeadingOn,
// which needs 96 there. E, D falling to C keeps E and D as two half-measure chords.
bool FallingStepsOverTwoMeasures(const FamilyArgs& a, Term& out)
{
  if (IsEmpty(a.cleanNext) || a.length != 192 || a.meter != "(4/4)" ||
      a.record.lengths != "[96,96]" || NoteListSummaryRecord(a.cleanNext).lengths != "[192]") {
    return false;
  }
  const Term u1 = NotePitch(Nth(1, a.notes));
  const Term u2 = NotePitch(Nth(2, a.notes));
  const Term u3 = NotePitch(Nth(1, a.cleanNext));
  const IntervalRecord first = IntervalRecordOfPitchPair(u1, u2);
  const IntervalRecord second = IntervalRecordOfPitchPair(u2, u3);
  if (first.direction != "D" || !IsStep(first.distance) || second.direction != "D" ||
      !IsStep(second.distance)) {
    return false;
  }
  out = Fmt("[[96,[%s]],[96,[%s]]]", u1.c_str(), u2.c_str());
  return true;
}

// The shared gate of the two clauses below; the lengths must match as exact text, so a third entry
// rules the segment out.
bool HalfNotePair(const FamilyArgs& a)
{
  return a.meter == "(4/4)" && a.record.lengths == "[96,96]" && a.length == 192;
}

bool SecondNoteContinued(const FamilyArgs& a, Term& out)
{
  if (!HalfNotePair(a)) {
    return false;
  }
  const Term p1 = Nth(1, a.record.sounding);
  const Term p2 = Nth(2, a.record.sounding);
  const int d = PitchDistance(p1, p2);
  // Distances 10 and 11 are also accepted by SeventhInHalfNotes, so the table order matters: with
  // the boundary flag set, p2 gets the whole bar; without it, the split into halves is left.
  if ((d != 1 && d != 2 && d != 10 && d != 11) || BoundaryFlag(a.notes, a.cleanNext) == 0) {
    return false;
  }
  out = Fmt("[[192,[%s]]]", p2.c_str());
  return true;
}

bool SeventhInHalfNotes(const FamilyArgs& a, Term& out)
{
  if (!HalfNotePair(a)) {
    return false;
  }
  const Term p1 = Nth(1, a.record.sounding);
  const Term p2 = Nth(2, a.record.sounding);
  const int d = PitchDistance(p1, p2);
  if (d != 10 && d != 11) {
    return false;
  }
  out = Fmt("[[96,[%s]],[96,[%s]]]", p1.c_str(), p2.c_str());
  return true;
}

bool LeapAnsweredByFallingTurn(const FamilyArgs& a, Term& out)
{
  int gap = 0;
  if (!NoteListsBoundaryRests(a.notes, a.cleanNext, gap) || !IsShorterThanQuarter(gap) ||
      a.type != 2) {
    return false;
  }
  const Term p1 = Nth(1, a.runs);
  const Term p2 = Nth(2, a.runs);
  if (PitchDistance(p1, p2) <= 2) {
    return false;
  }
  // For a leap E, B the continuation A, G, F, G qualifies: B, A, G, F runs down by steps and the
  // fourth run returns to the second. The segment then takes E.
  const Term f = NoteListPitchRuns(a.cleanNext);
  if (TermListLength(f) != 4 || IsEmpty(f) || Nth(2, f) != Nth(4, f)) {
    return false;
  }
  const Term run = Fmt("[%s,%s,%s,%s]", p2.c_str(), Nth(1, f).c_str(), Nth(2, f).c_str(),
                       Nth(3, f).c_str());
  if (!NoteListStepwiseRun(run) || NoteListSemitoneRun(run) ||
      IntervalRecordOfPitchPair(Nth(1, f), Nth(2, f)).direction != "D") {
    return false;
  }
  out = Fmt("[[%d,[%s]]]", a.length, p1.c_str());
  return true;
}

// Branch a of the reduced rules: a step (or a fourth up) resolved into the next segment.
bool StepResolvedIntoNext(const FamilyArgs& a, const Term& m, Term& out)
{
  const Term w = NoteListPitchRuns(m);
  if (TermListLength(w) != 2 || IsEmpty(w)) {
    return false;
  }
  // After the carried end is silenced a single note must remain, which ties the second pitch to
  // the next segment.
  const Term j = RestFreeMerged(NoteListSilenceCarriedEnd(m, a.cleanNext));
  if (TermListLength(j) != 1 || IsEmpty(j)) {
    return false;
  }
  const IntervalRecord r = IntervalRecordOfPitchPair(Nth(1, w), Nth(2, w));
  if (!IsStep(r.distance) && !(r.direction == "U" && r.distance == 5)) {
    return false;
  }
  // Durations are weighed on the unreduced current melody, not on m. A false result passes the
  // segment on to TwoDistinctPitches.
  return StepPairToneChoice(a.current, Nth(1, w), Nth(2, w), a.length, out);
}

bool TwoDistinctPitches(const FamilyArgs& a, const Term& m, const Term& e, Term& out)
{
  const Term w = NoteListPitchRuns(m);
  const int n = IsEmpty(w) ? 0 : TermListLength(w);
  if (n < 2) {
    return false;
  }
  // Two runs are used as they stand; with more, the carried end is silenced first, which may bring
  // the pitches down to two.
  const Term j = n == 2 ? m : NoteListSilenceCarriedEnd(m, a.cleanNext);
  const Term t = RestFreeMerged(j);
  const NoteListSummary r2 = NoteListSummaryRecord(t);
  const Term distinct = Distinct(r2.sounding);
  if (TermListLength(distinct) != 2 || IsEmpty(distinct)) {
    return false;
  }
  // Positional initialisation: the order has to match the fields of TwoPitchContext. Nearly all of
  // them are Terms, so a swapped pair would still compile.
  const TwoPitchContext c{a.previous, a.current,   a.next,          a.cleanPrevious, e,
                          a.tones,    a.nextStart, Nth(2, a.nextStart), a.length};
  return TwoPitchIntervalSplit(c, r2.sounding,
                               PitchDistance(Nth(1, distinct), Nth(2, distinct)), r2, out);
}

bool FourStepsInTwoPulses(const FamilyArgs& a, const Term& m, Term& out)
{
  const NoteListSummary r = NoteListSummaryRecord(m);
  const Term m2 = QuarterRunOrJoin(r.summary, m, a.cleanNext);
  const NoteListSummary r2 = NoteListSummaryRecord(NoteListMergeNeighbours(m2));
  const Term pattern = RhythmPatternFromLengths(r2.lengths, r2.pitches);
  if (r2.count != 2) {
    return false;
  }
  const Term mark = IntervalRecordOfPitchPair(Nth(1, r2.sounding), Nth(2, r2.sounding)).mark;
  if ((mark != "j1" && mark != "j2") || !RhythmPatternAccepted(2, a.length, pattern)) {
    return false;
  }
  // The reduction serves as a test here; the four-note rules receive the unreduced segments.
  return FourNoteCurrentRules(a.previous, a.current, a.next, Nth(2, a.nextStart), a.length, out);
}

bool ReducedSegment(const FamilyArgs& a, Term& out)
{
  const Term z = NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext);
  const Term g = NoteListGridForDuple(a.meter, z);
  // Without a previous segment there is no last note to take, so e stays empty.
  const Term e = IsEmpty(a.cleanPrevious) ? kEmpty : NoteListLast(a.cleanPrevious);
  const Term m = NoteListMergeNeighbours(g);
  // The first chooser to return true ends the search. StepResolvedIntoNext goes ahead because two
  // runs a step apart can satisfy TwoDistinctPitches as well.
  return StepResolvedIntoNext(a, m, out) || TwoDistinctPitches(a, m, e, out) ||
         FourStepsInTwoPulses(a, m, out);
}

// ReducedSegment stands last because it can also accept segments that the more specific clauses
// above it describe.
const Clause<FamilyArgs> kTwoRunClauses[] = {
    {"HeldNeighbourNote", HeldNeighbourNote},
    {"TwoHalfNotesLeadingOn", TwoHalfNotesLeadingOn},
    {"ContinuedInNotOut", ContinuedInNotOut},
    {"FallingStepsOverTwoMeasures", FallingStepsOverTwoMeasures},
    {"SecondNoteContinued", SecondNoteContinued},
    {"SeventhInHalfNotes", SeventhInHalfNotes},
    {"LeapAnsweredByFallingTurn", LeapAnsweredByFallingTurn},
    {"ReducedSegment", ReducedSegment},
};

}  // namespace

bool TwoRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("TwoRunFamily", kTwoRunClauses, args, out);
}

}  // namespace chordrules
