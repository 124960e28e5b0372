// The remote-control assignments file "amixrc.stg": arbitrary bytes as the file, read into
// the map of a set-up mixer with the ports remapped by name. Reading must keep defaults for
// whatever is broken.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CRemoteMap.h"
#include "plugins/mixer/StandaloneMixerOwner.h"
#include "mixengine/CMixEngine.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct SetUpMixer {
  SetUpMixer() : owner(8, 8) {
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
    mixer.Setup();
  }
  DWORD cookie = 0;
  mixer::StandaloneMixerOwner owner;
  mixer::CMixer mixer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SetUpMixer setUp;
  static const std::string path = "/tmp/zolm-remote-fuzz-" + std::to_string(getpid()) + ".stg";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  mixer::CRemoteMap map;
  map.Init(setUp.mixer, path, {{2, "Keys"}, {3, "Pads"}});
  std::remove(path.c_str());
  return 0;
}
