/*
 * Recognises short melodic figures and writes their chords directly, without dispatching parts.
 * FigureChordRules prepares the notes once, derives the pitch list S from them and gives both to
 * every rule of the table through FigureArgs. Some rules slide a window over S and look at the
 * motions between its pitches; others need S as a whole, exact note lengths, or a run that crosses
 * a segment boundary. Rules that find a single held pitch ask ChordTonesOfHeldNote for a chord
 * around it, while the rest write the figure's own pitches. A rule that returns false has left out
 * untouched.
 */
#include "chordrules/internal/FigureChords.h"
#include "chordrules/internal/Motion.h"

#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/Preparation.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/internal/TermList.h"

#include <array>
#include <cstddef>

namespace chordrules {

Term TriadsContainingPitch(const Term& gaps, const Term& pitch)
{
  return TriadsOfGapList(gaps, [&pitch](const Term& triple) {
    return TermListMember(pitch, triple);
  });
}

Term ChordTonesOfHeldNote(const Term& note, const Term& pitches, const Term& summary)
{
  const Term p = NotePitch(note);
  const Term sorted = PitchListSort(Distinct(pitches));
  // A triad needs three different pitches, so with fewer the search goes straight to the interval
  // pairs.
  if (TermListLength(sorted) > 2 && !IsEmpty(sorted)) {
    Term triples;
    TermListTriples(sorted, triples);
    const Term gaps = NoteTripleDistances(triples);
    if (!IsEmpty(gaps)) {
      const Term found = TriadsContainingPitch(gaps, p);
      if (!IsEmpty(found)) {
        return found;
      }
    }
  }
  // The found entry carries its pitches as second element. TermWrap turns them into a list with
  // one chord, the same shape the triad search returns, so callers can take Nth(1) in either case.
  const Term pair = NoteListFindInSet(p, SortedPitchesOfThirdField(summary));
  if (!IsEmpty(pair)) {
    return TermWrap(Nth(2, pair));
  }
  return Fmt("[[%s]]", p.c_str());
}

bool RhythmFigureChoice(const Term& pattern, const Term& sounding, const Term& xp, Term& out)
{
  Term s[7];
  for (int i = 1; i <= 6; ++i) {
    s[i] = Nth(i, sounding);
  }
  // True when the moves from s[1] to s[last] are at most 2 semitones each and share the direction
  // of the first.
  const auto stepsAlike = [&](int last) {
    const Motion first = MotionOf(s[1], s[2]);
    for (int i = 1; i < last; ++i) {
      const Motion m = MotionOf(s[i], s[i + 1]);
      if (m.distance > 2 || m.direction != first.direction) {
        return false;
      }
    }
    return true;
  };
  // Both figures walk away by step and turn back, and xp must complete the return. C D E D before
  // a C fits fourNotes: s[2] equals s[4] and the C equals s[1]. With the pattern [2N,1N,1N,2N]
  // this gives C and E for 96 ticks, then D for 48. C D E F E D before a C fits sixNotes.
  const bool fourNotes = s[1] == xp && s[2] == s[4] && stepsAlike(3);
  const bool sixNotes = s[1] == xp && s[2] == s[6] && s[3] == s[5] && stepsAlike(4);
  if (pattern == "[2N,1N,1N,2N]" && fourNotes) {
    out = Fmt("[[%d,[%s,%s]],[%d,[%s]]]", 96, s[1].c_str(), s[3].c_str(), 48, s[4].c_str());
  } else if (pattern == "[2R,1N,1N,1N,1N]" && fourNotes) {
    out = Fmt("[[%d,[%s]],[%d,[%s]]]", 96, s[1].c_str(), 48, s[4].c_str());
  } else if (pattern == "[8R,1N,1N,1N,1N]" && fourNotes) {
    out = Fmt("[[%d,[%s,%s]]]", 144, s[1].c_str(), s[3].c_str());
  } else if (pattern == "[1N,1N,1N,1N,2N,2N]" && sixNotes) {
    out = Fmt("[[%d,[%s,%s]],[%d,[%s]]]", 96, s[1].c_str(), s[3].c_str(), 96, s[6].c_str());
  } else if (pattern == "[2R,1N,1N,1N,1N,1N,1N]" && sixNotes) {
    out = Fmt("[[%d,[%s]],[%d,[%s,%s]]]", 96, s[1].c_str(), 96, s[4].c_str(), s[6].c_str());
  } else {
    return false;
  }
  return true;
}

namespace {

// Lives for one FigureChordRules call. The context is held by reference and must outlive the
// rules; prepared and s belong together, and a change to one without the other would let rules
// judge different melodies.
struct FigureArgs {
  const SegmentContext& context;
  int total;
  Term prepared;  // Y
  Term s;         // sounding pitches of Y, rests dropped, neighbours merged
};

Term HeldNoteChord(const Term& pitch, const FigureArgs& a)
{
  const Term merged = NoteListMergeNeighbours(NoteListDropRests(a.prepared));
  // ChordTonesOfHeldNote reads nothing but the pitch of this note, so the two numbers around it
  // merely fill the term.
  const Term note = Fmt("[%d,%s,%d]", 0, pitch.c_str(), 99);
  return Nth(1, ChordTonesOfHeldNote(note, a.s, NoteListSummaryRecord(merged).summary));
}

bool RhythmFigureChords(const FigureArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  if (a.total != 144) {
    return false;
  }
  const Term j = NoteListSilenceCarriedEnd(NoteListMergeNeighbours(a.prepared), c.cleanNext);
  const NoteListSummary r = NoteListSummaryRecord(j);
  const Term pattern = RhythmPatternFromLengths(r.lengths, r.pitches);
  const Term x = Nth(1, c.nextStart);
  // The figure has to lead into a long note: the one that follows must last at least 96 ticks.
  if (NoteLength(x) < 96) {
    return false;
  }
  return RhythmFigureChoice(pattern, r.sounding, NotePitch(x), out);
}

// The motions between neighbours of a window of N elements, then e1 to eN as the last entry.
template <std::size_t N>
std::array<Motion, N> WindowMotions(const Term& e)
{
  std::array<Motion, N> m;
  for (std::size_t i = 1; i < N; ++i) {
    m[i - 1] = MotionOf(Nth(static_cast<int>(i), e), Nth(static_cast<int>(i + 1), e));
  }
  // The last slot holds the motion from the first to the last pitch, so that a test can check the
  // span of the whole window as well as its single moves.
  m[N - 1] = MotionOf(Nth(1, e), Nth(static_cast<int>(N), e));
  return m;
}

// The first window of N sounding pitches whose motions `test` accepts; false when S has no
// more than N - 1 elements or no window fits.
template <std::size_t N, typename Test>
bool FindFigureWindow(const FigureArgs& a, Test test, Term& window)
{
  if (TermListLength(a.s) < static_cast<int>(N)) {
    return false;
  }
  window = FirstWindow(a.s, static_cast<int>(N),
                       [&test](const Term& e) { return test(WindowMotions<N>(e)); });
  return !IsEmpty(window);
}

bool TurnOfFiveChord(const FigureArgs& a, Term& out)
{
  Term w;
  const bool found = FindFigureWindow<5>(a, [](const std::array<Motion, 5>& m) {
    // With the first pitch at 0 the rising form is 0, 3, 1, 0, 1 in semitones, and the other form
    // is its mirror image. The melody circles the third pitch and comes to rest on it, so the
    // chord is built around the fifth.
    const bool sizes = m[0].distance == 3 && m[1].distance == 2 && m[2].distance == 1 &&
                       m[3].distance == 1;
    const bool udd = m[0].direction == "U" && m[1].direction == "D" && m[2].direction == "D" &&
                     m[3].direction == "U";
    const bool duu = m[0].direction == "D" && m[1].direction == "U" && m[2].direction == "U" &&
                     m[3].direction == "D";
    return sizes && (udd || duu);
  }, w);
  if (!found) {
    return false;
  }
  out = Fmt("[[%d,%s]]", a.total, HeldNoteChord(Nth(5, w), a).c_str());
  return true;
}

bool LeapThenStepsChord(const FigureArgs& a, Term& out)
{
  Term w;
  const bool found = FindFigureWindow<4>(a, [](const std::array<Motion, 4>& m) {
    // In C E D E the leap of 4 up is followed by a step down and a step up. The chord is built
    // around the second pitch, the one the leap reaches, here E.
    const bool sizes = (m[0].distance == 3 || m[0].distance == 4) && IsStep(m[1].distance) &&
                       IsStep(m[2].distance);
    const bool udu = m[0].direction == "U" && m[1].direction == "D" && m[2].direction == "U";
    const bool dud = m[0].direction == "D" && m[1].direction == "U" && m[2].direction == "D";
    return sizes && (udu || dud);
  }, w);
  if (!found) {
    return false;
  }
  out = Fmt("[[%d,%s]]", a.total, HeldNoteChord(Nth(2, w), a).c_str());
  return true;
}

bool ThirdSpanRun(const FigureArgs& a, Term& out)
{
  Term w;
  const bool found = FindFigureWindow<4>(a, [](const std::array<Motion, 4>& m) {
    // Comparing the span's direction too costs nothing and ties all four motions together.
    // Semitones 0, 1, 3, 4 pass with a span of 4, and the two outer pitches become the chord.
    return m[0].direction == m[1].direction && m[1].direction == m[2].direction &&
           m[2].direction == m[3].direction && (m[3].distance == 3 || m[3].distance == 4);
  }, w);
  if (!found) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]]]", a.total, Nth(1, w).c_str(), Nth(4, w).c_str());
  return true;
}

