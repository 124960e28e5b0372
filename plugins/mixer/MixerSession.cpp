/*
 * Connects the mixer controller to one player and stands between it, the host and the document's
 * windows. ConnectServices collects the host's interfaces, builds the controller with this session
 * as its owner and reads the ports; ReleaseServices undoes that. Unit operations look up a unit by
 * kind and index, change it, then ask for a redraw and, where inputs are concerned, notify the
 * host. Played control changes reach units through the port map, which its own mutex guards
 * because the player thread reads it while the UI thread edits it.
 */
#include "plugins/mixer/MixerSession.h"

#include "plugins/mixer/ControlChangeWalk.h"

#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/Profile.h"
#include "platform/registry/Registry.h"
#include "player/TaskMemory.h"

#include <algorithm>

namespace mixer {

namespace {

constexpr const char* kDatabaseManagerKey = "Software\\Corvane\\Zolm\\DatabaseManager";

}  // namespace

void MixerOptions::Load() {
  const registry::Profile profile;
  const char* section = "AudioMix Setup";
  prmInsIntvl = static_cast<int>(profile.GetProfileInt(section, "PrmInsIntvl", prmInsIntvl));
  knobOp = static_cast<int>(profile.GetProfileInt(section, "KnobOp", knobOp));
  pairOp = static_cast<int>(profile.GetProfileInt(section, "PairOp", pairOp));
  // Stored as a plain switch: 3 becomes 1 and 0 stays 0.
  levelMeter = static_cast<int>(profile.GetProfileInt(section, "LevelMeter", levelMeter)) > 0 ? 1 : 0;
}

MixerSession::MixerSession(MixerViewSink* views, std::string moduleFolder)
    : m_views(views), m_moduleFolder(std::move(moduleFolder)) {
  m_options.Load();
  // Sized once for the most CH units a document allows, so that no block waits on a resize.
  m_translator.Prepare(static_cast<std::size_t>(m_parameters.maxInputUnitCount));
}

MixerSession::~MixerSession() { ReleaseServices(); }

HRESULT MixerSession::ConnectServices(IUnknown* player) {
  ReleaseServices();
  if (!player || FAILED(player->QueryInterface(IHostDevices::kIid, m_hostDevices.PutVoid())))
    return E_FAIL;
  // The results of this call and of the IMPPorts query are ignored: the mixer also runs without a
  // device database or song ports, and the methods that need the song ports check for null.
  GetDeviceDatabase(player);
  player->QueryInterface(IMPPorts::kIid, m_songPorts.PutVoid());
  try {
    // m_mixer is set before CreateEngine runs, so calls the controller makes back into this
    // session during set-up already find it.
    m_mixer = std::make_unique<CMixer>();
    if (FAILED(m_mixer->CreateEngine(*this))) {
      m_mixer.reset();
      return E_FAIL;
    }
    if (FAILED(player->QueryInterface(IMixerHost::kIid, m_mixerHost.PutVoid()))) return E_FAIL;
    // m_mixerHost is still null while CreateEngine runs, so a port refresh during set-up finds no
    // host; both sides are therefore read again here.
    RefreshPortSet(kOutputSide);
    RefreshPortSet(kInputSide);
    ApplyMeters();
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  return S_OK;
}

void MixerSession::ReleaseServices() {
  // The controller goes first, because its units may still call back into this session, for
  // example to remove an automation port, and need the interfaces cleared below.
  m_mixer.reset();
  m_songPorts = nullptr;
  m_mixerHost = nullptr;
  // Only a database this session opened is terminated, and before its reference is dropped; the
  // song's own database is just let go.
  if (m_database && m_ownsDatabase) m_database->Terminate();
  m_database = nullptr;
  m_ownsDatabase = false;
  m_hostDevices = nullptr;
}

bool MixerSession::GetDeviceDatabase(IUnknown* player) {
  void* songDatabase = nullptr;
  if (m_hostDevices && SUCCEEDED(m_hostDevices->GetDeviceDatabase(&songDatabase)) && songDatabase) {
    // The host hands its database without a reference; the session keeps one of its own.
    m_database = com::ComPtr<IDeviceDatabase>(static_cast<IDeviceDatabase*>(songDatabase));
    m_ownsDatabase = false;
    return true;
  }
  if (m_database) return false;
  const std::vector<std::string> managers = registry::SubkeyNames(HKEY_LOCAL_MACHINE, kDatabaseManagerKey);
  if (managers.empty()) return false;
  // The name of the first subkey is itself the class id of the manager to create; a name that does
  // not parse as a GUID ends the search.
  const std::optional<GUID> classId = com::ParseGuid(managers.front());
  if (!classId) return false;
  com::ComPtr<IDeviceDatabase> database;
  if (FAILED(CoCreateInstance(*classId, nullptr, CLSCTX_INPROC_SERVER, IDeviceDatabase::kIid,
                              database.PutVoid())) ||
      !database || FAILED(database->Initialize(player)))
    return false;
  // Stored only after Initialize succeeded, so a failed attempt leaves the members unchanged.
  m_database = database;
  m_ownsDatabase = true;
  return true;
}

void MixerSession::RefreshPortSet(PortSide side) { m_ports.Refresh(m_mixerHost.Get(), side); }

void MixerSession::ApplyPortAvailability() {
  if (m_mixer) m_ports.ApplyAvailability(*m_mixer);
}

void MixerSession::NotifyHostInputChanged(LONG index) {
  if (!m_mixerHost) return;
  m_mixerHost->OnInputsChanged(2, static_cast<DWORD>(index));
  // Flipping the lowest bit gives the pair partner: 4 and 5 name each other. -1 stands for all
  // inputs and has no partner to report.
  if (index != -1) m_mixerHost->OnInputsChanged(2, static_cast<DWORD>(index ^ 1));
}

DWORD MixerSession::GetEffectCount() const {
  DWORD count = 0;
  // No host and a failing call both count as an empty list, so loops over the effects simply do
  // not run.
  return m_mixerHost && SUCCEEDED(m_mixerHost->GetDeviceCount(&count)) ? count : 0;
}

namespace {

// The host's insert-effect record, asked without the name.
struct EffectRecord {
  // GetDeviceInfo fills this record through a plain pointer, so the order and size of the fields
  // must match what the host writes.
  GUID classId;
  DWORD flags;
};

}  // namespace

GUID MixerSession::GetEffectInfo(DWORD index, BOOL* flag) const {
  EffectRecord record{};
  // On failure the result is an all-zero GUID and *flag is left as the caller set it.
  if (!m_mixerHost || FAILED(m_mixerHost->GetDeviceInfo(index, &record, 0))) return GUID{};
  if (flag) *flag = (record.flags & 0x80000000u) ? 1 : 0;
  return record.classId;
}

int MixerSession::FindEffect(const GUID& classId) const {
  const DWORD count = GetEffectCount();
  for (DWORD i = 0; i < count; ++i) {
    EffectRecord record{};
    // An entry that cannot be read is skipped rather than ending the search, and the first match
    // wins.
    if (m_mixerHost && SUCCEEDED(m_mixerHost->GetDeviceInfo(i, &record, 0)) && record.classId == classId)
      return static_cast<int>(i);
  }
  return -1;
}

int MixerSession::InputUnitCount() const { return static_cast<int>(m_parameters.inputUnitCount); }
int MixerSession::MaxInputUnitCount() const { return static_cast<int>(m_parameters.maxInputUnitCount); }
void MixerSession::SetInputUnitCount(int count) { m_parameters.inputUnitCount = count; }

LONG MixerSession::FirstAvailablePort(PortSide side) const { return m_ports.FirstAvailable(side); }
PortSetInfo MixerSession::PortSet(PortSide side) const { return m_ports.Info(side); }

void MixerSession::PostUpdate(int code, int index) {
  // Without a view sink the request is dropped silently.
  if (m_views) m_views->PostUpdate(code, index);
}

void MixerSession::ShowMessage(const char* text) {
  if (m_views) m_views->ShowMessage(text);
}

void MixerSession::OnMixerSetup() {
  // Units may have been created anew by the set-up, and OnUnitsReplacing cleared the map before
  // that, so it is built again from the current controller.
  RebuildRemoteMap();
  RefreshPortSet(kOutputSide);
  RefreshPortSet(kInputSide);
}

void MixerSession::RebuildRemoteMap() {
  if (m_mixer) m_remoteMap.Init(*m_mixer, m_moduleFolder + "amixrc.stg", MidiPorts());
}

std::vector<MidiPortName> MixerSession::MidiPorts() const {
  std::vector<MidiPortName> ports;
  MPPORTLIST list{};
  if (!m_songPorts || FAILED(m_songPorts->MPGetPorts(FALSE, &list))) return ports;
  for (DWORD i = 0; i < list.cPorts && list.pPorts; ++i) {
    const MPPORTINFO& port = list.pPorts[i];
    ports.push_back({port.dwPortID, port.pszName ? com::ToUtf8(port.pszName) : std::string()});
    // Each name is task memory of its own and is freed after its copy; the array that holds the
    // pointers goes last.
    player::TaskFree(port.pszName);
  }
  player::TaskFree(list.pPorts);
  return ports;
}

// ---- Automation ------------------------------------------------------------------------

HRESULT MixerSession::RegisterAutomationPort(DWORD* portId, GUID* identity, const std::wstring& name) {
  if (!m_songPorts) return E_NOTIMPL;
  // MPGetPortInfo takes the address of the name pointer, so the name is passed as a task memory
  // copy, and whatever pointer is there after the call is freed.
  OLECHAR* text = player::TaskStrDup(name);
  if (!text) return E_OUTOFMEMORY;
  const HRESULT hr = m_songPorts->MPGetPortInfo(portId, identity, &text);
  player::TaskFree(text);
  return hr;
}

HRESULT MixerSession::RemoveAutomationPort(DWORD portId) {
  return m_songPorts ? m_songPorts->MPRemovePort(portId) : E_NOTIMPL;
}

void MixerSession::MapPortToUnit(DWORD portId, CMixerUnit* unit) {
  std::lock_guard guard(m_unitsByPortLock);
  // Assignment through operator[] also replaces the unit of a port that is already mapped.
  m_unitsByPort[portId] = unit;
}

void MixerSession::UnmapPort(DWORD portId) {
  std::lock_guard guard(m_unitsByPortLock);
  m_unitsByPort.erase(portId);
}

HRESULT MixerSession::ApplyTrackControlChanges(IMPEventList* list, bool& applied) {
  if (!list) return E_POINTER;
  // Held for the whole walk, so no unit can be unmapped between its lookup and ApplyEvent. The
  // mutex is not recursive: ApplyEvent must not lead back to MapPortToUnit or UnmapPort on this
  // thread.
  std::lock_guard guard(m_unitsByPortLock);
  return ForEachControlChange(list, [&](const tagMPEVENT& event, DWORD) {
    auto unit = m_unitsByPort.find(event.dwPortID);
    if (unit == m_unitsByPort.end() || !unit->second) return;
    unit->second->ApplyEvent(event);
    // Only ever set to true here, so the caller must start it at false.
    applied = true;
  });
}

// ---- Unit operations -------------------------------------------------------------------

void MixerSession::SetUnitInput(int kind, int index, LONG input, int shared) {
  CMixerUnit* unit = m_mixer ? m_mixer->FindUnit(kind, index) : nullptr;
  if (!m_mixer) return;
  // A locked unit keeps its input, yet the notice and the redraw below still follow, so the window
  // shows the value that really holds.
  if (unit && !unit->IsLocked(kLockInput)) unit->SetInput(input, shared, true);
  if (kind == kUnitCh) NotifyHostInputChanged(index);
  PostUpdate(kind, -1);
}

void MixerSession::SetUnitInputOn(int kind, int index, bool on) {
  CMixerUnit* unit = m_mixer ? m_mixer->FindUnit(kind, index) : nullptr;
  if (!m_mixer) return;
  if (unit && !unit->IsLocked(kLockInputOn)) unit->SetInputOn(on);
  if (kind == kUnitCh) NotifyHostInputChanged(index);
  // Index -1 redraws all units of this kind, not just the changed one.
  PostUpdate(kind, -1);
}

void MixerSession::SetUnitFader(int kind, int index, int value, bool refresh) {
  if (!m_mixer) return;
  if (CMixerUnit* unit = m_mixer->FindUnit(kind, index)) unit->SetFader(value);
  // A caller that passes `refresh` as false gets no redraw from here, though the fader value is
  // set all the same.
  if (refresh) PostUpdate(kind, index);
}

void MixerSession::SetUnitMute(int kind, int index, bool on) {
  if (!m_mixer) return;
  if (CMixerUnit* unit = m_mixer->FindUnit(kind, index)) unit->SetMute(on, true);
  PostUpdate(kind, index);
}

void MixerSession::SetUnitSolo(int kind, int index, bool on) {
  if (!m_mixer) return;
  if (CMixerUnit* unit = m_mixer->FindUnit(kind, index)) unit->SetSolo(on, true);
  PostUpdate(kind, index);
}

int MixerSession::SetUnitLink(int kind, int index, bool on, bool refreshAll) {
  if (!m_mixer) return 0;
  const int result = m_mixer->SetLink(kind, index, on);
  // CH units notify the host even when SetLink returns 0; other kinds do so only on a nonzero
  // result.
  if (result || kind == kUnitCh) NotifyHostInputChanged(index);
  if (refreshAll)
    PostUpdate(kAllUnitKinds, -1);
  else
    PostUpdate(kind, index);
  return result;
}

void MixerSession::SetUnitInputMeter(int kind, int index, bool on) {
  if (!m_mixer) return;
  // The meter point is inverted against the switch: 0 when the input meter is on, 1 when it is
  // off.
  if (CMixerUnit* unit = m_mixer->FindUnit(kind, index)) unit->SetMeterPoint(on ? 0 : 1);
  PostUpdate(kind, index);
}

void MixerSession::SetMeterKind(int kinds, bool on) {
  // Only the bits in `kinds` change: from mask 5, switching 2 on gives 7, and switching 4 off
  // gives 1.
  m_meterKindMask = on ? (m_meterKindMask | kinds) : (m_meterKindMask & ~kinds);
  ApplyMeters();
}

void MixerSession::ApplyMeters() {
  // With the levelMeter option off the engine gets 0, but m_meterKindMask is kept, so switching
  // the option on and calling this again brings the same kinds back.
  if (m_mixer) m_mixer->SetMeterTypes(m_options.levelMeter ? m_meterKindMask : 0);
}

}  // namespace mixer
