#pragma once
// The events a chase collects from the song: the controller, parameter, program, pressure and
// bend events (and chosen system-exclusive messages) before a position, each with the port and
// channel of its track, for the engine to fold into the state in force and send.

#include "platform/com/WinTypes.h"
#include "song/SongEventData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace song {

/// One collected event, its time absolute, with the port and channel of its track. A
/// system-exclusive event's bytes are owned by `longData` (the event's own pointer is not
/// used), so a collected list stays valid after the song changes.
struct ChaseEvent {
  std::int32_t time = 0;
  /// The core's output port index; below 0 a track without a device port (its soft
  /// synthesizer), one such port per track.
  LONG port = 0;
  std::uint32_t channel = 0;
  /// The track's handle and song port id.
  DWORD trackId = 0;
  std::int32_t portId = 0;
  SongEventData event;
  std::vector<std::uint8_t> longData;
  /// The event, its long data pointing into `longData`.
  SongEventData Event() const {
    SongEventData e = event;
    e.longData = longData.empty() ? nullptr : const_cast<std::uint8_t*>(longData.data());
    e.longSize = static_cast<std::uint32_t>(longData.size());
    return e;
  }
};

/// Sends one event on a port and channel (the song's live output path).
using ChaseSend = std::function<void(const SongEventData&, LONG port, std::uint32_t channel)>;

} // namespace song
