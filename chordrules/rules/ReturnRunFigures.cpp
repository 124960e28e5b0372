/*
 * Finds chords for runs that climb or fall by steps, turn and come back the same way.
 * EqualNoteTurnChords handles six or eight equal notes: TurnFigureChords recognises the figure and
 * writes chords at its native span, then ScaledToSpan stretches or shrinks them if the real span
 * differs. TurnOutlinePair covers the longer return runs and leaves the matching to the
 * scale-return helpers. Pitch positions count from 1 throughout.
 */
#include "chordrules/rules/ReturnRunFigures.h"

#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/FigureChords.h"
#include "chordrules/internal/Motion.h"

namespace chordrules {

Term ChordalTriplesWithPair(const Term& gaps, const Term& x, const Term& y)
{
  return TriadsOfGapList(gaps, [&x, &y](const Term& triple) {
    return TermListMember(x, triple) && TermListMember(y, triple);
  });
}

namespace {

Term E(const Term& pitches, int i)
{
  return Nth(i, pitches);
}

// True when pitches[from..from+2m] mirror around their middle with steps of one direction.
bool ReturnRunAt(const Term& pitches, int from, int m)
{
  // The mirror test comes first, so checking the steps of the first half also settles the second.
  // With m = 2, C D E D C compares places 1 with 5 and 2 with 4, then needs two steps in one
  // direction.
  for (int i = 0; i < m; ++i) {
    if (E(pitches, from + i) != E(pitches, from + 2 * m - i)) {
      return false;
    }
  }
  Term direction;
  for (int i = 0; i < m; ++i) {
    const Motion step = MotionOf(E(pitches, from + i), E(pitches, from + i + 1));
    if (!IsStep(step.distance) || (!direction.empty() && step.direction != direction)) {
      return false;
    }
    direction = step.direction;
  }
  return true;
}

// Sorting first makes the order of the arguments irrelevant: G C E is tested by the gaps [4,3] of
// C E G.
bool Chordal(const Term& a, const Term& b, const Term& c)
{
  const Term sorted = PitchListSort(List3(a, b, c));
  const Term gaps = Fmt("[%d,%d]", PitchDistance(Nth(1, sorted), Nth(2, sorted)),
                        PitchDistance(Nth(2, sorted), Nth(3, sorted)));
  return TermListMember(gaps, kTriadGapTable);
}

// If no chordal triple holds both pitches, the pair itself serves as the chord, so the result is
// not empty.
Term FirstChordalWith(const Term& pitches, const Term& x, const Term& y)
{
  Term triples;
  TermListTriples(PitchListSort(Distinct(pitches)), triples);
  const Term found = ChordalTriplesWithPair(NoteTripleDistances(triples), x, y);
  return IsEmpty(found) ? Fmt("[%s,%s]", x.c_str(), y.c_str()) : Nth(1, found);
}

// The approach step chords: d is the leap into the run, the run's tones after it.
Term ApproachChords(const Term& p, int length, bool eight)
{
  // p1 is the approach note and the run starts at p2, which puts the turning pitch at p4 for six
  // notes and at p5 for eight. In the branches that append tail, the lengths before it add up to
  // 96, so the total is 144 or 192.
  const int d = PitchDistance(E(p, 1), E(p, 2));
  const Term tail = eight ? Fmt("[96,[%s,%s]]", E(p, 5).c_str(), E(p, 8).c_str())
                          : Fmt("[48,[%s]]", E(p, 6).c_str());
  if (d == 1) {
    return eight ? TwoTones(length, E(p, 2), E(p, 5)) : TwoTones(length, E(p, 2), E(p, 4));
  }
  if (d == 2) {
    return Fmt("[[96,[%s,%s]],%s]", E(p, 1).c_str(), E(p, 4).c_str(), tail.c_str());
  }
  if (d >= 3 && Chordal(E(p, 1), E(p, 2), E(p, 4))) {
    return Fmt("[[96,[%s,%s,%s]],%s]", E(p, 1).c_str(), E(p, 2).c_str(), E(p, 4).c_str(),
               tail.c_str());
  }
  return Fmt("[[48,[%s,%s]],[48,[%s]],%s]", E(p, 1).c_str(), E(p, 2).c_str(), E(p, 4).c_str(),
             tail.c_str());
}

// The first note must move the same way as the run's opening step; otherwise it is not an
// approach.
bool Approached(const Term& p, int m)
{
  return ReturnRunAt(p, 2, m) &&
         MotionOf(E(p, 1), E(p, 2)).direction == MotionOf(E(p, 2), E(p, 3)).direction;
}

// The chords of the figure over its own span (length: 144 for six notes, 192 for eight).
bool TurnFigureChords(const Term& pattern, const Term& p, int length, Term& out)
{
  const bool six = pattern == "[6,6]";
  const bool eight = pattern == "[8,8]";
  if (six && Approached(p, 2)) {
    out = ApproachChords(p, length, false);
    return true;
  }
  if (eight && Approached(p, 3)) {
    out = ApproachChords(p, length, true);
    return true;
  }
  // The run fills p1 to p5 and the way p6 leaves it decides. C D E D C B goes on down by 1, giving
  // C and E for 96 ticks and C for 48; had p6 turned back up by 1, p6 itself would take the last
  // 48. A turn back by 2 is no figure.
  if (six && ReturnRunAt(p, 1, 2)) {
    const Motion last = MotionOf(E(p, 5), E(p, 6));
    const bool same = MotionOf(E(p, 4), E(p, 5)).direction == last.direction;
    if (last.distance >= 3 && CountOf(p) == 6) {
      out = OneChord(length, FirstChordalWith(p, E(p, 5), E(p, 6)));
    } else if (last.distance == 2 && same) {
      out = TwoTones(144, E(p, 4), E(p, 6));
    } else if (last.distance == 1) {
      out = Fmt("[[96,[%s,%s]],[48,[%s]]]", E(p, 1).c_str(), E(p, 3).c_str(),
                E(p, same ? 5 : 6).c_str());
    } else {
      return false;
    }
    return true;
  }
  // The run fills p1 to p7. For a last step of 2 the absolute direction counts, not whether it
  // continues: C D E F E D C Bb goes down by 2 and gives E, C and Bb for the whole 192.
  if (eight && ReturnRunAt(p, 1, 3)) {
    const Motion last = MotionOf(E(p, 7), E(p, 8));
    const bool same = MotionOf(E(p, 6), E(p, 7)).direction == last.direction;
    if (last.distance >= 3) {
      out = OneChord(length, FirstChordalWith(p, E(p, 7), E(p, 8)));
    } else if (last.distance == 2 && last.direction == "U") {
      out = Fmt("[[96,[%s,%s]],[96,[%s]]]", E(p, 1).c_str(), E(p, 3).c_str(), E(p, 6).c_str());
    } else if (last.distance == 2 && last.direction == "D") {
      out = Fmt("[[192,[%s,%s,%s]]]", E(p, 5).c_str(), E(p, 7).c_str(), E(p, 8).c_str());
    } else if (last.distance == 1 && same) {
      out = TwoHalves(E(p, 1), E(p, 3), E(p, 6), E(p, 8));
    } else if (last.distance == 1) {
      out = TwoTones(192, E(p, 1), E(p, 3));
    } else {
      return false;
    }
    return true;
  }
  return false;
}

// Every record's length taken from the figure's own span to a span of length ticks.
Term ScaledToSpan(const Term& chords, int own, int length)
{
  Term out = kEmpty;
  for (Term rest = chords; !IsEmpty(rest);) {
    const TermSplit split = TermListSplit(rest);
    // Multiplying before dividing matters in whole numbers: 96 * 144 / 192 is 72, while 96 / 192
    // alone would be 0.
    out = Appended(out, Fmt("[%d,%s]", ReadInt(Nth(1, split.head)) * length / own,
                            Nth(2, split.head).c_str()));
    rest = split.tail;
  }
  return out;
}

}  // namespace

bool EqualNoteTurnChords(const Term& pattern, const Term& p, int length, Term& out)
{
  // The figures' chord lengths are written for six notes filling 144 ticks and eight filling
  // 192; a span of another length (eight notes in 3/4) gets them in proportion, so that its
  // chords neither run past its end nor leave its last notes under a rest chord.
  const int own = pattern == "[6,6]" ? 144 : 192;
  // Collected separately, so out is left untouched when no figure is found.
  Term chords;
  if (!TurnFigureChords(pattern, p, own, chords)) {
    return false;
  }
  out = length == own ? chords : ScaledToSpan(chords, own, length);
  return true;
}

bool TurnOutlinePair(const Term& summary, const Term& nextStart, Term& out)
{
  out = kEmpty;
  const Term s = Nth(3, summary);
  const int distinct = CountOf(Distinct(s));
  // C D E F E D C has four distinct pitches and C D E F G F E D C has five. Both keep that number,
  // and at least six notes, when the closing C belongs to the next segment.
  if (CountOf(s) < 6 || distinct < 4 || distinct > 5) {
    return false;
  }
  const Term f = Nth(1, nextStart);
  return ScaleReturnSix(s, f, out) || ScaleReturnEight(s, f, out);
}

}  // namespace chordrules
