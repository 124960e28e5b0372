#pragma once
// Indexes of a song's MIDI port maps: which device each usable output port drives, which port
// each input device feeds, and the song port that stands for one of the application's ports.

#include "song/CMidiPortMap.h"

#include <cstdint>
#include <map>

namespace song {

/// Output port id -> device index, for every device port that is present and open.
std::map<std::uint16_t, std::int32_t> IndexOutputPorts(const CMidiPortMap& ports);

/// Input device index -> port id, for every device port that is present and open.
std::map<std::int32_t, std::uint16_t> IndexInputPorts(const CMidiPortMap& ports);

/// The id of the song port of the same type whose name equals (ignoring case) that of the
/// application's port `appId`; 0 when the application has no such port or the song none of
/// that name.
std::uint16_t FindSongPortForAppPort(const CMidiPortMap& appPorts,
                                     const CMidiPortMap& songPorts, std::uint16_t appId);

} // namespace song
