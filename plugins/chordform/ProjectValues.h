#pragma once
// The two project values that the chord-form and lyrics plug-ins share through the player:
// CHORD_HIGH_POSITION (VT_BOOL) and CHORD_CAPO (the capo fret in the value's low byte; written
// as VT_UI2). A write makes the player notify every client, the writer included.

#include "player/PlayerContract.h"

#include <cstdint>
#include <optional>

namespace chordform {

/// The stored high-position choice; nothing when none is stored or the player refuses.
/// [UI thread]
std::optional<bool> ReadHighPosition(IMPParameters* parameters);
/// Stores the high-position choice; false when the player refuses. [UI thread]
bool WriteHighPosition(IMPParameters* parameters, bool high);

/// The stored capo fret (the value's low byte whatever its type); nothing when none is stored
/// or the player refuses. [UI thread]
std::optional<std::int32_t> ReadCapo(IMPParameters* parameters);
/// Stores the capo fret as VT_UI2; false when the player refuses. [UI thread]
bool WriteCapo(IMPParameters* parameters, std::int32_t capo);

} // namespace chordform
