#pragma once
// The chase: the controller, parameter, program and pressure state in force at a song
// position, folded from the events before it and sent so that a device stands where the song
// does. Parameter-number controllers (RPN 101/100, NRPN 99/98) always go out just before their
// data-entry pair 6/38, after the channel's other controllers.

#include "song/SongEventData.h"
#include "platform/com/WinTypes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace hostmidi {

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
  song::SongEventData event;
  std::vector<std::uint8_t> longData;
  /// The event, its long data pointing into `longData`.
  song::SongEventData Event() const {
    song::SongEventData e = event;
    e.longData = longData.empty() ? nullptr : const_cast<std::uint8_t*>(longData.data());
    e.longSize = static_cast<std::uint32_t>(longData.size());
    return e;
  }
};

/// Sends one event on a port and channel (the song's live output path).
using ChaseSend = std::function<void(const song::SongEventData&, LONG port, std::uint32_t channel)>;

class ChaseState {
 public:
  explicit ChaseState(ChaseSend send, bool skipVolume = false)
      : m_send(std::move(send)), m_skipVolume(skipVolume) {}

  /// Folds `events` (taken in time order; equal times keep their order) and sends what they
  /// leave in force.
  void FoldAndSend(std::vector<ChaseEvent>& events);

 private:
  struct Channel {
    std::int16_t controllers[128];
    std::int16_t polyPressure[128];
    std::int16_t bendLsb = -1, bendMsb = -1;
    std::int16_t pressure = -1;
    /// The parameter number in force: 101/100 (registered) or 99/98; -1 none.
    std::int16_t parameterMsbController = -1;
    Channel();
  };
  using Key = std::pair<LONG, std::uint32_t>;

  void Fold(const ChaseEvent& e);
  void SendController(const Key& key, BYTE number, BYTE value);
  void SendParameter(const Key& key, Channel& c);
  void SendDataEntryPair(const Key& key, Channel& c);
  void SendChannel(const Key& key, Channel& c);
  void SendAll();
  void SendNow(const Key& key, const song::SongEventData& e) { m_send(e, key.first, key.second); }

  ChaseSend m_send;
  bool m_skipVolume;
  std::map<Key, Channel> m_channels;
};

} // namespace hostmidi
