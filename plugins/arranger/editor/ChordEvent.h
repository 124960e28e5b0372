#pragma once
// The song's chord events: sequencer-specific meta events whose data begin 0x7F 0x43 0x7B 0x01
// followed by chord root, chord type, bass root and bass type, and the packed chord word the
// arranger keeps them as (root pitch class, type, bass pitch class or 127, bass type, from the
// high byte down).

#include "player/PlayerContract.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace arranger {

/// The packed value of "no chord" (root 0, type 34, no bass).
inline constexpr std::uint32_t kNoChordCode = 0x227F7F;
/// Bytes of the chord event data the arranger writes.
inline constexpr std::size_t kChordEventBytes = 8;

/// The chord sounding at a time (from its start) and the next chord (from its start).
struct ChordInForce {
  std::int64_t start = 0;
  std::uint32_t code = 0;
  std::int64_t nextStart = 0;
  std::uint32_t nextCode = 0;
};

/// True for chord event data: at least 8 bytes beginning 0x7F 0x43 0x7B 0x01.
bool IsChordEventData(const std::uint8_t* data, std::size_t size);
/// Pitch class of a root byte (letter low nibble 1..7, accidental high nibble, 3 natural); 0 for
/// a letter outside 1..7 (127 when `bass`).
int RootBytePitchClass(std::uint8_t rootByte, bool bass = false);
/// The packed chord of chord event data (at least 8 bytes).
std::uint32_t PackChordCode(const std::uint8_t* data);
/// The meta event at `time` (ticks from its block's start) that carries `data`, which must
/// outlive it.
tagMPEVENT ChordMetaEvent(std::int64_t time, std::array<std::uint8_t, kChordEventBytes>& data);
/// Chord event data for a chord without bass.
std::array<std::uint8_t, kChordEventBytes> ChordEventData(std::uint8_t rootByte, int type);

} // namespace arranger
