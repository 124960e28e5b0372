/*
 * Decides whether a segment of 192 ticks is to be treated as two halves of 96 or as one.
 * HalfSplitPermission first asks whether the smoothed melody has enough movement and then applies
 * HalfRules to the raw halves; ChordPairSplitTest covers melodies made of two leaping pairs, and
 * HalfMergeTest answers from the halves it is given. The tests run from special to general, and an
 * early return settles the answer, so their order is part of the rules. Notes tied over the middle
 * and rests next to it are handled before rhythm is compared.
 */
#include "chordrules/internal/HalfSplitTests.h"
#include "chordrules/internal/Motion.h"

#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

// Distance of two pitches; -1 when either is missing ("[]") or a rest.
int Gap(const Term& a, const Term& b)
{
  // The value -1 makes every test of the form Gap > 2 fail, so a missing note does not count as a
  // leap.
  if (IsEmpty(a) || IsEmpty(b)) {
    return -1;
  }
  return PitchDistance(a, b);
}

Term WithoutLast(const Term& list)
{
  Term first;
  Term rest;
  TermListTake(list, TermListLength(list) - 1, first, rest);
  return first;
}

// A tied sounding note that opens the list: its pitch, else "".
Term TiedOpening(const Term& notes)
{
  const Term first = Nth(1, notes);
  if (IsEmpty(notes) || NoteTie(first) != 1 || IsRestNote(first)) {
    return Term();
  }
  return NotePitch(first);
}

const char* const kEighths = "[24,24,24,24,24,24,24,24]";

}  // namespace

bool SingleRestAtMiddle(const Term& current, const Term& secondHalf)
{
  const Term first = Nth(1, secondHalf);
  // Tie flag 0 means that the rest starts at the middle and is not carried over from the first
  // half.
  return NoteListCountRests(current) == 1 && !IsEmpty(secondHalf) && IsRestNote(first) &&
         NoteTie(first) == 0;
}

bool TrillTest(const Term& runs)
{
  const int n = TermListLength(runs);
  if (n <= 5 || IsEmpty(runs)) {
    return false;
  }
  // One foreign pitch is allowed at either end, provided it lies a step from its neighbour. D E D
  // E D C is tested as D E D E D with a closing step to C; the second test does the same for an
  // opening note.
  if (TwoPitchStepTest(WithoutLast(runs)) && IsStep(Gap(Nth(n - 1, runs), Nth(n, runs)))) {
    return true;
  }
  return TwoPitchStepTest(TermListSplit(runs).tail) && IsStep(Gap(Nth(1, runs), Nth(2, runs)));
}

Term FourPitchChordName(const Term& gaps)
{
  struct Row {
    const char* name;
    const char* gaps[4];
  };
  // Each row gives the semitone gaps of the root position first, then of each inversion in turn.
  // For "maj7" these are C E G B, E G B C, G B C E and B C E G.
  static const Row kRows[] = {
      {"6", {"[4,3,2]", "[3,2,3]", "[2,3,4]", "[3,4,3]"}},
      {"maj7", {"[4,3,4]", "[3,4,1]", "[4,1,4]", "[1,4,3]"}},
      {"add9", {"[2,2,3]", "[2,3,5]", "[3,5,2]", "[5,2,2]"}},
      {"madd11", {"[3,2,2]", "[2,2,5]", "[2,5,3]", "[5,3,2]"}},
      {"madd9", {"[2,1,4]", "[1,4,5]", "[4,5,2]", "[5,2,1]"}},
      {"m6", {"[3,4,2]", "[4,2,3]", "[2,3,3]", "[3,3,4]"}},
  };
  for (const Row& row : kRows) {
    for (const char* g : row.gaps) {
      if (gaps == g) {
        return row.name;
      }
    }
  }
  return "nil";
}

int QuarterNoteCount(const Term& notes)
{
  int count = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    count += (!IsRestNote(split.head) && NoteLength(split.head) == 48) ? 1 : 0;
    rest = split.tail;
  }
  return count;
}

