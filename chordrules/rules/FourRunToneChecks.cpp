/*
 * Picks or checks the tones of a span from its pitch runs, note lengths and melody. The choosers
 * return false when no case applies, so a caller must look at the result before using the tones.
 * The two checks that return nothing write out on each path, either keeping the proposed chord
 * list or cutting it down to one tone. Nothing is kept between calls.
 */
#include "chordrules/rules/FourRunToneChecks.h"

#include "chordrules/internal/Motion.h"
#include "chordrules/rules/RuleBaseOps.h"

namespace chordrules {

bool NeighbourReturnTest(int n, const Term& p)
{
  // For n = 4 a run p q r q passes when p, q, r move by step; for n = 5 it must return once more,
  // as in p q r q r.
  const bool base = Nth(2, p) == Nth(4, p) && NoteListStepwiseRun(List3(Nth(1, p), Nth(2, p), Nth(3, p)));
  if (n == 4) {
    return base;
  }
  return n == 5 && base && Nth(3, p) == Nth(5, p);
}

bool NoteLengthChoice(const Term& current, const Term& merged, const Term& runs, int length,
                      const Term& notes, Term& tones)
{
  const int l1 = NoteLength(Nth(1, merged));
  const int l2 = NoteLength(Nth(2, merged));
  const int l3 = NoteLength(Nth(3, merged));
  // The order of these cases decides the tone. Four equal notes in the melody are settled before
  // the merged lengths are compared. After that, lengths 96, 48, 120 give the first tone although
  // the third is longer, because the first comparison wins.
  if (NoteListSummaryRecord(current).lengths == "[48,48,48,48]") {
    tones = TermWrap(NotePitch(Nth(3, notes)));
  } else if (l2 < l1) {
    tones = TermWrap(NotePitch(Nth(1, merged)));
  } else if (l2 < l3) {
    tones = TermWrap(NotePitch(Nth(3, merged)));
  } else if (l1 < l2 && l3 < l2) {
    // Only a middle note longer than both neighbours gets here. If it merely equals one of them,
    // as in 48, 48, 48, the span length decides.
    tones = TermWrap(NotePitch(Nth(2, merged)));
  } else if (length == 192) {
    tones = TermWrap(Nth(2, runs));
  } else if (length == 96) {
    tones = TermWrap(Nth(1, runs));
  } else {
    return false;
  }
  return true;
}

bool MiddleToneChoice(const Term& runs, const Term& notes, int d2, int d13, int length,
                      Term& out)
{
  const Term p1 = Nth(1, runs);
  const Term p2 = Nth(2, runs);
  const Term p3 = Nth(3, runs);
  // A tie goes to the middle tone.
  if (d2 >= d13) {
    out = OneTone(length, p2);
    return true;
  }
  if (length == 192) {
    Term merged = NoteListMergeNeighbours(notes);
    // Leading rests are dropped so that the length tested below is that of the first sounding
    // note.
    while (!IsEmpty(merged) && IsRestNote(Nth(1, merged))) {
      merged = TermListSplit(merged).tail;
    }
    // A first note over 96 reaches into the second half, so p1 takes the first half and the second
    // is weighed on its own. There p2 must outlast p1 and p3 together: durations 24, 48, 24 are a
    // tie and give p3.
    if (NoteLength(Nth(1, merged)) > 96) {
      const Term second = Nth(2, NoteListCutAndGroup(96, notes));
      const int e1 = NotePitchDuration(p1, second);
      const int e2 = NotePitchDuration(p2, second);
      const int e3 = NotePitchDuration(p3, second);
      out = Fmt("[[96,[%s]],[96,[%s]]]", p1.c_str(), (e1 + e3 < e2 ? p2 : p3).c_str());
    } else {
      out = TwoTones(192, p1, p3);
    }
    return true;
  }
  if (length == 96) {
    out = TwoTones(96, p1, p3);
    return true;
  }
  return false;
}

bool FirstNoteLongerThan(int h, const Term& lengths, const Term& pitches, Term& out)
{
  // Both lists are read at the same index, so they must run in parallel. The comparison is strict:
  // with h = 48, lengths 48, 72 give the second pitch.
  for (int i = 1; i <= 4 && i <= CountOf(lengths); ++i) {
    if (ReadInt(Nth(i, lengths)) > h) {
      out = Nth(i, pitches);
      return true;
    }
  }
  out = kEmpty;
  return false;
}

namespace {

// Returns the proposed k only if the pair passes each test below; otherwise cand stands alone for
// the whole length.
Term TonePairCheck(const Term& s, const Term& cand, const Term& current, int length,
                   const Term& k)
{
  const Term single = OneTone(length, cand);
  if (cand != NotePitch(NoteListFirstSounding(current))) {
    return single;
  }
  if (CountOf(s) != 2) {
    return single;
  }
  const Term t1 = Nth(1, s);
  const Term t2 = Nth(2, s);
  // When cand is itself one of the pair, the sum is just the pair's width: a pair 4 semitones
  // apart goes on, one 7 apart is refused.
  if (PitchDistance(cand, t1) + PitchDistance(cand, t2) > 6) {
    return single;
  }
  Term first = kEmpty;
  for (Term rest = current; !IsEmpty(rest) && IsEmpty(first);) {
    TermSplit split = TermListSplit(rest);
    const Term p = NotePitch(split.head);
    if (p == t1 || p == t2) {
      first = p;
    }
    rest = split.tail;
  }
  const Term& other = cand == t1 ? t2 : t1;
  const Motion below = MotionOf(cand, other);
  // If the melody reaches cand before the other tone, and that tone lies more than 2 semitones
  // below, cand alone is kept.
  if (first == cand && (cand == t1 || cand == t2) && below.direction == "D" &&
      below.distance > 2) {
    return single;
  }
  // w is the tone whose name sounds for less time in the melody; equal durations choose t2.
  const Term w = NoteNameDuration(PitchName(t1), current) < NoteNameDuration(PitchName(t2), current)
                     ? t1
                     : t2;
  Term from = kEmpty;
  bool found = false;
  // Collects the melody from the first w onward, so that the second sounding note in it is the one
  // following w. The pair is kept only if that note moves up from w.
  for (Term rest = current; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (!found && NotePitch(split.head) == w) {
      found = true;
    }
    if (found) {
      from = Appended(from, split.head);
    }
    rest = split.tail;
  }
  const Term sounding = NoteListDropRests(from);
  if (found && CountOf(sounding) >= 2 &&
      MotionOf(w, NotePitch(Nth(2, sounding))).direction == "U") {
    return k;
  }
  return single;
}

}  // namespace

void HeldToneCheck(const Term& cand, const Term& current, int length, const Term& k, Term& out)
{
  // An entry of k is a length followed by its tones, so this reads the tones of the first chord.
  // Lists of several chords, or a chord without tones, pass through unchanged.
  const Term s = Nth(2, Nth(1, k));
  if (CountOf(k) == 1 && !IsEmpty(s)) {
    out = TonePairCheck(s, cand, current, length, k);
    return;
  }
  out = k;
}

bool TriadNamesTest(const Term& names)
{
  if (CountOf(names) != 3) {
    return false;
  }
  // Three turns put each name first once, so E, G, C is recognised on the turn that brings C to
  // the front.
  for (int turn = 0; turn < 3; ++turn) {
    const Term r = TermListRotate(names, turn);
    const Term text = Fmt("[i1,%s,%s]", IntervalNameBetween(Nth(1, r), Nth(2, r)).c_str(),
                          IntervalNameBetween(Nth(1, r), Nth(3, r)).c_str());
    if (TriadIntervalSetTest(text)) {
      return true;
    }
  }
  return false;
}

bool PitchAtDistanceTest(const Term& x, int n, const Term& pitches)
{
  for (int i = 1; i <= CountOf(pitches); ++i) {
    if (PitchDistance(x, Nth(i, pitches)) == n) {
      return true;
    }
  }
  return false;
}

void FourthChordCheck(const Term& notes, int length, const Term& k, Term& out)
{
  // Writing k first lets each early return keep the proposal. For C and F with a G in the melody,
  // the distances 5 and 7 from C both match and C alone remains.
  out = k;
  if (CountOf(k) != 1) {
    return;
  }
  const Term tones = Nth(2, Nth(1, k));
  if (CountOf(tones) != 2) {
    return;
  }
  const Term u1 = Nth(1, tones);
  if (PitchDistance(u1, Nth(2, tones)) == 5 &&
      PitchAtDistanceTest(u1, 7, NoteListSummaryRecord(notes).sounding)) {
    out = OneTone(length, u1);
  }
}

}  // namespace chordrules
