#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Tie flag (first element) of a note term [T,P,L].
int NoteTie(const Term& note);
/// Pitch term (second element) of a note term.
Term NotePitch(const Term& note);
/// Length in ticks (third element) of a note term.
int NoteLength(const Term& note);
/// "[%d,%s,%d]" of tie flag, pitch and length.
Term MakeNote(int tie, const Term& pitch, int length);
/// True when the note term is a rest (its pitch is "[R,0]").
bool IsRestNote(const Term& note);

/// The summary of a note list, in the field order of the rule program.
struct NoteListSummary {
  Term lengths = "[]";    ///< third element of every note term
  Term counts = "[]";     ///< "[%d,%d]" of units and sounding count
  Term sounding = "[]";   ///< pitch column without rests
  Term pitches = "[]";    ///< second element of every note term
  Term summary = "[[],[],[],[]]";  ///< "[lengths,counts,sounding,pitches]"
  int units = 0;          ///< total length divided by the gcd of the lengths
  int count = 0;          ///< number of sounding pitches
};

/// Fills the summary of a note list ("[]" gives the empty summary). [any thread]
NoteListSummary NoteListSummaryRecord(const Term& notes);

/// sum divided by the gcd of lengths; false with 0 when lengths is "[]" or sum is 0.
bool GridUnitCount(const Term& lengths, int sum, int& units);

/// The elements other than "[R,0]" and their count; false with "[]" and 0 for "[]".
bool NoteListSoundingOnly(const Term& pitches, int& count, Term& out);

/// The note terms that are not rests ("[]" for "[]"). [any thread]
Term NoteListDropRests(const Term& notes);

/// Neighbouring note terms with equal pitch terms become one (first tie flag and pitch, summed
/// length); rests merge likewise. [any thread]
Term NoteListMergeNeighbours(const Term& notes);

/// A note followed by continuations (tie flag 1) becomes one term; "[]" gives "[[]]".
Term NoteListJoinContinuations(const Term& notes);

/// Cuts every note crossing a multiple of step ticks into a part and a tied continuation;
/// "[]" gives "[]", and a step of 0 or less leaves the notes unchanged. [any thread]
Term NoteListCutAtGrid(int step, const Term& notes);

/// Groups notes (already cut at the grid) into lists of step ticks; "[]" gives "[]"; a step of
/// 0 or less gives one group. [any thread]
Term NoteListGroupByGrid(int step, const Term& notes);

/// NoteListCutAtGrid then NoteListGroupByGrid at step. [any thread]
Term NoteListCutAndGroup(int step, const Term& notes);

/// For "(4/4)" and "(2/4)": cut and group at 48, collapse repeated two-note leaps, flatten;
/// other meters give notes unchanged. [any thread]
Term NoteListGridForDuple(const Term& meter, const Term& notes);

/// Concatenates the groups, two equal two-note leap groups becoming one figure of doubled notes.
Term GridGroupsCollapseRepeats(const Term& groups);

/// Equal groups of two notes more than 2 semitones apart: their notes with doubled lengths.
bool TwoNoteLeapRepeat(const Term& group1, const Term& group2, Term& out);

/// "[first,second]": the notes up to length ticks and after, a crossing note cut; false with
/// "[]" when the notes are shorter than length. [any thread]
bool NoteListSplitAt(int length, const Term& notes, Term& out);

/// Number of rests. [any thread]
int NoteListCountRests(const Term& notes);
/// Number of sounding note terms with tie flag 0. [any thread]
int NoteListCountOnsets(const Term& notes);
/// Number of note terms with that pitch and tie flag 0. [any thread]
int NoteListCountPitchOnsets(const Term& pitch, const Term& notes);
/// Length of the first note term with that pitch; false with 999 when none. [any thread]
bool NoteListValueOfPitch(const Term& pitch, const Term& notes, int& value);
/// The merged notes with their start tick in place of their length. [any thread]
Term NoteListRebuildTriples(const Term& notes);
/// The first sounding note term, "[]" when none. [any thread]
Term NoteListFirstSounding(const Term& notes);
/// The last sounding note term, "[]" when none. [any thread]
Term NoteListLastSounding(const Term& notes);
/// Last note term ("[]" for "[]"). [any thread]
Term NoteListLast(const Term& notes);

/// The boundary flag of two neighbouring note lists (merged first): 1 when the last sounding
/// pitch of notes1 continues as the first of notes2 (see the rules in the source). Returns
/// false (flag 0) when the two boundary pitches differ. [any thread]
bool NoteListsBoundaryRelation(const Term& notes1, const Term& notes2, int& flag);

/// The boundary test on lists already merged. [any thread]
bool BoundaryPitchContinues(const Term& merged1, const Term& merged2, int& flag);

/// Boundary flag of notes1 and notes2; when 1, out is notes1 with its last sounding note
/// silenced (NoteListFirstNoteToRest mode 0), else notes1. [any thread]
Term NoteListSilenceCarriedEnd(const Term& notes1, const Term& notes2);

/// Length of the rest ending notes1 plus that of the rest starting notes2 (both merged);
/// false when either list is "[]". [any thread]
bool NoteListsBoundaryRests(const Term& notes1, const Term& notes2, int& total);

/// True when length < 48 ticks. [any thread]
inline bool IsShorterThanQuarter(int length) { return length < 48; }

/// mode 1: silences the first sounding note and its directly following tied continuations
/// (never the list's last term); mode 0: the same at the end of the list. [any thread]
Term NoteListFirstNoteToRest(int mode, const Term& notes);

/// The sum of the lengths of a note list. [any thread]
int NoteListTotal(const Term& notes);

/// The sounding pitches of a note list with runs collapsed. [any thread]
Term NoteListPitchRuns(const Term& notes);

/// Number of pitch runs of a note list (0 for "[]"). [any thread]
int NoteListPitchRunCount(const Term& notes);

}  // namespace chordrules
