#include "song/files/TrackChunkReader.h"

#include "song/EventKinds.h"

#include <algorithm>
#include <new>

namespace songfiles {

using namespace song;

bool ReadTrackChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                    TrackChunkTarget& target, const std::function<void(SmfEvent)>& other,
                    std::string& error) {
  // The loop's state stays in locals, which the compiler keeps in registers.
  PosList<CSongEvent>& events = target.events;
  NotePairing& pairing = target.pairing;
  SongEventStock& stock = target.stock;
  PosList<CSongEvent>::SlotStock& slotStock = target.slotStock;
  std::uint32_t channelsUsed = 0;
  std::int64_t latestTick = 0;
  // The event comes by value, so that its fields stay in registers: read back from memory in
  // wider loads than the decoder's byte stores, each would wait for those stores to complete.
  const bool decoded = DecodeSmfChunk(file, begin, end, resolution, [&](const SmfEvent e) {
    if (e.status >= 0xF0) return other(e);
    const ShortMessage m = ChannelMessage(e);
    channelsUsed |= 1u << m.channel;
    latestTick = std::max<std::int64_t>(latestTick, m.time);
    if (m.type == MPNOTE_OFF && pairing.NoteOff(m.channel, m.data1, m.time, m.data2)) return;
    auto event = NewShortSongEvent(m, stock);
    if (!event) throw std::bad_alloc();
    CSongEvent& placed = *event;
    events.AddTail(std::move(event), slotStock);
    if (m.type == MPNOTE_ON) pairing.NoteOn(placed);
  }, error);
  target.channelsUsed |= channelsUsed;
  target.latestTick = std::max(target.latestTick, latestTick);
  return decoded;
}

} // namespace songfiles
