/*
 * Decides which tones of a four-run span go into the chord once a clause has matched the span's
 * shape. The choosers weigh note lengths, start ticks, ties and rests, write chord text to out and
 * return true, or return false so that the caller can decline. Nothing is kept between calls: the
 * input comes through FourRunShape, whose current and notes are separate lists, and a measure
 * taken from one should not be moved to the other without checking the clause that relies on it.
 */
#include "chordrules/rules/FourRunChoosers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "chordrules/internal/Motion.h"
#include "chordrules/internal/Pipeline.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/rules/RuleBaseOps.h"

namespace chordrules {

namespace {

Term FindPitch(const Term& pitch, const Term& notes)
{
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NotePitch(split.head) == pitch) {
      return split.head;
    }
    rest = split.tail;
  }
  return kEmpty;
}

Term SecondHalf(const Term& notes, int grid)
{
  return Nth(2, NoteListCutAndGroup(grid, notes));
}

bool OpensTied(const Term& notes, const Term& pitch)
{
  const Term first = Nth(1, notes);
  return !IsEmpty(notes) && NoteTie(first) == 1 && NotePitch(first) == pitch;
}

}  // namespace

// The split into halves and the long first note are tried before the ranking by length. Some tie
// patterns match no branch and give false.
bool AlternateNotesChoice(int a, int b, const FourRunShape& s, const Term& fourNotes, Term& out)
{
  const int l = s.length;
  const Term s1 = NotePitch(Nth(1, fourNotes));
  const Term s3 = NotePitch(Nth(3, fourNotes));
  const Term s4 = NotePitch(Nth(4, fourNotes));
  // NoteListRebuildTriples puts the start tick where the length was, so this asks whether s4
  // begins in the first half. Lengths 24, 24, 24, 120 give a = 48, b = 144 and a start of 72,
  // hence [s1,s3] and then [s4].
  if (l == 192 && b >= a &&
      NoteLength(FindPitch(s4, NoteListRebuildTriples(s.notes))) < 96) {
    out = Fmt("[[96,[%s,%s]],[96,[%s]]]", s1.c_str(), s3.c_str(), s4.c_str());
    return true;
  }
  if (b < a && NoteLength(FindPitch(s1, NoteListMergeNeighbours(s.notes))) > l / 2) {
    out = OneTone(l, s1);
    return true;
  }
  // Longest first; among equal lengths the earlier note of the span first.
  std::vector<std::pair<int, Term>> byLength;
  for (int i = 1; i <= 4; ++i) {
    byLength.emplace_back(NoteLength(Nth(i, fourNotes)), NotePitch(Nth(i, fourNotes)));
  }
  std::stable_sort(byLength.begin(), byLength.end(),
                   [](const auto& x, const auto& z) { return x.first > z.first; });
  const Term y[5] = {Term(), byLength[0].second, byLength[1].second, byLength[2].second,
                     byLength[3].second};
  const Term half = SecondHalf(s.notes, l == 192 ? 96 : l / 2);
  // y[1] is the longest note. A 192 span leaves here unless its second half opens with that pitch
  // tied, so the tests below deal with the tied case.
  if (l == 192 && !OpensTied(half, y[1])) {
    out = OneTone(l, y[1]);
    return true;
  }
  if (OpensTied(half, y[1]) && OpensTied(s.notes, y[2])) {
    out = OneTone(l, y[3]);
    return true;
  }
  const Term first = Nth(1, s.notes);
  if (OpensTied(half, y[1]) && NotePitch(first) == y[2] && NoteTie(first) == 0) {
    out = OneTone(l, y[2]);
    return true;
  }
  return false;
}

// Durations 48, 24, 24, 24 give [p1] and 24, 48, 24, 24 give [p2,p4]. Four equal values match
// neither comparison, so a 96 span is settled by its position and other lengths decline.
bool NoteDurationChoice(const Term& position, const FourRunShape& s, const int (&d)[4], Term& x)
{
  const Term pair = Fmt("[%s,%s]", s.p2.c_str(), s.p4.c_str());
  if (d[0] >= d[1] && d[2] < d[0]) {
    x = TermWrap(s.p1);
  } else if (d[0] < d[1] || d[0] < d[3]) {
    x = pair;
  } else if (s.length == 96) {
    x = FractionPlusHalf(position).whole == 1 ? pair : TermWrap(s.p1);
  } else {
    return false;
  }
  return true;
}

