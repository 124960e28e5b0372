/*
 * Recognises meta, sequencer-specific and long sequencer events by their type, length and leading
 * bytes, and reads or writes the values in them. The predicates check the pointer and size first,
 * and the readers build on these checks before they touch the data. Lengths include the leading
 * type byte.
 */
#include "song/EventKinds.h"

namespace song {

// Tempo, for example, is 4: the type byte 0x51 and three value bytes. -1 means no fixed length,
// and IsMetaOfType then accepts any size above zero.
std::int32_t MetaLength(std::uint8_t metaType) {
  switch (metaType) {
    case 0x00: return 3;
    case 0x20: return 2;
    case 0x2F: return 1;
    case 0x51: return 4;
    case 0x54: return 6;
    case 0x58: return 5;
    case 0x59: return 3;
    default: return -1;
  }
}

// Here -1 has the opposite effect to MetaLength: IsSeqSpecificOfKind rejects the event.
std::int32_t SeqSpecificLength(std::uint8_t kind) {
  switch (kind) {
    case 0: return 9;
    case 1: return 5;
    case 2: return 8;
    case 3: return 12;
    case 0x2F: return 1;
    case 0xAF: return 1;
    default: return -1;
  }
}

namespace {

bool IsMetaWithPrefix(const SongEventData& e, std::uint32_t minSize,
                      std::initializer_list<std::uint8_t> prefix) {
  if (e.type != MPMETA || !e.longData || e.longSize < minSize || e.longSize < prefix.size())
    return false;
  std::uint32_t i = 0;
  for (std::uint8_t b : prefix)
    if (e.longData[i++] != b) return false;
  return true;
}

bool IsMetaOfSize(const SongEventData& e, std::uint32_t size, std::uint8_t first) {
  return e.type == MPMETA && e.longData && e.longSize == size && e.longData[0] == first;
}

} // namespace

bool IsMetaOfType(const SongEventData& e, std::uint32_t metaType) {
  if (metaType & 0x80) return false;
  if (e.type != MPMETA || !e.longData || e.longSize == 0 || e.longData[0] != metaType)
    return false;
  const std::int32_t want = MetaLength(static_cast<std::uint8_t>(metaType));
  return want == -1 || static_cast<std::uint32_t>(want) == e.longSize;
}

bool IsSequencerSpecificMeta(const SongEventData& e) {
  return IsMetaWithPrefix(e, 3, {0x7F, 0x43, 0x00});
}

bool IsSeqSpecificOfKind(const SongEventData& e, std::uint32_t kind) {
  if (!IsSequencerSpecificMeta(e)) return false;
  const std::int32_t want = SeqSpecificLength(static_cast<std::uint8_t>(kind));
  return want >= 0 && static_cast<std::uint32_t>(want) == e.longSize;
}

std::optional<std::uint32_t> GetSeqSpecificValue(const SongEventData& e) {
  if (!IsSeqSpecificOfKind(e, 3)) return std::nullopt;
  const std::uint8_t* d = e.longData;
  // Highest byte first: 00 01 02 03 gives 66051. The length of 12 checked above makes d[11]
  // readable.
  return (std::uint32_t{d[8]} << 24) | (std::uint32_t{d[9]} << 16) | (std::uint32_t{d[10]} << 8) |
         d[11];
}

std::optional<std::uint32_t> DecodeSeqSpecificNumber(const SongEventData& e) {
  if (e.type != MPMETA || !e.longData || e.longSize != 9) return std::nullopt;
  const std::uint8_t* d = e.longData;
  if (d[0] != 0x7F || d[1] != 0x43 || d[2] != 0x00 || d[3] != 0x00) return std::nullopt;
  std::uint32_t value = 0;
  // Five base-128 digits, highest first: 0 0 0 2 5 gives 2 * 128 + 5 = 261.
  for (int i = 4; i <= 8; ++i) value = value * 128 + d[i];
  return value;
}

// More than 8 bytes are needed because the note takes the first 8 and the system-exclusive part
// must not be empty.
bool IsLongSeqEvent(const SongEventData& e) {
  return e.type == MPSEQLONG && e.longData && e.longSize > 8 && e.longData[0] == 0;
}

// The system-exclusive part points into the source's buffer and is valid only as long as that is.
// Neither output may be the source itself, which is still read after they are reset.
bool SplitLongSeqEvent(const SongEventData& src, SongEventData& noteOn, SongEventData& sysEx) {
  if (!IsLongSeqEvent(src)) return false;
  const std::uint8_t* d = src.longData;
  InitSongEvent(noteOn);
  noteOn.type = MPNOTE_ON;
  noteOn.time = src.time;
  noteOn.data[0] = d[1];
  noteOn.data[1] = d[2];
  noteOn.data[2] = d[3];
  // Lowest byte first, unlike the other values here: E0 01 00 00 is a length of 480.
  noteOn.length = static_cast<std::int32_t>(std::uint32_t{d[4]} | (std::uint32_t{d[5]} << 8) |
                                            (std::uint32_t{d[6]} << 16) |
                                            (std::uint32_t{d[7]} << 24));
  InitSongEvent(sysEx);
  sysEx.type = MPSYS_EX1;
  sysEx.time = src.time;
  sysEx.longSize = src.longSize - 8;
  sysEx.longData = src.longData + 8;
  return true;
}

bool IsMeterEvent(const SongEventData& e) { return IsMetaOfSize(e, 5, 0x58); }
bool IsKeyEvent(const SongEventData& e) { return IsMetaOfSize(e, 3, 0x59); }
bool IsTempoEvent(const SongEventData& e) { return IsMetaOfSize(e, 4, 0x51); }
bool IsPickupEvent(const SongEventData& e) { return IsMetaWithPrefix(e, 3, {0x7F, 0x43, 0x73}); }

bool IsInternalParamEvent(const SongEventData& e) {
  return e.longSize == 8 && IsMetaWithPrefix(e, 8, {0x7F, 0x43, 0x00, 0x02});
}

// Bytes 07 A1 20 give 500000. Any event that is not a tempo gives kDefaultTempo, so the result
// alone does not tell them apart.
std::uint32_t GetTempoFromEvent(const SongEventData& e) {
  if (!IsTempoEvent(e)) return kDefaultTempo;
  return (std::uint32_t{e.longData[1]} << 16) | (std::uint32_t{e.longData[2]} << 8) |
         e.longData[3];
}

// The buffer must hold 4 bytes; tempo bits above the low 24 are dropped.
void SetTempoEventData(std::uint32_t tempo, std::uint8_t* buffer) {
  if (!buffer) return;
  buffer[0] = 0x51;
  buffer[1] = static_cast<std::uint8_t>(tempo >> 16);
  buffer[2] = static_cast<std::uint8_t>(tempo >> 8);
  buffer[3] = static_cast<std::uint8_t>(tempo);
}

} // namespace song
