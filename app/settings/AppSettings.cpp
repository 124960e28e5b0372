/*
 * Moves the program-wide settings between the profile and AppSettings. Reading has two steps:
 * ReadStartupSettings takes the audio mode and the SysEx values, LoadSettings the others.
 * SaveMidiSettings writes the SysEx values along with the later ones, so both reads must come
 * before it, or the struct's defaults replace what the user had stored. Ports are stored by name
 * but held as device numbers or map keys; FindPortByName and PortName translate between the two.
 */
#include "app/settings/AppSettings.h"

#include "app/store/CShortcutGroup.h"
#include "engine/audio/CAudioDriverItem.h"
#include "platform/registry/Registry.h"
#include "song/CMidiPortMap.h"

#include <algorithm>

namespace app {

namespace {

// Taken as a whole when LoadSettings finds no remote "Enable" value or a negative one. The length
// must match the twelve slots reserved there.
constexpr std::uint16_t kDefaultRemoteAssignments[12] = {
    0x7FFF, 0x7FFF, 0x7FFF, 0x7F72, 0x7F73, 0x7F77, 0x7F76, 0x7F75, 0x7F74, 0x7FFF, 0x7FFF, 0x7FFF};

/// A stored value that is negative as 32 bits counts as missing: compared unsigned, it would
/// pass any lower limit as a size of gigabytes.
std::uint32_t ReadSize(const registry::Profile& p, const char* section, const char* key,
                       std::uint32_t fallback) {
  const UINT value = p.GetProfileInt(section, key, static_cast<INT>(fallback));
  // For "In Buffer", a stored 0xFFFFFFFF is -1 as 32 bits and gives the fallback 8192, while a
  // stored 100 passes here and is raised to 8192 by AtLeast.
  return static_cast<std::int32_t>(value) < 0 ? fallback : value;
}

std::uint32_t AtLeast(std::uint32_t value, std::uint32_t minimum) {
  return value < minimum ? minimum : value;
}

} // namespace

std::int32_t FindPortByName(const song::CMidiPortMap* map, const std::string& name,
                            bool deviceNumber) {
  if (!map) return -1;
  // The first match in the map's order wins when two ports share a name.
  for (const auto& [key, port] : map->Ports())
    if (EqualsIgnoringCase(port->Settings().name, name))
      return deviceNumber ? port->Settings().deviceIndex : key;
  return -1;
}

std::string PortName(const song::CMidiPortMap* map, std::int32_t value, bool byDeviceNumber) {
  if (!map) return {};
  for (const auto& [key, port] : map->Ports())
    if ((byDeviceNumber ? port->Settings().deviceIndex : std::int32_t{key}) == value)
      return port->Settings().name;
  // Reached when no port carries the value, as after a lookup that failed with -1.
  // SaveMidiSettings takes the empty name as a sign to leave the stored one alone.
  return {};
}

void ReadStartupSettings(const registry::Profile& p, AppSettings& s) {
  s.audioMode = p.GetProfileInt("Audio Setup", "Mode", 1);
  s.sysExInBuffer = AtLeast(ReadSize(p, "SysEx", "In Buffer", 8192), 8192);
  s.sysExOutBuffer = AtLeast(ReadSize(p, "SysEx", "Out Buffer", 8192), 512);
  s.sysExInterval = ReadSize(p, "SysEx", "Interval", 100);
}

void LoadSettings(const registry::Profile& p, AppSettings& s, const song::CMidiPortMap* inputs,
                  const song::CMidiPortMap* outputs, const std::string& tempFolder) {
  s.sampleRate = audioengine::NormalizeSampleRate(p.GetProfileInt("Audio Setup", "Sample Rate", 44100));
  s.defaultFile = p.GetProfileString("Settings", "Default File");
  s.followPlayback = p.GetProfileInt("Settings", "Follow PlayBack", 0) != 0;
  s.clickMonitor = p.GetProfileInt("Settings", "Click Monitor", 0);
  // The limit is applied before rounding down to a multiple of 4096. As 8192 is itself such a
  // multiple, the result cannot fall below it: 10000 becomes 8192 and 20000 becomes 16384.
  s.diskSample = AtLeast(p.GetProfileInt("Audio Setup", "Disk Sample", 32768), 8192) / 4096 * 4096;
  s.diskBuffers = AtLeast(p.GetProfileInt("Audio Setup", "Disk Buffers", 2), 2);
  s.interpolation = p.GetProfileInt("Audio Setup", "Interpolation", 0);
  s.midiToAudioDelay = p.GetProfileInt("Audio Setup", "Midi To Audio Delay", 0);

  // Emptied first, so that loading again does not append to the old list. The keys count up from
  // "0" and the first empty one ends the list: with only "0" and "2" stored, just "0" is loaded.
  s.waveEditors.clear();
  for (int i = 0;; ++i) {
    std::string path = p.GetProfileString("Wave Editor", std::to_string(i).c_str());
    if (path.empty()) break;
    s.waveEditors.push_back(std::move(path));
  }
  // With no editor in the profile, a machine-wide registry entry may supply a single one, provided
  // its text is not empty and is shorter than 260 bytes.
  if (s.waveEditors.empty()) {
    std::optional<std::string> installed =
        registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Ressa\\Wave Editor\\Vrex", "");
    if (installed && !installed->empty() && installed->size() < 260)
      s.waveEditors.push_back(std::move(*installed));
  }
  s.selectedWaveEditor = p.GetProfileInt("Wave Editor", "Select WaveEditor", 0);

  s.thruEnable = p.GetProfileInt("Thru", "Enable", 0);
  s.thruChannel = p.GetProfileInt("Thru", "Ch", 0);
  s.filterOut = p.GetProfileInt("Filter", "Out", 0);
  s.filterIn = p.GetProfileInt("Filter", "In", 0);
  s.filterThru = p.GetProfileInt("Filter", "Thru", 0);

  MetronomeSettings& m = s.metronome;
  // The profile value arrives unsigned, so the default -1 is 0xFFFFFFFF until the cast makes it -1
  // again.
  m.port = static_cast<std::int32_t>(p.GetProfileInt("Metronome", "Driver", -1));
  m.channel = p.GetProfileInt("Metronome", "Ch", 9);
  m.hiNote = static_cast<std::uint8_t>(p.GetProfileInt("Metronome", "Hi Note", 22));
  m.hiVelocity = static_cast<std::uint8_t>(p.GetProfileInt("Metronome", "Hi Velocity", 100));
  m.loNote = static_cast<std::uint8_t>(p.GetProfileInt("Metronome", "Lo Note", 21));
  m.loVelocity = static_cast<std::uint8_t>(p.GetProfileInt("Metronome", "Lo Velocity", 80));
  m.audioClick = p.GetProfileInt("Metronome", "AudioClick", 1);
  m.audioClickLevel = static_cast<std::uint8_t>(p.GetProfileInt("Metronome", "AudioClickLv", 100));

  RecordPlaySettings& r = s.recPlay;
  r.mode = p.GetProfileInt("RecPlay", "Rec Mode", 0);
  // An out-of-range mode or type returns to 0 instead of the nearest limit, so a stored type of 7
  // becomes 0, not 3.
  if (r.mode > 1) r.mode = 0;
  r.type = p.GetProfileInt("RecPlay", "Rec Type", 0);
  if (r.type > 3) r.type = 0;
  r.precount = p.GetProfileInt("RecPlay", "Precount", 0);
  r.playDuringPrecount = p.GetProfileInt("RecPlay", "Play during precount", 4);
  r.eventChase = p.GetProfileInt("RecPlay", "Event Chase", 0);
  r.keyboardVelocity = p.GetProfileInt("RecPlay", "Keyboard Vel", 0);
  r.fileName = p.GetProfileString("RecPlay", "FileName");
  // The folder comes from the caller at each load, not from the profile.
  r.folder = tempFolder;
  r.cleared[0] = r.cleared[1] = 0;

  s.sync.syncSource = static_cast<LONG>(p.GetProfileInt("Sync", "Sync Mode", 0));
  // Sync ports are looked up as device numbers and the remote port below as a key. The flag given
  // to PortName when saving must agree, or the number would be turned into another port's name.
  s.sync.syncInPort = FindPortByName(inputs, p.GetProfileString("Sync", "In Drv"), true);
  s.sync.syncOutPort = FindPortByName(outputs, p.GetProfileString("Sync", "Out Drv"), true);
  s.sync.syncOutput = static_cast<LONG>(p.GetProfileInt("Sync", "Master Mode", 0));
  s.sync.offsetWord = 0;
  s.sync.offsetSubFrames = 0;
  const UINT frame = p.GetProfileInt("Sync", "MTC Frame", 3);
  // Values above 3 end at 3; since the comparison is unsigned, a stored -1 does too.
  s.mtcFrame = static_cast<std::uint8_t>(frame > 3 ? 3 : frame);

  RemoteSettings& rc = s.remote;
  // The remote control listens on an input: its stored device name names an input port.
  rc.portKey = FindPortByName(inputs, p.GetProfileString("Remote", "Driver"), false);
  rc.channel = p.GetProfileInt("Remote", "Ch", 0);
  rc.enable = static_cast<std::int32_t>(p.GetProfileInt("Remote", "Enable", -1));
  // Sized before either branch, because both the copy and the indexed loop write into existing
  // slots.
  rc.assignments.assign(12, 0);
  // Negative means that no choice was stored. If the value is still negative when saved, it is
  // written that way, and the next load takes the default table again, whatever "Ctrl" values
  // stand beside it.
  if (rc.enable < 0) {
    std::copy(std::begin(kDefaultRemoteAssignments), std::end(kDefaultRemoteAssignments),
              rc.assignments.begin());
  } else {
    // A missing "Ctrl" entry yields 0xFFFF, the low 16 bits of the default -1.
    for (int i = 0; i < 12; ++i)
      rc.assignments[i] = static_cast<std::uint16_t>(
          p.GetProfileInt("Remote", ("Ctrl" + std::to_string(i)).c_str(), -1));
  }
  // The mixer the user chose on the audio setup; the mixer plug-in when none was stored.
  s.defaultAudioMixer = p.GetProfileString("Settings", "Default Audio Mixer");
  if (s.defaultAudioMixer.empty()) s.defaultAudioMixer = kDefaultAudioMixerClsid;
}

void SaveMidiSettings(registry::Profile& p, const AppSettings& s, const song::CMidiPortMap* inputs,
                      const song::CMidiPortMap* outputs) {
  // The cast to a signed value keeps all 32 bits, so a port of -1, passed here as 0xFFFFFFFF, is
  // stored as -1 and loads as -1.
  auto put = [&](const char* section, const char* key, std::uint32_t value) {
    p.WriteProfileInt(section, key, static_cast<INT>(value));
  };
  auto putText = [&](const char* section, const char* key, const std::string& value) {
    p.WriteProfileString(section, key, value.c_str());
  };
  put("Thru", "Enable", s.thruEnable);
  put("Thru", "Ch", s.thruChannel);
  put("Filter", "Out", s.filterOut);
  put("Filter", "In", s.filterIn);
  put("Filter", "Thru", s.filterThru);
  put("SysEx", "In Buffer", s.sysExInBuffer);
  put("SysEx", "Out Buffer", s.sysExOutBuffer);
  put("SysEx", "Interval", s.sysExInterval);
  const MetronomeSettings& m = s.metronome;
  put("Metronome", "Driver", static_cast<std::uint32_t>(m.port));
  put("Metronome", "Ch", m.channel);
  put("Metronome", "Hi Note", m.hiNote);
  put("Metronome", "Hi Velocity", m.hiVelocity);
  put("Metronome", "Lo Note", m.loNote);
  put("Metronome", "Lo Velocity", m.loVelocity);
  put("Metronome", "AudioClick", m.audioClick);
  put("Metronome", "AudioClickLv", m.audioClickLevel);
  const RecordPlaySettings& r = s.recPlay;
  put("RecPlay", "Rec Mode", r.mode);
  put("RecPlay", "Rec Type", r.type);
  put("RecPlay", "Precount", r.precount);
  put("RecPlay", "Play during precount", r.playDuringPrecount);
  put("RecPlay", "Event Chase", r.eventChase);
  put("RecPlay", "Keyboard Vel", r.keyboardVelocity);
  putText("RecPlay", "Rec Folder", r.folder);
  putText("RecPlay", "FileName", r.fileName);
  const RemoteSettings& rc = s.remote;
  put("Remote", "Enable", static_cast<std::uint32_t>(rc.enable));
  // A port that is not in the map now, such as one of an unplugged device, has no name to write.
  // Skipping the write keeps the earlier name, so a later start can find the port again. The two
  // sync ports below follow the same rule.
  if (std::string name = PortName(inputs, rc.portKey, false); !name.empty())
    putText("Remote", "Driver", name);
  put("Remote", "Ch", rc.channel);
  for (std::size_t i = 0; i < rc.assignments.size(); ++i)
    put("Remote", ("Ctrl" + std::to_string(i)).c_str(), rc.assignments[i]);
  put("Sync", "Sync Mode", static_cast<std::uint32_t>(s.sync.syncSource));
  if (std::string name = PortName(inputs, s.sync.syncInPort, true); !name.empty())
    putText("Sync", "In Drv", name);
  if (std::string name = PortName(outputs, s.sync.syncOutPort, true); !name.empty())
    putText("Sync", "Out Drv", name);
  put("Sync", "Master Mode", static_cast<std::uint32_t>(s.sync.syncOutput));
  put("Sync", "MTC Frame", s.mtcFrame);
  put("Audio Setup", "Disk Sample", s.diskSample);
  put("Audio Setup", "Disk Buffers", s.diskBuffers);
  put("Audio Setup", "Interpolation", s.interpolation);
  put("Audio Setup", "Midi To Audio Delay", s.midiToAudioDelay);
  // Declared outside the loop because the clean-up loop goes on from the first number behind the
  // new list.
  std::size_t n = 0;
  for (; n < s.waveEditors.size(); ++n)
    putText("Wave Editor", std::to_string(n).c_str(), s.waveEditors[n]);
  // Removes what a longer earlier list left behind, which the next load would otherwise read as
  // part of this one. If five editors were stored and two remain, "2", "3" and "4" are removed and
  // the empty "5" ends the loop.
  for (;; ++n) {
    const std::string key = std::to_string(n);
    if (p.GetProfileString("Wave Editor", key.c_str()).empty()) break;
    p.WriteProfileString("Wave Editor", key.c_str(), nullptr);
  }
  put("Wave Editor", "Select WaveEditor", s.selectedWaveEditor);
  putText("Settings", "Default File", s.defaultFile);
  put("Settings", "Follow PlayBack", s.followPlayback);
  putText("Settings", "Default Audio Mixer", s.defaultAudioMixer);
  put("Settings", "Click Monitor", s.clickMonitor);
}

} // namespace app
