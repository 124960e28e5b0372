/*
 * Holds the broader rules that the three-run table refers to after its own shape clauses.
 * AssignedSegmentRules and DistinctThreeRules reduce the span to three pitches and choose by
 * interval and duration; DupleGridRules and ReleasedRunRule first strip neighbour tones and place
 * the notes on a duple grid. The figure is mostly found in a.notes, while its tones are weighed by
 * how long they sound in a.current. Several rules work out a fallback chord k first and pass it to
 * a helper that may replace it. Within a rule the tests run from special to general, so their
 * order is part of the result.
 */
#include "chordrules/rules/ThreeRunLaterRules.h"

#include "chordrules/internal/FigureChords.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/internal/Pipeline.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/rules/FourNoteCurrentRules.h"
#include "chordrules/rules/NeighbourToneReduction.h"
#include "chordrules/rules/RuleBaseOps.h"

namespace chordrules {

namespace {

// Returns a list because several pitches can tie for the longest total duration; callers that need
// one tone must count or pick. No sounding pitch gives an empty list.
Term Longest(const Term& notes)
{
  const Term pitches = Distinct(NoteListSummaryRecord(notes).sounding);
  return IsEmpty(pitches) ? kEmpty : LongestPitches(PitchListDurations(pitches, notes));
}

bool Bar(const Term& position)
{
  // The whole part must be exactly 1, so 0 and 2 are both false.
  return FractionPlusHalf(position).whole == 1;
}

// Lists the length of each note on this pitch in order, without adding them up: two notes of 48
// give [48,48], which ThreeNoteSpanChoice compares as text.
Term PitchLengths(const Term& pitch, const Term& notes)
{
  Term out = kEmpty;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NotePitch(split.head) == pitch) {
      out = Appended(out, Fmt("%d", NoteLength(split.head)));
    }
    rest = split.tail;
  }
  return out;
}

