// The mixer's state in a project: arbitrary bytes as the stream the host hands to
// IPersistStream::Load, then read by LoadDeferredSettings on an unconnected document, and
// as the storage that the controller's LoadState and the records read. Every read must end
// in a state or a clear failure.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/MixerGroupRecords.h"
#include "plugins/mixer/MixerSettingsRecords.h"
#include "plugins/mixer/StandaloneMixerOwner.h"
#include "mixengine/CMixEngine.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

#include <span>

namespace {

struct Controller {
  Controller() : owner(8, 8) {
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
  }
  DWORD cookie = 0;
  mixer::StandaloneMixerOwner owner;
  mixer::CMixer mixer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Controller controller;
  const std::span<const std::uint8_t> bytes(data, size);

  com::ComPtr<IStream> stream;
  if (SUCCEEDED(storage::CreateMemoryStream(bytes, stream.Put()))) {
    com::ComPtr<mixer::CNerbMixerDocument> document = com::MakeObject<mixer::CNerbMixerDocument>();
    document->Load(stream.Get());
    document->LoadDeferredSettings();
  }

  com::ComPtr<IStorage> root;
  if (FAILED(storage::OpenStorageOnBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, root.Put()))) return 0;
  controller.owner.SetInputUnitCount(8);
  controller.mixer.LoadState(root.Get());
  mixer::CMIDIGroupInfo group;
  group.LoadFromStorage(root.Get(), "MIDIGroupInfo0");
  mixer::CAudioTemplate audio;
  audio.LoadFromStorage(root.Get(), "AudioTemplate");
  mixer::CSettingInfosCurrent settings;
  settings.LoadFromStorage(root.Get(), "SettingInfo");
  return 0;
}
