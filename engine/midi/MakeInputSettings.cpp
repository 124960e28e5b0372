/*
 * Copies the thru, filter, sync and remote-control settings field by field into one value and
 * returns it.
 */
#include "engine/midi/MakeInputSettings.h"

#include <algorithm>

namespace hostmidi {

song::InputSettings MakeInputSettings(const song::PlayerSettings& player) {
  song::InputSettings s;
  s.thruOn = player.thru.words[0];
  s.excludedChannel = player.thru.words[1];
  s.outputFilter = player.filters.filters[0];
  s.inputFilter = player.filters.filters[1];
  s.thruFilter = player.filters.filters[2];
  s.sync = player.sync;
  s.remoteInputPort = player.remote.inputPort;
  s.remote.on = player.remote.on;
  s.remote.channel = player.remote.channel;
  // The smaller size bounds the copy, and the stored count tells a reader how many leading entries
  // are filled.
  const std::size_t count = std::min(player.remote.assignments.size(), song::RemoteTable::kCapacity);
  std::copy_n(player.remote.assignments.begin(), count, s.remote.assignments.begin());
  s.remote.count = static_cast<std::uint32_t>(count);
  return s;
}

} // namespace hostmidi
