#pragma once
// The Setup menu's audio mode commands: "Enable only during Rec/Play" (bit 1 of the mode),
// "Disable Audio" (bit 0), "Reset Audio " (off and on again) and the background playback
// setting (bit 2), with their checks and the rule that none changes while the song plays.

#include <cstdint>
#include <functional>

namespace app {

class CommandDispatcher;

/// "Reset Audio ".
inline constexpr std::uint16_t kResetAudioCommand = 33462;

struct AudioModeContext {
  /// The application's audio mode.
  std::function<std::uint32_t()> mode;
  /// CVelmoApp::ToggleAudioMode.
  std::function<void(std::uint32_t bits)> toggle;
  /// Whether the current song plays.
  std::function<bool()> playing;
};

/// The device reset: audio off and on again, only when it is on.
void ResetAudio(const AudioModeContext& context);

void InstallAudioModeCommands(CommandDispatcher& dispatcher, AudioModeContext context);

} // namespace app
