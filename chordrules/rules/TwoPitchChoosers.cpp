/*
 * Picks the chord list for a segment whose melody comes down to two pitches and writes it to out
 * as a term of ticks and pitches. The distance between the pitches steers the choice: step-like
 * distances go through the step rules, which may hand a preferred pitch to HeldToneRules, and the
 * others go through the leap rules. The functions are cascades in which the first matching case
 * writes out and returns, so moving a case changes what the later ones see. A false result leaves
 * out unwritten and lets the caller try another rule.
 */
#include "chordrules/rules/TwoPitchChoosers.h"
#include "chordrules/internal/Motion.h"

#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/RuleBaseOps.h"

namespace chordrules {

namespace {

Term Direction(const Term& a, const Term& b)
{
  return IntervalRecordOfPitchPair(a, b).direction;
}

// Rest-free, merged sounding pitches of notes.
Term MergedSounding(const Term& notes)
{
  // Rests go first, so equal pitches with a rest between them become neighbours and merge: C,
  // rest, C, G gives C, G.
  return NoteListSummaryRecord(NoteListMergeNeighbours(NoteListDropRests(notes))).sounding;
}

// Ties are joined before the first note is taken, so its length includes the continuation: 48 tied
// to 48 counts as 96.
Term FirstJoinedNote(const Term& notes)
{
  return Nth(1, NoteListDropRests(NoteListJoinContinuations(notes)));
}

// Leaves first and second as they were when the split fails.
bool CutAt(int at, const Term& notes, Term& first, Term& second)
{
  Term parts;
  if (!NoteListSplitAt(at, notes, parts)) {
    return false;
  }
  first = Nth(1, parts);
  second = Nth(2, parts);
  return true;
}

}  // namespace

bool StepPairToneChoice(const Term& c, const Term& m1, const Term& m2, int length, Term& out)
{
  const Term q = MergedSounding(c);
  // A first note of at least half the bar still loses to the second pitch when that one is struck
  // more than once.
  if (length == 192 && CountOf(q) == 2 && NoteLength(FirstJoinedNote(c)) >= 96 &&
      NoteListCountPitchOnsets(Nth(2, q), c) > 1) {
    out = OneTone(192, Nth(2, q));
    return true;
  }
  const int d1 = NoteNameDuration(PitchName(m1), c);
  const int d2 = NoteNameDuration(PitchName(m2), c);
  if (d1 != d2) {
    out = OneTone(length, d2 < d1 ? m1 : m2);
    return true;
  }
  // The names tie here. If the exact pitches still differ in duration, the choice is left to the
  // caller's next rule.
  if (NotePitchDuration(m1, c) != NotePitchDuration(m2, c)) {
    return false;
  }
  const Term s1 = Nth(1, q);
  const Term s2 = Nth(2, q);
  if (length == 96) {
    out = OneTone(96, s2);
    return true;
  }
  if (length == 192) {
    Term first;
    Term second;
    if (CutAt(96, c, first, second)) {
      const Term merged = NoteListMergeNeighbours(first);
      // Merging lets several rests count as one. A silent first half followed by another rest
      // gives m1 the whole bar.
      if (TermListLength(merged) == 1 && IsRestNote(Nth(1, merged)) && IsRestNote(Nth(1, second))) {
        out = OneTone(192, m1);
        return true;
      }
    }
    const int e1 = NotePitchDuration(s1, c);
    const int e2 = NotePitchDuration(s2, c);
    // Two half-measure chords need both pitches above 71 ticks and neither at exactly 96: 72 and
    // 72 split the bar, while 96 and 96 share the single chord below.
    if (e1 > 71 && e2 > 71 && e1 != 96 && e2 != 96) {
      out = Fmt("[[96,[%s]],[96,[%s]]]", s1.c_str(), s2.c_str());
      return true;
    }
  }
  out = Fmt("[[%d,[%s,%s]]]", length, m1.c_str(), m2.c_str());
  return true;
}

bool FifthThirdChoice(const Term& q1, int d1, const Term& q2, int d2, int length, Term& out)
{
  if (Moves(q1, q2, "D", 7)) {
    // The strict comparison gives q2 the tie: 48 against 48 takes q2, 72 against 24 takes q1.
    out = OneTone(length, d2 < d1 ? q1 : q2);
  } else if (Moves(q1, q2, "U", 7) || Moves(q1, q2, "D", 3)) {
    out = OneChord(length, PickLargerOfTwo(q1, d1, q2, d2));
  } else {
    out = Fmt("[[%d,[%s,%s]]]", length, q1.c_str(), q2.c_str());
  }
  return true;
}

// x is the answer for undecided cases; a held note, lopsided durations or an alternating figure
// can overrule it.
bool HeldToneRules(const TwoPitchContext& c, const NoteListSummary& r2, const Term& x, Term& out)
{
  const int l = c.length;
  const Term& cur = c.current;
  if (l == 192) {
    const Term held = NoteListFirstLong(NoteListDropRests(NoteListJoinContinuations(cur)));
    if (!IsEmpty(held)) {
      out = OneTone(192, NotePitch(held));
      return true;
    }
    Term first;
    Term second;
    if (CutAt(96, NoteListMergeNeighbours(cur), first, second) &&
        NoteListSummaryRecord(first).count == 0 && IsRestNote(Nth(1, second))) {
      out = OneChord(192, ShortestPitches(PitchListDurations(r2.sounding, cur)));
      return true;
    }
  }
  const Term q = MergedSounding(cur);
  if (CountOf(q) == 2) {
    const Term q1 = Nth(1, q);
    const Term q2 = Nth(2, q);
    const int d1 = NotePitchDuration(q1, cur);
    const int d2 = NotePitchDuration(q2, cur);
    const int bar = FractionPlusHalf(c.position).whole;
    // A pitch lasting at least four times as long as the other takes the segment: 12 and 84 ticks
    // give q2, while 24 and 72 leave the question open.
    if (d2 >= 4 * d1) {
      out = OneTone(l, q2);
      return true;
    }
    if (d1 >= 4 * d2) {
      out = OneTone(l, q1);
      return true;
    }
    if (l == 192 || bar == 1 || Direction(q1, q2) == "D") {
      out = OneTone(l, x);
      return true;
    }
    // Here the length is not 192 and the pair does not fall. A longer q1 keeps the segment when
    // struck more than once; struck once, it gives way to q2.
    const int onsets = NoteListCountPitchOnsets(q1, cur);
    if (d2 < d1 && onsets >= 1) {
      out = OneTone(l, onsets > 1 ? q1 : q2);
      return true;
    }
  }
  if (l == 96) {
    const Term t = NoteListSummaryRecord(NoteListJoinContinuations(cur)).sounding;
    const Term first = Nth(1, cur);
    // Matches a figure a b a b that opens with an untied falling note, such as E D E D, and takes
    // the lower b instead of x.
    if (CountOf(t) == 4 && Nth(1, t) == Nth(3, t) && Nth(2, t) == Nth(4, t) &&
        Nth(1, t) != Nth(2, t) && NoteTie(first) == 0 &&
        Direction(NotePitch(first), NotePitch(Nth(2, cur))) == "D") {
      out = OneTone(96, Nth(2, t));
      return true;
    }
    out = OneTone(96, x);
    return true;
  }
  const Term merged = NoteListMergeNeighbours(cur);
  const Term u = NoteListSummaryRecord(merged).sounding;
  if (CountOf(u) > 3 && Nth(1, u) != Nth(2, u) && Nth(2, u) != Nth(3, u) && Nth(1, u) != Nth(3, u)) {
    const int k = NoteLength(Nth(4, NoteListRebuildTriples(merged)));
    // From 48 ticks on, x is kept; below that, x is left out and the remaining distinct pitches
    // form the chord.
    if (k >= 48) {
      out = OneTone(l, x);
    } else {
      out = OneChord(l, Distinct(NoteListSummaryRecord(NoteListWithoutPitch(x, cur)).sounding));
    }
    return true;
  }
  out = OneTone(l, x);
  return true;
}

namespace {

bool StepTwoPitchRules(const TwoPitchContext& c, const NoteListSummary& r2, Term& out)
{
  const Term s1 = Nth(1, r2.sounding);
  const Term s2 = Nth(2, r2.sounding);
  const Term l1 = Nth(1, r2.lengths);
  const Term l2 = Nth(2, r2.lengths);
  const bool noRest = r2.sounding == r2.pitches;
  // Lengths are compared as text for equality and read as numbers for order; the longer pitch is
  // passed on as x.
  if (noRest && r2.count == 2 && l1 != l2) {
    return HeldToneRules(c, r2, ReadInt(l2) < ReadInt(l1) ? s1 : s2, out);
  }
  if (noRest && r2.count == 2 && l1 == l2 && !IsEmpty(c.cleanPrevious)) {
    Term pitches;
    int count = 0;
    NoteListSoundingPitches(c.cleanPrevious, pitches, count);
    const Term pl = Nth(count, pitches);
    Term names;
    PitchListSortedNames(c.tones, names);
    const IntervalRecord a = IntervalRecordOfPitchPair(pl, s1);
    const IntervalRecord b = IntervalRecordOfPitchPair(s1, s2);
    // A line that walks on: the previous segment's last pitch is a chord tone by name, and two
    // steps in one direction lead from it to s2. For C, D, E with C in the previous chord, E gets
    // the segment. The count test keeps an empty pitch list from matching.
    if (count > 0 && TermListMember(PitchName(pl), names) && IsStep(a.distance) &&
        IsStep(b.distance) && a.direction == b.direction) {
      out = OneTone(c.length, s2);
      return true;
    }
  }
  if (r2.count == 2 && l1 == l2 &&
      PitchDistance(s2, NotePitch(Nth(1, c.nextStart))) > 2) {
    out = OneTone(c.length, s2);
    return true;
  }
  return false;
}

// The pitch column without one rest at its start and one at its end.
Term TrimmedColumn(const Term& column)
{
  Term out = column;
  if (IsRest(Nth(1, out)) && !IsEmpty(out)) {
    out = TermListSplit(out).tail;
  }
  const int n = CountOf(out);
  if (n > 0 && IsRest(Nth(n, out))) {
    Term kept;
    Term ignored;
    TermListTake(out, n - 1, kept, ignored);
    out = n == 1 ? kEmpty : kept;
  }
  return out;
}

}  // namespace

bool LeapTwoPitchRules(const TwoPitchContext& c, const Term& s, Term& out)
{
  const int l = c.length;
  const Term& cur = c.current;
  // cr counts pitches after equal neighbours merge, cs counts them as written; the cases below
  // rely on one or the other.
  const NoteListSummary cr = NoteListSummaryRecord(NoteListMergeNeighbours(cur));
  const NoteListSummary cs = NoteListSummaryRecord(cur);
  const Term s1 = Nth(1, cr.sounding);
  const Term s2 = Nth(2, cr.sounding);
  const Term s3 = Nth(3, cr.sounding);
  const bool restFree = NoteListCountRests(cur) == 0;
  if (restFree && cr.count == 2) {
    return FifthThirdChoice(s1, NotePitchDuration(s1, cur), s2, NotePitchDuration(s2, cur), l, out);
  }
  const bool returning = cr.count == 3 && s1 == s3;
  if (restFree && returning) {
    out = Moves(s1, s2, "D", 3) ? OneTone(l, s1) : Fmt("[[%d,[%s,%s]]]", l, s1.c_str(), s2.c_str());
    return true;
  }
  const int trimmed = CountOf(TrimmedColumn(cr.pitches));
  // Rest-free turns have returned by now. Four entries mean one inner rest: rest, C, G, rest, C,
  // rest trims to C, G, rest, C. Five mean two inner rests.
  if (returning && trimmed == 4) {
    out = (Moves(s1, s2, "D", 3) || PitchDistance(s1, s2) >= 12)
              ? OneTone(l, s1)
              : Fmt("[[%d,[%s,%s]]]", l, s1.c_str(), s2.c_str());
    return true;
  }
  if (returning && trimmed == 5) {
    out = OneTone(l, s1);
    return true;
  }
  Term first;
  Term second;
  Term byName;
  PitchListFirstOfEachName(cr.sounding, byName);
  // The cut lies at three quarters: 144 of 192, 72 of 96. If nothing sounds before it and two
  // names follow, the second name wins.
  if (CutAt(l / 4 * 3, cur, first, second) && NoteListSummaryRecord(first).count == 0 &&
      CountOf(byName) == 2) {
    out = OneTone(l, Nth(2, byName));
    return true;
  }
  if (cr.count == 3 && PitchDistance(s2, s3) == 12) {
    out = Fmt("[[%d,[%s,%s,%s]]]", l, s1.c_str(), s2.c_str(), s3.c_str());
    return true;
  }
  if (cr.count > 3 && CountOf(Distinct(cr.sounding)) == 2) {
    // byName holds one pitch per name, so two pitches an octave apart give a single tone.
    out = OneChord(l, byName);
    return true;
  }
  const Term firstJoined = FirstJoinedNote(cur);
  if (l == 192 && NoteLength(firstJoined) >= 96) {
    out = OneTone(192, NotePitch(firstJoined));
    return true;
  }
  if (l == 96 && NoteLength(firstJoined) >= 48) {
    const Term a = Nth(1, cs.sounding);
    const Term b = Nth(2, cs.sounding);
    if (cs.count == 2) {
      out = Moves(a, b, "U", 9) ? OneTone(96, a) : Fmt("[[96,[%s,%s]]]", a.c_str(), b.c_str());
    } else {
      out = OneTone(96, a);
    }
    return true;
  }
  if (NoteListHasRest(cur)) {
    // A segment that starts on a note takes s. One that starts with a rest is judged by its runs:
    // C, G, D gives C, while C, G gives G.
    const Term runs = TermListCollapseRuns(cs.sounding);
    if (l == 192 && NoteListHasLongRest(NoteListJoinContinuations(cur))) {
      out = OneChord(192, s);
    } else if (!IsRestNote(Nth(1, cur))) {
      out = OneChord(l, s);
    } else if (CountOf(runs) == 3 && Nth(1, runs) != Nth(3, runs)) {
      out = OneTone(l, Nth(1, runs));
    } else if (CountOf(runs) == 2) {
      out = OneTone(l, Nth(2, runs));
    } else if (cs.count > 0 && Nth(1, cs.sounding) == Nth(cs.count, cs.sounding)) {
      out = OneTone(l, Nth(1, cs.sounding));
    } else {
      out = OneChord(l, s);
    }
    return true;
  }
  // This accepts a long note beyond the first one, which the earlier test on firstJoined does not.
  const Term firstLong = NoteListFirstLong(cur);
  if (l == 192 && !IsEmpty(firstLong)) {
    out = OneTone(192, NotePitch(firstLong));
    return true;
  }
  if (NoteListCountOnsets(cur) >= 6) {
    out = OneTone(l, NotePitch(Nth(2, NoteListDropRests(cur))));
    return true;
  }
  out = OneChord(l, s);
  return true;
}

bool TwoPitchIntervalSplit(const TwoPitchContext& c, const Term& s, int d,
                           const NoteListSummary& r2, Term& out)
{
  // 10 and 11 are an octave less a step, 13 and 14 an octave plus a step; the octave itself, 12,
  // goes to the leap rules. The step branch may return false, the leap branch does not.
  if (d == 1 || d == 2 || d == 10 || d == 11 || d == 13 || d == 14) {
    return StepTwoPitchRules(c, r2, out);
  }
  return LeapTwoPitchRules(c, s, out);
}

}  // namespace chordrules