bool ChordPairSplitTest(const Term& smoothed, const Term& cleanNext, const Term& current)
{
  const Term j = NoteListSilenceCarriedEnd(smoothed, cleanNext);
  const Term c = NoteListPitchRuns(j);
  if (TermListLength(c) != 4 || IsEmpty(c) || QuarterNoteCount(current) == 3 ||
      NoteListTotal(j) != 192) {
    return false;
  }
  const Term halves = NoteListCutAndGroup(96, j);
  if (NoteListSummaryRecord(Nth(1, halves)).count != 2 ||
      NoteListSummaryRecord(Nth(2, halves)).count != 2) {
    return false;
  }
  const Term leaps = "[3,4,5,6,7,8,9]";
  if (!TermListMember(Fmt("%d", Gap(Nth(1, c), Nth(2, c))), leaps) ||
      !TermListMember(Fmt("%d", Gap(Nth(3, c), Nth(4, c))), leaps)) {
    return false;
  }
  const Term sorted = PitchListSort(c);
  int g[3];
  for (int i = 0; i < 3; ++i) {
    // Whole octaves are taken out of each gap, so a gap of 15 counts as 3.
    g[i] = Gap(Nth(i + 1, sorted), Nth(i + 2, sorted)) % 12;
  }
  const Term gaps = Fmt("[%d,%d,%d]", g[0], g[1], g[2]);
  const Term name = FourPitchChordName(gaps);
  // Four pitches that form no chord of the table may be split. A named chord stays whole, except
  // that "maj7" is decided by the order in which its tones are played.
  if (name == "nil") {
    return true;
  }
  if (name != "maj7") {
    return false;
  }
  // Finds where the root lies in the sorted pitches. Gaps [3,4,1] belong to E G B C, so the root C
  // is the fourth; the remaining case [1,4,3] is B C E G with the root second.
  const int rootIndex = gaps == "[4,3,4]" ? 1 : gaps == "[3,4,1]" ? 4 : gaps == "[4,1,4]" ? 3 : 2;
  const Term root = PitchName(Nth(rootIndex, sorted));
  Term order = kEmpty;
  for (int i = 1; i <= 4; ++i) {
    order = Appended(order, IntervalNameBetween(root, PitchName(Nth(i, c))));
  }
  return TermListMember(order, kMajorSeventhVoicingTable);
}

