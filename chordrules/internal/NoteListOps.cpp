/*
 * Measures, cuts, merges and compares melodies held as text terms, in which a note is
 * "[tie,pitch,length]" and tie 1 marks the continuation of the note before it. Functions build new
 * terms and leave their inputs unchanged, mostly by splitting off one head at a time. Cutting at a
 * grid creates continuations, and grouping counts on that cut having been made first. The boundary
 * functions compare the end of one list with the start of the next, and their flag decides whether
 * a carried last note is silenced. Silencing the end reuses the code for the start on a reversed
 * list, with the ties repaired on both sides of it.
 */
#include "chordrules/internal/NoteListOps.h"

#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

int NoteTie(const Term& note)
{
  return ReadInt(Nth(1, note));
}

Term NotePitch(const Term& note)
{
  return Nth(2, note);
}

int NoteLength(const Term& note)
{
  return ReadInt(Nth(3, note));
}

Term MakeNote(int tie, const Term& pitch, int length)
{
  return Fmt("[%d,%s,%d]", tie, pitch.c_str(), length);
}

bool IsRestNote(const Term& note)
{
  return IsRest(NotePitch(note));
}

int NoteListTotal(const Term& notes)
{
  return TermListSum(TermListColumn(3, notes));
}

NoteListSummary NoteListSummaryRecord(const Term& notes)
{
  NoteListSummary s;
  if (IsEmpty(notes)) {
    return s;
  }
  s.lengths = TermListColumn(3, notes);
  s.pitches = TermListColumn(2, notes);
  // Rests stay in lengths and pitches but are left out of sounding and count, so positions in
  // sounding need not match those in the other two.
  NoteListSoundingOnly(s.pitches, s.count, s.sounding);
  GridUnitCount(s.lengths, TermListSum(s.lengths), s.units);
  s.counts = Fmt("[%d,%d]", s.units, s.count);
  s.summary = Fmt("[%s,%s,%s,%s]", s.lengths.c_str(), s.counts.c_str(), s.sounding.c_str(),
                  s.pitches.c_str());
  return s;
}

// Expresses the total in units of the greatest common divisor of the lengths: 48, 24 and 24 total
// 96 with divisor 24, giving 4 units. An empty list or a zero sum leaves units at 0 and returns
// false.
bool GridUnitCount(const Term& lengths, int sum, int& units)
{
  units = 0;
  if (IsEmpty(lengths) || sum == 0) {
    return false;
  }
  int g = 1;
  TermListGcd(lengths, g);
  if (g == 0) {
    return false;
  }
  units = sum / g;
  return true;
}

// False means only that the input was empty; a list of nothing but rests returns true with count 0
// and an empty out.
bool NoteListSoundingOnly(const Term& pitches, int& count, Term& out)
{
  count = 0;
  out = kEmpty;
  if (IsEmpty(pitches)) {
    return false;
  }
  for (Term rest = pitches; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!IsRest(split.head)) {
      out = Appended(out, split.head);
      ++count;
    }
    rest = split.tail;
  }
  return true;
}

Term NoteListDropRests(const Term& notes)
{
  Term out = kEmpty;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!IsRestNote(split.head)) {
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return out;
}

namespace {

// Walks a note list joining each note with the following ones that `joins` accepts.
template <typename Joins>
Term JoinNeighbours(const Term& notes, Joins joins)
{
  std::string body;
  Term current;
  int length = 0;
  bool open = false;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // joins is given the note that opened the group, not the one absorbed last. That opening note
    // also supplies the tie and pitch of the result, while only the length grows.
    if (open && joins(current, split.head)) {
      length += NoteLength(split.head);
    } else {
      if (open) {
        body += (body.empty() ? "" : ",") + MakeNote(NoteTie(current), NotePitch(current), length);
      }
      current = split.head;
      length = NoteLength(split.head);
      open = true;
    }
    rest = split.tail;
  }
  // The last group has no following note to close it, so it is written here.
  if (open) {
    body += (body.empty() ? "" : ",") + MakeNote(NoteTie(current), NotePitch(current), length);
  }
  return TermWrap(body);
}

}  // namespace

// Only pitches are compared, so notes struck again merge as well: "[0,p,48],[0,p,48]" becomes
// "[0,p,96]". Adjacent rests become one rest in the same way.
Term NoteListMergeNeighbours(const Term& notes)
{
  if (IsEmpty(notes)) {
    return kEmpty;
  }
  return JoinNeighbours(notes, [](const Term& first, const Term& next) {
    return NotePitch(first) == NotePitch(next);
  });
}