// ThreeNoteSpanChoice over M (current rest-free merged) and the reduced figure s1..s3.
Term ThreeNoteSpanChoice(const FamilyArgs& a, const Term& m, const Term& s1, const Term& s3)
{
  const int l = a.length;
  const Term position = Nth(2, a.nextStart);
  // m1 to m3 and l1 to l3 describe the complete figure only when this is true, so the branches
  // that use them test it as well.
  const bool three = CountOf(m) == 3;
  const Term m1 = NotePitch(Nth(1, m));
  const Term m2 = NotePitch(Nth(2, m));
  const Term m3 = NotePitch(Nth(3, m));
  const int l1 = NoteLength(Nth(1, m));
  const int l2 = NoteLength(Nth(2, m));
  const int l3 = NoteLength(Nth(3, m));
  const Term outer = Fmt("[%s,%s]", m1.c_str(), m3.c_str());
  const int d13 = PitchDistance(s1, s3);
  if (Bar(position) && l == 96) {
    if (three) {
      // For a half bar, 48, 24, 24 keeps the outer pitches and 24, 48, 24 keeps the middle one.
      // Only when the first two lengths are equal does the outer distance decide.
      if (l2 < l1) {
        return outer;
      }
      if (l1 < l2 || d13 == 3) {
        return TermWrap(m2);
      }
      if (d13 == 4) {
        return outer;
      }
    }
    Term removed;
    // The caller passes outer distances of 3 or 4 only, so a three-note m has returned by now and
    // this serves other note counts.
    return Longest(SingleNeighbourPass(NoteListMergeNeighbours(a.current), removed));
  }
  if (!Bar(position) && l == 96 && three) {
    const Term f = Nth(1, a.next);
    const Motion m13 = MotionOf(m1, m3);
    // A tie flag on the first note of the next span settles the choice before any interval is
    // looked at.
    if (NoteTie(f) == 1) {
      return TermWrap(m2);
    }
    if (m13.direction == "D" && m13.distance == 3) {
      return outer;
    }
    if (m13.direction == "U" && (m13.distance == 3 || m13.distance == 4)) {
      Term parts;
      const Term last = NoteListSplitAt(48, a.current, parts) ? NoteListLast(Nth(1, parts)) : kEmpty;
      // A rest of exactly 12 ticks at the end of the first 48 leaves the first pitch alone.
      return IsRestNote(last) && NoteLength(last) == 12 ? TermWrap(m1) : outer;
    }
    if (m13.direction == "D" && m13.distance == 4 && NoteTie(Nth(1, a.current)) == 1 && l3 <= 48) {
      return TermWrap(m2);
    }
    return outer;
  }
  if (l == 192 && three && l1 < l2 && l3 < l2) {
    // A middle note that is longest but under half a bar still loses: 60, 84, 48 gives the outer
    // pair, while 48, 96, 48 gives the middle pitch.
    return l2 < 96 ? outer : TermWrap(m2);
  }
  if (three && l1 >= 96) {
    // The first pitch may be one long note in m and yet two notes of 48 in a.current. Then a
    // middle pitch 1 away wins, one 2 away gives the outer pair, and other distances go on to the
    // length test.
    if (PitchLengths(m1, a.current) == "[48,48]") {
      const int d = PitchDistance(m1, m2);
      if (d == 1) {
        return TermWrap(m2);
      }
      if (d == 2) {
        return outer;
      }
    }
    // With 96, 72, 24 the last note is under half of the middle one, so the first pitch stands
    // alone; 96, 48, 48 keeps the outer pair.
    return l3 < l2 / 2 ? TermWrap(m1) : outer;
  }
  if (three && l == 192 && l1 == l3) {
    const Term halves = NoteListCutAndGroup(96, a.current);
    const Term x = NotePitch(NoteListLast(Nth(1, halves)));
    const Term y = Nth(1, Nth(2, halves));
    const bool xm = x == m2;
    const bool ym = NotePitch(y) == m2;
    // The middle pitch must sound on both sides of the half bar and be struck again there; a tied
    // one leaves the outer pair in place.
    if (xm && ym && NoteTie(y) == 0) {
      return Fmt("[%s,%s]", m2.c_str(), m3.c_str());
    }
    return outer;
  }
  if (three && l == 192 && (l1 < l3 && l2 < l3)) {
    return outer;
  }
  if (three && l == 192 && l2 < l1 && l3 < l1 && l1 < 96) {
    return outer;
  }
  // Four even notes of 48 are the exception here: they have no longest note, so they take the
  // outer pitches of the reduced figure.
  if (!three && NoteListSummaryRecord(m).lengths != "[48,48,48,48]") {
    return Longest(m);
  }
  return Fmt("[%s,%s]", s1.c_str(), s3.c_str());
}

}  // namespace

// Works on the pitches left after neighbour-tone reduction, not on a.runs, and declines unless
// they have exactly three names.
bool AssignedSegmentRules(const FamilyArgs& a, Term& out)
{
  const Term reduced = NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext);
  const Term r = NoteListSummaryRecord(RestFreeMerged(reduced)).sounding;
  Term names;
  PitchListSortedNames(r, names);
  if (CountOf(names) != 3) {
    return false;
  }
  const Term s1 = Nth(1, r);
  const Term s2 = Nth(2, r);
  const Term s3 = Nth(3, r);
  const Motion m12 = MotionOf(s1, s2);
  const Motion m23 = MotionOf(s2, s3);
  const int d13 = PitchDistance(s1, s3);
  // r may be longer than three entries here, as long as it holds three distinct pitches and ends
  // on the third. The line must keep one direction and span 3 or 4.
  if (CountOf(Distinct(r)) == 3 && NoteListLast(r) == s3 && m12.direction == m23.direction &&
      (m12.direction == "U" || m12.direction == "D") && (d13 == 3 || d13 == 4)) {
    out = OneChord(a.length, ThreeNoteSpanChoice(a, RestFreeMerged(a.current), s1, s3));
    return true;
  }
  if (CountOf(r) != 3 || BoundaryFlag(a.cleanPrevious, reduced) == 0 || m12.direction != "D" ||
      m23.direction != "D") {
    return false;
  }
  // Besides 3 and 4, the distances 6, 8 and 9 count as thirds here, but 5 and 7 do not.
  const auto third = [](int d) { return d == 3 || d == 4 || d == 6 || d == 8 || d == 9; };
  Term k;
  // Of two falling moves the third is kept and the step is dropped: down 4 then 2 keeps the first
  // two pitches, down 2 then 4 the last two.
  if (third(m12.distance) && IsStep(m23.distance)) {
    k = TwoTones(a.length, s1, s2);
  } else if (third(m23.distance) && IsStep(m12.distance)) {
    k = TwoTones(a.length, s2, s3);
  } else {
    return false;
  }
  if (a.length == 192) {
    out = k;
    return true;
  }
  if (a.length != 96) {
    return false;
  }
  const Term longest = NameDurationsLongest(NoteNamesDurations(SpanNoteNames(a.current), a.current));
  // In a half bar with fewer than six onsets, a single longest note name replaces the pair. Its
  // first sounding pitch is used, and k remains if no pitch matches.
  if (NoteListCountOnsets(a.current) < 6 && CountOf(longest) == 1) {
    for (Term rest = NoteListSummaryRecord(a.current).sounding; !IsEmpty(rest);) {
      TermSplit split = TermListSplit(rest);
      if (PitchName(split.head) == Nth(1, longest)) {
        out = OneTone(96, split.head);
        return true;
      }
      rest = split.tail;
    }
  }
  out = k;
  return true;
}