bool LeapArpeggioStep(const FigureArgs& a, Term& out)
{
  Term w;
  const bool found = FindFigureWindow<4>(a, [](const std::array<Motion, 4>& m) {
    // C F A G passes: a leap of 5, a third of 4 up, a step of 2 back down, and a span of 7 from C
    // to G. The outer pitches are written as the chord, so spans of 1, 2, 10 or 11, which would
    // sound as a second or seventh, are refused.
    const int span = m[3].distance;
    return m[0].distance > 2 && (m[1].distance == 3 || m[1].distance == 4) &&
           IsStep(m[2].distance) && m[1].direction != m[2].direction && span != 1 &&
           span != 2 && span != 10 && span != 11;
  }, w);
  if (!found) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]]]", a.total, Nth(1, w).c_str(), Nth(4, w).c_str());
  return true;
}

bool UpperNeighbourTurn(const FigureArgs& a, Term& out)
{
  const Term& s = a.s;
  // S must be exactly a b c b a. The two equalities make the way back a mirror of the way out, so
  // testing the first two motions is enough. C D B D C moves up 2 and down 3 and gives C alone.
  if (TermListLength(s) != 5 || Nth(1, s) != Nth(5, s) || Nth(2, s) != Nth(4, s)) {
    return false;
  }
  const Motion m1 = MotionOf(Nth(1, s), Nth(2, s));
  const Motion m2 = MotionOf(Nth(2, s), Nth(3, s));
  if (m1.direction != "U" || m2.direction != "D") {
    return false;
  }
  const bool sizes = (m1.distance == 1 && (m2.distance == 2 || m2.distance == 3)) ||
                     (m1.distance == 2 && (m2.distance == 1 || m2.distance == 3));
  if (!sizes) {
    return false;
  }
  out = Fmt("[[%d,[%s]]]", a.total, Nth(1, s).c_str());
  return true;
}

