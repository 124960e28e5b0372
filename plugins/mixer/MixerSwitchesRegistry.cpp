/*
 * Keeps the default mixer switches in the current user's registry and reads two debug switches
 * from the local machine's. One table drives both reading and writing of the defaults, so the
 * value names and their treatment cannot drift apart.
 */
#include "plugins/mixer/MixerSwitchesRegistry.h"

#include "platform/registry/Registry.h"
#include "platform/registry/Result.h"

#include <algorithm>

namespace mixer {

namespace {

struct SwitchValue {
  const char* name;
  // A pointer to member, so the loops can reach the right field of any switch set.
  BYTE MixerSwitches::*field;
  bool flag;  ///< stored as 0 or 1
};

constexpr SwitchValue kSwitchValues[] = {
    {"EnableMIDIRecording", &MixerSwitches::midiRecording, true},
    {"EnableAudioRecording", &MixerSwitches::audioRecording, true},
    {"EnableRightLeftIndicates", &MixerSwitches::rightLeftIndication, true},
    {"InternalSSVolumeBalance", &MixerSwitches::synthBalance, false},
};

}  // namespace

std::string MixerSettingsKey() {
  return std::string("Software\\Corvane\\Zolm\\Plugins\\") + com::GuidToString(CLSID_NerbMixerDocument);
}

MixerSwitches ReadDefaultSwitches() {
  // Starts from the built-in defaults, which stand for every value that is absent.
  MixerSwitches switches;
  const std::string key = MixerSettingsKey();
  for (const SwitchValue& value : kSwitchValues) {
    const std::optional<std::vector<BYTE>> bytes = registry::ReadBinary(HKEY_CURRENT_USER, key, value.name);
    // Only a value of exactly one byte counts; any other size keeps the default.
    if (!bytes || bytes->size() != 1) continue;
    const BYTE b = bytes->front();
    // A flag of 5 reads as 1, and a balance of 200 is lowered to 127.
    switches.*value.field = value.flag ? (b ? 1 : 0) : std::min<BYTE>(b, 127);
  }
  return switches;
}

bool WriteDefaultSwitches(const MixerSwitches& switches) {
  const std::string key = MixerSettingsKey();
  bool ok = true;
  for (const SwitchValue& value : kSwitchValues) {
    const BYTE b = value.flag ? (switches.*value.field ? 1 : 0) : switches.*value.field;
    // The write stands before the && so that it still runs after an earlier one has failed.
    ok = registry::WriteBinary(HKEY_CURRENT_USER, key, value.name, std::vector<BYTE>{b}) ==
             ERROR_SUCCESS &&
         ok;
  }
  return ok;
}

DebugSwitches ReadDebugSwitches() {
  const std::string key = MixerSettingsKey();
  DebugSwitches switches;
  const std::optional<DWORD> audio = registry::ReadDword(HKEY_LOCAL_MACHINE, key, "DebugDisableAudioRecording");
  const std::optional<DWORD> about = registry::ReadDword(HKEY_LOCAL_MACHINE, key, "DebugEnableAboutMenu");
  // Read as signed, so 0x80000000 and above count as off, while the menu switch accepts any
  // non-zero value.
  switches.disableAudioRecording = audio && static_cast<LONG>(*audio) > 0;
  switches.enableAboutMenu = about && *about != 0;
  return switches;
}

}  // namespace mixer
