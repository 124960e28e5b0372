#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The current melody holds exactly one rest and the second raw half begins with it, untied.
bool SingleRestAtMiddle(const Term& current, const Term& secondHalf);

/// More than five pitch runs that trill between two pitches a step apart, the first or the last
/// run leaving the trill by a step. [any thread]
bool TrillTest(const Term& runs);

/// Two leaping pairs of quarter-measure notes whose four pitches name no chord ("nil") or a
/// major seventh in an accepted melodic order: the halves may take different chords.
bool ChordPairSplitTest(const Term& smoothed, const Term& cleanNext, const Term& current);

/// Name of four sorted pitches from their gaps mod 12 ("[4,3,4]" is "maj7"); "nil" for others.
Term FourPitchChordName(const Term& gaps);

/// Accepted melodic orders of the interval names from the root of a major seventh.
inline const Term kMajorSeventhVoicingTable =
    "[[i5,i7,i1,i3],[i7,i5,i1,i3],[i7,i5,i3,i1],[i3,i1,i7,i5],[i7,i1,i5,i3]]";

/// Number of sounding note terms of exactly 48 ticks.
int QuarterNoteCount(const Term& notes);

/// True when the two halves of a (4/4) measure may take different chords (a new name in the
/// second half, and a tie, rest or run across the middle that allows it).
bool HalfSplitPermission(const Term& previous, const Term& current, const Term& next,
                         const Term& smoothed, const Term& cleanNext);

/// True when the chords chosen for the halves are to be fused again.
bool HalfMergeTest(const Term& current, const Term& cur1, const Term& cur2, const Term& smoothed,
                   const Term& smoothed1, const Term& smoothed2, const Term& cleanNext);

}  // namespace chordrules
