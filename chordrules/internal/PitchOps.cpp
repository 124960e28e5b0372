/*
 * Converts between pitch terms such as [C,4], note numbers and interval names, and sorts, filters
 * and tests lists of them. A term is decoded into name and octave, the name becomes a class from 0
 * to 11, and both make the note number that sorting and distances work on. Interval names use the
 * classes alone, so they ignore the octave. Near the end, lists are expanded into pairs or triples
 * tagged with their intervals, from which other functions select. The only data shared between
 * calls are constant tables.
 */
#include "chordrules/internal/PitchOps.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

// The index is the pitch class, or the semitone count in the table below, and both tables are read
// in both directions, so the order must stay.
const char* const kWrittenNames[12] = {"C", "Db", "D", "Eb", "E", "F",
                                       "F#", "G", "Ab", "A", "Bb", "B"};
const char* const kIntervalNames[12] = {"i1", "i2b", "i2", "i3b", "i3", "i4",
                                        "i4#", "i5", "i6b", "i6", "i7b", "i7"};

struct AlsoRead {
  const char* name;
  int value;
};
// These spellings are only read, never written: C# gives 1, and 1 is written back as Db.
const AlsoRead kAlsoReadNames[] = {{"C#", 1}, {"D#", 3}, {"Gb", 6}, {"G#", 8}, {"A#", 10}};
const AlsoRead kAlsoReadIntervals[] = {{"i1#", 1}, {"i2#", 3}, {"i5b", 6}, {"i5#", 8}, {"i6#", 10}};

template <std::size_t N>
int LookUp(const Term& text, const char* const (&written)[12], const AlsoRead (&also)[N])
{
  for (int i = 0; i < 12; ++i) {
    if (text == written[i]) {
      return i;
    }
  }
  for (const AlsoRead& entry : also) {
    if (text == entry.name) {
      return entry.value;
    }
  }
  return -1;
}

}  // namespace

bool PitchNameCode(int mode, Term& text, int& code)
{
  if (mode == 1) {
    const int found = LookUp(text, kWrittenNames, kAlsoReadNames);
    if (found < 0) {
      return false;
    }
    code = found;
    return true;
  }
  if (code < 0 || code > 11) {
    return false;
  }
  text = kWrittenNames[code];
  return true;
}

// An unknown name leaves cls untouched, so it must be set beforehand; the callers below start from
// 0, which makes such a name count as C.
void PitchClassOfName(const Term& name, int& cls)
{
  Term text = name;
  PitchNameCode(1, text, cls);
}

void PitchTermDecode(const Term& pitch, Term& name, int& octave)
{
  if (pitch.size() < 2) {
    name.clear();
  } else if (pitch.size() < 3 || pitch[2] == ',') {
    // [C,4] has its comma at index 2 and gives a one-letter name; [Eb,4] does not and gives two
    // characters.
    name = pitch.substr(1, 1);
  } else {
    name = pitch.substr(1, 2);
  }
  octave = ReadInt(Nth(2, pitch));
}

int PitchTermToNoteNumber(const Term& pitch)
{
  Term name;
  int octave = 0;
  PitchTermDecode(pitch, name, octave);
  int cls = 0;
  PitchClassOfName(name, cls);
  // Example: [Eb,4] gives 12 * 4 + 24 + 3 = 75. The sum is formed in long long before it is
  // narrowed.
  return static_cast<int>(12LL * octave + 24 + cls);
}

Term PitchName(const Term& pitch)
{
  return Nth(1, pitch);
}

int PitchDistance(const Term& p1, const Term& p2)
{
  // [R,0] would otherwise decode to 24 and look like a pitch. The -1 also keeps rests apart from
  // distance 0.
  if (IsRest(p1) || IsRest(p2)) {
    return -1;
  }
  return std::abs(PitchTermToNoteNumber(p1) - PitchTermToNoteNumber(p2));
}

bool IntervalNameOfSemitones(int mode, Term& text, int& n)
{
  if (mode == 1) {
    const int found = LookUp(text, kIntervalNames, kAlsoReadIntervals);
    if (found < 0) {
      return false;
    }
    n = found;
    return true;
  }
  if (n < 0 || n > 11) {
    return false;
  }
  text = kIntervalNames[n];
  return true;
}

Term IntervalNameBetween(const Term& name1, const Term& name2)
{
  int c1 = 0;
  int c2 = 0;
  PitchClassOfName(name1, c1);
  PitchClassOfName(name2, c2);
  // The remainder of a negative number is not positive in C++, hence the second step: B to D is 2
  // - 11 = -9, then 3, i3b.
  return kIntervalNames[((c2 - c1) % 12 + 12) % 12];
}