// Joins on the tie flag alone, so a repeated pitch with tie 0 stays a separate note. Empty input
// gives a list holding one empty term, not the empty list NoteListMergeNeighbours returns.
Term NoteListJoinContinuations(const Term& notes)
{
  if (IsEmpty(notes)) {
    return "[[]]";
  }
  return JoinNeighbours(notes, [](const Term&, const Term& next) { return NoteTie(next) == 1; });
}

Term NoteListCutAtGrid(int step, const Term& notes)
{
  // A step of 0 must stop here: the loop below would cut off pieces of length 0 and put the whole
  // note back forever.
  if (IsEmpty(notes) || step <= 0) {
    return notes;
  }
  Term out = kEmpty;
  int sum = 0;
  Term rest = notes;
  while (!IsEmpty(rest)) {
    TermSplit split = TermListSplit(rest);
    const Term note = split.head;
    rest = split.tail;
    const int length = NoteLength(note);
    sum += length;
    if (sum == step) {
      out = Appended(out, note);
      sum = 0;
    } else if (sum > step) {
      // Keeps the part that still fits. With step 48, 30 ticks filled and a note of 40, sum is 70,
      // so 18 ticks stay and 22 go on.
      out = Appended(out, MakeNote(NoteTie(note), NotePitch(note), length + step - sum));
      // Putting the remainder back at the front lets a long note be cut repeatedly: at step 48 a
      // note of 120 becomes 48, 48 and 24, the last two with tie 1.
      rest = Prepended(MakeNote(1, NotePitch(note), sum - step), rest);
      sum = 0;
    } else {
      out = Appended(out, note);
    }
  }
  return out;
}

// A group closes only when its sum equals step exactly. In a list not cut at the grid, a note may
// overshoot, after which the sum keeps growing and the remaining notes fall into one group. Use
// NoteListCutAndGroup unless the cut is already made.
Term NoteListGroupByGrid(int step, const Term& notes)
{
  if (IsEmpty(notes)) {
    return kEmpty;
  }
  Term out = kEmpty;
  Term group = kEmpty;
  int sum = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    group = Appended(group, split.head);
    sum += NoteLength(split.head);
    if (step > 0 && sum == step) {
      out = Appended(out, group);
      group = kEmpty;
      sum = 0;
    }
    rest = split.tail;
  }
  return Appended(out, group);
}

Term NoteListCutAndGroup(int step, const Term& notes)
{
  return NoteListGroupByGrid(step, NoteListCutAtGrid(step, notes));
}

// Accepts two groups that are equal as text, ties and lengths included, with two notes more than 2
// semitones apart. The figure is written once at double length, keeping the total: twice
// "[0,a,24],[0,b,24]" becomes "[0,a,48],[0,b,48]", still 96 ticks.
bool TwoNoteLeapRepeat(const Term& group1, const Term& group2, Term& out)
{
  out = kEmpty;
  if (group1 != group2 || TermListLength(group1) != 2) {
    return false;
  }
  const Term a = Nth(1, group1);
  const Term b = Nth(2, group1);
  if (PitchDistance(NotePitch(a), NotePitch(b)) <= 2) {
    return false;
  }
  out = Fmt("[[%d,%s,%d],[%d,%s,%d]]", NoteTie(a), NotePitch(a).c_str(), 2 * NoteLength(a),
            NoteTie(b), NotePitch(b).c_str(), 2 * NoteLength(b));
  return true;
}

Term GridGroupsCollapseRepeats(const Term& groups)
{
  Term out = kEmpty;
  Term rest = groups;
  while (!IsEmpty(rest)) {
    TermSplit split = TermListSplit(rest);
    if (IsEmpty(split.tail)) {
      out = TermListAppend(out, split.head);
      break;
    }
    const Term next = Nth(1, split.tail);
    Term figure;
    if (TwoNoteLeapRepeat(split.head, next, figure)) {
      out = TermListAppend(out, figure);
      // Both groups are used up, so repeats collapse in pairs: four equal groups give two figures,
      // and of three the last stays as it is.
      rest = TermListSplit(split.tail).tail;
    } else {
      out = TermListAppend(out, split.head);
      rest = split.tail;
    }
  }
  return out;
}

// The notes come back cut at 48 ticks even where nothing repeats, so a note crossing a quarter
// boundary returns as tied pieces. Other meters get their notes back uncut.
Term NoteListGridForDuple(const Term& meter, const Term& notes)
{
  if (meter != "(4/4)" && meter != "(2/4)") {
    return notes;
  }
  return GridGroupsCollapseRepeats(NoteListCutAndGroup(48, notes));
}

