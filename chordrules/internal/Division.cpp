/*
 * Splits a segment into shorter parts, or writes its chords directly, when the melody has a shape
 * that calls for it. SegmentDivisionRules measures the smoothed melody once and hands the rule
 * table to RunClauses. The splitting rules cut the raw and the prepared melody at the same ticks
 * and send each part through SubSegmentDispatch from left to right, because a later part needs the
 * last chord tones of the earlier one. The two hold rules dispatch nothing and write their records
 * from the prepared notes.
 */
#include "chordrules/internal/Division.h"

#include "chordrules/internal/ArgumentTerms.h"
#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/ChordSpanMerge.h"
#include "chordrules/internal/FigureChords.h"
#include "chordrules/internal/MainRule.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/Preparation.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

Term PositionPlus(const Term& position, int numerator, int denominator)
{
  // ReadInt takes the whole number that opens the position, which then becomes a fraction over 1.
  // Position 5 plus 1/3 is 5/1 + 1/3 and gives "16/3".
  const Fraction sum = FractionAdd({ReadInt(position), 1}, {numerator, denominator});
  return Fmt("%lld/%lld", static_cast<long long>(sum.numerator),
             static_cast<long long>(sum.denominator));
}

bool SixEighthsPatternType(const Term& merged, int& type)
{
  const NoteListSummary r = NoteListSummaryRecord(merged);
  if (r.lengths != "[24,24,24,24,24,24]" || r.count != 6) {
    return false;
  }
  Term e[7];
  for (int i = 1; i <= 6; ++i) {
    e[i] = Nth(i, r.sounding);
  }
  const auto leap = [&](int a, int b) { return PitchDistance(e[a], e[b]) > 2; };
  const bool base = e[1] == e[3] && e[3] == e[5];
  // Types 1 to 3 share one pitch on eighths 1, 3 and 5. C E C E C G is type 1 and changes after
  // four eighths, or 96 ticks; C E C G C G is type 2 and changes after two, or 48 ticks; C E C G C
  // E is type 3 and changes on every beat. SixEighthsDivision cuts at these places.
  if (base && e[2] == e[4] && e[4] != e[6] && leap(1, 2) && leap(5, 6)) {
    type = 1;
  } else if (base && e[4] == e[6] && e[2] != e[4] && leap(1, 2) && leap(5, 6)) {
    type = 2;
  } else if (base && e[2] == e[6] && e[2] != e[4] && leap(1, 2) && leap(3, 4)) {
    type = 3;
  } else {
    type = 4;
  }
  return true;
}