// Four pitches p1..p4 rising by 1, 2 and 2 semitones, then by 1 into z.
bool RisingScaleInto(const Term& p, const Term& z)
{
  // B C D E into F is such a run, with moves of 1, 2, 2 and 1.
  return Moves(Nth(1, p), Nth(2, p), "U", 1) && Moves(Nth(2, p), Nth(3, p), "U", 2) &&
         Moves(Nth(3, p), Nth(4, p), "U", 2) && Moves(Nth(4, p), z, "U", 1);
}

bool ScaleIntoNext(const FigureArgs& a, Term& out)
{
  const Term& s = a.s;
  const Term& next = a.context.cleanNext;
  // S must be the whole run, not a window of it, since the fifth pitch is taken from the next
  // segment.
  if (TermListLength(s) != 4 || IsEmpty(next)) {
    return false;
  }
  const Term z = NotePitch(NoteListFirstSounding(next));
  if (IsEmpty(z) || !RisingScaleInto(s, z)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]]]", a.total, Nth(1, s).c_str(), Nth(4, s).c_str());
  return true;
}

bool ScaleFromPrevious(const FigureArgs& a, Term& out)
{
  const Term& previous = a.context.cleanPrevious;
  if (IsEmpty(previous)) {
    return false;
  }
  const Term p = FigurePitches(previous);
  const Term y = NoteListFirstSounding(a.prepared);
  // The run lies in the previous segment here and this segment's first sounding note is its goal.
  // After B C D E a first note F passes, and the chord is built around F from this segment's own
  // pitches.
  if (TermListLength(p) != 4 || IsEmpty(p) || IsEmpty(y) || !RisingScaleInto(p, NotePitch(y))) {
    return false;
  }
  const NoteListSummary r = NoteListSummaryRecord(a.prepared);
  const Term chord = Nth(1, ChordTonesOfHeldNote(y, Distinct(r.sounding), r.summary));
  out = Fmt("[[%d,%s]]", a.total, chord.c_str());
  return true;
}

