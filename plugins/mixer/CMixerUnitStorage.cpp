// The unit stream and the unit's "FX" storage of insert-effect states.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/CMixerUnit.h"
#include "plugins/mixer/MixerStorage.h"

#include <algorithm>

namespace mixer {

namespace {

// Written ahead of the insert, send and bus lists. It must equal the number of elements their
// loops write, or the reader loses its place in the stream.
constexpr DWORD kStoredListLength = 4;

// A device port index is kept from a stored state only when it was saved with the device
// that is in use now and still exists there.
bool PortStillValid(const PortSetInfo& set, const std::string& storedName, LONG index) {
  // The sign is tested before the cast, as -1 would become a huge DWORD. SaveTo stores an empty
  // name with index -1 for an unusable port, and the first test rejects that pair.
  return !storedName.empty() && storedName == set.name && index >= 0 &&
         static_cast<DWORD>(index) < set.channelCount && static_cast<DWORD>(index) < set.availableCount;
}

bool UsesInputDevice(int kind) { return kind == kUnitCh; }
bool UsesOutputDevice(int kind) { return kind != kUnitEff; }

void WriteSends(CArchive& ar, const std::array<SendSettings, kSendTargets>& sends) {
  ar << kStoredListLength;
  for (const SendSettings& send : sends) ar << send.on << send.preFader << send.level;
}

void ReadSends(CArchive& ar, std::array<SendSettings, kSendTargets>& sends) {
  const DWORD count = ReadBoundedCount(ar, 12, "send list");
  for (DWORD i = 0; i < count; ++i) {
    SendSettings send;
    ar >> send.on >> send.preFader >> send.level;
    // Entries beyond the array are still read, so that the archive stands at the next field, and
    // are then dropped. A shorter list leaves the remaining sends at their defaults.
    if (i < kSendTargets) sends[i] = send;
  }
}

}  // namespace

// Writes a stream under the unit's storage name for the settings and a sibling storage, the same
// name plus "FX", for the states of its effects.
HRESULT CMixerUnit::SaveTo(IStorage* storage) const {
  const std::string name = GetStorageName();
  UnitSettings s;
  Collect(s);
  const PortSetInfo inputs = Owner().PortSet(kInputSide);
  const PortSetInfo outputs = Owner().PortSet(kOutputSide);
  // Tells whether the index can be tied to a device. If so, the device's name goes into the stream
  // with it, which lets LoadFrom notice that another device is in use.
  const bool inputValid = UsesInputDevice(m_kind) && s.input >= 0 &&
                          static_cast<DWORD>(s.input) < inputs.channelCount;
  const bool outputValid = UsesOutputDevice(m_kind) && s.output >= 0 &&
                           static_cast<DWORD>(s.output) < outputs.channelCount;

  if (com::ComPtr<IStream> stream = CreateChildStream(storage, name)) {
    StoreArchive(stream.Get(), [&](CArchive& ar) {
      // The stream has no field tags, so LoadFrom must read in exactly this order. The kind comes
      // first because the reader decides by it whether to go on.
      ar << static_cast<std::int32_t>(m_kind) << s.linked << s.inputOn << s.shared << s.input
         << s.inputMeter << s.gain;
      ar << kStoredListLength;
      for (const InsertSlotDescriptor& slot : s.inserts)
        ar << slot.enabled << slot.effectIndex << com::GuidToString(slot.classId);
      WriteSends(ar, s.effSends);
      WriteSends(ar, s.auxSends);
      ar << s.solo << s.mute << s.pan << s.panLeft << s.panRight << s.fader;
      ar << kStoredListLength;
      for (std::int32_t assign : s.busAssign) ar << assign;
      ar << s.directOut << s.masterAssign;
      ar << static_cast<DWORD>(kUnitNameBytes);
      ar.Write(s.name.data(), kUnitNameBytes);
      ar << (inputValid ? inputs.name : std::string()) << (inputValid ? s.input : -1);
      ar << (outputValid ? outputs.name : std::string()) << (outputValid ? s.output : -1);
      ar << com::GuidToString(m_automationGuid);
    });
  }
  if (com::ComPtr<IStorage> effects = CreateChildStorage(storage, name + "FX"))
    for (const auto& slot : m_inserts)
      if (slot) slot->SaveToStorage(effects.Get(), true);
  return S_OK;
}

// Restores the unit in three stages: read everything into a local record, apply it, then load the
// effect states. A missing stream counts as success and leaves the unit unchanged.
HRESULT CMixerUnit::LoadFrom(IStorage* storage) {
  const std::string name = GetStorageName();
  com::ComPtr<IStream> stream = OpenChildStream(storage, name);
  if (!stream) return S_OK;
  UnitSettings s;
  bool sameKind = false;
  std::string inputName, outputName, automation;
  LONG inputIndex = -1, outputIndex = -1;
  const HRESULT hr = LoadArchive(stream.Get(), [&](CArchive& ar) {
    std::int32_t kind = 0;
    ar >> kind;
    sameKind = kind == m_kind;
    // A unit of another kind stored under this name is not read further; the function then returns
    // S_OK without applying anything.
    if (!sameKind) return;
    ar >> s.linked >> s.inputOn >> s.shared >> s.input >> s.inputMeter >> s.gain;
    const DWORD inserts = ReadBoundedCount(ar, 9, "insert list");
    for (DWORD i = 0; i < inserts; ++i) {
      InsertSlotDescriptor slot;
      std::string classId;
      ar >> slot.enabled >> slot.effectIndex >> classId;
      // Text that is not a valid GUID becomes the null GUID and does not abort the load.
      slot.classId = com::ParseGuid(classId).value_or(GUID{});
      if (i < kInsertSlots) s.inserts[i] = slot;
    }
    ReadSends(ar, s.effSends);
    ReadSends(ar, s.auxSends);
    ar >> s.solo >> s.mute >> s.pan >> s.panLeft >> s.panRight >> s.fader;
    const DWORD buses = ReadBoundedCount(ar, 4, "BUS assignment list");
    for (DWORD i = 0; i < buses; ++i) {
      std::int32_t assign = 0;
      ar >> assign;
      if (i < kSendTargets) s.busAssign[i] = assign;
    }
    ar >> s.directOut >> s.masterAssign;
    const DWORD nameLength = ReadBoundedCount(ar, 1, "unit name");
    std::string stored(nameLength, '\0');
    if (nameLength) ar.Read(stored.data(), nameLength);
    // The copy is capped at the buffer size and a terminator follows the text: 5 stored bytes put
    // it at index 5, while a name that fills or exceeds the buffer loses its last byte to it.
    std::copy_n(stored.begin(), std::min<std::size_t>(nameLength, kUnitNameBytes), s.name.begin());
    s.name[std::min<std::size_t>(nameLength, kUnitNameBytes - 1)] = '\0';
    s.name.back() = '\0';
    ar >> inputName >> inputIndex >> outputName >> outputIndex >> automation;
  });
  // Nothing has been applied yet, so a stream that fails halfway leaves the unit as it was.
  if (FAILED(hr)) return hr;
  if (!sameKind) return S_OK;

  // The plain port numbers read earlier are replaced by the checked ones. An input that no longer
  // fits falls back to port 0, an output to -1.
  if (UsesInputDevice(m_kind))
    s.input = PortStillValid(Owner().PortSet(kInputSide), inputName, inputIndex) ? inputIndex : 0;
  else
    s.input = -1;
  s.output = UsesOutputDevice(m_kind) &&
                     PortStillValid(Owner().PortSet(kOutputSide), outputName, outputIndex)
                 ? outputIndex
                 : -1;
  // Must run before the effect states are loaded: Apply creates the effects in the slots, and the
  // loop below visits just the occupied ones.
  Apply(s);
  CreateAutomationTrack(com::ParseGuid(automation).value_or(GUID{}));
  if (com::ComPtr<IStorage> effects = OpenChildStorage(storage, name + "FX"))
    for (const auto& slot : m_inserts)
      if (slot) slot->LoadFromStorage(effects.Get(), true);
  return S_OK;
}

}  // namespace mixer
