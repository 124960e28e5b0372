// The document's side of the track map's pushes into the mixing engine: audio groups to the
// controller's CH units, the master part to the MASTER, the part meters from the engine's
// peaks, the master volume message to the control track's device, and the effects in the
// insert slots of the units that play the parts.
#include "plugins/mixer/CNerbMixerDocument.h"

#include "plugins/mixer/CMixer.h"

#include <algorithm>

namespace mixer {

namespace {

// Counts the closing 0xF7 but not a leading 0xF0, which the data array does not contain.
constexpr std::size_t kMasterVolumeLength = 7;

}  // namespace

// The unit is looked up before anything is set, so a push to a channel without a CH unit, or with
// no mixer at all, does nothing. The switches arrive as int and any nonzero value means on.
void CNerbMixerDocument::SetEngineChannel(int channel, EngineSetting setting, int value) {
  CMixer* mixer = m_session.Mixer();
  CMixerUnit* unit = mixer ? mixer->FindUnit(kUnitCh, channel) : nullptr;
  if (!unit) return;
  switch (setting) {
    case EngineSetting::Mute:
      m_session.SetUnitMute(kUnitCh, channel, value != 0);
      break;
    case EngineSetting::Solo:
      m_session.SetUnitSolo(kUnitCh, channel, value != 0);
      break;
    case EngineSetting::Volume:
      m_session.SetUnitFader(kUnitCh, channel, value, true);
      break;
    // The wanted value is reduced to 0 or 1 before the comparison, so a value of 2 matches a
    // switch that is already on and no call is made.
    case EngineSetting::Monitor:
      // A unit whose input switch the user locked keeps it.
      if (!(unit->GetLocks() & kLockInputOn) && unit->GetInputOn() != (value ? 1 : 0))
        m_session.SetUnitInputOn(kUnitCh, channel, value != 0);
      break;
  }
}

// Only mute and volume reach the MASTER; a solo or monitor setting passes through without effect.
void CNerbMixerDocument::SetMasterBus(EngineSetting setting, int value) {
  if (setting == EngineSetting::Mute)
    m_session.SetUnitMute(kUnitMaster, 0, value != 0);
  else if (setting == EngineSetting::Volume)
    m_session.SetUnitFader(kUnitMaster, 0, value, true);
}

bool CNerbMixerDocument::ReadChannelPeaks(int channel, int& left, int& right) {
  const CMixer* mixer = m_session.Mixer();
  return mixer && mixer->ReadChannelPeaks(channel, left, right);
}

bool CNerbMixerDocument::ReadMasterPeaks(int& left, int& right) {
  const CMixer* mixer = m_session.Mixer();
  return mixer && mixer->ReadMasterPeaks(left, right);
}

// A negative channel selects the MASTER, others the CH unit of that number: -1 reads MASTER 0, 3
// reads CH 3. When the unit is missing the result is false and values keeps what the caller had in
// it.
bool CNerbMixerDocument::ReadEngineValues(int channel, EngineValues& values) {
  const CMixer* mixer = m_session.Mixer();
  const CMixerUnit* unit = !mixer ? nullptr : channel < 0 ? mixer->FindUnit(kUnitMaster, 0) : mixer->FindUnit(kUnitCh, channel);
  if (!unit) return false;
  values = {unit->GetMute(), unit->GetSolo(), unit->GetFader()};
  return true;
}

// The clamped level is stored before the mixer is looked at, so a result of 0 means that no fader
// was moved, not that the setting was lost. A value of 200 is stored and sent as 127. The document
// lock covers only the store and is released before the session is called.
int CNerbMixerDocument::SetInternalSynthBalance(int value) {
  const int level = std::clamp(value, 0, 127);
  {
    sys::CriticalSectionLock lock(DocumentLock());
    m_currentSettings.switches.synthBalance = static_cast<BYTE>(level);
  }
  // The soft synthesizer plays into the first audio input and the one linked with it.
  CMixer* mixer = m_session.Mixer();
  if (!mixer || !mixer->FindUnit(kUnitCh, 0)) return 0;
  m_session.SetUnitFader(kUnitCh, 0, level, true);
  const int partner = mixer->GetLinkedPartnerIndex(kUnitCh, 0);
  if (partner >= 0) m_session.SetUnitFader(kUnitCh, partner, level, true);
  return 1;
}

int CNerbMixerDocument::GetPartLevel(int kind, int index) {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_trackMap.GetPartLevel(kind, index);
}

int CNerbMixerDocument::GetAudioLevels(int kind, int index, int& left, int& right) {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_trackMap.GetAudioPartLevels(kind, index, left, right);
}

int CNerbMixerDocument::GetMasterLevel() {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_trackMap.GetMasterLevel();
}

// Finds the unit in two steps: the part gives its audio group, and the group's channelWord gives
// the CH number. An unknown kind or a missing part leaves -1, which ends in nullptr.
CMixerUnit* CNerbMixerDocument::AudioPartUnit(int kind, int index) {
  int group = -1;
  {
    sys::CriticalSectionLock lock(DocumentLock());
    if (kind == kPlayAudioPart) {
      if (const CPlayAudioPartInfo* part = m_trackMap.GetPlayAudioPart(index)) group = part->group;
    } else if (kind == kRecAudioPart) {
      if (const CRecAudioPartInfo* part = m_trackMap.GetRecAudioPart(index)) group = part->group;
    }
    // From here on the variable holds a channel number instead of a group index. Both are read
    // under the same lock, so they belong to the same state of the track map.
    group = group >= 0 ? m_trackMap.GetAudioGroup(group).channelWord : -1;
  }
  CMixer* mixer = m_session.Mixer();
  return mixer && group >= 0 ? mixer->FindUnit(kUnitCh, group) : nullptr;
}

CMixerUnit* CNerbMixerDocument::MasterUnit() {
  CMixer* mixer = m_session.Mixer();
  return mixer ? mixer->FindUnit(kUnitMaster, 0) : nullptr;
}

// A negative effectIndex empties the slot by setting a default descriptor; otherwise the effect's
// class id is looked up, and an empty id is refused before the unit is touched.
int CNerbMixerDocument::SetUnitInsert(CMixerUnit& unit, int slot, int effectIndex) {
  if (slot < 0 || slot >= kInsertSlots) return 0;
  InsertSlotDescriptor descriptor;
  if (effectIndex >= 0) {
    descriptor.classId = m_session.GetEffectInfo(static_cast<DWORD>(effectIndex), nullptr);
    if (descriptor.classId == GUID{}) return 0;
    descriptor.enabled = 1;
    descriptor.effectIndex = effectIndex;
  }
  unit.SetInsert(slot, descriptor);
  m_session.SetModified(true);
  // Success is judged by what the slot holds afterwards: nothing after a removal, or an insert
  // with the requested class id after a load.
  const CInsertSlot* held = unit.GetInsert(slot);
  return effectIndex < 0 ? held == nullptr : held != nullptr && held->ClassId() == descriptor.classId;
}

// Sends the universal real-time master volume message. Its level has a low and a high 7-bit half;
// the low one is fixed at 0 and the effective volume goes into the high one, so a volume of 100
// gives 7F 7F 04 01 00 64 F7.
void CNerbMixerDocument::SendMasterVolume(DWORD port) {
  // Built in place: the player thread re-sends it too.
  BYTE data[kMasterVolumeLength] = {0x7F, 0x7F, 0x04, 0x01, 0x00, m_volumes.EffectiveMasterVolume(m_trackMap), 0xF7};
  tagMPEVENT event{};
  event.eStatus = MPSYS_EX1;
  event.dwPortID = port;
  event.dwSize = sizeof data;
  // The event points at the array on this stack frame, so the pointer is valid only until this
  // method returns.
  event.pData = data;
  SendEvents(event, MPSENDTOPORT);
}

}  // namespace mixer
