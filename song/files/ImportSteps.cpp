/*
 * Builds the tracks and blocks of an import and tidies the events in them. The steps share one
 * ImportData: blocks wait in data.blocks until AssignBlocksToTracks hands them to the tracks, and
 * the passes over events reach them only through the tracks, so they miss a block that is not yet
 * assigned. These passes fetch the next position before they may remove the current event, because
 * a removed position can no longer be followed.
 */
#include "song/files/ImportSteps.h"

#include "song/CMidiPortMap.h"
#include "song/EventKinds.h"

#include <cstdint>
#include <string>
#include <vector>

namespace songfiles {

using namespace song;

void CreateImportTracks(std::size_t count, CVelmoDoc* doc, ImportData& data) {
  std::int32_t port = 0;
  if (doc && doc->MidiOutputPorts()) port = doc->MidiOutputPorts()->FindNthPort(0, kPortTypeDevice);
  data.tracks.reserve(data.tracks.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    SongTrackInfo info;
    info.port = port;
    // Tracks 0 and 1 both get channel 0, track 10 gets 9 and track 17 starts again at 0.
    // Transposition is off on channel 9, where General MIDI has its drums.
    info.channel = i == 0 ? 0 : static_cast<std::int32_t>((i - 1) % 16);
    info.index = static_cast<std::int32_t>(i);
    info.transposeEnabled = info.channel == 9 ? 0 : 1;
    data.tracks.push_back(std::make_unique<CTrack>(nullptr, info));
  }
}

void CreateImportBlocks(std::size_t count, ImportData& data) {
  data.blocks.reserve(data.blocks.size() + count);
  for (std::size_t i = 0; i < count; ++i) {
    SongBlockInfo info;
    info.end = 960;
    info.name = "Block" + std::to_string(i);
    auto block = std::make_unique<CBlock>();
    block->SetInfo(info, true);
    data.blocks.push_back(std::move(block));
  }
}

void AssignBlocksToTracks(ImportData& data) {
  // Ownership moves pairwise by index; with more blocks than tracks, clear() below frees the rest.
  for (std::size_t i = 0; i < data.blocks.size() && i < data.tracks.size(); ++i)
    data.tracks[i]->Blocks().AddTail(std::move(data.blocks[i]));
  data.blocks.clear();
}

void ExtendBlockEnd(CBlock& block, const CSongEvent& event) {
  ExtendBlockEnd(block, std::int64_t{event.Data().time} + event.GetDuration());
}

void ExtendBlockEnd(CBlock& block, std::int64_t end) {
  const SongBlockInfo& info = block.Info();
  // `end` counts from the block's start: a block from 960 to 1920 with an event ending at 1000
  // grows to 1960. The sum is made in 64 bits and capped at INT32_MAX.
  if (std::int64_t{info.end} - info.start < end)
    block.SetEnd(static_cast<std::int32_t>(std::min<std::int64_t>(info.start + end, INT32_MAX)));
}

namespace {

void PairBlockNotes(CBlock& block, NotePairing& pairing) {
  auto& events = block.Events();
  std::uint32_t channels = 0;
  for (Position p = events.GetHeadPosition(); p;) {
    const Position next = p->next;
    CSongEvent& e = *events.GetAt(p);
    if (e.Data().type == MPNOTE_ON && e.Data().length <= 0) {
      pairing.NoteOn(e);
      channels |= 1u << (e.Data().channel & 15);
    } else if (e.Data().type == MPNOTE_OFF && pairing.NoteOff(e.Data())) {
      events.RemoveAt(p);
    }
    p = next;
  }
  pairing.Finish(channels);
}

} // namespace

void PairNotes(ImportData& data) {
  NotePairing pairing;
  for (auto& track : data.tracks)
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next)
      PairBlockNotes(*track->Blocks().GetAt(b), pairing);
}

