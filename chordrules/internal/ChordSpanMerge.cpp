/*
 * Joins the chords of two neighbouring time spans into one when their tones fit together. A span
 * list holds records of a length and its tones; ChordSpanMerge appends the two lists and passes
 * them to ChordPairMerge when both hold one record with tones. ChordPairMerge tries its tests in
 * order, and the first that holds decides which tones survive, so reordering them changes results.
 * A fused record carries the sum of both lengths.
 */
#include "chordrules/internal/ChordSpanMerge.h"

#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

bool AllMembers(const Term& items, const Term& of)
{
  for (Term rest = items; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!TermListMember(split.head, of)) {
      return false;
    }
    rest = split.tail;
  }
  return true;
}

Term Record(int length, const Term& tones)
{
  return Fmt("[[%d,%s]]", length, tones.c_str());
}

}  // namespace

Term ChordPairMerge(const Term& pair)
{
  const Term first = Nth(1, pair);
  const Term second = Nth(2, pair);
  const int l1 = ReadInt(Nth(1, first));
  const int l2 = ReadInt(Nth(1, second));
  const Term c1 = Nth(2, first);
  const Term c2 = Nth(2, second);
  const int l = l1 + l2;
  if (IsEmpty(c1) || IsEmpty(c2)) {
    return Fmt("[[%d,%s],[%d,%s]]", l1, c1.c_str(), l2, c2.c_str());
  }
  if (PitchListSort(c1) == PitchListSort(c2)) {
    return Record(l, c1);
  }
  const Term joined = TermListAppend(c1, c2);
  const Term distinct = Distinct(joined);
  const Term sorted = PitchListSort(distinct);
  // Accepts two shapes that are no full triad: gaps 7 and 3 (C G Bb) and gaps 4 and 6 (C E Bb).
  // Neither pair is in kTriadGapTableB, so the name tests below would not catch them.
  if (TermListLength(sorted) == 3) {
    const int g1 = PitchDistance(Nth(1, sorted), Nth(2, sorted));
    const int g2 = PitchDistance(Nth(2, sorted), Nth(3, sorted));
    if ((g1 == 7 && g2 == 3) || (g1 == 4 && g2 == 6)) {
      return Record(l, distinct);
    }
  }
  if (AllMembers(c1, c2)) {
    return Record(l, c2);
  }
  if (AllMembers(c2, c1)) {
    return Record(l, c1);
  }
  // From here a name counts once, whatever its octave. C4 E4 followed by G4 C5 holds four pitches
  // but reduces to C4 E4 G4, whose gaps 4 and 3 form a triad.
  Term firsts;
  PitchListFirstOfEachName(joined, firsts);
  const Term byName = PitchListSort(firsts);
  const int named = TermListLength(byName);
  if (named == 2) {
    const Term name = IntervalRecordOfPitchPair(Nth(1, byName), Nth(2, byName)).name;
    if (name != "i2" && name != "i2b" && name != "i7" && name != "i7b") {
      return Record(l, byName);
    }
  }
  if (named == 3) {
    const Term gaps = Fmt("[%d,%d]", PitchDistance(Nth(1, byName), Nth(2, byName)),
                          PitchDistance(Nth(2, byName), Nth(3, byName)));
    if (TermListMember(gaps, kTriadGapTableB)) {
      return Record(l, byName);
    }
  }
  Term names1;
  Term names2;
  PitchListSortedNames(c1, names1);
  PitchListSortedNames(c2, names2);
  if (names1 == names2) {
    return Record(l, c1);
  }
  return pair;
}

Term ChordSpanMerge(const Term& a, const Term& b, int& single)
{
  single = 0;
  Term out = TermListAppend(a, b);
  if (TermListLength(a) == 1 && TermListLength(b) == 1 && !IsEmpty(a) && !IsEmpty(b)) {
    const Term c1 = Nth(2, Nth(1, a));
    const Term c2 = Nth(2, Nth(1, b));
    if (!IsEmpty(c1) && !IsEmpty(c2)) {
      out = ChordPairMerge(out);
      single = TermListLength(out) == 1 ? 1 : 0;
    }
  }
  return out;
}

}  // namespace chordrules
