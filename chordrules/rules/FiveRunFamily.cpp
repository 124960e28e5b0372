/*
 * Matches the pitch runs of a segment against a table of melodic figures and writes the chord list
 * of the first clause that accepts. The earlier clauses compare runs by equality, step and
 * direction, often with the bar length and the link to a neighbouring segment. The later ones
 * weigh note lengths, pitch sets and interval names. Clauses share nothing but the arguments they
 * read, so where two figures overlap the order of the table decides.
 */
#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/FourRunToneChecks.h"
#include "chordrules/rules/HalfMeasureChoices.h"
#include "chordrules/rules/NeighbourToneReduction.h"
#include "chordrules/rules/RiseFallHalves.h"
#include "chordrules/rules/RuleBaseOps.h"
#include "chordrules/rules/SpanShapes.h"

namespace chordrules {

namespace {

// Runs count from 1, and one past the end reads as "[]", because Nth drops the failure.
Term P(const FamilyArgs& a, int i)
{
  return Nth(i, a.runs);
}

// Only the flag value 1 counts as a link. The order of the arguments matters: callers pass the
// earlier segment first.
bool Link(const Term& x, const Term& y)
{
  return BoundaryFlag(x, y) == 1;
}

// Runs from to from + 3, so Runs4(a, 2) is the last four of five.
Term Runs4(const FamilyArgs& a, int from)
{
  return Fmt("[%s,%s,%s,%s]", P(a, from).c_str(), P(a, from + 1).c_str(), P(a, from + 2).c_str(),
             P(a, from + 3).c_str());
}

bool TurnOverHeldNext(const FamilyArgs& a, Term& out)
{
  if (!WholeBar(a) || IsEmpty(a.cleanNext) || CountOf(NoteListPitchRuns(a.cleanNext)) != 1 ||
      !Link(a.notes, a.cleanNext)) {
    return false;
  }
  const RunHalves h = HalvesOf(a.notes);
  const Term a1 = Nth(1, h.a);
  const Term a2 = Nth(2, h.a);
  // The first half has to be four runs that fall by 2 and by 3 and return to the start, and the
  // second half only the second pitch: D, C, A, D, then C. The result is D for the whole bar.
  if (CountOf(h.a) != 4 || a1 != Nth(4, h.a) || !Moves(a1, a2, "D", 2) ||
      !Moves(a2, Nth(3, h.a), "D", 3) || CountOf(h.b) != 1 || Nth(1, h.b) != a2) {
    return false;
  }
  out = OneTone(192, a1);
  return true;
}

// BrokenThirdWindow: [e5] of the first window swinging a third and stepping back.
Term BrokenThirdWindow(const Term& pitches)
{
  const Term w = FirstWindow(pitches, 5, [](const Term& e) {
    const Motion m1 = MotionOf(Nth(1, e), Nth(2, e));
    const Motion m2 = MotionOf(Nth(2, e), Nth(3, e));
    const Motion m3 = MotionOf(Nth(3, e), Nth(4, e));
    const Motion m4 = MotionOf(Nth(4, e), Nth(5, e));
    const auto third = [](const Motion& m) { return m.distance == 3 || m.distance == 4; };
    const bool uduD = m1.direction == "U" && m2.direction == "D" && m3.direction == "U" &&
                      m4.direction == "D";
    const bool duDu = m1.direction == "D" && m2.direction == "U" && m3.direction == "D" &&
                      m4.direction == "U";
    // Equal outer and inner pairs make the swing, and the fourth move has to keep the alternation
    // going but only by a step. C, E, C, E, D fits with U, D, U, D and gives "[D]".
    return Nth(1, e) == Nth(3, e) && Nth(2, e) == Nth(4, e) && third(m1) && third(m2) &&
           third(m3) && IsStep(m4.distance) && (uduD || duDu);
  });
  return IsEmpty(w) ? kEmpty : TermWrap(Nth(5, w));
}

bool ThirdsZigzag(const FamilyArgs& a, Term& out)
{
  const Term w = BrokenThirdWindow(a.runs);
  if (IsEmpty(w)) {
    return false;
  }
  // Linked to the next segment, the two swinging pitches make the chord; otherwise the pitch that
  // follows the swing does.
  out = Link(a.notes, a.cleanNext) ? TwoTones(a.length, P(a, 1), P(a, 2)) : OneChord(a.length, w);
  return true;
}

bool AlternationFigure(const FamilyArgs& a, Term& out)
{
  if (!BarOrHalf(a) || !Link(a.cleanPrevious, a.notes) || !NeighbourReturnTest(a.type, a.runs)) {
    return false;
  }
  // The tones go into a local first, so out stays untouched when NoteLengthChoice refuses.
  Term tones;
  if (!NoteLengthChoice(a.current, RestFreeMerged(a.notes), a.runs, a.length, a.notes, tones)) {
    return false;
  }
  out = OneChord(a.length, tones);
  return true;
}

bool DoubleNeighbour(const FamilyArgs& a, Term& out)
{
  // The shape is x, y, z, y, z, such as C, D, E, D, E, which gives C and E.
  if (!BarOrHalf(a) || !ScaleRun(List3(P(a, 1), P(a, 2), P(a, 3))) || P(a, 2) != P(a, 4) ||
      P(a, 3) != P(a, 5)) {
    return false;
  }
  out = TwoTones(a.length, P(a, 1), P(a, 3));
  return true;
}

bool RiseFallLinkedPair(const FamilyArgs& a, Term& out)
{
  return RiseFallLinkedHalves(a, {2, false}, out);
}

bool RiseFallPair(const FamilyArgs& a, Term& out)
{
  return RiseFallHalves(a, {2, false}, out);
}

bool FallingScale(const FamilyArgs& a)
{
  return ScaleRun(a.runs) && MotionOf(P(a, 1), P(a, 2)).direction == "D";
}

bool FallingRun(const FamilyArgs& a, Term& out)
{
  // The scale test alone is not enough: DescendingRunMeasureChords can still refuse, and
  // FallingRunLinked then gets its turn with the same scale.
  return FallingScale(a) && DescendingRunMeasureChords(a.current, a.runs, a.notes, a.length, out);
}

bool FallingRunLinked(const FamilyArgs& a, Term& out)
{
  // The link has to come from the previous segment and must not go on into the next. The tones are
  // then runs 2 and 4: G, F, E, D, C gives F and D.
  if (!FallingScale(a) || !Link(a.cleanPrevious, a.notes) || Link(a.notes, a.cleanNext)) {
    return false;
  }
  out = TwoTones(a.length, P(a, 2), P(a, 4));
  return true;
}

// ThirdDropClimbFlag: r1 = r4, r1 down a third to r2, the rest a step run.
bool ThirdDropClimb(const Term& r)
{
  // E, C, D, E fits: down a third and back up by steps. HalfFigure passes four runs;
  // ThirdBelowThenSteps passes all of them, so there the steps must go on to the last run.
  const Motion m = MotionOf(Nth(1, r), Nth(2, r));
  return Nth(1, r) == Nth(4, r) && m.direction == "D" && (m.distance == 3 || m.distance == 4) &&
         NoteListStepwiseRun(TermListSplit(r).tail);
}

bool HalfFigure(const FamilyArgs& a, const Term& joined, Term& out)
{
  const Term r = NoteListPitchRuns(joined);
  Term first4;
  Term ignored;
  // The flag of the cut is not needed: if there are fewer than four runs, first4 is the whole list
  // and the count test below refuses it.
  TermListTake(r, 4, first4, ignored);
  if (CountOf(r) != 5 || !ThirdDropClimb(first4)) {
    return false;
  }
  out = TwoTones(96, Nth(1, r), Nth(2, r));
  return true;
}

bool HalfWithNext(const FamilyArgs& a, Term& out)
{
  // This clause and HalfWithPrevious divide the half-bar segments by the second field of
  // nextStart: without a "/" the notes are joined to the next segment, with one to the previous.
  return a.meter == "(4/4)" && a.length == 96 && !IsEmpty(a.cleanNext) &&
         FractionPlusHalf(Nth(2, a.nextStart)).whole == 1 &&
         HalfFigure(a, TermListAppend(a.notes, a.cleanNext), out);
}

bool HalfWithPrevious(const FamilyArgs& a, Term& out)
{
  // An empty previous segment is not turned away here; joining it gives the notes alone, which
  // then have to show the five runs themselves.
  return a.meter == "(4/4)" && a.length == 96 &&
         FractionPlusHalf(Nth(2, a.nextStart)).whole != 1 &&
         HalfFigure(a, TermListAppend(a.cleanPrevious, a.notes), out);
}

bool ThirdBelowThenSteps(const FamilyArgs& a, Term& out)
{
  if (!WholeBar(a) || !Link(a.notes, a.cleanNext) || !ThirdDropClimb(a.runs)) {
    return false;
  }
  out = TwoTones(192, P(a, 1), P(a, 2));
  return true;
}

bool NeighbourFiveNotes(const FamilyArgs& a, Term& out)
{
  const Term notes = RestFreeMerged(a.notes);
  // The runs fall by four scale steps and turn back to the third, as in G, F, E, D, E. Five merged
  // notes are asked for as well, because the notes and not the runs go to FiveNoteDescentChords.
  if (!BarOrHalf(a) || P(a, 3) != P(a, 5) || !ScaleRun(Runs4(a, 1)) ||
      MotionOf(P(a, 1), P(a, 2)).direction != "D" || CountOf(notes) != 5) {
    return false;
  }
  return FiveNoteDescentChords(a.length, notes, out);
}

bool TurnSteps(const FamilyArgs& a)
{
  const Motion m12 = MotionOf(P(a, 1), P(a, 2));
  const Motion m23 = MotionOf(P(a, 2), P(a, 3));
  // The shape is x, y, z, y, x with both steps in the same direction, for example E, D, C, D, E.
  return P(a, 1) == P(a, 5) && P(a, 2) == P(a, 4) && IsStep(m12.distance) &&
         IsStep(m23.distance) && m12.direction == m23.direction;
}

bool TurnOnLateBeats(const FamilyArgs& a, Term& out)
{
  if (!WholeBar(a) || !TurnSteps(a) || MotionOf(P(a, 1), P(a, 2)).direction != "D") {
    return false;
  }
  // Two views of the same notes are needed: the rebuilt entries for the tests against 96 and 168,
  // and the merged notes for the lengths compared below.
  const Term onsets = NoteListDropRests(NoteListRebuildTriples(a.notes));
  const Term notes = RestFreeMerged(a.notes);
  if (CountOf(onsets) != 5 || NoteLength(Nth(4, onsets)) != 96 ||
      NoteLength(Nth(5, onsets)) != 168 || CountOf(notes) != 5) {
    return false;
  }
  // Six slots let l[i] keep the count from 1 that Nth uses.
  int l[6];
  for (int i = 1; i <= 5; ++i) {
    l[i] = NoteLength(Nth(i, notes));
  }
  // Weighs notes 1 and 3 against notes 2 and 4. Lengths 24, 48, 24, 72 give 48 against 120, so the
  // pitch of note 2 is taken alone; a tie goes to the two tones.
  out = l[3] + l[1] < l[2] + l[4]
            ? OneTone(192, NotePitch(Nth(2, notes)))
            : TwoTones(192, NotePitch(Nth(1, notes)), NotePitch(Nth(3, notes)));
  return true;
}

bool FallingPairs(const FamilyArgs& a, Term& out)
{
  const Motion m34 = MotionOf(P(a, 3), P(a, 4));
  if (!WholeBar(a) || P(a, 3) != P(a, 5) || !ScaleRun(List3(P(a, 1), P(a, 2), P(a, 3))) ||
      MotionOf(P(a, 1), P(a, 2)).direction != "D" || !IsStep(m34.distance) ||
      m34.direction != "D") {
    return false;
  }
  // For G, F, E, D, E the link to the next segment moves the choice from G and E to F and D.
  out = Link(a.notes, a.cleanNext) ? TwoTones(192, P(a, 2), P(a, 4))
                                   : TwoTones(192, P(a, 1), P(a, 3));
  return true;
}

bool LowerNeighbourRun(const FamilyArgs& a, Term& out)
{
  const Motion m12 = MotionOf(P(a, 1), P(a, 2));
  // Run 1 returns as run 3 after a step down, and runs 2 to 5 form one scale, as in D, C, D, E, F.
  // The returning pitch D is the chord.
  if (!BarOrHalf(a) || P(a, 1) != P(a, 3) || !IsStep(m12.distance) || m12.direction != "D" ||
      !Link(a.notes, a.cleanNext) || !ScaleRun(Runs4(a, 2))) {
    return false;
  }
  out = OneTone(a.length, P(a, 1));
  return true;
}

bool NeighbourIntoNext(const FamilyArgs& a, Term& out)
{
  const Motion m34 = MotionOf(P(a, 3), P(a, 4));
  const Term f1 = NotePitch(NoteListFirstSounding(a.cleanNext));
  // The next segment has to exist and also give a first sounding pitch. G, F, E, D, E followed by
  // F passes, since D, E, F goes on by steps across the boundary.
  if (!BarOrHalf(a) || !ShortGap(a.notes, a.cleanNext) || P(a, 3) != P(a, 5) ||
      !IsStep(m34.distance) || m34.direction != "D" || IsEmpty(a.cleanNext) || IsEmpty(f1) ||
      !ScaleRun(Runs4(a, 1)) || !NoteListStepwiseRun(List3(P(a, 4), P(a, 5), f1))) {
    return false;
  }
  out = TwoTones(a.length, P(a, 1), P(a, 3));
  return true;
}

bool WholeToneFall(const FamilyArgs& a, Term& out)
{
  const Term first = NoteListFirstSounding(a.cleanNext);
  // The shape is E, D, C, D, C with falls of 2. The next segment's first sounding note has to last
  // longer than half of this one: with length 96, 48 is not enough. The chord is the second run,
  // D.
  if (a.meter != "(4/4)" || P(a, 2) != P(a, 4) || P(a, 3) != P(a, 5) ||
      !Link(a.notes, a.cleanNext) || IsEmpty(a.cleanNext) || IsEmpty(first) ||
      NoteLength(first) <= a.length / 2 || !Moves(P(a, 1), P(a, 2), "D", 2) ||
      !Moves(P(a, 2), P(a, 3), "D", 2)) {
    return false;
  }
  out = OneTone(a.length, P(a, 2));
  return true;
}

bool FifthDownTriad(const FamilyArgs& a, Term& out)
{
  const Motion m24 = MotionOf(P(a, 2), P(a, 4));
  // G, C, D, E, F fits: a fall of 7, a climb of a third by steps, and a last pitch that lies 2
  // from the first. The chord is G, C and E; the passing D and the final F are left out.
  if (!Moves(P(a, 1), P(a, 2), "D", 7) || m24.direction != "U" ||
      (m24.distance != 3 && m24.distance != 4) || MotionOf(P(a, 4), P(a, 5)).direction != "U" ||
      PitchDistance(P(a, 1), P(a, 5)) != 2 || !ScaleRun(List3(P(a, 2), P(a, 3), P(a, 4)))) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s,%s]]]", a.length, P(a, 1).c_str(), P(a, 2).c_str(), P(a, 4).c_str());
  return true;
}

