#pragma once
// The audio driver configuration in the profile section "Audio Setup": the driver family
// ("I/O Mode": 0 the low-latency JACK driver, 1 wave devices, 2 the second wave family),
// device names, channel counts, latency values and the active-channel masks.

#include "engine/audio/CAudioDriverItem.h"
#include "platform/registry/Profile.h"

namespace app {

/// Reads the driver settings with their limits. Without a stored "I/O Mode" (the first run)
/// the mode is what `firstRunMode` answers; it is asked only then, since the question may
/// cost a start its time (FirstRunAudioMode asks for a JACK server). [UI thread]
audioengine::CAudioDevSettings LoadAudioDriverSettings(const registry::Profile& profile,
                                                       LONG (*firstRunMode)());

/// Writes the driver settings (masks only for a direction with channels). [UI thread]
void SaveAudioDriverSettings(registry::Profile& profile,
                             const audioengine::CAudioDevSettings& settings);

/// The first-run family: 0 when a JACK server answers (it is not started for the question),
/// else 1. [UI thread]
LONG FirstRunAudioMode();

} // namespace app