// Writes a pair "[first,second]" whose first part lasts length ticks. Splitting lengths 72 and 48
// at 96 gives 72 and 24 in the first part, and a tied 24 in the second. Returns false with an
// empty out when the notes end before length.
bool NoteListSplitAt(int length, const Term& notes, Term& out)
{
  Term first = kEmpty;
  int sum = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term& note = split.head;
    sum += NoteLength(note);
    if (sum == length) {
      out = Fmt("[%s,%s]", Appended(first, note).c_str(), split.tail.c_str());
      return true;
    }
    if (sum > length) {
      const Term head = MakeNote(NoteTie(note), NotePitch(note), NoteLength(note) + length - sum);
      const Term cont = MakeNote(1, NotePitch(note), sum - length);
      out = Fmt("[%s,%s]", Appended(first, head).c_str(), Prepended(cont, split.tail).c_str());
      return true;
    }
    first = Appended(first, note);
    rest = split.tail;
  }
  out = kEmpty;
  return false;
}

int NoteListCountRests(const Term& notes)
{
  int count = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    count += IsRestNote(split.head) ? 1 : 0;
    rest = split.tail;
  }
  return count;
}

// Continuations are skipped, so a note cut into tied pieces counts once.
int NoteListCountOnsets(const Term& notes)
{
  int count = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    count += (!IsRestNote(split.head) && NoteTie(split.head) == 0) ? 1 : 0;
    rest = split.tail;
  }
  return count;
}

int NoteListCountPitchOnsets(const Term& pitch, const Term& notes)
{
  int count = 0;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    count += (NotePitch(split.head) == pitch && NoteTie(split.head) == 0) ? 1 : 0;
    rest = split.tail;
  }
  return count;
}

// Gives the length of the first matching term only; tied continuations are not added. When the
// pitch is missing, value is overwritten with 999.
bool NoteListValueOfPitch(const Term& pitch, const Term& notes, int& value)
{
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (NotePitch(split.head) == pitch) {
      value = NoteLength(split.head);
      return true;
    }
    rest = split.tail;
  }
  value = 999;
  return false;
}

// The third element of each result is a start tick, not a length: merged lengths 48, 24 and 72
// give 0, 48 and 72. The result must not go to functions that read lengths, such as NoteListTotal.
Term NoteListRebuildTriples(const Term& notes)
{
  Term out = kEmpty;
  int start = 0;
  for (Term rest = NoteListMergeNeighbours(notes); !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    out = Appended(out, MakeNote(NoteTie(split.head), NotePitch(split.head), start));
    start += NoteLength(split.head);
    rest = split.tail;
  }
  return out;
}

Term NoteListFirstSounding(const Term& notes)
{
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!IsRestNote(split.head)) {
      return split.head;
    }
    rest = split.tail;
  }
  return kEmpty;
}

Term NoteListLastSounding(const Term& notes)
{
  return NoteListFirstSounding(TermListReverse(notes));
}

// Works on any list term, and is also used for note groups and chord lists.
Term NoteListLast(const Term& notes)
{
  const int length = TermListLength(notes);
  return length == 0 ? kEmpty : Nth(length, notes);
}

// The result and flag differ in meaning: false is returned only when the two boundary pitches
// differ, while flag is 1 only when the pitch carries over. Cases settled before the pitches are
// compared return true with flag 0. Both lists must be merged, since the last and first terms are
// measured as whole notes or rests.
bool BoundaryPitchContinues(const Term& merged1, const Term& merged2, int& flag)
{
  flag = 0;
  const int sounding1 = TermListLength(NoteListDropRests(merged1));
  const int sounding2 = TermListLength(NoteListDropRests(merged2));
  if (sounding1 == 0 || sounding2 == 0 || (sounding1 == 1 && sounding2 == 1)) {
    return true;
  }
  const Term last = NoteListLast(merged1);
  // A rest of exactly 48 ticks still lets the pitch carry over; a longer one on either side breaks
  // it.
  if (IsRestNote(last) && NoteLength(last) > 48) {
    return true;
  }
  const Term first = Nth(1, merged2);
  if (IsRestNote(first) && NoteLength(first) > 48) {
    return true;
  }
  const Term lastSounding = NoteListLastSounding(merged1);
  if (NotePitch(lastSounding) != NotePitch(NoteListFirstSounding(merged2))) {
    return false;
  }
  if (NoteListTotal(merged1) != 192) {
    flag = 1;
    return true;
  }
  // In a list of 192 ticks, the time from the start of the last sounding note to the end may be at
  // most 96: a note of 72 and a rest of 24 set the flag, a note of 96 and a rest of 24 do not.
  const int held = NoteLength(lastSounding) + (IsRestNote(last) ? NoteLength(last) : 0);
  flag = held <= 96 ? 1 : 0;
  return true;
}

