#include "song/files/CFileManager.h"

#include "song/EventKinds.h"
#include "song/files/TrackChunkReader.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace songfiles {

using namespace song;

namespace {

constexpr std::size_t kChannelTrackCount = 17;

// The record of a decoded channel message.
SongEventData ChannelEventData(const SmfEvent& e) {
  const ShortMessage m = ChannelMessage(e);
  SongEventData d;
  d.time = m.time;
  d.type = m.type;
  d.channel = m.channel;
  d.data[0] = m.data1;
  d.data[1] = m.data2;
  return d;
}

// The record of a decoded file event; a meta event's bytes (type first) go to `meta`, which
// the record points at.
SongEventData ToEventData(Bytes file, const SmfEvent& e, std::vector<std::uint8_t>& meta) {
  if (e.status < 0xF0) return ChannelEventData(e);
  SongEventData d;
  d.time = e.tick;
  if (e.status == 0xFF) {
    d.type = MPMETA;
    meta.clear();
    meta.reserve(e.dataLength + 1);
    meta.push_back(e.data1);
    meta.insert(meta.end(), file.data() + e.dataOffset, file.data() + e.dataOffset + e.dataLength);
    d.longData = meta.data();
    d.longSize = static_cast<std::uint32_t>(meta.size());
  } else {
    d.type = e.status == 0xF0 ? MPSYS_EX1 : MPSYS_EX2;
    d.longData = const_cast<std::uint8_t*>(file.data() + e.dataOffset);
    d.longSize = e.dataLength;
  }
  return d;
}

// A new song event holding a copy of `d`.
std::unique_ptr<CSongEvent> NewEvent(const SongEventData& d) {
  auto event = NewSongEvent();
  if (!event || !event->SetData(d, false)) throw std::bad_alloc();
  return event;
}

// The import track that an event goes to: channel + 1 for channel messages, 1 for
// system-exclusive and lyric events, 0 for other meta events; none for the rest.
std::optional<std::size_t> EventTrackIndex(const SongEventData& d) {
  if (IsShortType(d.type) && d.type >= MPNOTE_OFF) return (d.channel & 15) + 1;
  if (d.type == MPSYS_EX1 || d.type == MPSYS_EX2) return 1;
  if (d.type == MPMETA) {
    if (d.longData[0] == 0x2F) return std::nullopt;
    return d.longData[0] == 0x05 ? 1 : 0;
  }
  return std::nullopt;
}

// Port-select: a meta event of 5 bytes whose bytes 1 to 3 are 0x43 0x00 0x01.
std::optional<std::uint8_t> PortSelectNumber(const SongEventData& d) {
  if (d.type != MPMETA || d.longSize != 5 || d.longData[1] != 0x43 || d.longData[2] != 0x00 ||
      d.longData[3] != 0x01)
    return std::nullopt;
  return d.longData[4];
}

bool IsTrackNameText(const SongEventData& d) {
  return d.time == 0 && d.type == MPMETA && d.longSize != 0 &&
         (d.longData[0] == 0x03 || d.longData[0] == 0x01);
}

// The song event of a decoded file event.
std::unique_ptr<CSongEvent> ToSongEvent(Bytes file, const SmfEvent& e) {
  std::vector<std::uint8_t> meta;
  return NewEvent(ToEventData(file, e, meta));
}

// Inserts `event` into `block` in time order; the block's end is left as it is.
Position Insert(CBlock& block, std::unique_ptr<CSongEvent> event) {
  const Position pos = block.InsertEventSorted(std::move(event));
  if (!pos) throw std::bad_alloc();
  return pos;
}

// Inserts `event` into `block` of `data` in time order and grows the block's end to hold
// it; a set-tempo event or a system-exclusive packet is noted in `data`.
Position Place(ImportData& data, CBlock& block, std::unique_ptr<CSongEvent> event) {
  CSongEvent& e = *event;
  const Position pos = Insert(block, std::move(event));
  ExtendBlockEnd(block, e);
  data.mayHoldTempo |= IsTempoEvent(e.Data());
  data.mayHoldSysExPackets |= e.Data().type == MPSYS_EX2;
  return pos;
}

// The file's readers place every event that is not a channel message through Place.
void StartSmfImport(ImportData& data) {
  data.mayHoldTempo = false;
  data.mayHoldSysExPackets = false;
}

} // namespace

bool CFileManager::ParseChunk(Bytes file, std::uint64_t begin, std::uint64_t end,
                              std::int32_t resolution, std::vector<SmfEvent>& events) {
  events.clear();
  std::string error;
  if (!ParseSmfChunk(file, begin, end, resolution, events, error)) return Fail(error);
  return true;
}

bool CFileManager::TakeControlEvent(const SongEventData& d) {
  if (IsSequencerSpecificMeta(d)) return true;
  if (d.type == MPMETA && d.longSize == 6 && d.longData[0] == 0x54) {
    m_smpte = std::uint32_t{d.longData[1]} << 24 | std::uint32_t{d.longData[2]} << 16 |
              std::uint32_t{d.longData[3]} << 8 | d.longData[4];
    m_smpteSubFrames = d.longData[5];
    return true;
  }
  return false;
}

