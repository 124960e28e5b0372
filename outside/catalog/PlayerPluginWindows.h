#pragma once
// The program's own plug-ins (lyrics, lesson, chord forms, mixer, arranger, soft-synth host) as
// page plug-ins: the song's player opens one in its plug-in window, as the sequencer's plug-in
// menu does, and says whether the song shows it. [UI thread]

#include "platform/com/Guid.h"
#include "player/PlayerInterfaces.h"

namespace outside {

/// The song's player opens its plug-in `clsid` with its window. S_OK; E_FAIL when the program
/// has no plug-in of that class or it does not open.
HRESULT OpenPlayerPlugin(IMPParameters& player, const CLSID& clsid);

/// Whether the song has its plug-in `clsid` loaded with a window.
bool IsPlayerPluginShown(IMPParameters& player, const CLSID& clsid);

} // namespace outside