namespace {

bool TurnOfFive(const Term& c)
{
  const int n = TermListLength(c);
  Term out;
  if (n == 5) {
    return ReturnRunTest(Nth(1, c), Nth(2, c), Nth(3, c), Nth(4, c), Nth(5, c), out);
  }
  if (n == 7) {
    return ScaleReturnSix(c, kEmpty, out);
  }
  return n == 9 && ScaleReturnEight(c, kEmpty, out);
}

bool PermissionOpening(const Term& smoothed, const Term& cleanNext)
{
  const Term c = NoteListPitchRuns(smoothed);
  // The count is set to 0 for an empty list here, so both comparisons below fail without relying
  // on TermListLength.
  const int n = IsEmpty(c) ? 0 : TermListLength(c);
  if (n > 4 && TermListLength(Distinct(c)) > 3 && !TurnOfFive(c) &&
      NoteListPitchRunCount(NoteListSilenceCarriedEnd(smoothed, cleanNext)) > 4) {
    return true;
  }
  // Second way in: a plain run that arrives and stays. C D E F in the first half and a held F in
  // the second passes, because the second half has one pitch and it equals the last pitch of the
  // first.
  if (n > 3 && NoteListStepwiseRun(c)) {
    const Term halves = NoteListCutAndGroup(96, smoothed);
    const Term secondRuns = NoteListPitchRuns(Nth(2, halves));
    const Term firstColumn = TermListColumn(2, Nth(1, halves));
    return TermListLength(secondRuns) == 1 && !IsEmpty(secondRuns) &&
           Nth(1, secondRuns) == NoteListLast(firstColumn);
  }
  return false;
}

bool HalfRules(const Term& current, const Term& g1, const Term& g2)
{
  const Term names1 = [&] {
    Term n;
    PitchListSortedNames(NoteListSummaryRecord(g1).sounding, n);
    return n;
  }();
  Term names2;
  PitchListSortedNames(NoteListSummaryRecord(g2).sounding, names2);
  // A second half that brings no new note name gives no reason to split. An empty names2 leaves
  // allOld true and is refused as well.
  bool allOld = true;
  for (Term rest = names2; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    allOld = allOld && TermListMember(split.head, names1);
    rest = split.tail;
  }
  if (allOld) {
    return false;
  }
  const Term p = TiedOpening(g2);
  if (!p.empty()) {
    const Term s1 = NoteListSummaryRecord(g1).sounding;
    const Term s2 = NoteListSummaryRecord(g2).sounding;
    // With p tied over the middle, b is the pitch before it and a the one after. If b, p, a run by
    // step, p is just passed through and the halves stay together. The length test below guards b,
    // since a first half with one pitch has none before p.
    const Term b = Nth(TermListLength(s1) - 1, s1);
    const Term a = Nth(2, s2);
    if (TermListLength(s1) >= 2 && !IsEmpty(a) && NoteListStepwiseRun(List3(b, p, a))) {
      return false;
    }
    const int d = Gap(p, a);
    return d == 0 || d == 1 || d == 2 || d == 4;
  }
  const NoteListSummary r = NoteListSummaryRecord(current);
  const Term pattern = RhythmPatternFromLengths(r.lengths, r.pitches);
  if (r.lengths == kEighths &&
      (pattern == "[1N,1N,1N,1N,1N,1N,1N,1N]" || pattern == "[1R,1N,1N,1N,1N,1N,1N,1N]")) {
    // With eight eighths the fifth opens the second half. A leap of more than 3 semitones from the
    // fourth refuses the split, while a distance of 1 to 3 between the third and fifth grants it;
    // otherwise the rest rules decide. The first note may be a rest, as it is not read here.
    if (Gap(Nth(4, r.pitches), Nth(5, r.pitches)) > 3) {
      return false;
    }
    const int d = Gap(Nth(3, r.pitches), Nth(5, r.pitches));
    if (d == 1 || d == 2 || d == 3) {
      return true;
    }
  }
  const Term m2 = NoteListMergeNeighbours(g2);
  const int rests = NoteListCountRests(m2);
  const Term opening = Nth(1, m2);
  // When the second half opens with its one rest, the note after it must repeat the last pitch of
  // the first half.
  if (rests == 1 && IsRestNote(opening) && NoteTie(opening) == 0) {
    return NotePitch(Nth(2, m2)) == NotePitch(NoteListLast(g1));
  }
  if (rests >= 2) {
    return true;
  }
  return QuarterNoteCount(current) != 3;
}

}  // namespace

bool HalfSplitPermission(const Term& previous, const Term& current, const Term& next,
                         const Term& smoothed, const Term& cleanNext)
{
  (void)previous;
  (void)next;
  if (!PermissionOpening(smoothed, cleanNext)) {
    return false;
  }
  const Term halves = NoteListCutAndGroup(96, current);
  return HalfRules(current, Nth(1, halves), Nth(2, halves));
}

