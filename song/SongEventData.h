#pragma once
// The song's own event record and its type vocabulary. A record's time counts ticks from the
// start of the block that holds it; the type is one _MPEVENT_TYPE bit of the player contract.

#include "player/PlayerContract.h"

#include <cstdint>

namespace song {

/// 24 bytes of per-event data that plug-ins write; the song only copies, stores and hands it on.
struct SongEventExtension {
  std::int32_t word0 = -1;
  std::uint8_t bytes[5] = {};
  std::uint8_t reserved[3] = {}; ///< carried in memory only, never stored
  std::uint32_t word12 = 0;
  std::uint32_t word16 = 0;
  std::uint32_t word20 = 0;
};
static_assert(sizeof(SongEventExtension) == 24, "exchanged with plug-ins as one 24-byte block");

/// The long data of an MPWAVE event: the wave file path (wide, task memory, owned by the
/// event) and the clip inside the file in reference time. Same layout as tagMPWAVEFILE.
struct SongWaveRecord {
  OLECHAR* path;
  std::int64_t clipStart;
  std::int64_t clipEnd;
};
static_assert(sizeof(SongWaveRecord) == 24);

/// One song event. `longData` is owned by the CSongEvent that holds the record; a copied
/// record's pointer still belongs to that event.
struct SongEventData {
  std::int32_t time = 0;          ///< ticks from the owning block's start, never negative
  std::uint32_t type = MPNULL;    ///< one _MPEVENT_TYPE bit
  std::uint32_t channel = 0;      ///< MIDI channel, low 4 bits used when sent
  std::uint8_t data[4] = {};      ///< short data bytes 1 to 4
  std::int32_t length = 0;        ///< note-on duration in ticks; 0 for most other types
  std::uint32_t longSize = 0;     ///< bytes of long data
  std::uint8_t* longData = nullptr;
  SongEventExtension ext;
};

/// Resets a record to the empty MPNULL event with the default extension. [any thread]
void InitSongEvent(SongEventData& record);

/// True for the short types MPNULL to MPPITCH_BEND.
constexpr bool IsShortType(std::uint32_t type) {
  return type != 0 && type <= MPPITCH_BEND && (type & (type - 1)) == 0;
}
/// True for MPSYS_EX1, MPSYS_EX2, MPMCI, MPSEQLONG and MPMETA.
constexpr bool IsLongType(std::uint32_t type) {
  return type == MPSYS_EX1 || type == MPSYS_EX2 || type == MPMCI || type == MPSEQLONG ||
         type == MPMETA;
}

} // namespace song
