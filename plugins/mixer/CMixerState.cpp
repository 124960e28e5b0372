// The mixer's part of the stored state: the storage MIXER0 with the unit counts and one
// stream and insert storage per unit.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/MixerStorage.h"

#include <algorithm>

namespace mixer {

namespace {

constexpr const char* kMixerStorage = "MIXER0";
constexpr const char* kConfigStream = "MIXERCONFIG";

}  // namespace

void CMixer::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    for (int kind : {kUnitCh, kUnitEff, kUnitAux, kUnitBus, kUnitMaster})
      archive << static_cast<std::int32_t>(GetUnitCount(kind));
    return;
  }
  std::int32_t counts[5] = {};
  for (std::int32_t& count : counts) archive >> count;
  // CH units come in pairs; the count is bounded by the document's maximum.
  const int maximum = std::max(2, m_owner->MaxInputUnitCount());
  m_owner->SetInputUnitCount(std::clamp(counts[0], 2, maximum) & ~1);
}

HRESULT CMixer::SaveState(IStorage* storage) {
  com::ComPtr<IStorage> mixer = CreateChildStorage(storage, kMixerStorage);
  if (!mixer) return E_FAIL;
  if (com::ComPtr<IStream> config = CreateChildStream(mixer.Get(), kConfigStream))
    if (HRESULT hr = StoreArchive(config.Get(), [&](CArchive& ar) { Serialize(ar); }); FAILED(hr))
      return hr;
  HRESULT result = S_OK;
  ForEachUnit([&](CMixerUnit& unit) {
    if (FAILED(unit.SaveTo(mixer.Get()))) result = E_FAIL;
  });
  return result;
}

HRESULT CMixer::LoadState(IStorage* storage) {
  com::ComPtr<IStorage> mixer = OpenChildStorage(storage, kMixerStorage);
  if (!mixer) return E_FAIL;
  if (com::ComPtr<IStream> config = OpenChildStream(mixer.Get(), kConfigStream))
    if (HRESULT hr = LoadArchive(config.Get(), [&](CArchive& ar) { Serialize(ar); }); FAILED(hr))
      return hr;
  if (HRESULT hr = CreateAllUnits(); FAILED(hr)) return hr;
  HRESULT result = S_OK;
  ForEachUnit([&](CMixerUnit& unit) {
    if (FAILED(unit.LoadFrom(mixer.Get()))) result = E_FAIL;
  });
  m_created = true;
  m_owner->OnMixerSetup();
  return result;
}

}  // namespace mixer
