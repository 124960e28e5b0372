/*
 * Binds four commands to a mode bitmask reached only through the context's functions: run handlers
 * toggle bits, and update handlers work out check and enabled state afresh from the current bits.
 */
#include "app/ui/AudioModeCommands.h"

#include "app/ui/CommandDispatcher.h"

namespace app {

namespace {

enum : std::uint16_t {
  kBackgroundPlayback = 32854,
  kOnlyDuringRecPlay = 32855,
  kDisableAudio = 32856,
  kResetAudio = kResetAudioCommand,
};

constexpr std::uint32_t kAudioOn = 1, kOnlyWhileRunning = 2, kInBackground = 4;

} // namespace

void ResetAudio(const AudioModeContext& context) {
  // With bit 0 clear, the two toggles would run the other way round, on and then off, so a reset
  // does nothing while audio is off.
  if (!(context.mode() & kAudioOn)) return;
  context.toggle(kAudioOn);
  context.toggle(kAudioOn);
}

void InstallAudioModeCommands(CommandDispatcher& dispatcher, AudioModeContext context) {
  dispatcher.On(kOnlyDuringRecPlay, [context](std::uint16_t) { context.toggle(kOnlyWhileRunning); });
  dispatcher.OnUpdate(kOnlyDuringRecPlay, [context](std::uint16_t, CommandState& state) {
    state.checked = context.mode() & kOnlyWhileRunning;
    state.enabled = !context.playing();
  });
  dispatcher.On(kDisableAudio, [context](std::uint16_t) { context.toggle(kAudioOn); });
  dispatcher.OnUpdate(kDisableAudio, [context](std::uint16_t, CommandState& state) {
    // Inverted, since the command names the off state: mode 2 shows it checked, mode 3 unchecked.
    state.checked = !(context.mode() & kAudioOn);
    state.enabled = !context.playing();
  });
  dispatcher.On(kResetAudio, [context](std::uint16_t) { ResetAudio(context); });
  dispatcher.OnUpdate(kResetAudio, [context](std::uint16_t, CommandState& state) {
    state.enabled = (context.mode() & kAudioOn) && !context.playing();
  });
  dispatcher.On(kBackgroundPlayback, [context](std::uint16_t) { context.toggle(kInBackground); });
  dispatcher.OnUpdate(kBackgroundPlayback, [context](std::uint16_t, CommandState& state) {
    // Also inverted: mode 5 gives no check, mode 1 gives one. Playback is not consulted here.
    state.checked = !(context.mode() & kInBackground);
  });
}

} // namespace app
