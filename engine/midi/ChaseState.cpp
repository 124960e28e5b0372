/*
 * Folds song events into the last value of each controller, pressure and bend per port and
 * channel, and sends what remains at the end. Fold mostly just stores; events whose effect depends
 * on order (program changes, parameter numbers, data increments, system-exclusive) first push out
 * what is pending. In the stored fields -1 means nothing pending, and the send methods reset them,
 * so a stored value goes out once.
 */
#include "engine/midi/ChaseState.h"

#include <algorithm>

namespace hostmidi {
namespace {

constexpr BYTE kDataEntryMsb = 6;
constexpr BYTE kDataEntryLsb = 38;
constexpr BYTE kDataIncrement = 96;
constexpr BYTE kDataDecrement = 97;
constexpr BYTE kVolume = 7;

bool IsParameterNumber(BYTE cc) { return cc >= 98 && cc <= 101; }
bool IsDataEntry(BYTE cc) { return cc == kDataEntryMsb || cc == kDataEntryLsb; }

song::SongEventData Short(std::uint32_t type, BYTE d1, BYTE d2 = 0) {
  song::SongEventData e;
  e.type = type;
  e.data[0] = d1;
  e.data[1] = d2;
  return e;
}

/// The MSB controller of the pair a parameter-number controller belongs to (101 or 99).
std::int16_t PairOf(BYTE cc) { return cc >= 100 ? 101 : 99; }

} // namespace

// Zero is a real value, so empty slots need -1, which a braced initializer would give to the first
// element only.
ChaseState::Channel::Channel() {
  std::fill(std::begin(controllers), std::end(controllers), std::int16_t{-1});
  std::fill(std::begin(polyPressure), std::end(polyPressure), std::int16_t{-1});
}

void ChaseState::SendController(const Key& key, BYTE number, BYTE value) {
  SendNow(key, Short(MPCNTRL_CHNG, number, value));
}

// Sends the MSB controller, then the one below it: 101 then 100, or 99 then 98. A half that was
// not set is skipped, and clearing the pair makes a second call do nothing.
void ChaseState::SendParameter(const Key& key, Channel& c) {
  if (c.parameterMsbController < 0) return;
  for (const std::int16_t cc : {c.parameterMsbController, std::int16_t(c.parameterMsbController - 1)}) {
    if (c.controllers[cc] >= 0) SendController(key, BYTE(cc), BYTE(c.controllers[cc]));
    c.controllers[cc] = -1;
  }
  c.parameterMsbController = -1;
}

void ChaseState::SendDataEntryPair(const Key& key, Channel& c) {
  for (const BYTE cc : {kDataEntryMsb, kDataEntryLsb}) {
    if (c.controllers[cc] >= 0) SendController(key, cc, BYTE(c.controllers[cc]));
    c.controllers[cc] = -1;
  }
}

void ChaseState::SendChannel(const Key& key, Channel& c) {
  for (int cc = 0; cc < 128; ++cc) {
    // Sent in plain ascending order, 6 would go out before 101 and set the parameter selected
    // earlier, so these controllers wait for the calls after the loop.
    if (IsDataEntry(BYTE(cc)) || IsParameterNumber(BYTE(cc)) || c.controllers[cc] < 0) continue;
    SendController(key, BYTE(cc), BYTE(c.controllers[cc]));
    c.controllers[cc] = -1;
  }
  SendParameter(key, c);
  SendDataEntryPair(key, c);
  // Fold sets both halves together, so testing one covers both.
  if (c.bendMsb >= 0) SendNow(key, Short(MPPITCH_BEND, BYTE(c.bendLsb), BYTE(c.bendMsb)));
  c.bendLsb = c.bendMsb = -1;
  for (int note = 0; note < 128; ++note) {
    if (c.polyPressure[note] < 0) continue;
    SendNow(key, Short(MPPOLY_AFTER, BYTE(note), BYTE(c.polyPressure[note])));
    c.polyPressure[note] = -1;
  }
  if (c.pressure >= 0) SendNow(key, Short(MPAFTER_TOUCH, BYTE(c.pressure)));
  c.pressure = -1;
}

void ChaseState::SendAll() {
  for (auto& [key, channel] : m_channels) SendChannel(key, channel);
}

void ChaseState::Fold(const song::ChaseEvent& ce) {
  const song::SongEventData& e = ce.event;
  if (e.type == MPSYS_EX1) {
    // The message may affect any channel, so all pending state goes out first and keeps its place
    // before it.
    SendAll();
    SendNow({ce.port, ce.channel}, ce.Event());
    return;
  }
  const Key key{ce.port, ce.channel & 0x0F};
  Channel& c = m_channels[key];
  const BYTE d1 = e.data[0] & 0x7F, d2 = e.data[1] & 0x7F;
  switch (e.type) {
    case MPCNTRL_CHNG:
      if (d1 == kVolume && m_skipVolume) return;
      if (IsParameterNumber(d1)) {
        // The old number leaves with its value before the slot is reused. For 101=0, 100=1, 6=64
        // the second event sends 101=0 and stores 100=1; the final flush sends 100=1, then 6=64.
        SendParameter(key, c);
        SendDataEntryPair(key, c);
        c.parameterMsbController = PairOf(d1);
        c.controllers[d1] = d2;
      } else if (d1 == kDataIncrement || d1 == kDataDecrement) {
        // The step must land on the parameter in force: its number and value go first.
        SendParameter(key, c);
        SendDataEntryPair(key, c);
        SendController(key, d1, d2);
      } else {
        c.controllers[d1] = d2;
      }
      return;
    case MPRPN:
    case MPNRPN: {
      SendParameter(key, c);
      SendDataEntryPair(key, c);
      const std::int16_t msb = e.type == MPRPN ? 101 : 99;
      c.parameterMsbController = msb;
      c.controllers[msb] = d1;
      c.controllers[msb - 1] = d2;
      c.controllers[kDataEntryMsb] = e.data[2] & 0x7F;
      c.controllers[kDataEntryLsb] = e.data[3] & 0x7F;
      return;
    }
    case MPPROG_CHNG:
    case MPPATCH:
      // Bank select (0 and 32) acts on the next program change, so pending controllers go first;
      // later ones are folded afresh.
      SendChannel(key, c);
      SendNow(key, e);
      return;
    case MPPITCH_BEND:
      c.bendLsb = d1;
      c.bendMsb = d2;
      return;
    case MPAFTER_TOUCH:
      c.pressure = d1;
      return;
    case MPPOLY_AFTER:
      c.polyPressure[d1] = d2;
      return;
    default:
      return;
  }
}

void ChaseState::FoldAndSend(std::vector<song::ChaseEvent>& events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const song::ChaseEvent& a, const song::ChaseEvent& b) { return a.time < b.time; });
  for (const song::ChaseEvent& e : events) Fold(e);
  SendAll();
  m_channels.clear();
}

} // namespace hostmidi
