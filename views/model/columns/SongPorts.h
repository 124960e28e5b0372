#pragma once
// The song's MIDI output port of a track, as the columns look it up: found in the song's port
// map with both its names (present and open). [UI thread]

#include "song/CMidiPortMap.h"

#include <cstdint>

namespace song {
class CVelmoDoc;
}

namespace views {

/// The port with id `port` of `song`'s MIDI output map; null when the song, the map or the port
/// is missing, or the port lacks a name.
const song::CMidiPort* FindNamedMidiPort(song::CVelmoDoc* song, std::int32_t port);

/// True when `port` is in the map at all, named or not.
bool HasMidiPort(song::CVelmoDoc* song, std::int32_t port);

} // namespace views
