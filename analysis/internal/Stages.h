#pragma once
// The nine stages of the analysis and the cadence step, in the order in which they run over
// one work record. Each returns 1 to go on, or 0 after writing the reason into the status.
// Each expects the work record as the stages before it leave it.

#include "analysis/internal/KadraWork.h"

namespace analysis {

/// Quantised notes and rests with their starts, and the meter values of the stretch. Expects an
/// input that passed CheckInput.
int RunMelodyStage(const KadraInput& input, KadraWork& work, KadraStatus& status);
/// Choruses: stretches of melody between long silences; notes absorb the rests after them.
int RunChorusStage(KadraWork& work, KadraStatus& status);
/// Phrases of every chorus, their fixed boundaries and strengths.
int RunPhraseStage(KadraWork& work, KadraStatus& status);
/// Repeats: spans of phrases grouped by their material.
int RunRepeatStage(KadraWork& work, KadraStatus& status);
/// Key regions with key, scale and transposition, the phrases' keys, then the cadence step.
int RunKeyScaleStage(KadraWork& work, KadraStatus& status);
/// Cadence levels, rescaled strengths and boundary weights of the phrases.
int RunCadenceStep(KadraWork& work, KadraStatus& status);
/// Motif regions: key regions split at strong boundaries, grouped, with measure spans and keys.
int RunMotifStage(KadraWork& work, KadraStatus& status);
/// Scenes: motif regions grouped into song sections with a type each.
int RunSceneStage(KadraWork& work, KadraStatus& status);
/// Swell of every scene type and the main section of every scene.
int RunSwellStage(const KadraInput& input, KadraWork& work, KadraStatus& status);
/// The key and scene entries of the result; writes nothing else.
int RunOutputStage(KadraWork& work, KadraResult& result, KadraStatus& status);

} // namespace analysis