bool CFileManager::ImportSmfChannelChunks(Bytes file, const SongFileInfo& info, bool kv,
                                          ImportData& data) {
  StartSmfImport(data);
  CreateImportTracks(kChannelTrackCount, m_doc, data);
  CreateImportBlocks(kChannelTrackCount, data);
  const std::uint32_t offsets[3] = {info.smf.firstTrackOffset, info.smf.kvInfoOffset,
                                    info.smf.kvKaraokeOffset};
  const std::uint32_t lengths[3] = {info.smf.firstTrackLength, info.smf.kvInfoLength,
                                    info.smf.kvKaraokeLength};
  std::vector<SmfEvent> events;
  for (int chunk = 0; chunk < (kv ? 3 : 1); ++chunk) {
    const std::uint64_t begin = std::uint64_t{offsets[chunk]} + 8;
    if (!ParseChunk(file, begin, begin + lengths[chunk], info.resolution, events)) return false;
    for (const SmfEvent& e : events) {
      auto event = ToSongEvent(file, e);
      if (TakeControlEvent(event->Data())) continue;
      if (const auto index = EventTrackIndex(event->Data()))
        Place(data, *data.blocks[*index], std::move(event));
    }
  }
  AssignBlocksToTracks(data);
  return true;
}

bool CFileManager::ImportSmf1(Bytes file, const SongFileInfo& info, bool merged,
                              ImportData& data) {
  const std::size_t count = merged ? kChannelTrackCount : std::size_t{info.smf.trackCount} + 1;
  StartSmfImport(data);
  CreateImportTracks(count, m_doc, data);
  CreateImportBlocks(count, data);
  std::vector<SmfEvent> events;
  std::vector<std::uint8_t> meta;
  const auto pairing = merged ? nullptr : std::make_unique<NotePairing>();
  SongEventStock stock;
  PosList<CSongEvent>::SlotStock slotStock;
  data.notesPaired = !merged;
  std::uint64_t chunkAt = info.smf.firstTrackOffset;
  for (std::uint32_t c = 0; c < info.smf.trackCount; ++c) {
    // Every chunk after the first is taken to follow the one before; chunks of other kinds
    // are skipped by their length, as readers must, and only track chunks count. A chunk
    // that would start past the end of the file holds nothing.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    for (;;) {
      if (chunkAt + 8 > file.size()) break;
      begin = chunkAt + 8;
      end = begin + ReadBE32(file.data() + chunkAt + 4);
      const bool track = MatchChunkId(file.data() + chunkAt, "MTrk");
      chunkAt = end;
      if (track) break;
      begin = end = 0;
    }
    if (end == 0) break;
    if (merged) {
      if (!ParseChunk(file, begin, end, info.resolution, events)) return false;
      for (const SmfEvent& e : events) {
        auto event = ToSongEvent(file, e);
        if (TakeControlEvent(event->Data())) continue;
        if (const auto index = EventTrackIndex(event->Data()))
          Place(data, *data.blocks[*index], std::move(event));
      }
      continue;
    }
    CTrack& track = *data.tracks[c + 1];
    SongTrackInfo trackInfo = track.Info();
    // The notes of a track chunk all go to its own block in time order, so they are paired
    // here: a note-off that ends a note never becomes an event.
    CBlock& own = *data.blocks[c + 1];
    TrackChunkTarget target{own.Events(), *pairing, stock, slotStock};
    const auto placeOther = [&](const SmfEvent& e) {
      const SongEventData d = ToEventData(file, e, meta);
      // Port selection, control events and track names are all meta events.
      if (d.type == MPMETA) {
        if (const auto port = PortSelectNumber(d)) {
          if (m_doc && m_doc->MidiOutputPorts())
            trackInfo.port = m_doc->MidiOutputPorts()->FindNthPort(*port, song::kPortTypeDevice);
          return;
        }
        if (TakeControlEvent(d)) return;
        if (c != 0 && IsTrackNameText(d)) {
          trackInfo.name.assign(reinterpret_cast<const char*>(d.longData) + 1, d.longSize - 1);
          return;
        }
      }
      const auto index = EventTrackIndex(d);
      if (!index) return;
      Place(data, c != 0 || *index != 0 ? own : *data.blocks[0], NewEvent(d));
    };
    std::string error;
    if (!ReadTrackChunk(file, begin, end, info.resolution, target, placeOther, error)) return Fail(error);
    // The block's end grows once, after the chunk.
    ExtendBlockEnd(own, target.latestTick);
    pairing->Finish(target.channelsUsed);
    // A chunk of one channel plays on it; of several, on each event's own (-1).
    const std::uint32_t channelsUsed = target.channelsUsed;
    trackInfo.channel = channelsUsed == 0                      ? 0
                        : std::has_single_bit(channelsUsed) ? std::countr_zero(channelsUsed)
                                                              : -1;
    trackInfo.transposeEnabled = trackInfo.channel == 9 ? 0 : 1;
    track.SetTrackInfo(trackInfo, true);
  }
  AssignBlocksToTracks(data);
  if (!merged && data.tracks.size() > 1 && data.tracks[1]->Blocks().GetCount() == 1 &&
      data.tracks[1]->Blocks().GetAt(data.tracks[1]->Blocks().GetHeadPosition())->Events().IsEmpty())
    data.tracks.erase(data.tracks.begin() + 1);
  return true;
}

} // namespace songfiles
