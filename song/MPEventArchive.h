#pragma once
// The player event archive form of the clipboard streams, and the conversions between the
// song's event records and player events.

#include "player/PlayerContract.h"
#include "song/CSongEvent.h"

class CArchive;

namespace song {

/// Writes rtTime (low 32 bits), dwCh, eStatus and the type's data: a wave path and clip
/// times, long data with its size, or length and the four bytes.
void StoreMPEvent(CArchive& ar, const tagMPEVENT& event);
/// Reads one event into a cleared record (music time); long data and wave paths are task
/// memory owned by the record. Throws archive errors on bad input (the record is then
/// cleared).
void LoadMPEvent(CArchive& ar, tagMPEVENT& event);

/// A player event with a deep copy of the song event's data (task memory); the time is the
/// record's time plus `timeOffset`. False when memory runs out.
bool ToMPEvent(const SongEventData& data, std::int64_t timeOffset, tagMPEVENT& event);
/// The song event record of a player event at `time`, copying nothing: its long data points at
/// the player event's, and a wave event's path and clip go into `wave`, which must outlive the
/// record. [any thread, no allocation]
SongEventData SongEventView(const tagMPEVENT& event, std::int32_t time, SongWaveRecord& wave);
/// A new song event holding a player event's data; null when memory runs out or the type is
/// not one the song keeps.
std::unique_ptr<CSongEvent> FromMPEvent(const tagMPEVENT& event, std::int32_t time);

} // namespace song
