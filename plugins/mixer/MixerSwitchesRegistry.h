#pragma once
// The mixer's settings in the registry: the user's default switches (HKEY_CURRENT_USER) and
// the machine's two debug switches (HKEY_LOCAL_MACHINE), both under the plug-in's key.
#include "plugins/mixer/MixerSettingsRecords.h"

#include <string>

namespace mixer {

/// The mixer document's class.
inline constexpr CLSID CLSID_NerbMixerDocument = com::GuidLiteral("{F4A32D01-0208-4A94-8078-8F8A590AB1DD}");
/// The mixer's property page, which the document names as its page.
inline constexpr CLSID CLSID_MixerPropertyPage = com::GuidLiteral("{8F76A783-AAC2-4BDB-814D-4EB61BEFA79D}");

/// "Software\Corvane\Zolm\Plugins\{F4A32D01-...}".
std::string MixerSettingsKey();

/// The built-in defaults overlaid with the user's one-byte values (the balance limited to
/// 127; a value of another size is left out).
MixerSwitches ReadDefaultSwitches();
/// Writes the four one-byte values, creating the key when needed. False on failure.
bool WriteDefaultSwitches(const MixerSwitches& switches);

struct DebugSwitches {
  bool disableAudioRecording = false;
  bool enableAboutMenu = false;
};
/// Both 0 when the key or a value is missing.
DebugSwitches ReadDebugSwitches();

}  // namespace mixer