bool HeldPitchChoice(const Term& previous, const Term& position, const FourRunShape& s,
                     Term& out)
{
  const int l = s.length;
  // p3 needs no entry of its own, because C27 passes spans in which it equals p1.
  const Term* const candidates[] = {&s.p1, &s.p2, &s.p4};
  for (const Term* p : candidates) {
    if (NotePitchDuration(*p, s.current) > l / 2) {
      out = OneTone(l, *p);
      return true;
    }
  }
  const bool bar = FractionPlusHalf(position).whole == 1;
  const Term onsets = NoteListRebuildTriples(s.current);
  // Both counts must be four, since four entries are read below. Equal lengths with even starts
  // such as 0, 24, 48, 72 give p1; other four-note rhythms give [p2,p4].
  if (bar && CountOf(RestFreeMerged(s.current)) == 4 && CountOf(onsets) == 4) {
    const Term merged = NoteListMergeNeighbours(s.current);
    const Term lengths = NoteListSummaryRecord(merged).lengths;
    int o[4];
    for (int i = 0; i < 4; ++i) {
      o[i] = NoteLength(Nth(i + 1, onsets));
    }
    const bool equalLengths = Nth(1, lengths) == Nth(2, lengths) &&
                              Nth(2, lengths) == Nth(3, lengths) &&
                              Nth(3, lengths) == Nth(4, lengths);
    const bool spaced = o[1] - o[0] == o[2] - o[1] && o[2] - o[1] == o[3] - o[2];
    out = equalLengths && spaced ? OneTone(l, s.p1) : TwoTones(l, s.p2, s.p4);
    return true;
  }
  // The step up into p1 is tested before the tie, so a tied first note reached by such a step
  // still gives [p2,p4].
  if (!IsEmpty(previous) && !bar) {
    const Motion approach = MotionOf(NotePitch(NoteListLastSounding(previous)), s.p1);
    if (approach.direction == "U" && IsStep(approach.distance)) {
      out = TwoTones(l, s.p2, s.p4);
      return true;
    }
    if (NoteTie(Nth(1, s.notes)) == 1) {
      out = OneTone(l, s.p1);
      return true;
    }
    const Term name = IntervalRecordOfPitchPair(s.p1, s.p4).name;
    if (name != "i2" && name != "i2b" && name != "i7" && name != "i7b") {
      out = TwoTones(l, s.p1, s.p4);
      return true;
    }
  }
  return false;
}

bool MelodyRhythmChoice(const FourRunShape& s, Term& out)
{
  const int l = s.length;
  const NoteListSummary cur = NoteListSummaryRecord(s.current);
  if (l == 192 && RhythmPatternFromLengths(cur.lengths, cur.pitches) == "[4N,1R,1N,1N,1N]") {
    out = Fmt("[[96,[%s]],[96,[%s]]]", s.p1.c_str(), s.p1.c_str());
    return true;
  }
  const Term first = Nth(1, NoteListMergeNeighbours(s.current));
  const bool longRest = IsRestNote(first) && NoteLength(first) >= 96;
  const Term lengths = NoteListSummaryRecord(RestFreeMerged(s.current)).lengths;
  int len[4] = {};
  for (int i = 0; i < 4; ++i) {
    len[i] = ReadInt(Nth(i + 1, lengths));
  }
  const bool four = CountOf(lengths) == 4;
  // Equality favours the even notes. Lengths 24, 24, 24, 24 give [p2,p4]; 24, 36, 24, 12 also
  // balance at 48, but the short last note leaves p2 alone.
  if (!longRest && four && len[1] + len[3] >= len[0] + len[2]) {
    out = len[3] > 23 ? TwoTones(l, s.p2, s.p4) : OneTone(l, s.p2);
    return true;
  }
  if ((four && len[1] + len[3] < len[0] + len[2]) || longRest) {
    out = OneTone(l, s.p1);
    return true;
  }
  return false;
}