namespace {

struct Three {
  Term s1, s2, s3;
  Motion r12, r23, r13;
  NoteListSummary r;
};

bool Up(const Motion& m, int atMost)
{
  return m.direction == "U" && m.distance <= atMost;
}

// Refuses 1, 2, 10 and 11, so an octave of 12 passes.
bool ThreeRunLaterRulesNoStepOrSeventh(int d)
{
  return d != 1 && d != 2 && d != 10 && d != 11;
}

// Handles figures in which one note is longer than half the span. Returning false hands the figure
// on to the later tests in DistinctThreeRules.
bool LongToneRule(const FamilyArgs& a, const Three& t, Term& out)
{
  const int l = a.length;
  // A step down followed by a leap up is left to MelodyPitchesOr, even if one note is long.
  if (t.r12.direction == "D" && IsStep(t.r12.distance) && t.r23.direction == "U" &&
      t.r23.distance >= 3) {
    return false;
  }
  Term h;
  for (int i = 1; i <= 3 && h.empty(); ++i) {
    // Exactly half does not count: 96 of 192 leaves h empty unless another note is longer.
    if (ReadInt(Nth(i, t.r.lengths)) > l / 2) {
      h = Nth(i, t.r.sounding);
    }
  }
  if (h.empty()) {
    return false;
  }
  const Term b = NoteListFindInSet(h, SortedPitchesOfThirdField(t.r.summary));
  const bool upBig = t.r12.direction == "U" && t.r12.distance > 2;
  const bool downBig = t.r12.direction == "D" && t.r12.distance > 2;
  const bool up23Small = t.r23.direction == "U" && t.r23.distance <= 2;
  const bool down23Big = t.r23.direction == "D" && t.r23.distance > 2;
  if (downBig && up23Small) {
    const Term lengths = PitchLengths(t.s1, NoteListMergeNeighbours(a.current));
    // The first pitch has to be one unbroken note of more than 96 ticks in a whole bar. A leap
    // below 12 then joins it with the second pitch, while a wider one splits the bar between the
    // first and third.
    if (l == 192 && CountOf(lengths) == 1 && ReadInt(Nth(1, lengths)) > 96) {
      out = t.r12.distance < 12 ? TwoTones(192, t.s1, t.s2)
                                : Fmt("[[96,[%s]],[96,[%s]]]", t.s1.c_str(), t.s3.c_str());
    } else {
      out = OneTone(l, t.s2);
    }
    return true;
  }
  if (Up(t.r12, 2) && down23Big) {
    const Term last = NoteListLast(NoteListMergeNeighbours(a.current));
    if (NoteLength(last) > l / 2) {
      out = OneTone(l, t.r23.distance > 7 ? t.s1 : t.s3);
      return true;
    }
    const int d1 = NotePitchDuration(t.s1, a.current);
    const int d2 = NotePitchDuration(t.s2, a.current);
    // Equal durations give no answer, so the figure goes back to the caller although a long note
    // was found.
    if (d1 == d2) {
      return false;
    }
    out = OneTone(l, d1 < d2 ? t.s1 : t.s2);
    return true;
  }
  if (upBig && t.r23.direction == "D" && t.r23.distance <= 2) {
    out = OneTone(l, t.s1);
    return true;
  }
  if (t.r12.direction == "D" && t.r12.distance <= 2 && down23Big) {
    out = TwoTones(l, t.s2, t.s3);
    return true;
  }
  if (upBig && up23Small) {
    out = OneChord(l, LongestPitches(PitchListDurations(t.r.sounding, a.current)));
    return true;
  }
  // Reached by shapes that none of the tests above took; the long note stands alone unless the
  // lookup found a set containing it.
  out = IsEmpty(b) ? OneTone(l, h) : OneChord(l, Nth(2, b));
  return true;
}

// Looks at the pitches of a.current, whose count may differ from the three that the caller found
// in a.notes. k is returned when nothing here fits.
Term MelodyPitchesOr(const FamilyArgs& a, const Term& k)
{
  const int l = a.length;
  const Term u = NoteListSummaryRecord(RestFreeMerged(a.current)).sounding;
  const int n = CountOf(u);
  const Term u1 = Nth(1, u);
  const Term u2 = Nth(2, u);
  const Term u3 = Nth(3, u);
  if (n == 4 && u1 != u2 && u1 != u3 && u1 != Nth(4, u) && u2 != Nth(4, u)) {
    return OneTone(l, u1);
  }
  if (n != 3) {
    return k;
  }
  const int e1 = NotePitchDuration(u1, a.current);
  const int e2 = NotePitchDuration(u2, a.current);
  const int e3 = NotePitchDuration(u3, a.current);
  if (u1 != u3 && Moves(u1, u2, "D", 2) && Moves(u2, u3, "U", 7)) {
    if (l == 192) {
      return TwoTones(192, u2, u3);
    }
    // For down 2 then up 7, a half bar whose lowest pitch is at least as long as the others takes
    // the outer pitches; other cases keep the leap.
    return l == 96 && e2 >= e1 && e2 >= e3 ? TwoTones(96, u1, u3) : TwoTones(l, u2, u3);
  }
  if (e2 >= e1 && e2 >= e3) {
    Term parts;
    // Durations 48, 96, 48 put the first two pitches in one half and the last two in the other, so
    // the chord changes at the middle instead of resting on the second pitch.
    if (l == 192 && NoteListSplitAt(96, a.current, parts) &&
        CountOf(NoteListSummaryRecord(RestFreeMerged(Nth(1, parts))).sounding) == 2 &&
        CountOf(NoteListSummaryRecord(RestFreeMerged(Nth(2, parts))).sounding) == 2) {
      return Fmt("[[96,[%s]],[96,[%s,%s]]]", u1.c_str(), u2.c_str(), u3.c_str());
    }
    return OneTone(l, u2);
  }
  if (e1 >= l / 2) {
    return OneTone(l, u1);
  }
  return k;
}

// Counterpart of MelodyPitchesOr for figures that leap first; k also stands when the third pitch
// is the longest.
Term LeapFirstChoice(const FamilyArgs& a, const Term& k)
{
  const int l = a.length;
  const Term u = NoteListSummaryRecord(RestFreeMerged(a.current)).sounding;
  const Term u1 = Nth(1, u);
  const Term u2 = Nth(2, u);
  const Term u3 = Nth(3, u);
  if (CountOf(u) == 3 && u1 != u3) {
    const int e1 = NotePitchDuration(u1, a.current);
    const int e2 = NotePitchDuration(u2, a.current);
    const int e3 = NotePitchDuration(u3, a.current);
    // Tested before the first pitch, so a tie between the two counts for the second.
    if (e2 >= e1 && e2 >= e3) {
      const Term name = IntervalRecordOfPitchPair(u1, u2).name;
      const bool second = name == "i2" || name == "i2b" || name == "i7" || name == "i7b";
      // A second or seventh between the first two pitches makes the third replace the second;
      // other intervals leave k.
      return second ? TwoTones(l, u1, u3) : k;
    }
    if (e1 >= e2 && e1 >= e3) {
      return PitchDistance(u1, u3) > 2 ? TwoTones(l, u1, u3) : TwoTones(l, u1, u2);
    }
  }
  if (CountOf(u) == 2) {
    return OneTone(l, u1);
  }
  return k;
}

}  // namespace

