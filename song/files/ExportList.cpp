/*
 * Lays the events of several tracks out on one time line and unrolls that line along the song's
 * jumps. AddTrack appends a track behind the sorted list, sorts the new part if needed and merges
 * the two; ApplyPlayOrder rebuilds the list by copying ranges between jump points. Both need a
 * list in time order, one for the merge and the other for binary search. Long data stays a
 * pointer, and its bytes are written only after Store has made a private copy.
 */
#include "song/files/ExportList.h"

#include "song/EventKinds.h"
#include "song/Ticks.h"

#include <algorithm>

namespace songfiles {

using namespace song;

using expansion::ByTime;

// The returned pointer stays good while the list grows, because a deque does not move its elements
// on emplace_back and no stored vector is resized later. Clear ends it.
std::uint8_t* ExportList::Store(const std::uint8_t* data, std::size_t size) {
  m_storage->emplace_back(data, data + size);
  return m_storage->back().data();
}

void ExportList::Clear() {
  m_events.clear();
  m_types = 0;
  m_inOrder = true;
  m_storage->clear();
  m_shared.clear();
}

// Follows the same blocks as AddTrack, so the count fits its reserve: a source reached from two
// blocks counts twice, and a block that resolves to null counts nothing.
std::size_t CountTrackEvents(CVelmoDoc& doc, Position trackPos) {
  const CTrack* track = doc.GetTrack(trackPos);
  if (track->Info().kind != kTrackKindMidi) return 0;
  std::size_t count = 0;
  for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next)
    if (const CBlock* source = doc.ResolveEventBlock(trackPos, b)) count += source->Events().GetCount();
  return count;
}

void ExportList::AddTrack(CVelmoDoc& doc, Position trackPos, bool master, std::uint32_t smpte,
                          std::uint32_t subFrames) {
  const CTrack* track = doc.GetTrack(trackPos);
  const SongTrackInfo& info = track->Info();
  if (info.kind != kTrackKindMidi) return;
  const std::size_t first = m_events.size();
  const bool transpose = info.transposeEnabled && info.transpose != 0;
  const auto transposed = [&](std::uint8_t note) {
    return static_cast<std::uint8_t>(std::clamp<std::int32_t>(note + info.transpose, 0, 127));
  };
  const std::size_t count = first + CountTrackEvents(doc, trackPos);
  // Room for the track (and an SMPTE offset), growing geometrically over many tracks.
  if (count + 1 > m_events.capacity()) m_events.reserve(std::max(count + 1, 2 * m_events.capacity()));
  // Whether the track's events come in time order, and their types, told on the way: another
  // walk over a large list would fetch it all again.
  bool trackInOrder = true;
  std::int32_t previousTime = INT32_MIN;
  for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = track->Blocks().GetAt(b);
    const CBlock* source = doc.ResolveEventBlock(trackPos, b);
    if (!source) continue;
    for (Position p = source->Events().GetHeadPosition(); p; p = p->next) {
      // Changed where it stays: a copy of an event just changed field by field would stall.
      SongEventData& e = m_events.emplace_back(source->Events().GetAt(p)->Data());
      // Uses the start of the placed block, not of the source, so events shared by several blocks
      // land at each block's own place.
      e.time = AddTicks(e.time, block->Info().start);
      trackInOrder &= previousTime <= e.time;
      previousTime = e.time;
      m_types |= e.type;
      if (info.channel >= 0 && info.channel <= 15) e.channel = static_cast<std::uint32_t>(info.channel);
      if (transpose && e.type == MPNOTE_ON) e.data[0] = transposed(e.data[0]);
      if (transpose && IsLongSeqEvent(e)) {
        // The long data still belongs to the song here, so it is copied before the note byte
        // changes.
        e.longData = Store(e.longData, e.longSize);
        e.longData[1] = transposed(e.longData[1]);
      }
    }
  }
  const auto begin = m_events.begin() + static_cast<std::ptrdiff_t>(first);
  if (!trackInOrder) std::stable_sort(begin, m_events.end(), ByTime);
  if (master && (smpte || subFrames)) {
    SongEventData offset;
    offset.type = MPMETA;
    const std::uint8_t bytes[6] = {0x54,
                                   static_cast<std::uint8_t>(smpte >> 24),
                                   static_cast<std::uint8_t>(smpte >> 16),
                                   static_cast<std::uint8_t>(smpte >> 8),
                                   static_cast<std::uint8_t>(smpte),
                                   static_cast<std::uint8_t>(subFrames)};
    offset.longData = Store(bytes, sizeof bytes);
    offset.longSize = sizeof bytes;
    m_types |= offset.type;
    // Needs the sorted track: the first time above 0 marks the end of the time-0 events; if there
    // is none, the offset goes at the end.
    const auto at = std::find_if(begin, m_events.end(), [](const auto& e) { return e.time > 0; });
    m_events.insert(at, offset);
  }
  // Later tracks go after equal times: a stable merge with what the list held.
  std::inplace_merge(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(first),
                     m_events.end(), ByTime);
}