bool NoStepOrSeventh(const Motion& m, const char* direction)
{
  // Distances 1, 2, 10 and 11 are turned away; other distances in the given direction pass, for
  // instance 7.
  return m.direction == direction && m.distance != 1 && m.distance != 2 && m.distance != 10 &&
         m.distance != 11;
}

bool UpperNeighbourLeaps(const FamilyArgs& a, Term& out)
{
  const Motion m12 = MotionOf(P(a, 1), P(a, 2));
  if (!BarOrHalf(a) || !Link(a.notes, a.cleanNext) || P(a, 1) != P(a, 3) ||
      !IsStep(m12.distance) || m12.direction != "U" ||
      !NoStepOrSeventh(MotionOf(P(a, 3), P(a, 4)), "D") ||
      !NoStepOrSeventh(MotionOf(P(a, 4), P(a, 5)), "D")) {
    return false;
  }
  out = TwoTones(a.length, P(a, 1), P(a, 3));
  return true;
}

bool NeighbourThenThird(const FamilyArgs& a, Term& out)
{
  // D, E, D, C, A fits and gives E, C and A, so the repeated first pitch is not part of the chord.
  if (!BarOrHalf(a) || P(a, 1) != P(a, 3) || !Moves(P(a, 1), P(a, 2), "U", 2) ||
      !Moves(P(a, 3), P(a, 4), "D", 2) || !Moves(P(a, 4), P(a, 5), "D", 3)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s,%s]]]", a.length, P(a, 2).c_str(), P(a, 4).c_str(), P(a, 5).c_str());
  return true;
}

