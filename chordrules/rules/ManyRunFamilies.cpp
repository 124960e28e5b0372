/*
 * Picks chords for segments of six to nine pitch runs by testing them against small figure rules.
 * Each family function passes its own table of rules, with the segment's FamilyArgs, to
 * RunClauses. A rule checks features such as meter, length, note values or the shape of the runs,
 * and returns false when the segment does not fit. Some rules build the chord from the runs
 * directly, while others summarise the notes and leave the choice to a figure helper. Several
 * rules sit in more than one table, so a changed condition reaches every family that lists the
 * rule.
 */
#include "chordrules/internal/FigureChords.h"
#include "chordrules/internal/MainRule.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/ReturnRunFigures.h"
#include "chordrules/rules/RiseFallHalves.h"
#include "chordrules/rules/SpanShapes.h"

namespace chordrules {

namespace {

// Positions count from 1, as in the figure descriptions.
Term ManyRunFamiliesP(const FamilyArgs& a, int i)
{
  return Nth(i, a.runs);
}

// The span's merged notes with a last note that continues into the next segment silenced.
Term JoinedWithNext(const FamilyArgs& a)
{
  return NoteListSilenceCarriedEnd(NoteListMergeNeighbours(a.notes), a.cleanNext);
}

// A first pitch that is left by at most two semitones and retaken at once becomes the one tone of
// the span, provided the runs after it move by steps. C D C B A G gives C: D lies 2 above, the
// motion turns back, and D C B A G is stepwise.
bool TurnFigure(const FamilyArgs& a, Term& out)
{
  const Term rest = TermListSplit(a.runs).tail;
  const Motion m12 = MotionOf(ManyRunFamiliesP(a, 1), ManyRunFamiliesP(a, 2));
  const Motion m23 = MotionOf(ManyRunFamiliesP(a, 2), ManyRunFamiliesP(a, 3));
  if (ManyRunFamiliesP(a, 1) != ManyRunFamiliesP(a, 3) || !NoteListStepwiseRun(rest) || m12.distance >= 3 ||
      m23.distance >= 3 || m12.direction == m23.direction) {
    return false;
  }
  out = OneTone(a.length, ManyRunFamiliesP(a, 1));
  return true;
}

// Pattern and pitches come from the same summary, so they describe the same notes once the carried
// end is silenced. Eight notes may also fill 144 ticks here; EqualNoteTurnChords then scales the
// chord lengths.
bool EvenRun(const FamilyArgs& a, Term& out)
{
  if ((a.meter != "(3/4)" && a.meter != "(4/4)") || (a.length != 144 && a.length != 192)) {
    return false;
  }
  const NoteListSummary j = NoteListSummaryRecord(JoinedWithNext(a));
  if (j.counts != "[6,6]" && j.counts != "[8,8]") {
    return false;
  }
  return EqualNoteTurnChords(j.counts, j.sounding, a.length, out);
}

bool RhythmPattern(const FamilyArgs& a, Term& out)
{
  if (!WholeBar(a)) {
    return false;
  }
  const NoteListSummary j = NoteListSummaryRecord(JoinedWithNext(a));
  const Term pattern = RhythmPatternFromLengths(j.lengths, j.pitches);
  if (pattern != "[1N,1N,1N,1N,2N,2N]" && pattern != "[2R,1N,1N,1N,1N,1N,1N]") {
    return false;
  }
  return RhythmFigureChoice(pattern, j.sounding, NotePitch(Nth(1, a.nextStart)), out);
}

// Three distinct pitches with a gap of two semitones below and a wider one above yield the top
// pitch. C D G has gaps 2 and 5 and gives G; C D E has gaps 2 and 2 and is refused.
bool SortedThree(const FamilyArgs& a, Term& out)
{
  const Term u = PitchListSort(Distinct(a.runs));
  if (a.meter != "(4/4)" || CountOf(u) != 3 || PitchDistance(Nth(1, u), Nth(2, u)) != 2 ||
      PitchDistance(Nth(2, u), Nth(3, u)) <= 2) {
    return false;
  }
  out = OneTone(a.length, Nth(3, u));
  return true;
}

// Reversing the runs and dropping the head removes the last run, the one at the linked boundary,
// and hands over the rest backwards: a b c d e f is read as e d c b a.
bool ReversedTail(const FamilyArgs& a, Term& out)
{
  if (a.meter != "(4/4)" || BoundaryFlag(a.notes, a.cleanNext) != 1) {
    return false;
  }
  Term tones;
  if (!RunFigureByCount(TermListSplit(TermListReverse(a.runs)).tail, a.type, tones)) {
    return false;
  }
  out = OneChord(a.length, tones);
  return true;
}

// A long note is the sign that the measure splits in the middle, so each half is solved by itself
// and the two chord lists are joined in time order.
bool SixRunHalfSplit(const FamilyArgs& a, Term& out)
{
  if (a.length != 192) {
    return false;
  }
  // Note terms are measured one at a time, so two tied terms of 48 do not count as a held 96. The
  // search stops at the first hit.
  bool held = false;
  for (Term rest = a.notes; !IsEmpty(rest) && !held;) {
    TermSplit split = TermListSplit(rest);
    held = !IsRestNote(split.head) && NoteLength(split.head) >= 96;
    rest = split.tail;
  }
  if (!held) {
    return false;
  }
  const HalvesRecord halves =
      SegmentHalves(96, a.previous, a.current, a.next, a.notes, a.cleanPrevious, a.cleanNext);
  Term out1;
  Term out2;
  HalvesRecursion(halves, a.nextStart, a.meter, a.tones, out1, out2);
  out = TermListAppend(out1, out2);
  return true;
}

// Four runs in the first half and four in the second share the pitch held over the middle, which
// makes seven: C D E B, then B C D E.
bool RiseFallLinkedRun(const FamilyArgs& a, Term& out)
{
  return RiseFallLinkedHalves(a, {4, true}, out);
}

// Without the shared pitch the seven runs split three and four: C D E, then B C D E.
bool RiseFallRun(const FamilyArgs& a, Term& out)
{
  return RiseFallHalves(a, {4, true}, out);
}

// The next segment's first pitch goes along because it can complete the return run, as in C D E F
// E D followed by C.
bool ManyNoteFields(const FamilyArgs& a, Term& out)
{
  const Term t = NoteListMergeNeighbours(RestFreeMerged(a.notes));
  Term pair;
  if (!TurnOutlinePair(NoteListSummaryRecord(t).summary, a.nextStart, pair)) {
    return false;
  }
  out = OneChord(a.length, pair);
  return true;
}

bool ManyRunFamiliesEightEighths(const FamilyArgs& a)
{
  return a.length == 192 && a.record.lengths == "[24,24,24,24,24,24,24,24]" && a.type == 8;
}

// One voice must stand still while the other may move: either the even or the odd positions hold a
// single pitch. C G D G E G C G qualifies through its constant G, and its first two pitches, C and
// G, give the chord tones.
bool EighthsAlternating(const FamilyArgs& a, Term& out)
{
  if (!ManyRunFamiliesEightEighths(a)) {
    return false;
  }
  const bool evens = ManyRunFamiliesP(a, 2) == ManyRunFamiliesP(a, 4) && ManyRunFamiliesP(a, 4) == ManyRunFamiliesP(a, 6) && ManyRunFamiliesP(a, 6) == ManyRunFamiliesP(a, 8);
  const bool odds = ManyRunFamiliesP(a, 1) == ManyRunFamiliesP(a, 3) && ManyRunFamiliesP(a, 3) == ManyRunFamiliesP(a, 5) && ManyRunFamiliesP(a, 5) == ManyRunFamiliesP(a, 7);
  if (!evens && !odds) {
    return false;
  }
  // A pair closer than three semitones reads as neighbour motion rather than as two voices, so one
  // such pair rejects the figure.
  for (int i = 1; i <= 7; i += 2) {
    if (PitchDistance(ManyRunFamiliesP(a, i), ManyRunFamiliesP(a, i + 1)) <= 2) {
      return false;
    }
  }
  out = TwoTones(192, ManyRunFamiliesP(a, 1), ManyRunFamiliesP(a, 2));
  return true;
}

// Inside a pair the pitches lie one to four semitones apart, and between pairs they leap by more
// than five. The second note of each pair is kept as a chord tone, with the opening note p1 added
// to the first half.
bool EighthsSteppedPairs(const FamilyArgs& a, Term& out)
{
  if (!ManyRunFamiliesEightEighths(a)) {
    return false;
  }
  for (int i = 1; i <= 7; ++i) {
    const int d = PitchDistance(ManyRunFamiliesP(a, i), ManyRunFamiliesP(a, i + 1));
    if ((i % 2 == 1 && (d < 1 || d > 4)) || (i % 2 == 0 && d <= 5)) {
      return false;
    }
  }
  out = Fmt("[[96,[%s,%s,%s]],[96,[%s,%s]]]", ManyRunFamiliesP(a, 1).c_str(), ManyRunFamiliesP(a, 2).c_str(), ManyRunFamiliesP(a, 4).c_str(),
            ManyRunFamiliesP(a, 6).c_str(), ManyRunFamiliesP(a, 8).c_str());
  return true;
}

const Clause<FamilyArgs> kSixRunClauses[] = {
    {"TurnFigure", TurnFigure},         {"EvenRun", EvenRun},
    {"RhythmPattern", RhythmPattern},   {"SortedThree", SortedThree},
    {"ReversedTail", ReversedTail},     {"SixRunHalfSplit", SixRunHalfSplit},
};

// Both rise-and-fall rules need a whole bar; they differ in whether the first half holds four runs
// or three, so one segment cannot match both.
const Clause<FamilyArgs> kSevenRunClauses[] = {
    {"RiseFallLinkedHalves", RiseFallLinkedRun},
    {"RiseFallHalves", RiseFallRun},
    {"ManyNoteFields", ManyNoteFields},
    {"SortedThree", SortedThree},
};

const Clause<FamilyArgs> kEightRunClauses[] = {
    {"EighthsAlternating", EighthsAlternating},
    {"EighthsSteppedPairs", EighthsSteppedPairs},
    {"SortedThree", SortedThree},
    {"ReversedTail", ReversedTail},
    {"EvenRun", EvenRun},
};

const Clause<FamilyArgs> kNineRunClauses[] = {{"ManyNoteFields", ManyNoteFields}};

}  // namespace

bool SixRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("SixRunFamily", kSixRunClauses, args, out);
}

bool SevenRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("SevenRunFamily", kSevenRunClauses, args, out);
}

bool EightRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("EightRunFamily", kEightRunClauses, args, out);
}

bool NineRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("NineRunFamily", kNineRunClauses, args, out);
}

}  // namespace chordrules