bool LeapThenStepsTest(const Term& q)
{
  const Motion m = MotionOf(Nth(1, q), Nth(2, q));
  return Nth(1, q) == Nth(4, q) && m.direction == "D" && (m.distance == 3 || m.distance == 4) &&
         NoteListStepwiseRun(List3(Nth(2, q), Nth(3, q), Nth(4, q)));
}

// Rests are dropped last, so those that remain after bridging still count towards the start ticks
// of later notes.
Term BridgedSoundingOnsets(const Term& notes)
{
  return NoteListDropRests(NoteListRebuildTriples(NoteListBridgeRests(notes)));
}

bool ReturningPitch(const FourRunShape& s)
{
  const Motion a = MotionOf(s.p1, s.p2);
  const Motion b = MotionOf(s.p2, s.p3);
  return s.p2 == s.p4 && IsStep(a.distance) && IsStep(b.distance) && a.direction == b.direction;
}

int PitchFirstOnset(const Term& x, const Term& notes)
{
  int onset = 999;
  NoteListValueOfPitch(x, NoteListRebuildTriples(notes), onset);
  return onset;
}

// Equal durations write two halves of 96 whatever s.length is, so the caller must pass a 192 span,
// as C32 does.
void OuterNoteChoice(const FourRunShape& s, int d1, int d4, Term& out)
{
  if (d4 < d1) {
    out = OneTone(s.length, s.p1);
  } else if (d1 < d4) {
    out = OneTone(s.length, s.p4);
  } else {
    out = Fmt("[[96,[%s,%s]],[96,[%s]]]", s.p1.c_str(), s.p3.c_str(), s.p2.c_str());
  }
}

Term LeadingRestChoice(const FourRunShape& s)
{
  return IsRestNote(Nth(1, s.current)) ? Fmt("[%s,%s]", s.p2.c_str(), s.p4.c_str())
                                       : Fmt("[%s,%s]", s.p1.c_str(), s.p3.c_str());
}

namespace {

// The first pass keeps the earliest longest note, and the second rejects it if another pitch is
// equally long. Lengths 48, 24, 24 give the first note; 48 and 48 on different pitches give
// kEmpty.
Term LongestUniqueNote(const Term& notes)
{
  const Term merged = RestFreeMerged(notes);
  Term longest = kEmpty;
  for (Term rest = merged; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (IsEmpty(longest) || NoteLength(split.head) > NoteLength(longest)) {
      longest = split.head;
    }
    rest = split.tail;
  }
  for (Term rest = merged; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NoteLength(split.head) == NoteLength(longest) &&
        NotePitch(split.head) != NotePitch(longest)) {
      return kEmpty;
    }
    rest = split.tail;
  }
  return longest;
}

}  // namespace

bool HalfMeasureChoice(const FourRunShape& s, Term& out)
{
  if (s.length == 96) {
    out = TwoTones(96, s.p1, s.p3);
    return true;
  }
  if (s.length == 192) {
    const Term halves = NoteListCutAndGroup(96, s.current);
    const Term a = LongestUniqueNote(Nth(1, halves));
    const Term b = LongestUniqueNote(Nth(2, halves));
    if (IsEmpty(a) || IsEmpty(b)) {
      return false;
    }
    out = Fmt("[[96,[%s]],[96,[%s]]]", NotePitch(a).c_str(), NotePitch(b).c_str());
    return true;
  }
  out = TwoTones(s.length, s.p1, s.p3);
  return true;
}

// The strict comparison keeps the earlier of equal items: [[x,24],[y,48],[z,48]] gives [y,48].
Term PairListFirstMax(const Term& pairs)
{
  Term best = kEmpty;
  int maximum = 0;
  for (Term rest = pairs; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const int n = ReadInt(Nth(2, split.head));
    if (n > maximum) {
      maximum = n;
      best = split.head;
    }
    rest = split.tail;
  }
  return best;
}

// An item taken from pairs counts itself, so a result of 1 means its value is unique. C10 relies
// on this.
int PairListCountOfSecond(const Term& item, const Term& pairs)
{
  const int n = ReadInt(Nth(2, item));
  int count = 0;
  for (Term rest = pairs; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    count += ReadInt(Nth(2, split.head)) == n ? 1 : 0;
    rest = split.tail;
  }
  return count;
}

}  // namespace chordrules