bool SemitoneTurnHalves(const FamilyArgs& a, Term& out)
{
  // E, F, E, D, C fits when the second half holds a single run, which is then the last pitch. Each
  // half gets its own chord, E and then C.
  if (!WholeBar(a) || P(a, 1) != P(a, 3) || !Moves(P(a, 1), P(a, 2), "U", 1) ||
      !Moves(P(a, 3), P(a, 4), "D", 2) || !Moves(P(a, 4), P(a, 5), "D", 2) ||
      CountOf(HalvesOf(a.notes).b) != 1) {
    return false;
  }
  out = Fmt("[[96,[%s]],[96,[%s]]]", P(a, 1).c_str(), P(a, 5).c_str());
  return true;
}

bool TurnToSemitone(const FamilyArgs& a, Term& out)
{
  // D, E, D, C, B fits: the last fall is 1 where NeighbourThenThird asks for 3. No bar length is
  // asked for, but the link to the next segment is.
  if (P(a, 1) != P(a, 3) || !Link(a.notes, a.cleanNext) || !Moves(P(a, 1), P(a, 2), "U", 2) ||
      !Moves(P(a, 3), P(a, 4), "D", 2) || !Moves(P(a, 4), P(a, 5), "D", 1)) {
    return false;
  }
  out = OneTone(a.length, P(a, 1));
  return true;
}

