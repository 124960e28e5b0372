#pragma once
// The player settings that the MIDI input thread and the live output read while the interface
// thread may change them: a copy the running engine publishes whole, so a reader on any thread
// sees one consistent set without a lock and without allocating.

#include "song/PlayerSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace song {

/// The remote-control table in a fixed size: entry i (value x 256 + controller number, -1
/// unassigned) stands for transport command i.
struct RemoteTable {
  static constexpr std::size_t kCapacity = 32;
  std::uint32_t on = 1;
  std::uint32_t channel = 0;
  /// Entries in use (at most kCapacity).
  std::uint32_t count = 12;
  std::array<std::int16_t, kCapacity> assignments = Unassigned();

  static constexpr std::array<std::int16_t, kCapacity> Unassigned() {
    std::array<std::int16_t, kCapacity> table{};
    table.fill(-1);
    return table;
  }
};

struct InputSettings {
  /// Thru switch: 1 echoes; 0 and 2 drop the echo list after recording.
  std::uint32_t thruOn = 1;
  /// Channel messages on this input channel are neither echoed nor recorded; 16+ none.
  std::uint32_t excludedChannel = 16;
  std::uint32_t outputFilter = 0;
  std::uint32_t inputFilter = 0;
  std::uint32_t thruFilter = 0;
  SyncSettings sync;
  /// The song input port id the remote-control messages come from.
  std::uint32_t remoteInputPort = 1;
  RemoteTable remote;
};

} // namespace song