Term PitchPairMotion(const Term& p1, const Term& p2)
{
  Term n1;
  Term n2;
  int o1 = 0;
  int o2 = 0;
  PitchTermDecode(p1, n1, o1);
  PitchTermDecode(p2, n2, o2);
  int c1 = 0;
  int c2 = 0;
  PitchClassOfName(n1, c1);
  PitchClassOfName(n2, c2);
  const long long d = 12LL * (o2 - o1) + c2 - c1;
  const char* direction = d > 0 ? "U" : (d < 0 ? "D" : "H");
  const Term& lower = d >= 0 ? p1 : p2;
  const Term& higher = d >= 0 ? p2 : p1;
  return Fmt("[%s,%s,%s,%lld]", lower.c_str(), higher.c_str(), direction, d < 0 ? -d : d);
}

IntervalRecord IntervalRecordOfPitchPair(const Term& p1, const Term& p2)
{
  IntervalRecord r;
  if (IsRest(p1) || IsRest(p2) || IsEmpty(p1) || IsEmpty(p2)) {
    r.lower = p1;
    r.higher = p2;
    r.name = "iR";
    r.distanceTerm = "0";
    r.direction = "0";
    r.mark = "0";
    r.whole = Fmt("[%s,%s,%s]", p1.c_str(), p2.c_str(), "iR,0,0,0");
    return r;
  }
  const int n1 = PitchTermToNoteNumber(p1);
  const int n2 = PitchTermToNoteNumber(p2);
  r.lower = n2 < n1 ? p2 : p1;
  r.higher = n2 < n1 ? p1 : p2;
  r.direction = n2 > n1 ? "U" : (n2 < n1 ? "D" : "H");
  r.distance = std::abs(n2 - n1);
  r.distanceTerm = Fmt("%d", r.distance);
  // Named upwards from the lower pitch, so the name is the same in both directions. It folds
  // octaves while distance does not: [C,4] and [E,5] are 16 apart and named i3.
  r.name = IntervalNameBetween(PitchName(r.lower), PitchName(r.higher));
  r.mark = r.name == "i1" ? "h" : (r.name == "i2b" ? "j1" : (r.name == "i2" ? "j2" : "t"));
  r.whole = Fmt("[%s,%s,%s,%s,%s,%s]", r.lower.c_str(), r.higher.c_str(), r.name.c_str(),
                r.distanceTerm.c_str(), r.direction.c_str(), r.mark.c_str());
  return r;
}

bool TriadIntervalSetTest(const Term& text)
{
  return text == "[i1,i3,i5]" || text == "[i1,i3b,i5]" || text == "[i1,i3b,i4#]";
}

Term PitchListInsertSorted(const Term& pitch, const Term& sorted)
{
  const int number = PitchTermToNoteNumber(pitch);
  Term before = kEmpty;
  Term rest = sorted;
  while (!IsEmpty(rest)) {
    TermSplit split = TermListSplit(rest);
    // sorted must already ascend, since the walk stops at the first pitch that is not lower. Equal
    // numbers put the new pitch first, so [C#,4] then [Db,4] sorts as [Db,4], [C#,4].
    if (PitchTermToNoteNumber(split.head) >= number) {
      break;
    }
    before = Appended(before, split.head);
    rest = split.tail;
  }
  return TermListAppend(Appended(before, pitch), rest);
}

Term PitchListSortFrom(const Term& first, const Term& rest)
{
  Term sorted = TermWrap(first);
  for (Term items = rest; !IsEmpty(items);) {
    TermSplit split = TermListSplit(items);
    sorted = PitchListInsertSorted(split.head, sorted);
    items = split.tail;
  }
  return sorted;
}

Term PitchListSort(const Term& list)
{
  if (IsEmpty(list) || TermListLength(list) == 1) {
    return list;
  }
  TermSplit split = TermListSplit(list);
  return PitchListSortFrom(split.head, split.tail);
}

