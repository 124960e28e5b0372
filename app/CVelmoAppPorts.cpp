// CVelmoApp: the MIDI and audio ports of the device core, their stable identities, the
// default ports and the audio device configuration.
#include "app/CVelmoApp.h"

#include "app/AppStrings.h"
#include "app/settings/AudioDriverSettings.h"
#include "app/store/CShortcutGroup.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"

#include <algorithm>

namespace app {

namespace {

constexpr const char* kMidiSetup = "MIDI Setup";

// Input gives "MIDI Setup\In Driver", the section that holds the names of the selected ports under
// "0", "1" and so on.
std::string DriverSection(bool input) {
  return std::string(kMidiSetup) + (input ? "\\In Driver" : "\\Out Driver");
}

} // namespace

// One section holds two kinds of entry: a number gives a port name, and that name gives its GUID.
// Reading stops at the first missing number. A name whose GUID does not parse is left out and gets
// a new one if its device is found.
void CVelmoApp::ReadMidiPortDefaults(bool skipEnumeration, bool openPorts) {
  std::map<std::string, GUID> guids;
  for (int i = 0;; ++i) {
    const std::string name = m_profile.GetProfileString("MidiPortGuid", std::to_string(i).c_str());
    if (name.empty()) break;
    if (std::optional<GUID> id = com::ParseGuid(m_profile.GetProfileString("MidiPortGuid", name.c_str())))
      guids[name] = *id;
  }
  OpenMidiPorts(true, guids, skipEnumeration, openPorts);
  OpenMidiPorts(false, guids, skipEnumeration, openPorts);
  int n = 0;
  // Nothing removes a name from `guids`, so an unplugged device keeps its identity. Names are
  // renumbered from 0 without gaps because the reading loop ends at the first gap.
  for (const auto& [name, id] : guids) {
    m_profile.WriteProfileString("MidiPortGuid", std::to_string(n++).c_str(), name.c_str());
    m_profile.WriteProfileString("MidiPortGuid", name.c_str(), com::GuidToString(id).c_str());
  }
  // Only names are kept in the profile; SelectDefaultMidiDevices turns them into keys of the
  // current maps.
  m_defaultInputName = m_profile.GetProfileString(kMidiSetup, "Midi In Default Dev");
  m_defaultOutputName = m_profile.GetProfileString(kMidiSetup, "Midi Out Default Dev");
}

// Refills one map and opens the ports whose names were saved as selected. `guids` is shared by the
// input and output calls, so ports of the same name have the same GUID.
void CVelmoApp::OpenMidiPorts(bool input, std::map<std::string, GUID>& guids, bool skipEnumeration,
                              bool openPorts) {
  song::CMidiPortMap& map = input ? m_midiIn : m_midiOut;
  if (!m_core) return;
  if (input) CloseMidiInPorts();
  map.RemoveAll();
  // -1 means that no selection was ever saved, while 0 means that one was saved with no port open.
  // The two are treated differently below.
  const auto saved = static_cast<std::int32_t>(m_profile.GetProfileInt(kMidiSetup, input ? "In" : "Out", -1));
  std::vector<std::string> selected;
  for (std::int32_t i = 0; i < saved; ++i) {
    std::string name = m_profile.GetProfileString(DriverSection(input).c_str(), std::to_string(i).c_str());
    if (!name.empty()) selected.push_back(std::move(name));
  }
  if (skipEnumeration) return;
  LONG count = 0;
  if (FAILED(input ? m_core->GetMidiInCount(&count) : m_core->GetMidiOutCount(&count))) return;
  input ? m_core->SetMidiInPortCount(count) : m_core->SetMidiOutPortCount(count);
  for (LONG i = 0; i < count; ++i) {
    LPOLESTR wide = nullptr;
    // The returned string is freed here once converted. A device without a readable name is
    // skipped, but `i` still counts it, so deviceIndex keeps matching the core's numbering.
    if (FAILED(input ? m_core->GetMidiInName(i, &wide) : m_core->GetMidiOutName(i, &wide)) || !wide)
      continue;
    const std::string name = com::ToUtf8(wide);
    CoTaskMemFree(wide);
    bool isSelected = false;
    // With -1 saved, only device 0 takes the other branch; later devices are looked up in an empty
    // list and stay closed. With 0 saved, device 0 is looked up as well, so nothing opens.
    if (saved != -1 || i != 0) {
      const auto found = std::find_if(selected.begin(), selected.end(), [&](const std::string& s) {
        return EqualsIgnoringCase(s, name);
      });
      if (found != selected.end()) {
        // Each saved name is used up by one device. With two devices of the same name and one
        // saved entry, only the first is opened.
        selected.erase(found);
        isSelected = true;
      }
    } else {
      // Without a saved selection the first input is opened, no output.
      isSelected = input;
    }
    song::MidiPortSettings settings;
    settings.type = song::kPortTypeDevice;
    settings.name = name;
    settings.deviceIndex = i;
    settings.present = 1;
    // A name already known keeps its GUID; only a new one gets a fresh GUID, which
    // ReadMidiPortDefaults then writes to the profile.
    auto [entry, added] = guids.try_emplace(name);
    if (added) CoCreateGuid(&entry->second);
    settings.portClsid = entry->second;
    const std::uint16_t key = map.AddPort(std::make_unique<song::CMidiPort>(settings));
    // Key 0 means the map did not take the port, so there is no entry to mark as open.
    if (!key || !openPorts || !isSelected) continue;
    const HRESULT opened = input ? m_core->OpenMidiIn(i) : m_core->OpenMidiOut(i);
    if (FAILED(opened)) {
      // The port stays in the map without its open flag, and the loop goes on with the next
      // device.
      sys::MessageBox(kStrFailedToOpenPort, FormatString(kStrFailedToOpenPort, {name}), AppTitle(),
                      sys::MB_OK | sys::MB_ICONWARNING);
      continue;
    }
    // The map owns the port since AddPort, so it is found again by key. The flag set here tells
    // the close functions and SaveAudioIoSettings which ports are in use.
    for (const auto& [id, port] : map.Ports())
      if (id == key) port->Settings().open = 1;
  }
}

// Finds the ports to close by their flags, so it must run before the map is emptied. The flags
// themselves are not reset here.
void CVelmoApp::CloseMidiInPorts() {
  if (!m_core) return;
  for (const auto& [key, port] : m_midiIn.Ports())
    if (port->Settings().present && port->Settings().open) m_core->CloseMidiIn(port->Settings().deviceIndex);
}

void CVelmoApp::CloseMidiOutPorts() {
  if (!m_core) return;
  for (const auto& [key, port] : m_midiOut.Ports())
    if (port->Settings().present && port->Settings().open) m_core->CloseMidiOut(port->Settings().deviceIndex);
}

// Derives both maps from m_driver alone, so the driver settings must be up to date before the
// call.
void CVelmoApp::RebuildAudioPortMaps() {
  m_audioIn.RemoveAll();
  m_audioOut.RemoveAll();
  auto add = [](song::CAudioPortMap& map, std::uint32_t index, std::uint32_t channels,
                const std::string& name, bool enabled) {
    auto port = std::make_unique<song::CAudioPort>();
    port->record.channels = channels;
    port->record.index = index;
    port->record.name = name;
    port->record.present = 1;
    port->record.enabled = enabled;
    map.AddPort(std::move(port));
  };
  const audioengine::CAudioDevSettings& d = m_driver;
  // Each mask word covers 32 channels: channel 37 is bit 5 of word 1. A channel beyond the end of
  // the mask counts as disabled.
  auto bit = [](const std::vector<DWORD>& mask, LONG i) {
    const auto word = static_cast<std::size_t>(i / 32);
    return word < mask.size() && (mask[word] >> (i % 32) & 1) != 0;
  };
  switch (d.mode) {
    case 0:
      for (LONG i = 0; i < d.asioInChannels; ++i) add(m_audioIn, i, 2, d.asioDevice, bit(d.inMask, i));
      for (LONG i = 0; i < d.asioOutChannels; ++i) add(m_audioOut, i, 2, d.asioDevice, bit(d.outMask, i));
      break;
    case 1:
    case 2: {
      const bool wdm = d.mode == 2;
      const bool inputOn = wdm ? d.wdmInEnabled : d.waveInEnabled;
      const std::uint8_t inChannels = wdm ? d.wdmInChannels : d.waveInChannels;
      const std::string& inName = wdm ? d.wdmInDevice : d.mmeInDevice;
      const std::string& outName = wdm ? d.wdmOutDevice : d.mmeOutDevice;
      // A single input channel gives one mono port. The two output ports below are added whether
      // input is on or not.
      if (inputOn)
        for (std::uint32_t i = 0; i < inChannels; ++i) add(m_audioIn, i, inChannels == 1 ? 1 : 2, inName, true);
      add(m_audioOut, 0, 2, outName, true);
      add(m_audioOut, 1, 2, outName, true);
      break;
    }
    // Any other mode leaves both maps empty.
    default:
      break;
  }
}

// Tries the saved configuration first, then the setup sheet if a device answers, and otherwise
// turns audio off. In the middle case the result is the sheet's own, 0 when the user cancels.
int CVelmoApp::LoadAudioIoSettings() {
  audioengine::CAudioDriverItem item(m_coreAudio.Get(), &m_driver);
  if (item.OpenDevice(true)) {
    // Taken over before the rebuild, which reads m_driver and not the driver item.
    m_driver = item.Settings();
    RebuildAudioPortMaps();
    return 1;
  }
  // A device answers but the saved configuration does not work: the user chooses one.
  if (item.DeviceAvailable()) return m_shell.ShowAudioSetup(0);
  // No usable device: audio goes off.
  m_settings.audioMode &= ~1u;
  // Only bit 0 was cleared, so mode 3 becomes 2. SetUpCore gets here before the first song exists,
  // hence the null check.
  if (m_current) m_current->SetAudioMode(m_settings.audioMode);
  m_shell.CloseSplash();
  sys::MessageBox(kStrNoAudioDevice, AppString(kStrNoAudioDevice), AppTitle(), sys::MB_OK | sys::MB_ICONWARNING);
  return 0;
}

// Two open inputs are written as "0" and "1" with "In" set to 2. The count goes last because
// reading stops at it, so older entries with higher numbers are ignored.
void CVelmoApp::SaveAudioIoSettings() {
  for (bool input : {true, false}) {
    const song::CMidiPortMap& map = input ? m_midiIn : m_midiOut;
    int n = 0;
    for (const auto& [key, port] : map.Ports())
      if (port->Settings().present && port->Settings().open)
        m_profile.WriteProfileString(DriverSection(input).c_str(), std::to_string(n++).c_str(),
                                     port->Settings().name.c_str());
    m_profile.WriteProfileInt(kMidiSetup, input ? "In" : "Out", n);
  }
  SaveAudioDriverSettings(m_profile, m_driver);
  m_profile.WriteProfileInt("Audio Setup", "Mode", static_cast<INT>(m_settings.audioMode));
  m_profile.WriteProfileInt("Audio Setup", "Sample Rate", static_cast<INT>(m_settings.sampleRate));
  m_profile.WriteProfileString(kMidiSetup, "Midi In Default Dev", m_defaultInputName.c_str());
  m_profile.WriteProfileString(kMidiSetup, "Midi Out Default Dev", m_defaultOutputName.c_str());
}

void CVelmoApp::OnDeviceChange(std::uint32_t event, bool audioChanged) {
  // RefreshDevices empties the maps this save reads, so the selection has to be stored first to be
  // found again on reload.
  if (event == kDeviceRemoval || audioChanged) SaveAudioIoSettings();
  RefreshDevices(true, event, audioChanged);
}

// Ports are closed while their map entries still exist, then the maps are emptied and, with
// `reload`, filled again. Songs are refreshed last so that they get the final state.
void CVelmoApp::RefreshDevices(bool reload, std::uint32_t event, bool audioChanged) {
  const bool midiChanged = event == kDeviceArrival || event == kDeviceRemoval;
  if (midiChanged) {
    CloseMidiInPorts();
    m_midiIn.RemoveAll();
    CloseMidiOutPorts();
    m_midiOut.RemoveAll();
  }
  if (audioChanged) {
    m_audioIn.RemoveAll();
    m_audioOut.RemoveAll();
  }
  if (reload) {
    if (midiChanged) {
      ReadMidiPortDefaults(event == kDeviceRemoval, true);
      // The rebuilt ports are new objects, so the tone maps have to be applied to them again.
      if (m_store) hostmidi::ApplyToneMaps(m_store->ToneMaps(), m_midiOut);
    }
    if (audioChanged && m_coreAudio) LoadAudioIoSettings();
  }
  // Also runs without `reload`: the songs then take over the emptied maps and do not keep ports
  // that are closed.
  for (auto& session : m_songs) {
    if (midiChanged) session->doc->RefreshPortMaps(&m_midiOut, &m_midiIn);
    session->doc->RefreshAudioPortMaps();
  }
  if (midiChanged && m_current) m_current->SetSyncSettings(m_current->Player().sync);
}

// The song is stopped before its audio and ports are taken away. Passing false for `reload` leaves
// the maps empty, and the removal event together with the audio flag covers both kinds of port.
void CVelmoApp::OnSuspend() {
  if (m_current) m_current->StopAndWait();
  if (m_settings.audioMode & 1u) {
    m_settings.audioMode &= ~1u;
    if (m_current) m_current->SetAudioMode(m_settings.audioMode);
  }
  RefreshDevices(false, kDeviceRemoval, true);
}

// -1 stands for no port; with no output the tracks keep theirs. The input key belongs to the
// application's map, the output key to the current song's, so the two names are looked up in
// different maps.
void CVelmoApp::SetDefaultPorts(std::int32_t inputKey, std::int32_t outputKey) {
  m_defaultInput = inputKey;
  m_defaultOutput = outputKey;
  if (outputKey != -1 && m_current) {
    // Every MIDI track of the current song plays on the default output.
    song::SongLockHold hold(m_current->Lock(), song::CSongLock::Exclusive);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_current->GetTrackCount()); ++i) {
      const song::Position track = m_current->FindTrackPosition(i);
      song::SongTrackInfo info;
      // Tracks already on the port are passed over, so their track info is not written again.
      if (!m_current->GetTrackInfo(track, info) || info.kind != song::kTrackKindMidi || info.port == outputKey)
        continue;
      info.port = outputKey;
      m_current->SetTrackInfo(track, info, false);
    }
  }
  m_defaultInputName = PortName(&m_midiIn, inputKey, false);
  m_defaultOutputName = m_current ? PortName(m_current->MidiOutputPorts(), outputKey, false) : std::string();
}

