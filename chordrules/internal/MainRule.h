#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// The main rule: split, dispatch, division, reduced dispatch, reduced segment rules, and the
/// fallback chord, the first that succeeds writing the chord list term it returns. Never fails.
Term RuleMainAlternatives(const SegmentContext& context);

/// RuleMainAlternatives on a context whose run count is taken from its smoothed melody (the
/// given runCount is ignored). [rule program thread]
Term RuleMainCounted(SegmentContext context);

/// The family chosen by type (two to ten runs, other counts), then FallbackFamily when it
/// fails; false when both fail. [rule program thread]
bool FamilyDispatch(const FamilyArgs& args, Term& out);

/// Prepares a part of a divided segment (as the main rule does) and dispatches it.
bool SubSegmentDispatch(const Term& previous, const Term& current, const Term& next,
                        const Term& meter, const Term& preparedCurrent,
                        const Term& preparedPrevious, const Term& nextStart, const Term& tones,
                        const Term& preparedNext, Term& out);

/// The two halves of a segment with their neighbour parts.
struct HalvesRecord {
  Term smoothed1;      ///< first half of the smoothed melody
  Term smoothed2;      ///< second half of the smoothed melody
  Term current1;       ///< first half of the current melody term
  Term current2;       ///< second half of the current melody term
  Term previousPrepared;  ///< previous part from the cleaned previous term
  Term nextPrepared;      ///< next part from the cleaned next term
  Term previousRaw;       ///< previous part from the previous segment term
  Term nextRaw;           ///< next part from the next segment term
};

/// Cuts and groups the melodies at h ticks into halves; the neighbour parts are the neighbour
/// notes unchanged (cut at h only when the neighbour totals exactly 999 ticks).
HalvesRecord SegmentHalves(int h, const Term& previous, const Term& current, const Term& next,
                           const Term& smoothed, const Term& cleanPrevious, const Term& cleanNext);

/// Runs the main rule on both halves (the second starting half a measure later, with the first
/// half's last chord as its previous chord). [rule program thread]
void HalvesRecursion(const HalvesRecord& halves, const Term& nextStart, const Term& meter,
                     const Term& tones, Term& out1, Term& out2);

/// The tone list of the last chord record of a chord list ("[]" for "[]").
Term LastChordTones(const Term& chords);

}  // namespace chordrules
