#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The rest pitch term "[R,0]".
inline const Term kRest = "[R,0]";

/// mode 1: the class (0-11) of a note name into code (written and also-read names); any other
/// mode: the written name of class code into text. False, nothing written, outside the table.
bool PitchNameCode(int mode, Term& text, int& code);

/// The class of a note name; a name outside the table leaves cls unchanged. [any thread]
void PitchClassOfName(const Term& name, int& cls);

/// Name (one or two characters after "[", one when the second is ",") and octave of a pitch.
void PitchTermDecode(const Term& pitch, Term& name, int& octave);

/// 12 x octave + 24 + class (class 0 for names outside the table): [C,3] is 60. [any thread]
int PitchTermToNoteNumber(const Term& pitch);

/// The note name of a pitch term: its first element ("C#" of "[C#,4]"). [any thread]
Term PitchName(const Term& pitch);

/// True when the pitch term is the rest "[R,0]". [any thread]
inline bool IsRest(const Term& pitch) { return pitch == kRest; }

/// Absolute difference of the note numbers; -1 when either is the rest. [any thread]
int PitchDistance(const Term& p1, const Term& p2);

/// mode 1: semitones (0-11) of an interval name into n; other modes: the written name of n.
/// False, nothing written, outside the table.
bool IntervalNameOfSemitones(int mode, Term& text, int& n);

/// Interval name of (class of name2 - class of name1) mod 12: "C" to "E" is "i3". [any thread]
Term IntervalNameBetween(const Term& name1, const Term& name2);

/// "[lower,higher,direction,distance]" from the difference 12 x (o2 - o1) + c2 - c1.
Term PitchPairMotion(const Term& p1, const Term& p2);

/// The interval of two pitch terms, lower one first.
struct IntervalRecord {
  Term lower;        ///< lower pitch (p1 for rests and equal note numbers)
  Term higher;       ///< higher pitch
  Term name;         ///< interval name from the lower name up ("iR" with a rest)
  Term distanceTerm; ///< distance in semitones as a term
  int distance = 0;  ///< distance in semitones
  Term direction;    ///< "U" p2 higher, "D" lower, "H" same, "0" with a rest
  Term mark;         ///< "h" for i1, "j1" for i2b, "j2" for i2, "t" otherwise, "0" with a rest
  Term whole;        ///< the record as one term
};

/// Fills the interval record of p1 to p2 ("[]" counts like the rest). [any thread]
IntervalRecord IntervalRecordOfPitchPair(const Term& p1, const Term& p2);

/// 1 for "[i1,i3,i5]", "[i1,i3b,i5]", "[i1,i3b,i4#]". [any thread]
bool TriadIntervalSetTest(const Term& text);

/// Ascending by note number (insertion sort; equal numbers put the later one first); "[]"
/// gives "[]". [any thread]
Term PitchListSort(const Term& list);

/// Sorted list started as [first] with every element of rest inserted in turn.
Term PitchListSortFrom(const Term& first, const Term& rest);

/// pitch put before the first element whose note number is not smaller, or at the end.
Term PitchListInsertSorted(const Term& pitch, const Term& sorted);

/// The first pitch term of each note name; false with "[]" for "[]". [any thread]
bool PitchListFirstOfEachName(const Term& list, Term& out);

/// The note name of every pitch term; false with "[]" for "[]". [any thread]
bool PitchListNoteNames(const Term& list, Term& out);

/// The distinct note names sorted by class; false with "[]" for "[]". [any thread]
bool PitchListSortedNames(const Term& list, Term& out);

/// The name of pitch inserted after the names of equal or lower class. [any thread]
Term NameListInsertByClass(const Term& pitch, const Term& names);

/// More than three elements, exactly two distinct, a step (1 or 2 semitones) apart.
bool TwoPitchStepTest(const Term& list);

/// Three or more pitches, every neighbouring pair 1 or 2 semitones in the first pair's direction.
bool NoteListStepwiseRun(const Term& pitches);

/// As NoteListStepwiseRun with exactly one semitone per pair.
bool NoteListSemitoneRun(const Term& pitches);

/// "[[d12,d23],[p1,p2,p3]]" for each triple of pitches. [any thread]
Term NoteTripleDistances(const Term& triples);

/// The fixed gap pairs that count as a triad of three sorted pitches.
inline const Term kTriadGapTable =
    "[[2,4],[3,3],[3,4],[3,5],[3,6],[4,3],[4,5],[4,6],[5,3],[5,4],[6,2],[6,3]]";

/// The second element of each [key,value] whose key is in kTriadGapTable. [any thread]
Term PairListSelectByKeys(const Term& items);

/// PitchListIntervalPairs of the sorted third element (the sounding pitches) of a summary.
Term SortedPitchesOfThirdField(const Term& record);

/// "[name,[p,q]]" for every pair p before q of the first 12 pitches; "[]" for fewer than two.
Term PitchListIntervalPairs(const Term& pitches);

/// "[name,[p,q]]" of p with each element q of pitches.
Term IntervalPairsFromPitch(const Term& p, const Term& pitches);

/// The entry [name,[p,q]] holding pitch with the best IntervalRank; "[]" when none.
Term NoteListFindInSet(const Term& pitch, const Term& entries);

/// "i5" 1, "i3" 2, "i4" 3, "i4#" 4, "i6" 5, "i3b" 6, "i6b" 7, any other 100. [any thread]
int IntervalRank(const Term& name);

}  // namespace chordrules