bool DistinctThreeRules(const FamilyArgs& a, Term& out)
{
  Three t;
  t.r = NoteListSummaryRecord(RestFreeMerged(a.notes));
  Term names;
  PitchListSortedNames(t.r.sounding, names);
  if (CountOf(names) != 3 || t.r.count != 3) {
    return false;
  }
  t.s1 = Nth(1, t.r.sounding);
  t.s2 = Nth(2, t.r.sounding);
  t.s3 = Nth(3, t.r.sounding);
  t.r12 = MotionOf(t.s1, t.s2);
  t.r23 = MotionOf(t.s2, t.s3);
  t.r13 = MotionOf(t.s1, t.s3);
  const int l = a.length;
  // Must run first, because the shapes below also match figures with one long note and would
  // ignore its length.
  if (LongToneRule(a, t, out)) {
    return true;
  }
  if (Moves(t.s1, t.s2, "U", 1) && t.r23.direction == "U" && t.r23.distance >= 3) {
    out = TwoTones(l, t.s2, t.s3);
    return true;
  }
  // Up 2 then 3 spans 5 and is taken here. Up 2 then 8 spans 10, a seventh, and goes on to
  // MelodyPitchesOr.
  if (Moves(t.s1, t.s2, "U", 2) && t.r23.direction == "U" && t.r23.distance >= 3 &&
      ThreeRunLaterRulesNoStepOrSeventh(t.r13.distance)) {
    out = TwoTones(l, t.s1, t.s3);
    return true;
  }
  if (t.r12.direction == "D" && IsStep(t.r12.distance) && t.r23.direction == "D" &&
      t.r23.distance > 2) {
    const Term longest = LongestPitches(PitchListDurations(List3(t.s1, t.s2, t.s3), a.current));
    // Only a single longest pitch settles it. On a tie a distance of 5 from the third pitch
    // decides: down 2 then 3 puts the first pitch 5 above the third, so the first is taken.
    if (CountOf(longest) == 1) {
      out = OneChord(l, longest);
    } else if (PitchDistance(t.s3, t.s1) == 5) {
      out = OneTone(l, t.s1);
    } else if (PitchDistance(t.s3, t.s2) == 5) {
      out = OneTone(l, t.s2);
    } else {
      out = OneTone(l, t.s3);
    }
    return true;
  }
  if (IsStep(t.r23.distance) && t.r12.distance >= 3 && t.r12.direction == t.r23.direction) {
    const int e2 = NotePitchDuration(t.s2, a.current);
    const int e3 = NotePitchDuration(t.s3, a.current);
    // The second pitch joins the first only if it sounds longer than the third; a tie drops it.
    out = e3 < e2 ? TwoTones(l, t.s1, t.s2) : OneTone(l, t.s1);
    return true;
  }
  if (Moves(t.s1, t.s2, "U", 1) && t.r23.direction == "D" && ThreeRunLaterRulesNoStepOrSeventh(t.r23.distance)) {
    out = TwoTones(l, t.s2, t.s3);
    return true;
  }
  if (Moves(t.s1, t.s2, "U", 2) && t.r13.direction == "D" && ThreeRunLaterRulesNoStepOrSeventh(t.r13.distance)) {
    const int d = t.r13.distance;
    if (l == 96) {
      // Here d is the net fall, not the leap: up 2 then down 6 falls by 4 and gives the second
      // pitch.
      out = d == 4 ? OneTone(96, t.s2) : d == 5 ? OneTone(96, t.s1) : TwoTones(96, t.s1, t.s3);
      return true;
    }
    if (l == 192) {
      const Term halves = NoteListCutAndGroup(96, a.current);
      const int c1 = NoteListSummaryRecord(RestFreeMerged(Nth(1, halves))).count;
      const int c2 = NoteListSummaryRecord(RestFreeMerged(Nth(2, halves))).count;
      // One pitch in one half against three in the other changes the chord at the middle; other
      // layouts spread both pitches over the bar. Spans that are neither 96 nor 192 leave this
      // block undecided.
      out = (c1 == 1 && c2 == 3) || (c1 == 3 && c2 == 1)
                ? Fmt("[[96,[%s]],[96,[%s]]]", t.s1.c_str(), t.s3.c_str())
                : TwoTones(192, t.s1, t.s3);
      return true;
    }
  }
  if (IsStep(t.r12.distance) && t.r23.distance > 2) {
    // The fallback is the pair joined by the leap, here the last two pitches and in the next test
    // the first two.
    out = MelodyPitchesOr(a, TwoTones(l, t.s2, t.s3));
    return true;
  }
  if (t.r12.distance > 2 && IsStep(t.r23.distance)) {
    out = LeapFirstChoice(a, TwoTones(l, t.s1, t.s2));
    return true;
  }
  return false;
}