void CVelmoApp::GetDefaultMidiDevices(std::int32_t& inputKey, std::int32_t& outputKey) const {
  inputKey = m_defaultInput;
  outputKey = m_defaultOutput;
}

// Matches the remembered names against the present ports. If several ports share a name the last
// one wins, and a name without a port gives -1.
void CVelmoApp::SelectDefaultMidiDevices() {
  std::int32_t input = -1, output = -1;
  for (const auto& [key, port] : m_midiIn.Ports())
    if (port->Settings().name == m_defaultInputName) input = key;
  if (m_current)
    for (const auto& [key, port] : m_current->MidiOutputPorts()->Ports())
      if (port->Settings().name == m_defaultOutputName) output = key;
  SetDefaultPorts(input, output);
}

// A one-way copy from m_settings into the block songs read through AppPlayerSettings. Changing the
// remote settings has no effect on that block until this runs, so both remote functions below call
// it before they use it.
void CVelmoApp::UpdatePlayerSettings() {
  song::PlayerSettings& p = m_playerSettings;
  const AppSettings& s = m_settings;
  p.thru.words[0] = s.thruEnable;
  p.thru.words[1] = s.thruChannel;
  p.filters.filters[0] = s.filterOut;
  p.filters.filters[1] = s.filterIn;
  p.filters.filters[2] = s.filterThru;
  p.sysEx.words[0] = s.sysExInBuffer;
  p.sysEx.words[1] = s.sysExOutBuffer;
  p.sysEx.words[2] = s.sysExInterval;
  p.sync.syncSource = static_cast<std::uint32_t>(s.sync.syncSource);
  p.sync.outputMode = static_cast<std::uint32_t>(s.sync.syncOutput);
  p.record.mode = s.recPlay.mode;
  p.record.type = s.recPlay.type;
  p.stepRecord.words[0] = s.recPlay.playDuringPrecount;
  p.stepRecord.words[1] = s.recPlay.precount;
  p.stepRecord.words[2] = s.recPlay.eventChase;
  p.audioMode = s.audioMode;
  p.sampleRate = s.sampleRate;
  p.remote.on = s.remote.enable > 0;
  p.remote.inputPort = static_cast<std::uint32_t>(s.remote.portKey);
  p.remote.channel = s.remote.channel;
  p.remote.assignments.assign(s.remote.assignments.begin(), s.remote.assignments.end());
}

