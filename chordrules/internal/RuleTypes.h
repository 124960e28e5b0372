#pragma once

#include <cstddef>

#include "chordrules/RuleTrace.h"
#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The inputs of the main rule and of the split and division rules.
struct SegmentContext {
  Term previous;       ///< previous segment term as the export made it ("[]" when none)
  Term current;        ///< current melody term as the export made it
  Term next;           ///< next segment term as the export made it
  Term meter;          ///< "(4/4)" and the like
  Term smoothed;       ///< current melody after cleaning and octave smoothing
  Term cleanPrevious;  ///< previous segment term after cleaning
  Term nextStart;      ///< [F,S]: first note of what follows and the start position
  Term tones;          ///< previous chord-tone term
  int runCount = 0;    ///< pitch runs of the smoothed melody
  Term cleanNext;      ///< next segment term after cleaning
};

/// The inputs of every rule family.
struct FamilyArgs {
  Term previous;        ///< previous segment term
  Term current;         ///< current melody term
  Term next;            ///< next segment term
  Term nextStart;       ///< [F,S]
  Term meter;           ///< meter term
  NoteListSummary record;  ///< summary of the judged notes
  Term runs;            ///< sounding pitches of the judged notes with runs collapsed
  int type = 0;         ///< number of pitch runs
  Term cleanPrevious;   ///< cleaned previous term
  Term notes;           ///< the judged note list
  Term cleanNext;       ///< cleaned next term
  Term tones;           ///< previous chord-tone term
  int length = 0;       ///< L: sum of the lengths of the judged notes
};

/// Family arguments over judged notes: record, runs, type and L computed from them.
FamilyArgs MakeFamilyArgs(const Term& previous, const Term& current, const Term& next,
                          const Term& nextStart, const Term& meter, const Term& cleanPrevious,
                          const Term& notes, const Term& cleanNext, const Term& tones);

/// One named alternative of a rule: writes its chord list term into out on success.
template <typename Args>
struct Clause {
  const char* name;                        ///< stable clause name shown in the trace
  bool (*run)(const Args& args, Term& out);  ///< the clause
};

/// Tries the clauses in order; the first that succeeds writes out (nothing else does) and is
/// recorded in the trace as "family.name". False when none succeeds. [rule program thread]
template <typename Args, std::size_t N>
bool RunClauses(const char* family, const Clause<Args> (&clauses)[N], const Args& args, Term& out)
{
  for (const Clause<Args>& clause : clauses) {
    const std::size_t mark = trace::Mark();
    Term local;
    if (clause.run(args, local)) {
      out = local;
      trace::Fired(mark, family, clause.name);
      return true;
    }
    trace::Rollback(mark);
  }
  return false;
}

}  // namespace chordrules
