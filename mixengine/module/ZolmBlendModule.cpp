// zolmblend: the component module that serves the mixing engine class.
#include "mixengine/CMixEngine.h"
#include "platform/com/ComModule.h"

namespace {

// Only the mixer creates the engine, in its own process, and calls it from its threads: the
// registration names no threading model.
const com::ClassEntry kClasses[] = {
    {CLSID_MixEngine, "Corvane.ZolmVelmoAudioMixingEngine.1",
     "Corvane.ZolmVelmoAudioMixingEngine", "", "Corvane Zolm Velmo Audio Mixing Engine",
     &com::CreateInstanceOf<mixengine::CMixEngine>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