void CVelmoApp::ToggleRemoteControl() {
  // Any value above 0 counts as on and becomes 0; 0 or less becomes 1.
  m_settings.remote.enable = m_settings.remote.enable > 0 ? 0 : 1;
  UpdatePlayerSettings();
  if (m_current) m_current->SetRemoteControlSettings(m_playerSettings.remote);
}

void CVelmoApp::SetRemoteControlSettings(const RemoteSettings& remote) {
  m_settings.remote = remote;
  UpdatePlayerSettings();
  if (m_current) m_current->SetRemoteControlSettings(m_playerSettings.remote);
}

// Restarts audio and leaves the stored mode alone: with mode 3 the song gets 2, then 3. If bit 0
// is clear, both calls pass the same value.
void CVelmoApp::ToggleAudioMode() {
  if (!m_current) return;
  m_current->SetAudioMode(m_settings.audioMode & ~1u);
  m_current->SetAudioMode(m_settings.audioMode);
}

void CVelmoApp::ToggleAudioMode(std::uint32_t bits) {
  if (!m_current) return;
  const std::uint32_t old = m_settings.audioMode;
  const std::uint32_t mode = (old & bits) ? old & ~bits : old | bits;
  // A mode with bit 0 clear is accepted even if the song refuses it. From 2 with `bits` 1 the song
  // is asked for 3; if that fails for good, 2 is kept.
  bool accepted = m_current->SetAudioMode(mode) || !(mode & 1u);
  // The song could not switch audio on: the user picks a working device on the audio setup
  // and the song is asked again; cancelled or refused once more, audio stays off.
  if (!accepted && m_shell.ShowAudioSetup(0) && m_current) accepted = m_current->SetAudioMode(mode);
  m_settings.audioMode = accepted ? mode : old & ~1u;
}

void CVelmoApp::SwitchAudioOff() {
  if (!m_current || !(m_settings.audioMode & 1u)) return;
  m_settings.audioMode &= ~1u;
  m_current->SetAudioMode(m_settings.audioMode);
}

// Only Close is handled here, through the shell's own exit path, and it always reports true; other
// commands return what the shell answers.
bool CVelmoApp::RunFrameCommand(pluginhost::FrameCommand command) {
  if (command != pluginhost::FrameCommand::Close) return m_shell.RunFrameCommand(command);
  m_shell.CloseMainFrame();
  return true;
}

// `count` is written only on success, so a caller must check the result before using it.
HRESULT CVelmoApp::CoreDeviceCount(DWORD* count) {
  if (!m_coreAudio || !count) return E_FAIL;
  LONG n = 0;
  if (FAILED(m_coreAudio->GetEffectCount(&n))) return E_FAIL;
  *count = static_cast<DWORD>(n);
  return S_OK;
}

// The port number is unsigned here, so the internal -1 for no default is reported as 0.
DWORD CVelmoApp::DefaultMidiOutputPort() {
  return m_defaultOutput < 0 ? 0 : static_cast<DWORD>(m_defaultOutput);
}

} // namespace app
