/*
 * Turns a run of four equally long stepwise notes into chord text, where each chord is a length
 * with a pitch list. A matching run in the previous measure of melody is tested before one in the
 * next, and length and position decide only when neither neighbour has one.
 */
#include "chordrules/rules/FourNoteCurrentRules.h"

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

bool FourNoteRun(const Term& notes, Term& pitches)
{
  const Term joined = NoteListDropRests(NoteListJoinContinuations(notes));
  const NoteListSummary r = NoteListSummaryRecord(joined);
  if (r.count != 4 || TermListLength(joined) != 4) {
    return false;
  }
  const Term first = Nth(1, r.lengths);
  for (int i = 2; i <= 4; ++i) {
    if (Nth(i, r.lengths) != first) {
      return false;
    }
  }
  // Written before the stepwise test, so pitches can change even when the result is false.
  pitches = r.sounding;
  return NoteListStepwiseRun(pitches);
}

bool FourNoteCurrentRules(const Term& previous, const Term& current, const Term& next,
                          const Term& position, int length, Term& out)
{
  Term s;
  if (!FourNoteRun(current, s)) {
    return false;
  }
  // Only the yes or no of the neighbour matters here; its pitches are thrown away.
  Term ignored;
  if (!IsEmpty(previous) && FourNoteRun(previous, ignored)) {
    out = Fmt("[[%d,[%s,%s]]]", length, Nth(2, s).c_str(), Nth(4, s).c_str());
    return true;
  }
  if (!IsEmpty(next) && FourNoteRun(next, ignored)) {
    out = Fmt("[[%d,[%s,%s]]]", length, Nth(1, s).c_str(), Nth(3, s).c_str());
    return true;
  }
  // Without a neighbouring run, 192 splits into 96 + 96, the halves taking pitches 1 and 4.
  if (length == 192) {
    out = Fmt("[[96,[%s]],[96,[%s]]]", Nth(1, s).c_str(), Nth(4, s).c_str());
    return true;
  }
  if (length != 96) {
    return false;
  }
  const Term direction = IntervalRecordOfPitchPair(Nth(1, s), Nth(2, s)).direction;
  if (FractionPlusHalf(position).whole == 1) {
    if (direction == "D") {
      out = "[[96,[]]]";
      return true;
    }
    if (direction == "U" && PitchDistance(Nth(1, s), Nth(3, s)) != 2) {
      out = Fmt("[[96,[%s,%s]]]", Nth(1, s).c_str(), Nth(3, s).c_str());
      return true;
    }
    return false;
  }
  // Off the bar line a rising run gives one chord with no pitches, while other directions are
  // declined.
  if (direction == "U") {
    out = "[[96,[]]]";
    return true;
  }
  return false;
}

Term QuarterRunOrJoin(const Term& record, const Term& notes, const Term& next)
{
  const Term sounding = Nth(3, record);
  if (Nth(1, record) == "[48,48,48,48]" && TermListLength(sounding) == 4 &&
      NoteListStepwiseRun(sounding) && !NoteListSemitoneRun(sounding)) {
    return notes;
  }
  return NoteListSilenceCarriedEnd(notes, next);
}

}  // namespace chordrules