bool NeighbourFigure(const FamilyArgs& a, Term& out)
{
  const Motion m12 = MotionOf(P(a, 1), P(a, 2));
  const Motion m23 = MotionOf(P(a, 2), P(a, 3));
  // A wider form of LowerNeighbourRun: the neighbour may lie above or below, and neither bar
  // length nor link is tested. C, D, C, B, A fits here but not there.
  if (P(a, 1) != P(a, 3) || !ScaleRun(Runs4(a, 2)) || m12.distance >= 3 || m23.distance >= 3 ||
      m12.direction == m23.direction) {
    return false;
  }
  return HalfNoteHalfFourChords(a.notes, a.runs, a.length, out);
}

bool LongNoteCandidate(const FamilyArgs& a, Term& out)
{
  const Term k = RestFreeMerged(NoteListSilenceCarriedEnd(NoteListMergeNeighbours(a.notes),
                                                          a.cleanNext));
  const NoteListSummary s = NoteListSummaryRecord(k);
  Term w;
  // Exactly four entries are asked for, and one longer than half the segment: with length 96 that
  // means more than 48. That pitch lands in w and leads the rest of the clause.
  if (s.count != 4 || !FirstNoteLongerThan(a.length / 2, s.lengths, s.sounding, w)) {
    return false;
  }
  const Term cp = NoteListFindInSet(w, SortedPitchesOfThirdField(s.summary));
  // A pitch set entry that holds w supplies the chord; without one, w stands alone.
  const Term proposed = IsEmpty(cp) ? OneTone(a.length, w) : OneChord(a.length, Nth(2, cp));
  // The proposal is only an input: HeldToneCheck writes the final chord, and the clause succeeds
  // with whatever it wrote.
  HeldToneCheck(w, a.current, a.length, proposed, out);
  return true;
}