void ExportList::ApplyPlayOrder(CVelmoDoc& doc) {
  CEventListBuilder builder;
  builder.Build(0, &doc);
  builder.Rewind(0);
  const auto firstAt = [&](std::int32_t from) {
    return std::lower_bound(m_events.begin(), m_events.end(), from,
                            [](const SongEventData& e, std::int32_t t) { return e.time < t; });
  };
  std::int32_t at = 0;
  std::int32_t to = 0;
  // Kind 0 means that no item is left, kind 2 ends the song at `at`, and other kinds jump from
  // `at` to `to`.
  int kind = builder.TakeItem(at, to);
  if (kind == 0) {
    // No jumps: the song plays straight through, so only events before its start go.
    m_events.erase(m_events.begin(), firstAt(0));
    return;
  }
  std::vector<SongEventData> out;
  out.reserve(m_events.size());
  m_inOrder = true;
  // Copies the events of [from, to) shifted to start at `offset`, cutting durations at `to`.
  const auto copyRange = [&](std::int32_t from, std::int64_t to, std::int64_t offset) {
    for (auto it = firstAt(from); it != m_events.end() && it->time < to; ++it) {
      SongEventData e = *it;
      e.time = AddTicks(std::int64_t{e.time} - from, offset);
      // A note at 1800 with length 300 is cut to 120 when the range ends at 1920. The last range
      // ends at INT64_MAX, so nothing is cut there.
      const std::int64_t length = to - it->time;
      if (e.type == MPNOTE_ON && it->time + std::int64_t{e.length} > to)
        e.length = static_cast<std::int32_t>(std::max<std::int64_t>(1, length));
      else if (IsLongSeqEvent(e)) {
        const std::uint8_t* d = e.longData;
        // Bytes 4 to 7 hold the duration, lowest byte first: 2C 01 00 00 is 300. The top byte is
        // shifted in 64 bits to stay clear of int's sign bit.
        const std::int64_t duration = std::int64_t{d[4] | d[5] << 8 | d[6] << 16} | std::int64_t{d[7]} << 24;
        if (it->time + duration > to) {
          const auto cut = static_cast<std::uint32_t>(std::max<std::int64_t>(1, length));
          // A later pass over the same range must find the full duration in m_events, so the cut
          // goes into a copy.
          e.longData = Store(e.longData, e.longSize);
          for (int i = 0; i < 4; ++i) e.longData[4 + i] = static_cast<std::uint8_t>(cut >> (8 * i));
        }
      }
      m_inOrder &= out.empty() || out.back().time <= e.time;
      out.push_back(e);
    }
  };
  std::int32_t from = 0;
  std::int64_t offset = 0;
  for (;; kind = builder.TakeItem(at, to)) {
    if (kind == 0) {
      copyRange(from, INT64_MAX, offset);
      break;
    }
    copyRange(from, at, offset);
    if (kind == 2) break;
    // With a first jump at 1920 back to 480, offset becomes 1920 and from 480, so the event at 480
    // comes again at 1920.
    offset += at - from;
    from = to;
  }
  m_events.swap(out);
}

} // namespace songfiles
