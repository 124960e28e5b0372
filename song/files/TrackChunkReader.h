#pragma once
// The loop over one Standard MIDI File track chunk of a format 1 import: its channel messages,
// most of a file, become the events of the chunk's own block as they are decoded; the few
// other events go to the caller. [one thread at a time]

#include "song/PosList.h"
#include "song/CSongEvent.h"
#include "song/files/ByteCodec.h"
#include "song/files/NotePairing.h"
#include "song/files/SmfChunkParser.h"

#include <cstdint>
#include <functional>
#include <string>

namespace songfiles {

/// Where a track chunk's channel messages go, and what they left for the track.
struct TrackChunkTarget {
  song::PosList<song::CSongEvent>& events;  ///< the chunk's own block's events
  NotePairing& pairing;                      ///< finished by the caller after each chunk
  song::SongEventStock& stock;
  song::PosList<song::CSongEvent>::SlotStock& slotStock;
  std::uint32_t channelsUsed = 0;  ///< bit n: a channel message of channel n
  std::int64_t latestTick = 0;     ///< the latest tick of a channel message
};

/// Decodes the chunk from `begin` to `end` (DecodeSmfChunk). Each channel message is appended
/// to `target.events` (a chunk's ticks never go back, so in time order), except a note-off that
/// ends a waiting note-on of `target.pairing`, which gives that note its length instead; a
/// note-on of velocity 0 is a note-off of release velocity 64. Every other event goes to
/// `other`. False with `error` for a chunk that cannot be decoded. Throws std::bad_alloc (and
/// what `other` throws).
bool ReadTrackChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                    TrackChunkTarget& target, const std::function<void(SmfEvent)>& other,
                    std::string& error);

/// The short message of a decoded channel message (a status below 0xF0), a note-on of
/// velocity 0 as a note-off of release velocity 64.
inline song::ShortMessage ChannelMessage(const SmfEvent& e) {
  static constexpr std::uint32_t kTypes[8] = {MPNOTE_OFF,   MPNOTE_ON,   MPPOLY_AFTER,
                                              MPCNTRL_CHNG, MPPROG_CHNG, MPAFTER_TOUCH,
                                              MPPITCH_BEND, MPNULL};
  const bool silentNoteOn = (e.status & 0xF0) == 0x90 && !e.data2;
  return {e.tick, silentNoteOn ? MPNOTE_OFF : kTypes[(e.status >> 4) & 7], e.status & 15u, e.data1,
          static_cast<std::uint8_t>(silentNoteOn ? 64 : e.data2)};
}

} // namespace songfiles