bool PitchListFirstOfEachName(const Term& list, Term& out)
{
  out = kEmpty;
  if (IsEmpty(list)) {
    return false;
  }
  std::vector<Term> seen;
  for (Term rest = list; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term name = PitchName(split.head);
    // Names are compared as text, so C# and Db both stay. The first pitch wins, which on a sorted
    // list is the lowest.
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
      seen.push_back(name);
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return true;
}

bool PitchListNoteNames(const Term& list, Term& out)
{
  out = kEmpty;
  if (IsEmpty(list)) {
    return false;
  }
  out = TermListColumn(1, list);
  return true;
}

Term NameListInsertByClass(const Term& pitch, const Term& names)
{
  const Term name = PitchName(pitch);
  int cls = 0;
  PitchClassOfName(name, cls);
  Term before = kEmpty;
  Term rest = names;
  while (!IsEmpty(rest)) {
    TermSplit split = TermListSplit(rest);
    int other = 0;
    PitchClassOfName(split.head, other);
    // Unlike in PitchListInsertSorted, an equal class goes after the ones already there. Only
    // classes count: [G,3] then [C,5] gives [C,G].
    if (other > cls) {
      break;
    }
    before = Appended(before, split.head);
    rest = split.tail;
  }
  return TermListAppend(Appended(before, name), rest);
}

bool PitchListSortedNames(const Term& list, Term& out)
{
  out = kEmpty;
  Term firsts;
  if (!PitchListFirstOfEachName(list, firsts)) {
    return false;
  }
  for (Term rest = firsts; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    out = NameListInsertByClass(split.head, out);
    rest = split.tail;
  }
  return true;
}

bool TwoPitchStepTest(const Term& list)
{
  if (TermListLength(list) <= 3) {
    return false;
  }
  const Term distinct = Distinct(list);
  if (TermListLength(distinct) != 2) {
    return false;
  }
  const int d = PitchDistance(Nth(1, distinct), Nth(2, distinct));
  // A rest gives -1 and two spellings of one pitch give 0, so both fail.
  return d == 1 || d == 2;
}

namespace {

bool RunOfSteps(const Term& pitches, int minStep, int maxStep)
{
  if (TermListLength(pitches) < 3) {
    return false;
  }
  TermSplit split = TermListSplit(pitches);
  Term previous = split.head;
  Term direction;
  for (Term rest = split.tail; !IsEmpty(rest);) {
    TermSplit next = TermListSplit(rest);
    const IntervalRecord r = IntervalRecordOfPitchPair(previous, next.head);
    if (r.distance < minStep || r.distance > maxStep) {
      return false;
    }
    if (direction.empty()) {
      // The first interval fixes the direction for the whole run: with steps of 1 to 2, 72, 74, 76
      // passes and 72, 74, 72 fails at its second interval.
      direction = r.direction;
    } else if (r.direction != direction) {
      return false;
    }
    previous = next.head;
    rest = next.tail;
  }
  return true;
}

}  // namespace

bool NoteListStepwiseRun(const Term& pitches)
{
  return RunOfSteps(pitches, 1, 2);
}

bool NoteListSemitoneRun(const Term& pitches)
{
  return RunOfSteps(pitches, 1, 1);
}

Term NoteTripleDistances(const Term& triples)
{
  std::string body;
  Term rest = triples;
  // The body runs once before the test, so triples must not be empty. [[C,4],[E,4],[G,4]] is
  // tagged with its gaps as [[4,3],[[C,4],[E,4],[G,4]]].
  do {
    TermSplit split = TermListSplit(rest);
    const Term& t = split.head;
    body += Fmt("%s[[%d,%d],%s]", body.empty() ? "" : ",", PitchDistance(Nth(1, t), Nth(2, t)),
                PitchDistance(Nth(2, t), Nth(3, t)), t.c_str());
    rest = split.tail;
  } while (!IsEmpty(rest));
  return TermWrap(body);
}

Term PairListSelectByKeys(const Term& items)
{
  Term out = kEmpty;
  Term rest = items;
  do {
    TermSplit split = TermListSplit(rest);
    // Items have the form NoteTripleDistances builds; the gap pair is the key, and the bare triple
    // is what is kept.
    if (TermListMember(Nth(1, split.head), kTriadGapTable)) {
      out = Appended(out, Nth(2, split.head));
    }
    rest = split.tail;
  } while (!IsEmpty(rest));
  return out;
}

Term PitchListIntervalPairs(const Term& pitches)
{
  Term items = pitches;
  Term ignored;
  // Pairs grow with the square of the length, so only the first 12 pitches are used, which make at
  // most 66 pairs.
  if (TermListLength(items) > 12) {
    TermListTake(pitches, 12, items, ignored);
  }
  if (TermListLength(items) < 2) {
    return kEmpty;
  }
  return TermListJoinOverTails(items, IntervalPairsFromPitch);
}

Term SortedPitchesOfThirdField(const Term& record)
{
  return PitchListIntervalPairs(PitchListSort(Nth(3, record)));
}

Term IntervalPairsFromPitch(const Term& p, const Term& pitches)
{
  std::string body;
  Term rest = pitches;
  do {
    TermSplit split = TermListSplit(rest);
    // Named from p to the other pitch without swapping: C then E gives i3, E then C gives i6b.
    const Term name = IntervalNameBetween(PitchName(p), PitchName(split.head));
    body += Fmt("%s[%s,[%s,%s]]", body.empty() ? "" : ",", name.c_str(), p.c_str(),
                split.head.c_str());
    rest = split.tail;
  } while (!IsEmpty(rest));
  return TermWrap(body);
}

Term NoteListFindInSet(const Term& pitch, const Term& entries)
{
  Term best = kEmpty;
  int bestRank = 100;
  for (Term rest = entries; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const int rank = IntervalRank(Nth(1, split.head));
    // The strict comparison keeps the earlier of two equal ranks, and an unranked name, at 100,
    // never beats the start value, so such entries are not returned.
    if (TermListMember(pitch, Nth(2, split.head)) && rank < bestRank) {
      best = split.head;
      bestRank = rank;
    }
    rest = split.tail;
  }
  return best;
}

int IntervalRank(const Term& name)
{
  static const char* const kRanked[] = {"i5", "i3", "i4", "i4#", "i6", "i3b", "i6b"};
  // The position is the preference, i5 first; the bound 7 has to match the table.
  for (int i = 0; i < 7; ++i) {
    if (name == kRanked[i]) {
      return i + 1;
    }
  }
  return 100;
}

}  // namespace chordrules
