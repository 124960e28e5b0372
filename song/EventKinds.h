#pragma once
// Recognisers for the meta and sequencer-specific events that the song model looks for, and the
// tempo helpers. All take the record as it stands; none allocates. [any thread]

#include "song/SongEventData.h"

#include <cstdint>
#include <optional>

namespace song {

/// Exact long size (type byte included) a meta event of `metaType` must have; -1 for any.
std::int32_t MetaLength(std::uint8_t metaType);
/// Exact long size of a sequencer-specific meta event of `kind`; -1 for none.
std::int32_t SeqSpecificLength(std::uint8_t kind);

/// An MPMETA event whose first long-data byte is `metaType` and whose size fits the table.
bool IsMetaOfType(const SongEventData& e, std::uint32_t metaType);
/// MPMETA, more than 2 bytes, beginning 0x7F 0x43 0x00.
bool IsSequencerSpecificMeta(const SongEventData& e);
/// IsSequencerSpecificMeta and the long size equals the table entry of `kind` (low 8 bits).
bool IsSeqSpecificOfKind(const SongEventData& e, std::uint32_t kind);
/// Kind-3 sequencer-specific value: bytes 8..11 big-endian; nothing for other events.
std::optional<std::uint32_t> GetSeqSpecificValue(const SongEventData& e);
/// The 9-byte number form 0x7F 0x43 0x00 0x00 b4..b8 folded 7 bits a byte (bytes unmasked).
std::optional<std::uint32_t> DecodeSeqSpecificNumber(const SongEventData& e);
/// MPSEQLONG longer than 8 bytes whose first byte is 0: a packed note and SysEx.
bool IsLongSeqEvent(const SongEventData& e);
/// Splits a long sequencer event into a note-on and a SysEx record. The SysEx record points
/// into `src`'s buffer and does not own it. False (outputs untouched) for other events.
bool SplitLongSeqEvent(const SongEventData& src, SongEventData& noteOn, SongEventData& sysEx);

/// Time signature: MPMETA of exactly 5 bytes beginning 0x58.
bool IsMeterEvent(const SongEventData& e);
/// Key signature: MPMETA of exactly 3 bytes beginning 0x59.
bool IsKeyEvent(const SongEventData& e);
/// Pickup setting: MPMETA of at least 3 bytes beginning 0x7F 0x43 0x73.
bool IsPickupEvent(const SongEventData& e);
/// Structure mark: MPMETA of exactly 8 bytes beginning 0x7F 0x43 0x00 0x02.
bool IsInternalParamEvent(const SongEventData& e);
/// Set-tempo: MPMETA of exactly 4 bytes beginning 0x51.
bool IsTempoEvent(const SongEventData& e);
/// The 24-bit tempo of a set-tempo event (not clamped); 500000 for other events.
std::uint32_t GetTempoFromEvent(const SongEventData& e);
/// Writes 0x51 and the low 24 bits of `tempo`, most significant first; nothing for null.
void SetTempoEventData(std::uint32_t tempo, std::uint8_t* buffer);

inline constexpr std::uint32_t kMinTempo = 200000;     ///< microseconds per quarter
inline constexpr std::uint32_t kMaxTempo = 15000000;
inline constexpr std::uint32_t kDefaultTempo = 500000;
/// Clamps a tempo into kMinTempo..kMaxTempo.
constexpr std::uint32_t ClampTempo(std::uint64_t tempo) {
  return tempo < kMinTempo ? kMinTempo : tempo > kMaxTempo ? kMaxTempo
                                                           : static_cast<std::uint32_t>(tempo);
}

} // namespace song
