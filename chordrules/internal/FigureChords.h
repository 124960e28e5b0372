#pragma once

#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/RuleTypes.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

/// Melodic figures of the prepared notes (dotted rhythms into the next segment, scale runs,
/// neighbour and passing figures, arpeggios) written as one or two chords directly.
/// total is T, the length of the smoothed melody. [rule program thread]
bool FigureChordRules(int total, const SegmentContext& context, Term& out);

/// The chords of a rhythm figure (dotted or leading-rest patterns) whose first sounding pitch
/// is xp, the first pitch of what follows; false when no row of the figure table holds.
bool RhythmFigureChoice(const Term& pattern, const Term& sounding, const Term& xp, Term& out);

/// Candidate chords (pitch lists, best first) that contain the pitch of note: triads of the
/// distinct pitches holding it, else its best-ranked interval pair of the summary, else the
/// pitch alone. Never empty. [any thread]
Term ChordTonesOfHeldNote(const Term& note, const Term& pitches, const Term& summary);

/// The triples of a gap list "[[d1,d2],[p1,p2,p3]]..." whose gap pair is in kTriadGapTable and
/// that keep(triple) accepts, in order. [any thread]
template <typename Keep>
Term TriadsOfGapList(const Term& gaps, Keep keep)
{
  Term out = kEmpty;
  for (Term rest = gaps; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    const Term triple = Nth(2, split.head);
    if (TermListMember(Nth(1, split.head), kTriadGapTable) && keep(triple)) {
      out = Appended(out, triple);
    }
    rest = split.tail;
  }
  return out;
}

/// The triads of a gap list (as TriadsOfGapList) which contain pitch. [any thread]
Term TriadsContainingPitch(const Term& gaps, const Term& pitch);

}  // namespace chordrules
