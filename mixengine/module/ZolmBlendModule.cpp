// zolmblend: the component module that serves the mixing engine class.
#include "mixengine/CMixEngine.h"
#include "platform/com/ComModule.h"

namespace {

const com::ClassEntry kClasses[] = {
    {CLSID_MixEngine, "Corvane.ZolmVelmoAudioMixingEngine.1",
     "Corvane.ZolmVelmoAudioMixingEngine", "Both", "Corvane Zolm Velmo Audio Mixing Engine",
     &com::CreateInstanceOf<mixengine::CMixEngine>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
