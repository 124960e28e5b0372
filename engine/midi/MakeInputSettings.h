#pragma once
// The input thread's copy of the player settings (song/InputSettings.h), made whenever one of
// them changes.

#include "song/InputSettings.h"
#include "song/PlayerSettings.h"

namespace hostmidi {

/// The input thread's copy of `player`; a remote table longer than the capacity is cut.
/// [UI thread]
song::InputSettings MakeInputSettings(const song::PlayerSettings& player);

} // namespace hostmidi