bool NoteListsBoundaryRelation(const Term& notes1, const Term& notes2, int& flag)
{
  return BoundaryPitchContinues(NoteListMergeNeighbours(notes1), NoteListMergeNeighbours(notes2),
                                flag);
}

Term NoteListSilenceCarriedEnd(const Term& notes1, const Term& notes2)
{
  int flag = 0;
  NoteListsBoundaryRelation(notes1, notes2, flag);
  return flag == 1 ? NoteListFirstNoteToRest(0, notes1) : notes1;
}

// Adds to total instead of setting it, so the caller must initialize it, as BoundaryGap does.
// Merging first makes a rest written as several terms count in full.
bool NoteListsBoundaryRests(const Term& notes1, const Term& notes2, int& total)
{
  if (IsEmpty(notes1) || IsEmpty(notes2)) {
    return false;
  }
  const Term last = NoteListLast(NoteListMergeNeighbours(notes1));
  const Term first = Nth(1, NoteListMergeNeighbours(notes2));
  total += (IsRestNote(last) ? NoteLength(last) : 0) + (IsRestNote(first) ? NoteLength(first) : 0);
  return true;
}

namespace {

// Gives the first term of every tied run tie flag 0 and the others 1 again after reversing.
Term ReanchorTies(const Term& notes)
{
  Term out = kEmpty;
  bool inRun = false;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term& note = split.head;
    const int tie = NoteTie(note);
    // Reversing turns the ties 0,1,1 of a held note into 1,1,0; this pass makes them 0,1,1 again.
    if (!inRun && tie == 1) {
      out = Appended(out, MakeNote(0, NotePitch(note), NoteLength(note)));
      inRun = true;
    } else if (inRun && tie == 0) {
      out = Appended(out, MakeNote(1, NotePitch(note), NoteLength(note)));
      inRun = false;
    } else {
      out = Appended(out, note);
    }
    rest = split.tail;
  }
  return out;
}

Term SilenceFirstNote(const Term& notes)
{
  Term out = kEmpty;
  Term rest = notes;
  while (!IsEmpty(rest) && IsRestNote(Nth(1, rest))) {
    TermSplit split = TermListSplit(rest);
    out = Appended(out, split.head);
    rest = split.tail;
  }
  if (IsEmpty(rest)) {
    return out;
  }
  TermSplit split = TermListSplit(rest);
  const Term pitch = NotePitch(split.head);
  // Tie and length are kept, so the total does not change.
  out = Appended(out, MakeNote(NoteTie(split.head), kRest, NoteLength(split.head)));
  rest = split.tail;
  while (!IsEmpty(rest)) {
    TermSplit next = TermListSplit(rest);
    // A note with tie 0 is a new onset and stays sounding, even at the same pitch.
    if (IsEmpty(next.tail) || NotePitch(next.head) != pitch || NoteTie(next.head) == 0) {
      break;
    }
    out = Appended(out, MakeNote(NoteTie(next.head), kRest, NoteLength(next.head)));
    rest = next.tail;
  }
  return TermListAppend(out, rest);
}

}  // namespace

Term NoteListFirstNoteToRest(int mode, const Term& notes)
{
  if (IsEmpty(notes)) {
    return kEmpty;
  }
  if (mode == 1) {
    return SilenceFirstNote(notes);
  }
  // The ties are repaired before silencing because SilenceFirstNote follows a note by its tie 1
  // pieces, and again after the list is turned back. "[0,a,48],[0,b,48],[1,b,24]" becomes
  // "[0,a,48],[0,r,48],[1,r,24]", where r stands for the rest.
  return ReanchorTies(TermListReverse(SilenceFirstNote(ReanchorTies(TermListReverse(notes)))));
}

// Rests are dropped before the runs are collapsed, so equal pitches on both sides of a rest form
// one run.
Term NoteListPitchRuns(const Term& notes)
{
  return TermListCollapseRuns(NoteListSummaryRecord(notes).sounding);
}

int NoteListPitchRunCount(const Term& notes)
{
  if (IsEmpty(notes)) {
    return 0;
  }
  return TermListLength(NoteListPitchRuns(notes));
}

}  // namespace chordrules