namespace {

// Neighbour tones are removed before the grid is applied, so the grid sees only the reduced notes.
Term GridOf(const FamilyArgs& a)
{
  return NoteListGridForDuple(a.meter, NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext));
}

// Succeeds when the last sounding note fills at least half the span, either as written or after
// silence is carried over from the next span. On failure out is cleared.
bool TwoClauseChoice(int l, const Term& combined, const Term& notes, const Term& next, Term& out)
{
  const Term z = NoteListLastSounding(notes);
  if (!IsEmpty(z) && NoteLength(z) >= l / 2) {
    const Term note = MakeNote(0, NotePitch(z), 99);
    out = OneChord(l, Nth(1, ChordTonesOfHeldNote(note, Nth(3, combined), combined)));
    return true;
  }
  const Term j = NoteListSilenceCarriedEnd(notes, next);
  const Term zj = NoteListLastSounding(j);
  // The comparison with notes avoids testing an unchanged list a second time.
  if (j != notes && !IsEmpty(zj) && NoteLength(zj) >= l / 2) {
    const NoteListSummary js = NoteListSummaryRecord(NoteListMergeNeighbours(j));
    out = OneChord(l, Nth(1, ChordTonesOfHeldNote(MakeNote(0, NotePitch(zj), 99), js.sounding,
                                                  js.summary)));
    return true;
  }
  out = kEmpty;
  return false;
}

