/*
 * Runs a fixed table of rules over one stretch of melody and takes the chord text of the first
 * rule that matches. The entry function prepares a shared read-only outline: pitches from the
 * grid, two halves cut from the current notes at 96, and the summary record. Rules overlap, so
 * their order in the table is part of the result, and moving one can change which chord comes out.
 * Rules that read the grid pitches and rules that read the current notes or the record may see
 * different notes for the same stretch.
 */
#include "chordrules/rules/FourPitchOutlineRules.h"

#include <functional>

#include "chordrules/internal/Motion.h"
#include "chordrules/internal/Pipeline.h"
#include "chordrules/rules/RuleBaseOps.h"

namespace chordrules {

// Walks a and keeps what b also holds, so the result has a's order and a's repeats: [c,e,g,c]
// against [c,g] gives [c,g,c].
Term TermListCommon(const Term& a, const Term& b)
{
  Term out = kEmpty;
  for (Term rest = a; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    if (TermListMember(split.head, b)) {
      out = Appended(out, split.head);
    }
    rest = split.tail;
  }
  return out;
}

// Compares each pitch with those after it, not just its neighbour, so fewer than two pitches give
// false.
bool PitchListHasSecondOrSeventh(const Term& pitches)
{
  const int n = CountOf(pitches);
  for (int i = 1; i <= n; ++i) {
    for (int j = i + 1; j <= n; ++j) {
      const Term name = IntervalRecordOfPitchPair(Nth(i, pitches), Nth(j, pitches)).name;
      if (name == "i2" || name == "i2b" || name == "i7" || name == "i7b") {
        return true;
      }
    }
  }
  return false;
}

namespace {

// gs comes from grid, while h1 and h2 come from current. The entry function fills the fields by
// position, so their order here must match the initializer there.
struct Outline {
  Term current;    // C
  Term grid;       // G
  int length;      // L
  Term record;     // R
  Term gs;         // sounding pitches of G rest-free and merged
  Term h1, h2;     // halves of C at 96
};

Term Lower(const Term& x, const Term& y)
{
  return Nth(1, PitchPairMotion(x, y));
}

Term NameList(const Term& pitches)
{
  Term names;
  PitchListNoteNames(pitches, names);
  return names;
}

// The list must come back unchanged from the filter, which means no name repeats. The count is not
// checked, so callers test for four pitches themselves.
bool FourNames(const Term& pitches)
{
  Term firsts;
  PitchListFirstOfEachName(pitches, firsts);
  return firsts == pitches;
}

Term G(const Outline& o, int i)
{
  return Nth(i, o.gs);
}

// Looks at the three moves between pitches 1 to 4 and nothing beyond them; callers first make sure
// that there are exactly four.
bool AllWay(const Outline& o, const char* direction)
{
  for (int i = 1; i < 4; ++i) {
    if (MotionOf(G(o, i), G(o, i + 1)).direction != direction) {
      return false;
    }
  }
  return true;
}

// Ignores direction. Callers combine its negation with AllWay to find a line that keeps its
// direction but has at least one leap.
bool AllSteps(const Outline& o)
{
  for (int i = 1; i < 4; ++i) {
    if (!IsStep(PitchDistance(G(o, i), G(o, i + 1)))) {
      return false;
    }
  }
  return true;
}

// Picks chords by which of the first four pitch names recurs, tested in order. The caller
// guarantees length 192, five pitches and three different opening pitches. Each path ends in true,
// so such a grid never reaches the rules further down the table.
bool FivePitchNameRules(const Outline& o, Term& out)
{
  const int l = o.length;
  // Slot 0 stays unused so that indexes match the 1-based G.
  Term m[6];
  for (int i = 1; i <= 5; ++i) {
    m[i] = PitchName(G(o, i));
  }
  const auto repeats = [&](int k) {
    for (int i = 1; i <= 5; ++i) {
      if (i != k && m[i] == m[k]) {
        return true;
      }
    }
    return false;
  };
  // Of pitches 1 and 2, the one with the longer duration in the first half wins; the strict
  // comparison gives a tie to pitch 1.
  if (repeats(1)) {
    const Term& x = NotePitchDuration(G(o, 1), o.h1) < NotePitchDuration(G(o, 2), o.h1) ? G(o, 2)
                                                                                      : G(o, 1);
    out = Fmt("[[96,[%s]],[96,[%s]]]", x.c_str(), G(o, 3).c_str());
    return true;
  }
  if (repeats(2)) {
    out = OneTone(l, G(o, 1));
    return true;
  }
  if (repeats(3)) {
    out = TwoTones(l, G(o, 3), G(o, 5));
    return true;
  }
  // Names 1 to 3 are known to be unique here, so name 4 can only match name 5. If it does not, all
  // five names differ.
  if (!repeats(4) && PitchDistance(G(o, 1), G(o, 3)) > 2) {
    out = MotionOf(G(o, 1), G(o, 3)).direction == "U" ? TwoTones(l, G(o, 1), G(o, 3))
                                                      : OneTone(l, G(o, 4));
    return true;
  }
  // 999 lies above the limit of 96, so if the lookup leaves start untouched, the choice falls
  // through to the longest pitches.
  int start = 999;
  NoteListValueOfPitch(G(o, 3), NoteListRebuildTriples(o.current), start);
  if (start < 96) {
    out = TwoTones(l, G(o, 3), G(o, 5));
    return true;
  }
  Term five = kEmpty;
  for (int i = 1; i <= 5; ++i) {
    five = Appended(five, G(o, i));
  }
  // Repeated pitches are removed first, so each is weighed once by its duration in current.
  out = OneChord(l, LongestPitches(PitchListDurations(Distinct(five), o.current)));
  return true;
}

// Fills e[1] to e[8] from current, not from the grid, and only on success; e[0] stays unused.
// Eight notes of 24 make 192.
bool EightEighths(const Outline& o, Term (&e)[9])
{
  const NoteListSummary c = NoteListSummaryRecord(o.current);
  if (c.lengths != "[24,24,24,24,24,24,24,24]" || c.count != 8) {
    return false;
  }
  for (int i = 1; i <= 8; ++i) {
    e[i] = Nth(i, c.sounding);
  }
  return true;
}

using Rule = std::function<bool(const Outline&, Term&)>;

// Each rule returns false to pass the outline on. A broad rule placed earlier hides narrower ones
// after it, so check the conditions below before moving or loosening one.
const Rule kRules[] = {
    [](const Outline& o, Term& out) {
      const Term s = Nth(3, o.record);
      if (o.length != 192 || Nth(1, o.record) != "[48,48,48,48]") {
        return false;
      }
      // Only rhythm and length are tested, so four quarters are settled here whatever their
      // pitches, ahead of the stepwise rules below.
      out = Fmt("[[96,[%s]],[96,[%s]]]", Lower(Nth(1, s), Nth(2, s)).c_str(),
                Lower(Nth(3, s), Nth(4, s)).c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      const Term s = Nth(3, o.record);
      if (o.length != 192 || Nth(1, o.record) != "[48,48,72,24]" || CountOf(s) != 4) {
        return false;
      }
      // 48 + 48 and 72 + 24 each fill a half of 96. The first half takes its opening pitch, the
      // second its closing one.
      out = Fmt("[[96,[%s]],[96,[%s]]]", Nth(1, s).c_str(), Nth(4, s).c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      const int d1 = PitchDistance(G(o, 1), G(o, 2));
      const int d2 = PitchDistance(G(o, 2), G(o, 3));
      if (CountOf(o.gs) != 4 || PitchName(G(o, 1)) != PitchName(G(o, 4)) || d1 < 1 || d1 > 4 ||
          d2 < 1 || d2 > 4) {
        return false;
      }
      out = OneTone(o.length, G(o, 1));
      return true;
    },
    [](const Outline& o, Term& out) {
      // Counterpart of the rule above: the outer names still agree, but the first interval is
      // wider than 4 while the second stays within 4.
      if (CountOf(o.gs) != 4 || PitchName(G(o, 1)) != PitchName(G(o, 4)) ||
          PitchDistance(G(o, 1), G(o, 2)) <= 4 || PitchDistance(G(o, 2), G(o, 3)) >= 5) {
        return false;
      }
      const Term first = Nth(1, RestFreeMerged(o.grid));
      // A first sounding note of at least 96 is long enough for a half of its own, so pitch 2 gets
      // the other half; otherwise pitch 2 stands alone for the full length.
      if (o.length == 192 && NoteLength(first) >= 96) {
        out = Fmt("[[96,[%s]],[96,[%s]]]", G(o, 1).c_str(), G(o, 2).c_str());
      } else {
        out = OneTone(o.length, G(o, 2));
      }
      return true;
    },
    [](const Outline& o, Term& out) {
      Term e[9];
      if (!EightEighths(o, e) ||
          !NoteListStepwiseRun(Fmt("[%s,%s,%s,%s]", e[1].c_str(), e[2].c_str(), e[3].c_str(),
                                   e[4].c_str())) ||
          !NoteListStepwiseRun(List3(e[5], e[6], e[7]))) {
        return false;
      }
      // The last eighth must return to the first or second note of the closing run. With c d e f,
      // g a b g the halves become [c,e,f] and [g,b]; ending on a instead makes the second half
      // [a].
      Term x;
      if (e[5] == e[8]) {
        x = Fmt("[%s,%s]", e[5].c_str(), e[7].c_str());
      } else if (e[6] == e[8]) {
        x = TermWrap(e[6]);
      } else {
        return false;
      }
      out = Fmt("[[%d,[%s,%s,%s]],[%d,%s]]", o.length / 2, e[1].c_str(), e[3].c_str(),
                e[4].c_str(), o.length / 2, x.c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      Term e[9];
      // Three stepwise notes followed by a return to the first, as in c d e c; the last four
      // eighths are free.
      if (!EightEighths(o, e) || e[1] != e[4] || !NoteListStepwiseRun(List3(e[1], e[2], e[3]))) {
        return false;
      }
      out = Fmt("[[%d,[%s,%s,%s,%s]]]", o.length, e[1].c_str(), e[3].c_str(), e[5].c_str(),
                e[8].c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      const Term t = Nth(3, o.record);
      // Down 3, up 1, down 3: pitches at 10, 7, 8 and 5 fit, and the chord takes 8 and 5.
      if (o.length != 96 || CountOf(t) != 4 || !Moves(Nth(1, t), Nth(2, t), "D", 3) ||
          !Moves(Nth(2, t), Nth(3, t), "U", 1) || !Moves(Nth(3, t), Nth(4, t), "D", 3)) {
        return false;
      }
      out = TwoTones(96, Nth(3, t), Nth(4, t));
      return true;
    },
    [](const Outline& o, Term& out) {
      // Neighbours are merged before the length is read, so the opening 96 need not be written as
      // a single note. A second half without a sounding note leaves p empty and the rule declines.
      const Term first = Nth(1, NoteListMergeNeighbours(o.current));
      const Term p = NotePitch(NoteListFirstSounding(o.h2));
      if (o.length != 192 || IsRestNote(first) || NoteLength(first) != 96 || IsEmpty(p)) {
        return false;
      }
      out = Fmt("[[96,[%s]],[96,[%s]]]", NotePitch(first).c_str(), p.c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      const Term k = Distinct(Nth(3, o.record));
      const Term opening = Nth(1, o.h2);
      // The first half holds one pitch only, and the second must open untied on the next distinct
      // pitch, more than 4 away.
      if (o.length != 192 || CountOf(k) != 4 ||
          CountOf(Distinct(NoteListSummaryRecord(o.h1).sounding)) != 1 || NoteTie(opening) != 0 ||
          NotePitch(opening) != Nth(2, k) || PitchDistance(Nth(1, k), Nth(2, k)) <= 4) {
        return false;
      }
      out = Fmt("[[96,[%s]],[96,[%s]]]", Nth(1, k).c_str(), Nth(2, k).c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      const Term k = Distinct(Nth(3, o.record));
      const Term opening = Nth(1, o.h2);
      if (o.length != 192 || CountOf(k) != 4) {
        return false;
      }
      for (int i = 1; i < 4; ++i) {
        if (PitchDistance(Nth(i, k), Nth(i + 1, k)) <= 2) {
          return false;
        }
      }
      // Requires tie value 1 where the previous rule requires 0, so the two can't match the same
      // notes.
      if (NoteTie(opening) != 1 || NotePitch(opening) != Nth(3, k)) {
        return false;
      }
      out = Fmt("[[96,[%s]],[96,[%s]]]", Nth(2, k).c_str(), Nth(4, k).c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      // Only the first three pitches must differ; pitches 4 and 5 may repeat earlier ones, which
      // is what the called function sorts out.
      if (o.length != 192 || CountOf(o.gs) != 5 || G(o, 1) == G(o, 2) || G(o, 2) == G(o, 3) ||
          G(o, 1) == G(o, 3)) {
        return false;
      }
      return FivePitchNameRules(o, out);
    },
    [](const Outline& o, Term& out) {
      if (CountOf(o.gs) != 4 || !NoteListStepwiseRun(o.gs) || NoteListSemitoneRun(o.gs) ||
          MotionOf(G(o, 1), G(o, 2)).direction != "U") {
        return false;
      }
      // A rest at the start of current shifts the choice by one pitch, from 1 and 3 to 2 and 4.
      out = IsRestNote(Nth(1, o.current)) ? TwoTones(o.length, G(o, 2), G(o, 4))
                                          : TwoTones(o.length, G(o, 1), G(o, 3));
      return true;
    },
    [](const Outline& o, Term& out) {
      // Unlike the rising rule, this one also accepts semitone runs.
      if (CountOf(o.gs) != 4 || !NoteListStepwiseRun(o.gs) ||
          MotionOf(G(o, 1), G(o, 2)).direction != "D") {
        return false;
      }
      out = o.length == 192 ? OneTone(192, G(o, 2)) : TwoTones(o.length, G(o, 1), G(o, 3));
      return true;
    },
    [](const Outline& o, Term& out) {
      // At length 192 the five-pitch rule above has already answered for such a run, so this
      // serves other lengths.
      if (CountOf(o.gs) != 5 || !NoteListStepwiseRun(o.gs) ||
          MotionOf(G(o, 1), G(o, 2)).direction != "U") {
        return false;
      }
      out = TwoTones(o.length, G(o, 2), G(o, 4));
      return true;
    },
    [](const Outline& o, Term& out) {
      if (CountOf(o.gs) != 4 || !AllWay(o, "D") || AllSteps(o)) {
        return false;
      }
      const int d1 = PitchDistance(G(o, 1), G(o, 2));
      const int d2 = PitchDistance(G(o, 2), G(o, 3));
      const int d3 = PitchDistance(G(o, 3), G(o, 4));
      // The first interval of 5 from the left supplies both its pitches: distances 2, 5, 3 give a
      // = 2 and so pitches 2 and 3. With no 5, a is 0 and pitches 1 and 3 are used.
      const int a = d1 == 5 ? 1 : d2 == 5 ? 2 : d3 == 5 ? 3 : 0;
      out = a == 0 ? TwoTones(o.length, G(o, 1), G(o, 3)) : TwoTones(o.length, G(o, a), G(o, a + 1));
      return true;
    },
    [](const Outline& o, Term& out) {
      if (CountOf(o.gs) != 4 || !AllWay(o, "U") || AllSteps(o)) {
        return false;
      }
      out = TwoTones(o.length, G(o, 2), G(o, 4));
      return true;
    },
    [](const Outline& o, Term& out) {
      const Term h = TermListColumn(2, RestFreeMerged(o.h1));
      const Term j = TermListColumn(2, RestFreeMerged(o.h2));
      // Works on the halves of current instead of the grid pitches: a four-note run, then a half
      // that opens with a rest and has two pitches left.
      if (o.length != 192 || CountOf(h) != 4 || !NoteListStepwiseRun(h) ||
          !IsRestNote(Nth(1, o.h2)) || CountOf(j) != 2) {
        return false;
      }
      out = Fmt("[[96,[%s,%s]],[96,[%s]]]", Nth(1, h).c_str(), Nth(3, h).c_str(),
                Nth(1, j).c_str());
      return true;
    },
    [](const Outline& o, Term& out) {
      // Step, leap, step over four different names; the chord is made of the two pitches on either
      // side of the leap.
      if (o.length != 192 || CountOf(o.gs) != 4 || !FourNames(o.gs) ||
          !IsStep(PitchDistance(G(o, 1), G(o, 2))) || PitchDistance(G(o, 2), G(o, 3)) <= 2 ||
          !IsStep(PitchDistance(G(o, 3), G(o, 4)))) {
        return false;
      }
      out = TwoTones(192, G(o, 2), G(o, 3));
      return true;
    },
    [](const Outline& o, Term& out) {
      // The mirrored shape, leap, step, leap, where the closing leap supplies the chord.
      if (o.length != 192 || CountOf(o.gs) != 4 || !FourNames(o.gs) ||
          PitchDistance(G(o, 1), G(o, 2)) <= 2 || !IsStep(PitchDistance(G(o, 2), G(o, 3))) ||
          PitchDistance(G(o, 3), G(o, 4)) <= 2) {
        return false;
      }
      out = TwoTones(192, G(o, 3), G(o, 4));
      return true;
    },
    [](const Outline& o, Term& out) {
      if (CountOf(o.gs) != 4 || G(o, 2) != G(o, 4) || G(o, 1) == G(o, 3)) {
        return false;
      }
      // The grid only recognises the pattern; the chord pitches are read from current. The pitches
      // list can contain rests, while sounding is what the single-tone cases index.
      const NoteListSummary cm = NoteListSummaryRecord(NoteListMergeNeighbours(o.current));
      Term x;
      if (CountOf(cm.pitches) == 4) {
        x = Fmt("[%s,%s]", Nth(2, cm.pitches).c_str(), Nth(3, cm.pitches).c_str());
      } else if (cm.count == 4 && TermListMember(kRest, cm.pitches)) {
        x = TermWrap(Nth(2, cm.sounding));
      } else {
        x = TermWrap(Nth(1, cm.sounding));
      }
      out = OneChord(o.length, x);
      return true;
    },
    [](const Outline& o, Term& out) {
      if (o.length != 192) {
        return false;
      }
      // Rests are bridged before the cut, so these halves can differ from o.h1 and o.h2 and must
      // not be replaced by them.
      const Term halves = NoteListCutAndGroup(96, NoteListBridgeRests(o.current));
      const Term b2 = Nth(2, halves);
      const Term opening = Nth(1, b2);
      const Term p1 = TermListColumn(2, RestFreeMerged(Nth(1, halves)));
      const Term p2 = TermListColumn(2, RestFreeMerged(b2));
      if (IsEmpty(b2) || IsRestNote(opening) || CountOf(p2) < 2 || CountOf(p1) < 1) {
        return false;
      }
      const int n1 = CountOf(p1);
      // If the first half ends on the pitch that opens the second, step back one so that a held or
      // repeated pitch does not hide the turn. With [c,e,g] then [g,e], e becomes the pitch e, the
      // line goes up to g and down again, and the shared pitches give [e,g].
      const Term e = (Nth(n1, p1) == NotePitch(opening) && n1 >= 2) ? Nth(n1 - 1, p1) : Nth(n1, p1);
      const Term d1 = MotionOf(e, Nth(1, p2)).direction;
      const Term d2 = MotionOf(Nth(1, p2), Nth(2, p2)).direction;
      const bool turns = (d1 == "U" && d2 == "D") || (d1 == "D" && d2 == "U");
      const Term q = TermListCommon(p1, p2);
      // Shared pitches may form a chord only if there is at least one and no two of them are a
      // second or seventh apart.
      if (!turns || IsEmpty(q) || PitchListHasSecondOrSeventh(q)) {
        return false;
      }
      out = OneChord(192, q);
      return true;
    },
    [](const Outline& o, Term& out) {
      // Four names with pitch 3 equal to pitch 5 mean that pitches 1 to 4 all differ, so at length
      // 192 the five-pitch rule has answered first.
      if (CountOf(o.gs) != 5 || CountOf(Distinct(NameList(o.gs))) != 4 || G(o, 3) != G(o, 5)) {
        return false;
      }
      out = TwoTones(o.length, G(o, 1), G(o, 4));
      return true;
    },
    [](const Outline& o, Term& out) {
      if (CountOf(o.gs) != 4 || CountOf(Distinct(NameList(o.gs))) != 3 || G(o, 1) != G(o, 3)) {
        return false;
      }
      // Borrows only the pitch list of the fallback's first chord; the fallback's own length is
      // dropped in favour of o.length.
      out = OneChord(o.length, Nth(2, Nth(1, FallbackChordTone(o.current))));
      return true;
    },
};

}  // namespace

bool FourPitchOutlineRules(const Term& current, const Term& grid, int length, const Term& record,
                           Term& out)
{
  const Term halves = NoteListCutAndGroup(96, current);
  const Outline o{current, grid, length, record,
                  NoteListSummaryRecord(RestFreeMerged(grid)).sounding, Nth(1, halves),
                  Nth(2, halves)};
  for (const Rule& rule : kRules) {
    // A fresh local per rule keeps out unchanged when no rule matches.
    Term local;
    if (rule(o, local)) {
      out = local;
      return true;
    }
  }
  return false;
}

}  // namespace chordrules
