/*
 * Stores and loads the mixer's set-up records through archives. Each Serialize serves both
 * directions, and since nothing in the data names a field, the order of the writes is the format:
 * the storing and loading branches must list the same fields with the same widths. The document
 * parameters sit one level higher and run an archive over a child stream of their own.
 */
#include "plugins/mixer/MixerSettingsRecords.h"

#include "plugins/mixer/MixerStorage.h"

namespace mixer {

IMPLEMENT_SERIAL(CRecSetupInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CAudioTemplate, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CInputAudioChInfo, CMixerObject, kRecordSchema)
IMPLEMENT_SERIAL(CSettingInfosCurrent, CMixerObject, kRecordSchema)

namespace {

constexpr const char* kDocParamsStream = "DOCPARAMS";

// A byte switch stored as an int32: any non-zero value reads back as 1.
void WriteFlag(CArchive& ar, BYTE flag) { ar << std::int32_t{flag ? 1 : 0}; }
BYTE ReadFlag(CArchive& ar) {
  std::int32_t value = 0;
  ar >> value;
  return value ? 1 : 0;
}

}  // namespace

void CRecSetupInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << name << recordingChannel << partnerChannel << templateEntry << stereo;
  else
    ar >> name >> recordingChannel >> partnerChannel >> templateEntry >> stereo;
}

void CRecSetupInfo::Assign(const std::string& partName, std::int32_t recording,
                           std::int32_t partner, std::int32_t entry, std::int32_t isStereo) {
  // Reset also empties name, so partName must not refer to this record's own name.
  Reset();
  name = partName;
  recordingChannel = recording;
  partnerChannel = partner;
  templateEntry = entry;
  stereo = isStereo;
}

// One marked word is enough: channels 3 and 4 with entry -1 are not in use, nor is a record fresh
// from Reset, where all three words are -1.
bool CRecSetupInfo::InUse() const {
  for (std::int32_t word : {recordingChannel, partnerChannel, templateEntry})
    if (word == -1 || word == -2) return false;
  return true;
}

void CAudioTemplate::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name;
    WriteFlag(ar, setting.monitor);
    ar << setting.deviceName << static_cast<std::int32_t>(setting.channels.size());
    for (const AudioInputChannel& channel : setting.channels) {
      WriteFlag(ar, channel.stereo);
      WriteFlag(ar, channel.used);
      ar << channel.partName;
    }
    return;
  }
  // Loaded channels are appended to the list, so a record that already holds some needs Reset
  // first.
  ar >> name;
  setting.monitor = ReadFlag(ar);
  ar >> setting.deviceName;
  // Nine bytes is the least an entry can take: two int32 flags make eight, and even an empty
  // string has a length byte. A count of 1000 thus needs 9000 bytes left in the archive.
  const DWORD count = ReadBoundedCount(ar, 9, "input channel list");
  for (DWORD i = 0; i < count; ++i) {
    AudioInputChannel channel;
    channel.stereo = ReadFlag(ar);
    channel.used = ReadFlag(ar);
    ar >> channel.partName;
    setting.channels.push_back(std::move(channel));
  }
}

void CInputAudioChInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring())
    ar << valid << mute << solo << monitor << volume;
  else
    ar >> valid >> mute >> solo >> monitor >> volume;
}

void CSettingInfosCurrent::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The switches go out as single bytes, unlike the int32 flags of the audio template.
    ar << switches.midiRecording << switches.audioRecording << switches.rightLeftIndication
       << switches.synthBalance << settingName << deviceName << channelCount;
    return;
  }
  ar >> switches.midiRecording >> switches.audioRecording >> switches.rightLeftIndication >>
      switches.synthBalance >> settingName >> deviceName >> channelCount;
}

void CSettingInfosCurrent::ResetSwitches(const std::string& name) {
  switches.Reset();
  settingName = name;
}

HRESULT DocumentParameters::Save(IStorage* storage) const {
  com::ComPtr<IStream> stream = CreateChildStream(storage, kDocParamsStream);
  if (!stream) return S_OK;
  return StoreArchive(stream.Get(), [&](CArchive& ar) { ar << mixerId; });
}

HRESULT DocumentParameters::Load(IStorage* storage) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, kDocParamsStream);
  if (!stream) return S_OK;
  // Read into a local first, so that a failed load leaves mixerId as it was.
  std::int32_t id = 0;
  const HRESULT hr = LoadArchive(stream.Get(), [&](CArchive& ar) { ar >> id; });
  if (SUCCEEDED(hr)) mixerId = id;
  return hr;
}

}  // namespace mixer
