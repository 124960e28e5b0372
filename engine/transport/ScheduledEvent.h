#pragma once
// One song event on its way to the device core: taken from a block for a scheduling window,
// kept in time order in the transport's send queue until its tick is sent.

#include <cstdint>
#include <vector>

namespace transport {

struct ScheduledEvent {
  std::int32_t tick = 0;           ///< absolute song tick
  std::uint32_t type = 0;          ///< one _MPEVENT_TYPE bit
  std::uint8_t channel = 0;        ///< 0..15
  std::uint8_t data[4] = {};       ///< short data bytes 1 to 4
  std::int32_t length = 0;         ///< note length in ticks (0: waits for its note-off)
  std::int32_t port = 0;           ///< the song's output port id; -1 none
  std::uint16_t trackIndex = 0;    ///< index in track order, master 0
  std::uint32_t trackHandle = 0;   ///< the track's handle as player events carry it; 0 none
  std::vector<std::uint8_t> longData;  ///< system-exclusive or meta bytes (copied)
};

} // namespace transport
