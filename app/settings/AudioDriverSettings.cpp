/*
 * Keeps the audio device settings in the profile's "Audio Setup" section and finds a first driver
 * mode when none is stored. Loading calls the given first-run function only if the mode is
 * missing; FirstRunAudioMode has the matching signature. The channel counts are read before the
 * channel masks, because they decide how many 32-bit words each mask has. Saving writes the same
 * keys, so limits applied on loading reach the profile too.
 */
#include "app/settings/AudioDriverSettings.h"

#include <jack/jack.h>

#include <algorithm>
#include <string>

namespace app {

namespace {

constexpr const char* kAudioDriverSettingsSection = "Audio Setup";

LONG Clamp(UINT value, LONG low, LONG high) {
  // The value is made signed first, so a stored -5 for "WDM Buffers" ends at the low limit 2
  // rather than the high limit 40. The 64-bit type gives std::clamp one common type for all three
  // arguments.
  const auto v = static_cast<std::int64_t>(static_cast<std::int32_t>(value));
  return static_cast<LONG>(std::clamp<std::int64_t>(v, low, high));
}

std::vector<DWORD> ReadMask(const registry::Profile& p, const char* prefix, LONG channels,
                            std::uint32_t& words) {
  // Rounds up to whole words: 32 channels need one, 33 need two. A count of zero or less gives no
  // words and an empty mask.
  words = channels > 0 ? static_cast<std::uint32_t>((channels + 31) / 32) : 0;
  std::vector<DWORD> mask(words);
  for (std::uint32_t i = 0; i < words; ++i)
    mask[i] = p.GetProfileInt(kAudioDriverSettingsSection, (prefix + std::to_string(i)).c_str(), 0);
  return mask;
}

void WriteMask(registry::Profile& p, const char* prefix, LONG channels,
               const std::vector<DWORD>& mask) {
  // Without channels nothing is written, and words stored earlier stay in the profile; ReadMask
  // does not look at them while the count is 0.
  if (channels == 0) return;
  for (std::size_t i = 0; i < mask.size(); ++i)
    p.WriteProfileInt(kAudioDriverSettingsSection, (prefix + std::to_string(i)).c_str(), static_cast<INT>(mask[i]));
}

} // namespace

LONG FirstRunAudioMode() {
  // The question asks no server to start; its "no server" lines are no news to the user, so
  // the library's messages are silent while it is asked.
  void (*const error)(const char*) = jack_error_callback;
  void (*const info)(const char*) = jack_info_callback;
  jack_set_error_function([](const char*) {});
  jack_set_info_function([](const char*) {});
  jack_status_t status{};
  // Opening a client succeeds only if a JACK server is already running, which makes the result the
  // answer: 0 with a server, 1 without.
  jack_client_t* client = jack_client_open("zolm-probe", JackNoStartServer, &status);
  if (client) jack_client_close(client);
  // The handlers are global to the process. They are put back after the close, so that its
  // messages are silent as well, and before the return, or JACK would stay silent for the rest of
  // the run.
  jack_set_error_function(error);
  jack_set_info_function(info);
  return client ? 0 : 1;
}

audioengine::CAudioDevSettings LoadAudioDriverSettings(const registry::Profile& p,
                                                       LONG (*firstRunMode)()) {
  audioengine::CAudioDevSettings s;
  constexpr UINT kMissing = 0xFFFFFFFF;
  const UINT mode = p.GetProfileInt(kAudioDriverSettingsSection, "I/O Mode", -1);
  // Modes 0 to 2 are kept and a larger one, such as 7, becomes 1. A stored -1 cannot be told from
  // a missing value and also leads to the first-run call, so the function pointer must not be
  // null.
  s.mode = mode == kMissing ? firstRunMode() : (mode > 2 ? 1 : static_cast<LONG>(mode));
  s.asioInChannels = static_cast<LONG>(p.GetProfileInt(kAudioDriverSettingsSection, "Asio In Ch Num", 0));
  s.asioOutChannels = static_cast<LONG>(p.GetProfileInt(kAudioDriverSettingsSection, "Asio Out Ch Num", 0));
  s.waveInEnabled = p.GetProfileInt(kAudioDriverSettingsSection, "Wave In Enable", 1) != 0;
  s.waveInChannels = static_cast<std::uint8_t>(p.GetProfileInt(kAudioDriverSettingsSection, "Wave In Ch", 2));
  s.wdmInEnabled = p.GetProfileInt(kAudioDriverSettingsSection, "WDM In Enable", 1) != 0;
  s.wdmInChannels = static_cast<std::uint8_t>(p.GetProfileInt(kAudioDriverSettingsSection, "WDM In Ch", 2));
  s.asioDevice = p.GetProfileString(kAudioDriverSettingsSection, "Asio Device");
  s.mmeInDevice = p.GetProfileString(kAudioDriverSettingsSection, "MME In Device");
  s.mmeOutDevice = p.GetProfileString(kAudioDriverSettingsSection, "MME Out Device");
  s.wdmInDevice = p.GetProfileString(kAudioDriverSettingsSection, "WDM In Device");
  s.wdmOutDevice = p.GetProfileString(kAudioDriverSettingsSection, "WDM Out Device");
  s.preOutputSamples = Clamp(p.GetProfileInt(kAudioDriverSettingsSection, "MME PreOutSample", 2240), 448, 4096);
  s.wdmFramesInBuffer = Clamp(p.GetProfileInt(kAudioDriverSettingsSection, "WDM Frames In Buffer", 1), 1, 10);
  s.wdmBuffers = Clamp(p.GetProfileInt(kAudioDriverSettingsSection, "WDM Buffers", 40), 2, 40);
  // ReadMask also sets the word count in the settings, which keeps it equal to the mask's length.
  s.inMask = ReadMask(p, "Asio In ActiveCh", s.asioInChannels, s.inWordCount);
  s.outMask = ReadMask(p, "Asio Out ActiveCh", s.asioOutChannels, s.outWordCount);
  return s;
}

void SaveAudioDriverSettings(registry::Profile& p, const audioengine::CAudioDevSettings& s) {
  auto put = [&](const char* key, std::int64_t value) {
    p.WriteProfileInt(kAudioDriverSettingsSection, key, static_cast<INT>(value));
  };
  // Once a mode from 0 to 2 is stored, the next load no longer calls the first-run function.
  put("I/O Mode", s.mode);
  put("Asio In Ch Num", s.asioInChannels);
  put("Asio Out Ch Num", s.asioOutChannels);
  put("Wave In Enable", s.waveInEnabled);
  put("Wave In Ch", s.waveInChannels);
  put("WDM In Enable", s.wdmInEnabled);
  put("WDM In Ch", s.wdmInChannels);
  put("MME PreOutSample", s.preOutputSamples);
  put("WDM Frames In Buffer", s.wdmFramesInBuffer);
  put("WDM Buffers", s.wdmBuffers);
  p.WriteProfileString(kAudioDriverSettingsSection, "Asio Device", s.asioDevice.c_str());
  p.WriteProfileString(kAudioDriverSettingsSection, "MME In Device", s.mmeInDevice.c_str());
  p.WriteProfileString(kAudioDriverSettingsSection, "MME Out Device", s.mmeOutDevice.c_str());
  p.WriteProfileString(kAudioDriverSettingsSection, "WDM In Device", s.wdmInDevice.c_str());
  p.WriteProfileString(kAudioDriverSettingsSection, "WDM Out Device", s.wdmOutDevice.c_str());
  WriteMask(p, "Asio In ActiveCh", s.asioInChannels, s.inMask);
  WriteMask(p, "Asio Out ActiveCh", s.asioOutChannels, s.outMask);
}

} // namespace app
