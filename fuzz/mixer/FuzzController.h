#pragma once
// A controller over the engine (served in-process) with 8 device inputs and outputs, for the
// fuzzers; `setUp` creates its units at once.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/StandaloneMixerOwner.h"
#include "mixengine/CMixEngine.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

namespace mixerfuzz {

struct FuzzController {
  explicit FuzzController(bool setUp) : owner(8, 8) {
    CoRegisterClassObject(CLSID_MixEngine, com::MakeClassFactory<mixengine::CMixEngine>().Get(),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    mixer.CreateEngine(owner);
    MixEngineConfig config;
    config.mask = kMixConfigRate | kMixConfigBlockSize | kMixConfigInputs | kMixConfigOutputs;
    config.sampleRate = 48000;
    config.blockSize = 64;
    config.inputCount = 8;
    config.outputCount = 8;
    mixer.InitializeEngine(&config);
    if (setUp) mixer.Setup();
  }
  DWORD cookie = 0;
  mixer::StandaloneMixerOwner owner;
  mixer::CMixer mixer;
};

}  // namespace mixerfuzz
