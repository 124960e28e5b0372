// The plain C exports of the Kadra module, each a thin call into the analysis library.

#include "analysis/Kadra.h"
#include "analysis/internal/Analysis.h"
#include "analysis/internal/KadraWork.h"
#include "analysis/internal/Stages.h"

extern "C" {

// No null test is needed here, since Analyse handles null arguments itself.
KADRA_API int KadraforAA(const KadraInput* input, KadraResult* result, KadraStatus* status) {
  return analysis::Analyse(input, result, status);
}

KADRA_API void KadraforAA_free(KadraResult* result) { analysis::FreeResult(result); }

KADRA_API float GetVersion_Kadra(void) { return analysis::Version(); }

KADRA_API int MelodyKadra(const KadraInput* input, KadraWork* work, KadraStatus* status) {
  // The order matters: status must be known to be non-null before it is dereferenced for
  // CheckInput, which also refuses a null input, so the next line may dereference all three.
  if (!work || !status || !analysis::CheckInput(input, *status)) return 0;
  return analysis::RunMelodyStage(*input, *work, *status);
}

// A null argument gives 0 with nothing written to the status. The stage rewrites the work record's
// notes in place, so they must be filled before this call.
KADRA_API int ChorusKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunChorusStage(*work, *status) : 0;
}

KADRA_API int PhraseKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunPhraseStage(*work, *status) : 0;
}

KADRA_API int RepeatKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunRepeatStage(*work, *status) : 0;
}

KADRA_API int KeyscaleKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunKeyScaleStage(*work, *status) : 0;
}

// Scores notes against the key and scale of their phrase, so both must be set before this is
// called on its own.
KADRA_API int CadenceKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunCadenceStep(*work, *status) : 0;
}

KADRA_API int MotifKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunMotifStage(*work, *status) : 0;
}

KADRA_API int SceneKadra(KadraWork* work, KadraStatus* status) {
  return work && status ? analysis::RunSceneStage(*work, *status) : 0;
}

// Unlike MelodyKadra, this tests the input only for null, not its values.
KADRA_API int SwellKadra(const KadraInput* input, KadraWork* work, KadraStatus* status) {
  return input && work && status ? analysis::RunSwellStage(*input, *work, *status) : 0;
}

KADRA_API int OutputKadra(const KadraInput* input, KadraWork* work, KadraResult* result,
                          KadraStatus* status) {
  // The input must be non-null although the stage does not receive it.
  return input && work && result && status ? analysis::RunOutputStage(*work, *result, *status) : 0;
}

} // extern "C"
