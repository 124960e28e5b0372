#pragma once

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

/// Direction ("U", "D", "H", "0" with a rest) and distance in semitones from a to b.
struct Motion {
  Term direction;
  int distance = 0;
};

/// The motion from a to b by their interval record. [any thread]
inline Motion MotionOf(const Term& a, const Term& b)
{
  const IntervalRecord r = IntervalRecordOfPitchPair(a, b);
  return {r.direction, r.distance};
}

/// True when m goes in direction by exactly distance semitones.
inline bool Is(const Motion& m, const char* direction, int distance)
{
  return m.direction == direction && m.distance == distance;
}

/// True when a to b goes in direction by exactly distance semitones.
inline bool Moves(const Term& a, const Term& b, const char* direction, int distance)
{
  return Is(MotionOf(a, b), direction, distance);
}

/// True for a step: 1 or 2 semitones.
inline bool IsStep(int distance)
{
  return distance == 1 || distance == 2;
}

/// "[a,b,c]".
inline Term List3(const Term& a, const Term& b, const Term& c)
{
  return Fmt("[%s,%s,%s]", a.c_str(), b.c_str(), c.c_str());
}

/// The boundary flag of two note lists (NoteListsBoundaryRelation's flag).
inline int BoundaryFlag(const Term& a, const Term& b)
{
  int flag = 0;
  NoteListsBoundaryRelation(a, b, flag);
  return flag;
}

/// The boundary gap of two note lists: true with the gap when both are not "[]".
inline bool BoundaryGap(const Term& a, const Term& b, int& gap)
{
  gap = 0;
  return NoteListsBoundaryRests(a, b, gap);
}

/// True when the rests at the boundary of a and b (both not "[]") last less than a quarter.
inline bool ShortGap(const Term& a, const Term& b)
{
  int gap = 0;
  return BoundaryGap(a, b, gap) && IsShorterThanQuarter(gap);
}

/// The notes without rests, equal neighbours merged.
inline Term RestFreeMerged(const Term& notes)
{
  return NoteListMergeNeighbours(NoteListDropRests(notes));
}

/// Number of elements, 0 for "[]".
inline int CountOf(const Term& list)
{
  return IsEmpty(list) ? 0 : TermListLength(list);
}

/// The first window of k elements of list that test accepts (moving by one element), or "[]".
template <typename Test>
Term FirstWindow(const Term& list, int k, Test test)
{
  for (Term rest = list; CountOf(rest) >= k; rest = TermListSplit(rest).tail) {
    Term window;
    Term ignored;
    TermListTake(rest, k, window, ignored);
    if (test(window)) {
      return window;
    }
  }
  return kEmpty;
}

/// "[[L,[p]]]".
inline Term OneTone(int length, const Term& p)
{
  return Fmt("[[%d,[%s]]]", length, p.c_str());
}

/// "[[L,tones]]".
inline Term OneChord(int length, const Term& tones)
{
  return Fmt("[[%d,%s]]", length, tones.c_str());
}

/// "[[L,[a,b]]]".
inline Term TwoTones(int length, const Term& a, const Term& b)
{
  return Fmt("[[%d,[%s,%s]]]", length, a.c_str(), b.c_str());
}

/// "[[96,[a,b]],[96,[c,d]]]": two chords of half a measure each.
inline Term TwoHalves(const Term& a, const Term& b, const Term& c, const Term& d)
{
  return Fmt("[[96,[%s,%s]],[96,[%s,%s]]]", a.c_str(), b.c_str(), c.c_str(), d.c_str());
}

}  // namespace chordrules