// Four note terms of the given lengths (rules 8 to 11); their pitches into q[1..4].
bool FourNotesOf(const FigureArgs& a, const char* lengths, Term (&q)[5])
{
  // Reads the note terms themselves instead of S, so repeated pitches and rests keep their places
  // in q and match the lengths one by one. Index 0 of q stays unused.
  if (a.total != 144 || TermListLength(a.prepared) != 4 || IsEmpty(a.prepared) ||
      NoteListSummaryRecord(a.prepared).lengths != lengths) {
    return false;
  }
  for (int i = 1; i <= 4; ++i) {
    q[i] = NotePitch(Nth(i, a.prepared));
  }
  return true;
}

bool FallingRunShortFirst(const FigureArgs& a, Term& out)
{
  Term q[5];
  // A G F E fits, with falls of 2, 2 and 1; A and E become the chord.
  if (!FourNotesOf(a, "[24,24,48,48]", q) || !Moves(q[1], q[2], "D", 2) ||
      !Moves(q[2], q[3], "D", 2) || !Moves(q[3], q[4], "D", 1)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]]]", 144, q[1].c_str(), q[4].c_str());
  return true;
}

bool FallingRunLongFirst(const FigureArgs& a, Term& out)
{
  Term q[5];
  if (!FourNotesOf(a, "[48,48,24,24]", q) || !Moves(q[1], q[2], "D", 1) ||
      !Moves(q[2], q[3], "D", 2) || !Moves(q[3], q[4], "D", 2)) {
    return false;
  }
  // F E D C fits the falls of 1, 2 and 2, but it counts only if the melody then leaps further down
  // by more than 2 semitones. The chord is E and C, which leaves out the opening F.
  const Motion after = MotionOf(q[4], NotePitch(Nth(1, a.context.nextStart)));
  if (after.direction != "D" || after.distance <= 2) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]]]", 144, q[2].c_str(), q[4].c_str());
  return true;
}

bool TwoLeapingPairs(const FigureArgs& a, const char* lengths, int l1, int l2, Term& out)
{
  Term q[5];
  if (!FourNotesOf(a, lengths, q) || q[1] == q[2] || q[3] == q[4]) {
    return false;
  }
  for (int i = 1; i <= 4; ++i) {
    if (IsRest(q[i])) {
      return false;
    }
  }
  // The two pitches of a pair are to sound together, so seconds and sevenths are refused by
  // interval name.
  const auto noSecond = [](const Term& x, const Term& y) {
    const Term n = IntervalRecordOfPitchPair(x, y).name;
    return n != "i2" && n != "i2b" && n != "i7" && n != "i7b";
  };
  if (!noSecond(q[1], q[2]) || !noSecond(q[3], q[4])) {
    return false;
  }
  // l1 and l2 must match the lengths string: 24 + 24 gives 48 and 48 + 48 gives 96, in the order
  // of the pairs.
  out = Fmt("[[%d,[%s,%s]],[%d,[%s,%s]]]", l1, q[1].c_str(), q[2].c_str(), l2, q[3].c_str(),
            q[4].c_str());
  return true;
}

bool LeapingPairsShortFirst(const FigureArgs& a, Term& out)
{
  return TwoLeapingPairs(a, "[24,24,48,48]", 48, 96, out);
}

bool LeapingPairsLongFirst(const FigureArgs& a, Term& out)
{
  return TwoLeapingPairs(a, "[48,48,24,24]", 96, 48, out);
}

const Clause<FigureArgs> kFigureRules[] = {
    {"RhythmFigureChords", RhythmFigureChords},
    {"TurnOfFiveChord", TurnOfFiveChord},
    {"LeapThenStepsChord", LeapThenStepsChord},
    {"ThirdSpanRun", ThirdSpanRun},
    {"LeapArpeggioStep", LeapArpeggioStep},
    {"UpperNeighbourTurn", UpperNeighbourTurn},
    {"ScaleIntoNext", ScaleIntoNext},
    {"ScaleFromPrevious", ScaleFromPrevious},
    {"FallingRunShortFirst", FallingRunShortFirst},
    {"FallingRunLongFirst", FallingRunLongFirst},
    {"LeapingPairsShortFirst", LeapingPairsShortFirst},
    {"LeapingPairsLongFirst", LeapingPairsLongFirst},
};

}  // namespace

bool FigureChordRules(int total, const SegmentContext& c, Term& out)
{
  const Term y = PrepareNotes(c.meter, c.smoothed, c.cleanPrevious, c.nextStart, c.tones,
                              c.cleanNext);
  const FigureArgs args{c, total, y, FigurePitches(y)};
  return RunClauses("FigureChordRules", kFigureRules, args, out);
}

}  // namespace chordrules
