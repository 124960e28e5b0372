#pragma once
// The audio parameters a transposition announces: songs with audio clips cannot transpose
// them, so the plug-ins that render or show audio learn through two project values which
// audio follows the song's transposition (16 flags under {FA390007-...}) and whether the
// user audio is transposed (32 flags under {FA39000B-...}). What the readers do with the
// flags is theirs; the player stores and announces them.

#include "platform/com/VarTypes.h"
#include "pluginhost/access/CPlayerParameters.h"

#include <cstdint>

namespace pluginhost::access {

/// Announces a transposition of `transpose` semitones: with an audio track outside the user
/// audio tracks holding wave data, the 16 flags of {FA390007-...} become all set for a
/// transposition of 0 and all clear otherwise; then the 32 flags of {FA39000B-...} become all
/// set while transposed, all clear at 0. The result of the second value's request.
/// [the caller's thread; takes the song lock shared]
bool AnnounceAudioTranspose(ParameterCall& call, std::int32_t transpose);

/// Stores, through the project value request, a one-dimensional VT_BOOL array of `count`
/// elements that are all `fill` under `key` and posts its notice to the main window. False
/// without a song or when the request fails.
bool PostAudioParameter(ParameterCall& call, const GUID& key, VARIANT_BOOL fill, ULONG count);

} // namespace pluginhost::access