void KeepLastTempoOfEachTick(ImportData& data) {
  if (!data.mayHoldTempo) return;
  for (auto& track : data.tracks)
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = track->Blocks().GetAt(b);
      if (block->IsLink()) continue;
      auto& events = block->Events();
      Position last = nullptr;  // the latest set-tempo event seen
      for (Position p = events.GetHeadPosition(); p;) {
        const Position next = p->next;
        const SongEventData& d = events.GetAt(p)->Data();
        if (IsTempoEvent(d)) {
          // Of tempos at ticks 0, 480 and 480 the middle one goes. Comparing with the latest is
          // enough while events are in time order.
          if (last && events.GetAt(last)->Data().time == d.time) events.RemoveAt(last);
          last = p;
        }
        p = next;
      }
    }
}

void SetTimeCodeTempo(ImportData& data, std::uint32_t tempo) {
  for (auto& track : data.tracks)
    for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
      CBlock* block = track->Blocks().GetAt(b);
      if (block->IsLink()) continue;
      auto& events = block->Events();
      for (Position p = events.GetHeadPosition(); p;) {
        const Position next = p->next;
        if (IsTempoEvent(events.GetAt(p)->Data())) events.RemoveAt(p);
        p = next;
      }
    }
  if (data.tracks.empty() || data.tracks[0]->Blocks().IsEmpty()) return;
  CBlock* first = data.tracks[0]->Blocks().GetAt(data.tracks[0]->Blocks().GetHeadPosition());
  // The meta type 0x51 and the tempo in three bytes, highest first: 1001001 becomes 51 0F 46 29.
  std::uint8_t bytes[4] = {0x51, static_cast<std::uint8_t>(tempo >> 16),
                           static_cast<std::uint8_t>(tempo >> 8), static_cast<std::uint8_t>(tempo)};
  SongEventData d;
  d.type = MPMETA;
  d.longData = bytes;
  d.longSize = sizeof bytes;
  auto event = NewSongEvent();
  if (!event || !event->SetData(d, false)) throw std::bad_alloc();
  if (!first->InsertEventSorted(std::move(event))) throw std::bad_alloc();
}

namespace {

bool MergeBlockSysEx(CBlock& block) {
  auto& events = block.Events();
  CSongEvent* start = nullptr;
  std::vector<std::uint8_t> joined;
  // An unchanged size means that no bytes were joined, so the event needs no rewrite.
  auto flush = [&]() {
    if (!start || joined.size() == start->Data().longSize) return true;
    SongEventData d = start->Data();
    d.longData = joined.data();
    d.longSize = static_cast<std::uint32_t>(joined.size());
    return start->SetData(d, false);
  };
  for (Position p = events.GetHeadPosition(); p;) {
    const Position next = p->next;
    CSongEvent* e = events.GetAt(p);
    const SongEventData& d = e->Data();
    if (d.type == MPSYS_EX1) {
      if (!flush()) return false;
      start = e;
      joined.assign(d.longData, d.longData + d.longSize);
    } else if (d.type == MPSYS_EX2 && start && (joined.empty() || joined.back() != 0xF7)) {
      // The bytes are copied before RemoveAt, since `d` refers into the event that goes. Once the
      // joined bytes end in 0xF7 the message is closed and later packets stay separate.
      joined.insert(joined.end(), d.longData, d.longData + d.longSize);
      events.RemoveAt(p);
    }
    // Any other 0xF7 packet is an escape (real-time messages, say) and stays as it is.
    p = next;
  }
  // The last message has no later start to trigger its flush.
  return flush();
}

} // namespace

// On false, blocks handled earlier keep their merged events.
bool MergeSysExPackets(ImportData& data) {
  if (!data.mayHoldSysExPackets) return true;
  try {
    for (auto& track : data.tracks)
      for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
        CBlock* block = track->Blocks().GetAt(b);
        if (!block->IsLink() && !MergeBlockSysEx(*block)) return false;
      }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

} // namespace songfiles
