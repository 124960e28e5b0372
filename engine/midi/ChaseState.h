#pragma once
// The chase: the controller, parameter, program and pressure state in force at a song
// position, folded from the events before it and sent so that a device stands where the song
// does. Parameter-number controllers (RPN 101/100, NRPN 99/98) always go out just before their
// data-entry pair 6/38, after the channel's other controllers.

#include "platform/com/WinTypes.h"
#include "song/ChaseEvent.h"
#include "song/SongEventData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace hostmidi {

class ChaseState {
 public:
  explicit ChaseState(song::ChaseSend send, bool skipVolume = false)
      : m_send(std::move(send)), m_skipVolume(skipVolume) {}

  /// Folds `events` (taken in time order; equal times keep their order) and sends what they
  /// leave in force.
  void FoldAndSend(std::vector<song::ChaseEvent>& events);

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

  void Fold(const song::ChaseEvent& e);
  void SendController(const Key& key, BYTE number, BYTE value);
  void SendParameter(const Key& key, Channel& c);
  void SendDataEntryPair(const Key& key, Channel& c);
  void SendChannel(const Key& key, Channel& c);
  void SendAll();
  void SendNow(const Key& key, const song::SongEventData& e) { m_send(e, key.first, key.second); }

  song::ChaseSend m_send;
  bool m_skipVolume;
  std::map<Key, Channel> m_channels;
};

} // namespace hostmidi
