#pragma once
// The program-wide settings the application keeps in the user profile (sections under
// "Software\Corvane\Zolm"): MIDI thru and filters, system-exclusive buffers, sync, metronome,
// record/play options, remote control, disk streaming, the wave editors and the default song.
// Each read applies the limits the engines rely on; each write stores exactly what was read.

#include "core/CoreRecords.h"
#include "platform/registry/Profile.h"
#include "views/model/dialogs/RecordSettingsForm.h"
#include "views/model/dialogs/RemoteAssignments.h"

#include <cstdint>
#include <string>
#include <vector>

namespace song {
class CMidiPortMap;
}

namespace app {

/// The default audio mixer: the mixer plug-in's class.
inline constexpr const char* kDefaultAudioMixerClsid = "{F4A32D01-0208-4A94-8078-8F8A590AB1DD}";

struct MetronomeSettings {
  std::int32_t port = -1;
  std::uint32_t channel = 9;
  std::uint8_t hiNote = 22, hiVelocity = 100, loNote = 21, loVelocity = 80;
  std::uint32_t audioClick = 1;
  std::uint8_t audioClickLevel = 100;
};

/// The record/play and remote-control settings are the types their dialogs edit.
using views::RecordPlaySettings;
using views::RemoteSettings;

struct AppSettings {
  std::uint32_t clickMonitor = 0;
  std::uint32_t thruEnable = 0, thruChannel = 0;
  std::uint32_t filterOut = 0, filterIn = 0, filterThru = 0;
  std::uint32_t sysExInBuffer = 8192, sysExOutBuffer = 8192, sysExInterval = 100;
  core::CoreSyncSettings sync;
  MetronomeSettings metronome;
  RecordPlaySettings recPlay;
  RemoteSettings remote;
  std::uint32_t diskSample = 32768, diskBuffers = 2, interpolation = 0;
  std::uint32_t midiToAudioDelay = 0;
  std::uint32_t audioMode = 1;  ///< bit 0 audio on
  std::string defaultAudioMixer = kDefaultAudioMixerClsid;
  std::uint8_t mtcFrame = 3;
  std::uint32_t sampleRate = 44100;
  std::string defaultFile;
  std::uint32_t followPlayback = 0;
  std::vector<std::string> waveEditors;
  std::uint32_t selectedWaveEditor = 0;
};

/// The start-up reads before the core exists: "Audio Setup" "Mode" and the three "SysEx"
/// values (input at least 8192, output at least 512; a value negative as 32 bits counts as
/// missing and takes the default). [UI thread]
void ReadStartupSettings(const registry::Profile& profile, AppSettings& settings);

/// Reads every setting in the fixed order with its limits. Sync ports are named by their MIDI
/// port names and become device numbers (-1 when no port has the name), the remote port a key
/// of `inputs`. `tempFolder` becomes the recording folder. [UI thread]
void LoadSettings(const registry::Profile& profile, AppSettings& settings,
                  const song::CMidiPortMap* inputs, const song::CMidiPortMap* outputs,
                  const std::string& tempFolder);

/// Writes the settings in the fixed order (called at shutdown). [UI thread]
void SaveMidiSettings(registry::Profile& profile, const AppSettings& settings,
                      const song::CMidiPortMap* inputs, const song::CMidiPortMap* outputs);

/// Searches `map` for a port named `name` (same length, ignoring case); its device number
/// with `deviceNumber`, else its key; -1 when none matches or the map is null.
std::int32_t FindPortByName(const song::CMidiPortMap* map, const std::string& name,
                            bool deviceNumber);

/// The name of the port whose device number (with `byDeviceNumber`) or key is `value`; empty
/// when none has it.
std::string PortName(const song::CMidiPortMap* map, std::int32_t value, bool byDeviceNumber);

} // namespace app
