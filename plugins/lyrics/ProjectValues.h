#pragma once
// The values the lyrics document shares through the player: the host's transposition and the
// two project values that the lyrics and chord-form plug-ins keep in step (high position and
// capo), read and written as 32-byte {key, VARIANT} records.

#include "player/PlayerContract.h"

namespace lyrics {

/// The host's transposition in semitones. E_INVALIDARG without parameters; the host's answer
/// otherwise. [UI thread]
HRESULT ReadTranspose(IMPParameters* parameters, int& semitones);
/// The stored high-position switch (any non-zero value is on). E_FAIL when the project holds
/// none. [UI thread]
HRESULT ReadHighPosition(IMPParameters* parameters, bool& high);
/// The stored capo: the lowest byte of the value, whatever its type. E_FAIL when none.
HRESULT ReadCapo(IMPParameters* parameters, BYTE& capo);
/// Stores the high-position switch as VT_BOOL. [UI thread]
HRESULT StoreHighPosition(IMPParameters* parameters, bool high);
/// Stores the capo as VT_UI1. [UI thread]
HRESULT StoreCapo(IMPParameters* parameters, BYTE capo);

} // namespace lyrics
