#pragma once
// The song's audio ports as the mixer plug-in and the parameter interface see them.

#include "player/PlayerContract.h"

namespace song {
class CAudioPortMap;
class CVelmoDoc;
}

namespace pluginhost::access {

/// Zeroes `summary`, then, with a map, fills 1, the first port's name (task memory), 3 and
/// the number of ports. E_OUTOFMEMORY when the name cannot be copied.
HRESULT SummariseAudioPorts(const song::CAudioPortMap* map, MPAUDIOPORTSUMMARY& summary);

/// 1 when `map` has the port `id` with its name set and present, else 0.
DWORD HasUsableAudioPort(const song::CAudioPortMap* map, DWORD id);

/// The song's audio input ports as one table (none without a document or input map). A port
/// whose index lies past the table is left out. E_FAIL for a null record or when memory runs
/// out (nothing is then allocated).
HRESULT BuildAudioPortTable(song::CVelmoDoc* doc, MPAUDIOPORTS* ports);

} // namespace pluginhost::access