namespace {

bool RunIntoNextSegment(const Term& smoothed, const Term& cleanNext)
{
  int gap = 0;
  if (IsEmpty(cleanNext) || !NoteListsBoundaryRests(smoothed, cleanNext, gap) || gap >= 48) {
    return false;
  }
  const Term halves = NoteListCutAndGroup(96, smoothed);
  const Term first = NoteListPitchRuns(Nth(1, halves));
  const Term second = NoteListPitchRuns(Nth(2, halves));
  // Looks for a run, a leap, and a new run the other way into the next segment. C D E in the first
  // half, then A G before an F passes: the first run rises, A G F falls, and E to A is a leap of
  // 5.
  if (TermListLength(first) <= 2 || IsEmpty(first) || !NoteListStepwiseRun(first) ||
      TermListLength(second) != 2 || IsEmpty(second)) {
    return false;
  }
  const Term a = Nth(1, second);
  const Term b = Nth(2, second);
  const Term x = NotePitch(NoteListFirstSounding(cleanNext));
  if (IsEmpty(x) || !NoteListStepwiseRun(List3(a, b, x))) {
    return false;
  }
  const Term firstStep = IntervalRecordOfPitchPair(Nth(1, first), Nth(2, first)).direction;
  return firstStep != IntervalRecordOfPitchPair(a, b).direction &&
         Gap(NoteListLast(first), a) > 2;
}

// The flag of the rest rule, or -1 when cur2 does not hold exactly one usable rest.
int RestAcrossMiddle(const Term& cur1, const Term& cur2, const Term& cleanNext)
{
  const Term m = NoteListMergeNeighbours(cur2);
  if (NoteListCountRests(m) != 1) {
    return -1;
  }
  const int n = TermListLength(m);
  int at = 1;
  while (at <= n && !IsRestNote(Nth(at, m))) {
    ++at;
  }
  // A rest at the very end needs a note of the next segment to compare with; without one the rule
  // does not apply.
  if (at == n && IsEmpty(cleanNext)) {
    return -1;
  }
  // The pitches on both sides of the rest are compared, wherever it stands in the second half. At
  // the start the left one comes from the first half, at the end the right one from the next
  // segment.
  const Term b = at == 1 ? NotePitch(NoteListLastSounding(cur1)) : NotePitch(Nth(at - 1, m));
  const Term a = at == n ? NotePitch(NoteListFirstSounding(cleanNext)) : NotePitch(Nth(at + 1, m));
  return Gap(b, a) > 2 ? 1 : 0;
}

}  // namespace

bool HalfMergeTest(const Term& current, const Term& cur1, const Term& cur2, const Term& smoothed,
                   const Term& smoothed1, const Term& smoothed2, const Term& cleanNext)
{
  (void)smoothed1;
  (void)smoothed2;
  const Term merged = NoteListMergeNeighbours(current);
  if (NoteListSummaryRecord(merged).count > 7 || RunIntoNextSegment(smoothed, cleanNext)) {
    return false;
  }
  for (Term rest = merged; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!IsRestNote(split.head) && NoteLength(split.head) >= 96) {
      return false;
    }
    rest = split.tail;
  }
  const Term p = TiedOpening(cur2);
  if (!p.empty()) {
    const Term second = Nth(2, cur2);
    const Term q2 = NotePitch(second);
    if (Gap(q2, p) > 2) {
      return true;
    }
    const Term b = NotePitch(Nth(TermListLength(cur1) - 1, cur1));
    // The last note of cur1 is the one that is tied over, so b is the note before it. When the
    // tied pitch is struck again at once, the interval leading into it from b decides.
    if (!IsEmpty(second) && NoteTie(second) == 0 && q2 == p && TermListLength(cur1) >= 2 &&
        b != p) {
      return Gap(b, p) > 2;
    }
    const Term q3 = NotePitch(Nth(3, cur2));
    if (TermListLength(current) > 2 && !IsEmpty(q2) && !IsEmpty(q3) &&
        NoteListStepwiseRun(List3(p, q2, q3))) {
      return false;
    }
    return true;
  }
  const int restFlag = RestAcrossMiddle(cur1, cur2, cleanNext);
  // A flag of 0 is an answer too and returns false; just -1 passes on to the rhythm tests.
  if (restFlag >= 0) {
    return restFlag == 1;
  }
  if (IsRestNote(Nth(1, merged)) && NoteListCountRests(merged) == 1) {
    return false;
  }
  const NoteListSummary r1 = NoteListSummaryRecord(cur1);
  const NoteListSummary r2 = NoteListSummaryRecord(cur2);
  const NoteListSummary r = NoteListSummaryRecord(current);
  // Halves with the same rhythm are kept apart. Eight plain eighths are exempt because their
  // halves have equal lengths in any case, which says nothing about the melody.
  if (r.lengths != kEighths && r1.lengths == r2.lengths &&
      RhythmPatternFromLengths(r1.lengths, r1.pitches) ==
          RhythmPatternFromLengths(r2.lengths, r2.pitches)) {
    return false;
  }
  return true;
}

}  // namespace chordrules