// k must hold one chord of two tones, because x and y are read out of its first entry by position.
Term EndToneChoice(const FamilyArgs& a, const Term& k)
{
  const int l = a.length;
  const Term f = NoteListFirstSounding(a.current);
  const Term last = NoteListLastSounding(a.current);
  if (l == 192 && NoteLength(last) >= 96) {
    // If the first and last notes share a name, both pitches go into one chord for the bar;
    // different names get half a bar each.
    if (PitchName(NotePitch(f)) == PitchName(NotePitch(last))) {
      return TwoTones(192, NotePitch(f), NotePitch(last));
    }
    return Fmt("[[96,[%s]],[96,[%s]]]", NotePitch(f).c_str(), NotePitch(last).c_str());
  }
  const Term tones = Nth(2, Nth(1, k));
  const Term x = Nth(1, tones);
  const Term y = Nth(2, tones);
  const int dx = NotePitchDuration(x, a.current);
  const int dy = NotePitchDuration(y, a.current);
  // The tone that sounds longer wins, and a tie goes to x.
  return OneTone(l, dx == dy || dy < dx ? x : y);
}

// Uses the grid only as a gate: three pitches in an accepted rhythm, moving by two steps in one
// direction. The chord itself is chosen from the previous, current and next notes.
bool GridStepRule(const FamilyArgs& a, const Term& m, Term& out)
{
  const NoteListSummary ms = NoteListSummaryRecord(m);
  const Term j = QuarterRunOrJoin(ms.summary, m, a.cleanNext);
  const NoteListSummary js = NoteListSummaryRecord(NoteListMergeNeighbours(j));
  if (js.count != 3 ||
      !RhythmPatternAccepted(3, a.length, RhythmPatternFromLengths(js.lengths, js.pitches))) {
    return false;
  }
  const Motion m12 = MotionOf(Nth(1, js.sounding), Nth(2, js.sounding));
  const Motion m23 = MotionOf(Nth(2, js.sounding), Nth(3, js.sounding));
  if (!IsStep(m12.distance) || !IsStep(m23.distance) || m12.direction != m23.direction) {
    return false;
  }
  return FourNoteCurrentRules(a.previous, a.current, a.next, Nth(2, a.nextStart), a.length, out);
}