// TurnFigureTones: the outer and turning pitch of a return run over three distinct pitches.
bool TurnFigureTones(const Term& summary, const Term& nextStart, Term& figure, Term& tones)
{
  const Term s = Nth(3, summary);
  // Four entries on three different pitches mean that at least one pitch comes back, as in E, D,
  // C, D.
  if (CountOf(s) <= 3 || CountOf(Distinct(s)) != 3) {
    return false;
  }
  figure = TurnFigureSearch(s, Nth(1, nextStart));
  if (IsEmpty(figure)) {
    return false;
  }
  const Term abc = Nth(2, figure);
  // From the figure's three pitches the outer ones are kept: "[E,D,C]" gives "[E,C]".
  tones = Fmt("[%s,%s]", Nth(1, abc).c_str(), Nth(3, abc).c_str());
  return true;
}

// Keeps the elements of b that are not in a, in the order of b: a = "[E,C]" and b = "[E,D,C]" give
// "[D]". The result comes from the second argument.
Term TermListExcept(const Term& a, const Term& b)
{
  Term out = kEmpty;
  for (Term rest = b; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!TermListMember(split.head, a)) {
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return out;
}

Term TurnFigureFollowUp(const FamilyArgs& a, const Term& figure, const Term& y)
{
  const Term abc = Nth(2, figure);
  const Term onsets = NoteListDropRests(NoteListRebuildTriples(a.notes));
  // Finds the three neighbouring entries that carry the figure's pitches in order; the value of
  // the third one decides below, and 0 stands for no match.
  const Term w = FirstWindow(onsets, 3, [&](const Term& e) {
    return NotePitch(Nth(1, e)) == Nth(1, abc) && NotePitch(Nth(2, e)) == Nth(2, abc) &&
           NotePitch(Nth(3, e)) == Nth(3, abc);
  });
  const int onset = IsEmpty(w) ? 0 : NoteLength(Nth(3, w));
  const NoteListSummary cur = NoteListSummaryRecord(a.current);
  if (onset >= 144 && CountOf(y) == 1) {
    // A figure that ends at 144 or later turns the choice round: the tones of y are taken out of
    // the segment's pitches and the others become the chord.
    return OneChord(a.length, TermListExcept(Nth(2, Nth(1, y)), Distinct(cur.sounding)));
  }
  const Term& e = cur.sounding;
  // Asks for x, y, z, y, x with 48 for each of the first three lengths. With fewer than five
  // entries Nth(5) is "[]" and the comparison with the first pitch fails.
  if (cur.sounding == cur.pitches && Nth(1, e) == Nth(5, e) && Nth(2, e) == Nth(4, e) &&
      Nth(3, e) != Nth(1, e) && Nth(3, e) != Nth(2, e) &&
      Fmt("[%d,%d,%d]", ReadInt(Nth(1, cur.lengths)), ReadInt(Nth(2, cur.lengths)),
          ReadInt(Nth(3, cur.lengths))) == "[48,48,48]") {
    return TwoTones(a.length, Nth(1, e), Nth(2, e));
  }
  return y;
}

bool ThreeNameCandidate(const FamilyArgs& a, Term& out)
{
  const Term t = NoteListMergeNeighbours(RestFreeMerged(a.notes));
  Term figure;
  Term tones;
  if (!TurnFigureTones(NoteListSummaryRecord(t).summary, a.nextStart, figure, tones)) {
    return false;
  }
  out = TurnFigureFollowUp(a, figure, OneChord(a.length, tones));
  return true;
}

// LongestOfThreeTone: the pitch of the strictly longest duration, else the second.
Term LongestOfThreeTone(const int (&d)[3], const Term (&x)[3])
{
  for (int i = 0; i < 3; ++i) {
    // The indexes wrap, so i = 2 is compared with 0 and 1. Durations 48, 48, 24 have no strict
    // winner and fall through to the second pitch.
    if (d[i] > d[(i + 1) % 3] && d[i] > d[(i + 2) % 3]) {
      return TermWrap(x[i]);
    }
  }
  return TermWrap(x[1]);
}

bool HalfMeasureToneSwap(const FamilyArgs& a, const Term& y, Term& out)
{
  if (a.length == 192) {
    out = y;
    return true;
  }
  if (a.length != 96) {
    return false;
  }
  // Opens the nested list step by step: "[[96,[C]]]" gives "[96,[C]]", then "[C]", then "C".
  const Term t = Nth(1, Nth(2, Nth(1, y)));
  // For a half bar the proposed tone is taken out of the current notes and the longest remaining
  // pitch replaces it. If nothing is left, the chord keeps its length with an empty tone list.
  const Term m = NoteListWithoutPitch(t, a.current);
  const Term sounding = NoteListSummaryRecord(m).sounding;
  const Term longest = IsEmpty(sounding) ? kEmpty : LongestPitches(PitchListDurations(sounding, m));
  out = IsEmpty(longest) ? Term("[[96,[]]]") : OneTone(96, Nth(1, longest));
  return true;
}

bool AssignedLeap(const FamilyArgs& a, Term& out)
{
  const Term assigned = NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext);
  const Term grid = NoteListGridForDuple(a.meter, assigned);
  const Term g = RestFreeMerged(grid);
  // The link is tested on the reduced notes after the grid, not on the segment's own notes, so it
  // has to survive the reduction.
  if (CountOf(g) != 3 || IsEmpty(a.cleanNext) || !Link(grid, a.cleanNext)) {
    return false;
  }
  const Term x[3] = {NotePitch(Nth(1, g)), NotePitch(Nth(2, g)), NotePitch(Nth(3, g))};
  // A step followed by a wider move to a third, different pitch, with the middle note shorter than
  // the first: C, D, G, for example.
  if (x[0] == x[2] || !IsStep(PitchDistance(x[0], x[1])) || PitchDistance(x[1], x[2]) <= 2 ||
      NoteLength(Nth(2, g)) >= NoteLength(Nth(1, g))) {
    return false;
  }
  // Durations are taken from the current notes and not from the reduced ones, so the choice can
  // differ from what the lengths in g suggest.
  const int d[3] = {NotePitchDuration(x[0], a.current), NotePitchDuration(x[1], a.current),
                    NotePitchDuration(x[2], a.current)};
  return HalfMeasureToneSwap(a, OneChord(a.length, LongestOfThreeTone(d, x)), out);
}

