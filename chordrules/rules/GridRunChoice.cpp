#include "chordrules/rules/GridRunChoice.h"

#include "chordrules/internal/Motion.h"
#include "chordrules/rules/RuleBaseOps.h"

namespace chordrules {

namespace {

/// The pitch of a note term that may be missing: "[]" for none.
Term PitchOrEmpty(const Term& note)
{
  return note.empty() || IsEmpty(note) ? kEmpty : NotePitch(note);
}

/// The pitch of the first note term of exactly 96 ticks (a rest counts), or "[]".
Term FirstOfLength96(const Term& notes)
{
  for (int i = 1; i <= CountOf(notes); ++i) {
    if (NoteLength(Nth(i, notes)) == 96) {
      return NotePitch(Nth(i, notes));
    }
  }
  return kEmpty;
}

/// The pitches of the first note term of each quarter of notes, rests removed.
Term QuarterStartPitches(const Term& notes)
{
  const Term quarters = NoteListCutAndGroup(48, notes);
  Term starts = kEmpty;
  for (int i = 1; i <= CountOf(quarters); ++i) {
    starts = TermListAppend(starts, Fmt("[%s]", NotePitch(Nth(1, Nth(i, quarters))).c_str()));
  }
  int count = 0;
  Term sounding = kEmpty;
  NoteListSoundingOnly(starts, count, sounding);
  return sounding;
}

/// The half note of one half and the quarter starts of the other; false when neither half
/// holds a note term of 96 ticks.
bool HalfNoteSplit(const Term& h1, const Term& h2, Term& out)
{
  if (const Term a = FirstOfLength96(h1); !IsEmpty(a)) {
    out = Fmt("[[96,[%s]],[96,%s]]", a.c_str(), QuarterStartPitches(h2).c_str());
    return true;
  }
  if (const Term b = FirstOfLength96(h2); !IsEmpty(b)) {
    out = Fmt("[[96,%s],[96,[%s]]]", QuarterStartPitches(h1).c_str(), b.c_str());
    return true;
  }
  return false;
}

/// Two sounding pitches a step or more apart as the chord of a quarter pair.
bool FourthOrThirdPair(const Term& c, const Term& d, const Term& a, const Term& b, Term& out)
{
  if (!IsRestNote(c) && !IsRestNote(d)) {
    const int cd = PitchDistance(NotePitch(c), NotePitch(d));
    if (cd > 4) {
      out = OneTone(96, NotePitch(c));
      return true;
    }
    if (cd == 3 || cd == 4) {
      out = TwoTones(96, NotePitch(c), NotePitch(d));
      return true;
    }
  }
  if (!IsEmpty(a) && !IsEmpty(b) && PitchDistance(NotePitch(a), NotePitch(b)) >= 3) {
    out = TwoTones(96, NotePitch(a), NotePitch(b));
    return true;
  }
  return false;
}

/// Whether the sounding pitches of a half run by steps, and the direction of their first step;
/// false for fewer than two pitches.
bool HalfRunTest(const Term& pitches, bool& stepwise, Term& direction)
{
  const int n = CountOf(pitches);
  if (n < 2) {
    return false;
  }
  const Motion first = MotionOf(Nth(1, pitches), Nth(2, pitches));
  stepwise = n >= 3 ? NoteListStepwiseRun(pitches) : IsStep(first.distance);
  direction = first.direction;
  return true;
}

Term HalfSounding(const Term& half)
{
  return NoteListSummaryRecord(RestFreeMerged(half)).sounding;
}

}  // namespace

int RuleThreeClauseChoice(int d12, int d23, int d34)
{
  if (d12 > 2 && IsStep(d23) && IsStep(d34)) {
    return 1;
  }
  if (IsStep(d12) && IsStep(d23) && d34 > 2) {
    return 2;
  }
  return 0;
}

bool GridRunChoice(const Term& current, int length, const Term& grid, Term& out)
{
  const Term halves = NoteListCutAndGroup(96, current);
  const Term h1 = Nth(1, halves);
  const Term h2 = Nth(2, halves);

  const Term t1 = Nth(1, current), t2 = Nth(2, current), t3 = Nth(3, current);
  const auto isQuarter = [](const Term& t) { return !t.empty() && !IsRestNote(t) && NoteLength(t) == 48; };
  if (CountOf(grid) > 3 && isQuarter(t1) && isQuarter(t2) && isQuarter(t3)) {
    const Term x1 = NotePitch(t1), x2 = NotePitch(t2), x3 = NotePitch(t3);
    if (x1 != x2 && x1 != x3 && x2 != x3) {
      out = PitchDistance(x1, x2) < 3 ? TwoTones(length, x1, x3) : TwoTones(length, x1, x2);
      return true;
    }
  }
  if (length == 192 && HalfNoteSplit(h1, h2, out)) {
    return true;
  }
  if (length == 192 && IsRestNote(t1)) {
    const Term n = NotePitch(NoteListFirstSounding(current));
    const Term x = PitchOrEmpty(Nth(1, h2));
    const Term y = PitchOrEmpty(Nth(1, NoteListWithoutPitch(x, h2)));
    out = TwoTones(192, n, y);
    return true;
  }
  if (length == 96) {
    const Term quarters = NoteListCutAndGroup(48, current);
    const Term q1 = Nth(1, quarters), q2 = Nth(2, quarters);
    if (FourthOrThirdPair(Nth(1, q1), Nth(1, q2), NoteListFirstSounding(q1), NoteListFirstSounding(q2), out)) {
      return true;
    }
  }
  if (length != 192) {
    return false;
  }
  const Term s1 = HalfSounding(h1), s2 = HalfSounding(h2);
  bool run1 = false, run2 = false;
  Term dir1, dir2;
  if (HalfRunTest(s1, run1, dir1) && HalfRunTest(s2, run2, dir2) && run1 && run2 && dir1 == "D" && dir2 == "U") {
    out = Fmt("[[96,[%s]],[96,[%s]]]", Nth(1, s1).c_str(), Nth(1, s2).c_str());
    return true;
  }
  if (CountOf(s1) >= 1 && CountOf(s2) >= 1 && !IsStep(PitchDistance(Nth(1, s1), Nth(1, s2)))) {
    out = TwoTones(192, Nth(1, s1), Nth(1, s2));
    return true;
  }
  return false;
}

}  // namespace chordrules
