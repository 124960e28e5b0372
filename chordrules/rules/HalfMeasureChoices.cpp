/*
 * Turns the layout of a span's notes into a chord list, mostly by cutting at 96 and counting the
 * merged notes in each half. The halves are compared only for a length of 192; other lengths go to
 * a choice over the whole span. The public choosers end in a default, so they return true and
 * write out on each path. They do not check that the pitches form the expected figure, which the
 * caller must settle first. NeighbourFigureStart does test a figure and returns its pitch or the
 * empty list.
 */
#include "chordrules/rules/HalfMeasureChoices.h"

#include "chordrules/internal/Motion.h"

namespace chordrules {

namespace {

// The merged sounding notes of the two halves (cut at 96) of a note list.
struct Halves {
  Term first;
  Term second;
};

Halves MergedHalves(const Term& notes)
{
  // The cut comes before the merge, so equal pitches on either side of it stay separate and count
  // once in each half.
  const Term groups = NoteListCutAndGroup(96, notes);
  return {RestFreeMerged(Nth(1, groups)), RestFreeMerged(Nth(2, groups))};
}

Term Pitches(const Term& notes)
{
  return NoteListSummaryRecord(notes).sounding;
}

}  // namespace

bool DescendingRunMeasureChords(const Term& current, const Term& runs, const Term& notes,
                                int length, Term& out)
{
  const Term r1 = Nth(1, runs);
  const Term r3 = Nth(3, runs);
  const Term r5 = Nth(5, runs);
  if (length == 192) {
    const Halves h = MergedHalves(notes);
    // The counts are of merged notes. Four then one gives each half its own chord, while one then
    // four puts r5 under the whole span.
    if (CountOf(h.first) == 4 && CountOf(h.second) == 1) {
      out = Fmt("[[96,[%s,%s]],[96,[%s]]]", r1.c_str(), r3.c_str(), r5.c_str());
      return true;
    }
    if (CountOf(h.first) == 1 && CountOf(h.second) == 4) {
      out = OneTone(192, r5);
      return true;
    }
    const NoteListSummary c = NoteListSummaryRecord(current);
    // The lengths are compared as text and taken from the melody, not from notes: only eight even
    // notes of 24 select the second and fourth pitch.
    if (c.count == 8 && c.lengths == "[24,24,24,24,24,24,24,24]") {
      out = TwoTones(192, Nth(2, runs), Nth(4, runs));
      return true;
    }
  }
  // Reached by lengths other than 192 and by a 192 span that matched no layout above.
  out = TwoTones(length, r1, r3);
  return true;
}

namespace {

bool HalfPairChords(const Term& a, const Term& b, Term& out)
{
  // The half with one pitch keeps it, and the half with four gives its first and last.
  if (CountOf(a) == 1 && CountOf(b) == 4) {
    out = Fmt("[[96,[%s]],[96,[%s,%s]]]", Nth(1, a).c_str(), Nth(1, b).c_str(), Nth(4, b).c_str());
    return true;
  }
  if (CountOf(b) == 1 && CountOf(a) == 4) {
    out = Fmt("[[96,[%s,%s]],[96,[%s]]]", Nth(1, a).c_str(), Nth(4, a).c_str(), Nth(1, b).c_str());
    return true;
  }
  return false;
}

bool SingleHalfNote(const Term& half)
{
  // A single merged note is not enough; it must measure the full 96, so one of 72 fails.
  return CountOf(half) == 1 && NoteLength(Nth(1, half)) == 96;
}

}  // namespace

bool HalfNoteHalfFourChords(const Term& notes, const Term& runs, int length, Term& out)
{
  if (length == 192) {
    const Halves h = MergedHalves(notes);
    // One half must be a single half note and the other must hold four pitches; if not, the
    // whole-span choice below follows.
    if ((SingleHalfNote(h.first) || SingleHalfNote(h.second)) &&
        HalfPairChords(Pitches(h.first), Pitches(h.second), out)) {
      return true;
    }
  }
  // With a first note of exactly half the span, the size of the opening move picks the pair: 1
  // semitone gives the first and fifth pitch, 2 the second and fourth. Other distances fall
  // through to the first pitch alone.
  if (NoteLength(Nth(1, RestFreeMerged(notes))) == length / 2) {
    const int d = PitchDistance(Nth(1, runs), Nth(2, runs));
    if (d == 1) {
      out = TwoTones(length, Nth(1, runs), Nth(5, runs));
      return true;
    }
    if (d == 2) {
      out = TwoTones(length, Nth(2, runs), Nth(4, runs));
      return true;
    }
  }
  out = OneTone(length, Nth(1, runs));
  return true;
}

bool FiveNoteDescentChords(int length, const Term& fiveNotes, Term& out)
{
  const Term p1 = NotePitch(Nth(1, fiveNotes));
  const Term p2 = NotePitch(Nth(2, fiveNotes));
  const Term p4 = NotePitch(Nth(4, fiveNotes));
  const Term p5 = NotePitch(Nth(5, fiveNotes));
  const int l4 = NoteLength(Nth(4, fiveNotes));
  const int l5 = NoteLength(Nth(5, fiveNotes));
  // A last note of 96 or more gets its own half, even if the fourth is longer still. For a length
  // of 192 this gives p1 and p4 for 96, then p5 for 96. Below that, equal fourth and fifth lengths
  // choose p1 and p4.
  if (l5 >= 96) {
    out = Fmt("[[%d,[%s,%s]],[%d,[%s]]]", length / 2, p1.c_str(), p4.c_str(), length / 2,
              p5.c_str());
  } else if (l5 < l4) {
    out = TwoTones(length, p2, p4);
  } else {
    out = TwoTones(length, p1, p4);
  }
  return true;
}

Term NeighbourFigureStart(const Term& pitches)
{
  // Looks for a pitch left and regained twice, once by a step up and once by a step down, in
  // either order. C D C B C gives C; C D C D C fails because both moves go up.
  const Term w = FirstWindow(pitches, 5, [](const Term& e) {
    const Motion m12 = MotionOf(Nth(1, e), Nth(2, e));
    const Motion m34 = MotionOf(Nth(3, e), Nth(4, e));
    return Nth(1, e) == Nth(3, e) && Nth(1, e) == Nth(5, e) && IsStep(m12.distance) &&
           IsStep(m34.distance) && m12.direction != m34.direction;
  });
  return IsEmpty(w) ? kEmpty : Nth(1, w);
}

bool FallbackHalfChoices(const Term& current, const Term& tones, const Term& notes, int length,
                         const Term& runs, Term& out)
{
  (void)notes;
  if (length == 192) {
    const Term groups = NoteListCutAndGroup(96, current);
    const Term second = Nth(2, groups);
    const Halves h{RestFreeMerged(Nth(1, groups)), RestFreeMerged(second)};
    const int n1 = CountOf(h.first);
    const int n2 = CountOf(h.second);
    const Term a = Pitches(h.first);
    const Term b = Pitches(h.second);
    // Tested before the empty halves, so a single note followed by a silent half still gives the
    // first pitch alone.
    if (n1 == 1) {
      out = OneTone(192, Nth(1, runs));
      return true;
    }
    if (n1 == 0 || n2 == 0) {
      out = TwoTones(192, Nth(1, runs), Nth(4, runs));
      return true;
    }
    // Both halves open with the same two pitches, so these serve for the whole span.
    if (n1 == 4 && n2 >= 2 && Nth(1, a) == Nth(1, b) && Nth(2, a) == Nth(2, b)) {
      out = TwoTones(192, Nth(1, a), Nth(2, a));
      return true;
    }
    // The second half has a first pitch to read here, since an empty half has already returned.
    if (n1 == 3) {
      out = Fmt("[[96,[%s]],[96,[%s]]]", Nth(1, a).c_str(), Nth(1, b).c_str());
      return true;
    }
    // The opening note comes from the unmerged half, where a rest at the start is still visible.
    // If it is marked as tied and sounds, its pitch holds for the whole span.
    const Term opening = Nth(1, second);
    if (!IsEmpty(second) && NoteTie(opening) == 1 && !IsRestNote(opening)) {
      out = OneTone(192, NotePitch(opening));
      return true;
    }
  }
  out = OneChord(length, tones);
  return true;
}

}  // namespace chordrules
