// The mixer's state in a project: arbitrary bytes as the stream the host hands to
// IPersistStream::Load, then read by LoadDeferredSettings on an unconnected document, and
// as the storage that the controller's LoadState and the records read. Every read must end
// in a state or a clear failure.
#include "fuzz/mixer/FuzzController.h"
#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/CTrackMap.h"
#include "plugins/mixer/MixerGroupRecords.h"
#include "plugins/mixer/MixerSettingsRecords.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static mixerfuzz::FuzzController controller(false);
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
  mixer::CTrackMap map;
  map.LoadFromStorage(root.Get());
  mixer::CMIDIGroupInfo group;
  group.LoadFromStorage(root.Get(), "MIDIGroupInfo0");
  mixer::CAudioTemplate audio;
  audio.LoadFromStorage(root.Get(), "AudioTemplate");
  mixer::CSettingInfosCurrent settings;
  settings.LoadFromStorage(root.Get(), "SettingInfo");
  return 0;
}