bool StepThenLeapNames(const FamilyArgs& a, Term& out)
{
  Term t;
  PitchListFirstOfEachName(a.runs, t);
  // A first note of 96 or more rules the clause out, and so does any number of different names
  // other than three.
  if (NoteLength(Nth(1, a.notes)) >= 96 || CountOf(t) != 3) {
    return false;
  }
  // The first interval is judged by its mark and the second by its name; any spelling outside the
  // lists below refuses the clause. The first pitch then drops out of the chord.
  const Term mark = IntervalRecordOfPitchPair(Nth(1, t), Nth(2, t)).mark;
  const Term name = IntervalRecordOfPitchPair(Nth(2, t), Nth(3, t)).name;
  if ((mark != "j1" && mark != "j2") || (name != "i3" && name != "i3b" && name != "i4" &&
                                          name != "i5" && name != "i6" && name != "i6b")) {
    return false;
  }
  out = TwoTones(a.length, Nth(2, t), Nth(3, t));
  return true;
}

bool SplitHalfNeighbour(const FamilyArgs& a, Term& out)
{
  Term parts;
  // 48 is the middle of the 96-long segment; a failed split refuses the clause before parts is
  // read.
  if (a.length != 96 || !NoteListSplitAt(48, a.current, parts)) {
    return false;
  }
  const Term x = NoteListSummaryRecord(NoteListMergeNeighbours(Nth(1, parts))).sounding;
  const Term y = NoteListSummaryRecord(NoteListMergeNeighbours(Nth(2, parts))).sounding;
  // The first part leaps, and the second starts within a step of it and swings to a neighbour and
  // back: C, E, then F, G, F. The chord is the returning F.
  if (CountOf(x) != 2 || CountOf(y) != 3 || Nth(1, y) != Nth(3, y) ||
      PitchDistance(Nth(1, y), Nth(2, y)) >= 3 || PitchDistance(Nth(1, x), Nth(2, x)) <= 2 ||
      PitchDistance(Nth(2, x), Nth(1, y)) >= 3) {
    return false;
  }
  out = OneTone(96, Nth(1, y));
  return true;
}