bool GridEndToneRule(const FamilyArgs& a, const Term& m, Term& out)
{
  const NoteListSummary ms = NoteListSummaryRecord(m);
  Term names;
  PitchListSortedNames(ms.sounding, names);
  Term ignored;
  // Only the yes or no of TwoClauseChoice matters here; its chord is dropped and EndToneChoice
  // makes the result.
  if (CountOf(names) != 3 || !TwoClauseChoice(a.length, ms.summary, m, a.cleanNext, ignored)) {
    return false;
  }
  const Term x = NotePitch(Nth(2, NoteListDropRests(a.current)));
  const Term y = NoteListLast(ms.sounding);
  out = EndToneChoice(a, TwoTones(a.length, x, y));
  return true;
}

// Wants a step, then a leap, with the first note strictly longest: 48, 24, 24 passes and 48, 48,
// 24 declines. The tone comes from durations in a.current, not from the grid.
bool GridLeapRule(const FamilyArgs& a, const Term& grid, Term& out)
{
  const Term g = RestFreeMerged(grid);
  if (CountOf(g) != 3) {
    return false;
  }
  const Term q1 = NotePitch(Nth(1, g));
  const Term q2 = NotePitch(Nth(2, g));
  const Term q3 = NotePitch(Nth(3, g));
  const int l1 = NoteLength(Nth(1, g));
  if (q1 == q3 || !IsStep(PitchDistance(q1, q2)) || PitchDistance(q2, q3) <= 2 ||
      NoteLength(Nth(2, g)) >= l1 || NoteLength(Nth(3, g)) >= l1) {
    return false;
  }
  out = OneChord(a.length, Longest(a.current));
  return true;
}

}  // namespace

bool DupleGridRules(const FamilyArgs& a, Term& out)
{
  const Term grid = GridOf(a);
  const Term m = NoteListMergeNeighbours(grid);
  // Evaluation stops at the first rule that succeeds, so the order sets the priority.
  return GridStepRule(a, m, out) || GridEndToneRule(a, m, out) || GridLeapRule(a, grid, out);
}

bool ReleasedRunRule(const FamilyArgs& a, Term& out)
{
  const Term m = NoteListMergeNeighbours(GridOf(a));
  const NoteListSummary s1 = NoteListSummaryRecord(m);
  const NoteListSummary s2 =
      NoteListSummaryRecord(NoteListMergeNeighbours(NoteListSilenceCarriedEnd(m, a.cleanNext)));
  // Goes on only with three pitches after the silence is carried over, and three or four before
  // it.
  if ((s2.count != 2 && s2.count != 3) || (s1.count != 3 && s1.count != 4) || s2.count != 3) {
    return false;
  }
  const Term t1 = Nth(1, s2.sounding);
  const Term t2 = Nth(2, s2.sounding);
  const Term t3 = Nth(3, s2.sounding);
  const int d12 = PitchDistance(t1, t2);
  const int d23 = PitchDistance(t2, t3);
  Term k;
  // Keeps the two pitches joined by the leap: distances of 2 and 5 keep the last two, 5 and 2 the
  // first two. A leap beyond 9 declines.
  if (IsStep(d12) && d23 >= 3 && d23 <= 9) {
    k = TwoTones(a.length, t2, t3);
  } else if (IsStep(d23) && d12 >= 3 && d12 <= 9) {
    k = TwoTones(a.length, t1, t2);
  } else {
    return false;
  }
  // k is only a fallback here. The call writes out on every path, which is why true can be
  // returned without a check.
  FourPitchMelodyRules(a.current, a.length, k, out);
  return true;
}