namespace {

struct DivisionArgs {
  const SegmentContext& context;
  int total;  // T: length of the smoothed melody
};

// Dispatches three beats and combines them with ChordSpanMerge; prepared is the melody the
// beats' prepared notes come from (the smoothed or the merged melody).
bool ThreeBeats(const SegmentContext& c, const Term& prepared, Term& out)
{
  const Term b = NoteListCutAndGroup(48, prepared);
  const Term r = NoteListCutAndGroup(48, c.current);
  const Term start = Nth(2, c.nextStart);
  Term o1;
  Term o2;
  Term o3;
  // Each beat sees its raw and prepared neighbours; at the outer edges these come from the
  // context. The || chain fixes the order: o1 must be filled before LastChordTones reads it for
  // the second beat, and o2 before the third. One failed beat fails the whole division.
  if (!SubSegmentDispatch(c.previous, Nth(1, r), Nth(2, r), c.meter, Nth(1, b), c.cleanPrevious,
                          Fmt("[%s,%s]", Nth(1, Nth(2, b)).c_str(), start.c_str()), c.tones,
                          Nth(2, b), o1) ||
      !SubSegmentDispatch(Nth(1, r), Nth(2, r), Nth(3, r), c.meter, Nth(2, b), Nth(1, b),
                          Fmt("[%s,%s]", Nth(1, Nth(3, b)).c_str(),
                              PositionPlus(start, 1, 3).c_str()),
                          LastChordTones(o1), Nth(3, b), o2) ||
      !SubSegmentDispatch(Nth(2, r), Nth(3, r), c.next, c.meter, Nth(3, b), Nth(2, b),
                          Fmt("[%s,%s]", Nth(1, c.nextStart).c_str(),
                              PositionPlus(start, 2, 3).c_str()),
                          LastChordTones(o2), c.cleanNext, o3)) {
    return false;
  }
  int single = 0;
  // If beats 1 and 2 fuse, the fused span is tried against beat 3, so all three can end as one
  // record of 144 ticks. Otherwise beat 1 stays as it is and beats 2 and 3 are tried together.
  const Term first = ChordSpanMerge(o1, o2, single);
  if (single == 1) {
    out = ChordSpanMerge(first, o3, single);
  } else {
    out = TermListAppend(o1, ChordSpanMerge(o2, o3, single));
  }
  return true;
}

bool TwoParts(const SegmentContext& c, const Term& merged, int at, Term& out)
{
  Term prepared;
  Term raw;
  if (!NoteListSplitAt(at, merged, prepared) || !NoteListSplitAt(at, c.current, raw)) {
    return false;
  }
  const Term m1 = Nth(1, prepared);
  const Term m2 = Nth(2, prepared);
  const Term c1 = Nth(1, raw);
  const Term c2 = Nth(2, raw);
  Term out1;
  Term out2;
  if (!SubSegmentDispatch(c.previous, c1, c2, c.meter, m1, c.cleanPrevious,
                          Fmt("[%s,%s]", Nth(1, m2).c_str(), Nth(2, c.nextStart).c_str()),
                          c.tones, m2, out1)) {
    return false;
  }
  const Term start2 = PositionPlus(Nth(2, c.nextStart), 2, 3);
  if (!SubSegmentDispatch(c1, c2, c.next, c.meter, m2, m1,
                          Fmt("[%s,%s]", Nth(1, c.nextStart).c_str(), start2.c_str()),
                          LastChordTones(out1), c.cleanNext, out2)) {
    return false;
  }
  // The two parts are appended without ChordSpanMerge, so the boundary the pattern type has found
  // stays in the result.
  out = TermListAppend(out1, out2);
  return true;
}

bool FigureRules(const DivisionArgs& a, Term& out)
{
  return FigureChordRules(a.total, a.context, out);
}

bool SixEighthsDivision(const DivisionArgs& a, Term& out)
{
  if (a.total != 144) {
    return false;
  }
  const Term merged = NoteListMergeNeighbours(a.context.smoothed);
  int type = 0;
  if (!SixEighthsPatternType(merged, type)) {
    return false;
  }
  switch (type) {
  case 1: return TwoParts(a.context, merged, 96, out);
  case 2: return TwoParts(a.context, merged, 48, out);
  case 3: return ThreeBeats(a.context, merged, out);
  default: return false;
  }
}

bool ThreeBeatDivision(const DivisionArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  // ThreeBeats stands last in the chain so that no beat is dispatched before the cheaper melody
  // tests have passed.
  return a.total == 144 && BeatFigureFree(c.smoothed, c.cleanPrevious, c.cleanNext) &&
         MelodicVarietyTest(c.smoothed) && AttackedPitchCount(c.smoothed) > 3 &&
         ThreeBeats(c, c.smoothed, out);
}

Term PreparedOfSmoothed(const SegmentContext& c)
{
  return PrepareNotes(c.meter, c.smoothed, c.cleanPrevious, c.nextStart, c.tones, c.cleanNext);
}

bool TwoPitchHoldRule(const DivisionArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  const Term y = PreparedOfSmoothed(c);
  const Term w = NoteListPitchRuns(y);
  // The length is taken from the prepared notes, not from a.total, which measures the smoothed
  // melody.
  if (NoteListTotal(y) != 144 || TermListLength(w) != 2 || IsEmpty(w)) {
    return false;
  }
  const Term c1 = Nth(1, w);
  const int d = PitchDistance(c1, Nth(2, w));
  if ((d != 1 && d != 2) || IsEmpty(c.cleanNext)) {
    return false;
  }
  const Term nextSounding = NoteListSummaryRecord(c.cleanNext).sounding;
  if (!SameNameNotes(nextSounding) || Nth(1, nextSounding) != c1) {
    return false;
  }
  // The first pitch must fill more than half of the 144 ticks once rests are dropped and repeats
  // joined. C for 96 ticks and D for 48, with a next segment that opens on C and stays on that
  // name, gives one record of 144 with C alone.
  if (NoteLength(Nth(1, NoteListMergeNeighbours(NoteListDropRests(y)))) <= 72) {
    return false;
  }
  out = Fmt("[[%d,[%s]]]", 144, c1.c_str());
  return true;
}

bool TiedThirdRule(const DivisionArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  const Term y = PreparedOfSmoothed(c);
  const Term w = NoteListPitchRuns(y);
  if (NoteListTotal(y) != 288 || TermListLength(w) != 3 || IsEmpty(w)) {
    return false;
  }
  const Term halves = NoteListCutAndGroup(144, y);
  const Term h2first = Nth(1, Nth(2, halves));
  const Term s = NotePitch(h2first);
  // Tie flag 1 on the first note after tick 144 means that the third pitch sounds on across the
  // middle; a rest there ends the rule.
  if (NoteTie(h2first) != 1 || IsRest(s) || IsEmpty(s)) {
    return false;
  }
  const NoteListSummary r1 = NoteListSummaryRecord(Nth(1, halves));
  if (r1.count != 3) {
    return false;
  }
  const Term p1 = Nth(1, r1.sounding);
  const Term p2 = Nth(2, r1.sounding);
  const Term p3 = Nth(3, r1.sounding);
  const IntervalRecord up = IntervalRecordOfPitchPair(p1, p2);
  const IntervalRecord down = IntervalRecordOfPitchPair(p2, p3);
  if (up.direction != "U" || (up.distance != 1 && up.distance != 2) || down.direction != "D" ||
      down.distance <= 2 || down.distance >= 10) {
    return false;
  }
  // A fall of 5 or 7 semitones makes the upper pitch the chord tone, any other fall the opening
  // one. G A E falls by 5 and keeps A for the first half; C D B falls by 3 and keeps C. The second
  // half takes the tied pitch.
  const Term& chosen = (down.distance == 5 || down.distance == 7) ? p2 : p1;
  out = Fmt("[[%d,[%s]],[%d,[%s]]]", 144, chosen.c_str(), 144, s.c_str());
  return true;
}

const Clause<DivisionArgs> kDivisionRules[] = {
    {"FigureChordRules", FigureRules},
    {"SixEighthsDivision", SixEighthsDivision},
    {"ThreeBeatDivision", ThreeBeatDivision},
    {"TwoPitchHoldRule", TwoPitchHoldRule},
    {"TiedThirdRule", TiedThirdRule},
};

}  // namespace

bool SegmentDivisionRules(const SegmentContext& context, Term& out)
{
  const DivisionArgs args{context, NoteListTotal(context.smoothed)};
  return RunClauses("SegmentDivisionRules", kDivisionRules, args, out);
}

}  // namespace chordrules
