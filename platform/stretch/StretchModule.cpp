// zolmstretch: the component module that serves the time stretcher class.
#include "platform/com/ComModule.h"
#include "platform/stretch/SoundTouchStretcher.h"

namespace {

const com::ClassEntry kClasses[] = {
    {CLSID_AudioStretcher, "Corvane.ZolmAudioStretcher.1", "Corvane.ZolmAudioStretcher", "Both",
     "Corvane Zolm Audio Stretcher", &com::CreateInstanceOf<stretch::SoundTouchStretcher>},
};

} // namespace

ZOLM_COM_MODULE(kClasses)