// Tries its tests in order and uses k when none fits. There is no failure result, so a new branch
// must set out before it returns.
void FourPitchMelodyRules(const Term& current, int length, const Term& k, Term& out)
{
  const int l = length;
  const Term first = Nth(1, NoteListJoinContinuations(current));
  // The limit is a fixed 96 ticks and does not scale with length.
  if (NoteLength(first) >= 96) {
    out = OneTone(l, NotePitch(first));
    return;
  }
  const Term u = NoteListSummaryRecord(RestFreeMerged(current)).sounding;
  const int n = CountOf(u);
  // Slot 0 stays unused so that the indexes match Nth, which counts from 1. Entries past n hold no
  // melody pitch, so the tests below check n before reading them.
  Term e[7];
  for (int i = 1; i <= 6; ++i) {
    e[i] = Nth(i, u);
  }
  if (n == 4) {
    const Term name = IntervalRecordOfPitchPair(e[1], e[3]).name;
    if (MotionOf(e[1], e[2]).direction == "U" && MotionOf(e[2], e[3]).direction == "D" &&
        MotionOf(e[3], e[4]).direction == "D" && name != "i2" && name != "i2b" && name != "i7" &&
        name != "i7b") {
      out = TwoTones(l, e[1], e[3]);
      return;
    }
    // A leap followed by three stepwise pitches keeps k, and must return here so that the later
    // four-pitch tests do not replace it.
    if (PitchDistance(e[1], e[2]) > 2 && NoteListStepwiseRun(List3(e[2], e[3], e[4]))) {
      out = k;
      return;
    }
  }
  const Term merged = NoteListMergeNeighbours(current);
  if (NoteListHasLongRest(merged)) {
    // Several pitches can tie for longest, and the last of them is taken.
    out = OneTone(l, NoteListLast(Longest(merged)));
    return;
  }
  // A melody that ends where it began, such as a b c a, is reduced to its second pitch.
  if (n == 4 && e[1] == e[4] && e[1] != e[2] && e[1] != e[3] && e[2] != e[3]) {
    out = OneTone(l, e[2]);
    return;
  }
  if (n == 4 && e[2] == e[4] && e[1] != e[2] && e[1] != e[3] && e[2] != e[3]) {
    const Term lengths = NoteListSummaryRecord(RestFreeMerged(current)).lengths;
    const bool equal = Nth(2, lengths) == Nth(1, lengths) && Nth(3, lengths) == Nth(1, lengths) &&
                       Nth(4, lengths) == Nth(1, lengths);
    // For a b c b in a span of 192, lengths 48, 72, 24, 48 give b 120 ticks, at least half, so the
    // first and third pitches are taken. Four equal lengths give b instead.
    if (!equal && ReadInt(Nth(2, lengths)) + ReadInt(Nth(4, lengths)) >= l / 2) {
      out = TwoTones(l, e[1], e[3]);
    } else {
      out = OneTone(l, e[2]);
    }
    return;
  }
  const Term smoothed = RestFreeMerged(NoteListSmoothOctaveLeaps(current));
  const Term sp = NoteListSummaryRecord(smoothed).sounding;
  Term firsts;
  PitchListFirstOfEachName(sp, firsts);
  if (CountOf(sp) == 4 && CountOf(firsts) == 4) {
    // Durations are measured in the smoothed list because smoothing may have changed the pitches,
    // so sp need not match current.
    out = OneChord(l, LongestPitches(PitchListDurations(sp, smoothed)));
    return;
  }
  // The pattern is a b a followed by pitches that are not among the first three.
  const bool five = n == 5 && e[1] == e[3] && e[4] != e[1] && e[4] != e[2] && e[5] != e[1] &&
                    e[5] != e[2] && e[5] != e[3];
  const bool six = n == 6 && e[1] == e[3] && e[4] != e[1] && e[4] != e[2] && e[5] != e[1] &&
                   e[5] != e[2] && e[6] != e[1] && e[6] != e[2] && e[5] != e[3] && e[6] != e[3];
  if (five || six) {
    const int d1 = NotePitchDuration(e[1], current);
    bool longest = d1 > NotePitchDuration(e[2], current);
    // Starts at 4 because the third pitch equals the first, and d1 already counts both. A tie with
    // another pitch is enough to lose.
    for (int i = 4; i <= n; ++i) {
      longest = longest && d1 > NotePitchDuration(e[i], current);
    }
    if (longest) {
      // The fourth pitch joins the first if it lies within 3 of it; at 4 or more the fifth pitch
      // is used.
      out = TwoTones(l, e[1], PitchDistance(e[1], e[4]) <= 3 ? e[4] : e[5]);
    } else {
      out = TwoTones(l, e[2], e[4]);
    }
    return;
  }
  out = k;
}

}  // namespace chordrules
