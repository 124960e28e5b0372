#pragma once
// Player events as MIDI channel messages: the one translation that VST and DirectX
// instruments share. A parameter-number event becomes its four controllers, a patch its bank
// selects and program change, every other short kind its one message.

#include "player/PlayerContract.h"

#include <cstdint>

namespace synthhost {

/// One short MIDI message.
struct MidiRecord {
  std::uint8_t status;
  std::uint8_t data1;
  std::uint8_t data2;
};

/// The most records one event gives.
inline constexpr int kMaxMidiRecords = 4;

/// Writes the records of `event` (its kind, channel and four data bytes) into `out` and answers
/// their count; 0 for a kind that has no MIDI form (long, meta and unknown kinds). Program
/// change and channel pressure carry one data byte: their second is 0. [any thread]
int ConvertEventToMidiRecords(const tagMPEVENT& event, MidiRecord (&out)[kMaxMidiRecords]);

} // namespace synthhost
