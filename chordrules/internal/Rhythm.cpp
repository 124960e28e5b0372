/*
 * Reduces note lengths to a pattern of relative lengths and checks such patterns against fixed
 * lists. Dividing by the common divisor makes the pattern independent of the absolute lengths, so
 * the grid unit is passed to the check separately. The lists match by exact text, so a change to
 * the item format here must be made in them too.
 */
#include "chordrules/internal/Rhythm.h"

#include <initializer_list>

#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

Term RhythmPatternFromLengths(const Term& lengths, const Term& pitches)
{
  int g = 1;
  // [96,48,48] has the divisor 48 and becomes 2, 1, 1. A divisor of 0 is replaced by 1 to keep the
  // division below defined.
  TermListGcd(lengths, g);
  if (g == 0) {
    g = 1;
  }
  Term out = kEmpty;
  // Counts from 1, as Nth does, and advances with rest so that length and pitch stay paired.
  int position = 1;
  for (Term rest = lengths; !IsEmpty(rest); ++position) {
    TermSplit split = TermListSplit(rest);
    const char* kind = IsRest(Nth(position, pitches)) ? "R" : "N";
    out = Appended(out, Fmt("%d%s", ReadInt(split.head) / g, kind));
    rest = split.tail;
  }
  return out;
}

namespace {

bool OneOf(const Term& pattern, std::initializer_list<const char*> patterns)
{
  for (const char* p : patterns) {
    if (pattern == p) {
      return true;
    }
  }
  return false;
}

bool TwoPitchBase(const Term& p)
{
  return OneOf(p, {"[1N,1N]", "[1N,1N,1R]", "[1N,1R,1N]", "[1R,1N,1N]", "[2N,1N]", "[1N,2N]"});
}

bool TwoPitchAddedAt48(const Term& p)
{
  return OneOf(p, {"[1N,1N,2R]", "[1N,1R,1N,1R]", "[1N,2R,1N]", "[1R,1N,1R,1N]", "[2R,1N,1N]",
                   "[1R,1N,1N,1R]", "[1N,1R,2N]", "[1R,1N,2N]", "[2N,1N,1R]", "[2N,1R,1N]"});
}

bool ThreePitchAt48WithoutPlain(const Term& p)
{
  return OneOf(p, {"[1N,1N,1N,1R]", "[1N,1N,1R,1N]", "[1N,1R,1N,1N]", "[1R,1N,1N,1N]",
                   "[1N,1N,2N]", "[2N,1N,1N]"});
}

}  // namespace

bool RhythmPatternAccepted(int n, int unit, const Term& pattern)
{
  // n counts pitches, not pattern items: "[1N,1N,1R]" has three items but belongs to n = 2.
  switch (n) {
  case 2:
    if (unit == 24) {
      return TwoPitchBase(pattern);
    }
    if (unit == 48) {
      return TwoPitchBase(pattern) || TwoPitchAddedAt48(pattern);
    }
    if (unit == 96) {
      // The base list does not carry over to 96: "[2N,1N]" passes at 24 and 48 but fails here,
      // while "[1N,1N,2R]" passes at 48 and 96.
      return pattern == "[1N,1N]" || TwoPitchAddedAt48(pattern);
    }
    return false;
  case 3:
    if (unit == 24) {
      return pattern == "[1N,1N,1N]";
    }
    if (unit == 48) {
      return pattern == "[1N,1N,1N]" || ThreePitchAt48WithoutPlain(pattern);
    }
    if (unit == 96) {
      // Three equal notes, accepted at 24 and 48, are refused at this unit.
      return ThreePitchAt48WithoutPlain(pattern);
    }
    return false;
  case 4:
    return (unit == 48 || unit == 96 || unit == 192) && pattern == "[1N,1N,1N,1N]";
  default:
    return false;
  }
}

}  // namespace chordrules