// Position is priority. FallingRunLinked only sees scales that FallingRun refused, and the broad
// NeighbourFigure comes after the narrower neighbour clauses, so moving an entry can change which
// chord a segment gets.
const Clause<FamilyArgs> kFiveRunClauses[] = {
    {"TurnOverHeldNext", TurnOverHeldNext},
    {"ThirdsZigzag", ThirdsZigzag},
    {"AlternationFigure", AlternationFigure},
    {"DoubleNeighbour", DoubleNeighbour},
    {"RiseFallLinkedHalves", RiseFallLinkedPair},
    {"RiseFallHalves", RiseFallPair},
    {"FallingRun", FallingRun},
    {"FallingRunLinked", FallingRunLinked},
    {"HalfWithNext", HalfWithNext},
    {"HalfWithPrevious", HalfWithPrevious},
    {"ThirdBelowThenSteps", ThirdBelowThenSteps},
    {"NeighbourFiveNotes", NeighbourFiveNotes},
    {"TurnOnLateBeats", TurnOnLateBeats},
    {"FallingPairs", FallingPairs},
    {"LowerNeighbourRun", LowerNeighbourRun},
    {"NeighbourIntoNext", NeighbourIntoNext},
    {"WholeToneFall", WholeToneFall},
    {"FifthDownTriad", FifthDownTriad},
    {"UpperNeighbourLeaps", UpperNeighbourLeaps},
    {"NeighbourThenThird", NeighbourThenThird},
    {"SemitoneTurnHalves", SemitoneTurnHalves},
    {"TurnToSemitone", TurnToSemitone},
    {"NeighbourFigure", NeighbourFigure},
    {"LongNoteCandidate", LongNoteCandidate},
    {"ThreeNameCandidate", ThreeNameCandidate},
    {"AssignedLeap", AssignedLeap},
    {"StepThenLeapNames", StepThenLeapNames},
    {"SplitHalfNeighbour", SplitHalfNeighbour},
};

}  // namespace

bool FiveRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("FiveRunFamily", kFiveRunClauses, args, out);
}

}  // namespace chordrules
