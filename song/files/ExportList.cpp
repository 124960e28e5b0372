#include "song/files/ExportList.h"

#include "song/EventKinds.h"
#include "song/Ticks.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace songfiles {

using namespace song;

namespace {

bool ByTime(const SongEventData& a, const SongEventData& b) { return a.time < b.time; }

// The most events one expansion generates (a parameter number's four controllers).
constexpr std::size_t kMostGenerated = 4;

} // namespace

std::uint8_t* ExportList::Store(const std::uint8_t* data, std::size_t size) {
  m_storage->emplace_back(data, data + size);
  return m_storage->back().data();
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
  std::size_t count = first;
  for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next)
    if (const CBlock* source = doc.ResolveEventBlock(trackPos, b)) count += source->Events().GetCount();
  // Room for the track (and an SMPTE offset), growing geometrically over many tracks.
  if (count + 1 > m_events.capacity()) m_events.reserve(std::max(count + 1, 2 * m_events.capacity()));
  for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = track->Blocks().GetAt(b);
    const CBlock* source = doc.ResolveEventBlock(trackPos, b);
    if (!source) continue;
    for (Position p = source->Events().GetHeadPosition(); p; p = p->next) {
      SongEventData e = source->Events().GetAt(p)->Data();
      e.time = AddTicks(e.time, block->Info().start);
      if (info.channel >= 0 && info.channel <= 15) e.channel = static_cast<std::uint32_t>(info.channel);
      if (transpose && e.type == MPNOTE_ON) e.data[0] = transposed(e.data[0]);
      if (transpose && IsLongSeqEvent(e)) {
        e.longData = Store(e.longData, e.longSize);
        e.longData[1] = transposed(e.longData[1]);
      }
      m_events.push_back(e);
    }
  }
  const auto begin = m_events.begin() + static_cast<std::ptrdiff_t>(first);
  if (!std::is_sorted(begin, m_events.end(), ByTime)) std::stable_sort(begin, m_events.end(), ByTime);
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
  int kind = builder.TakeItem(at, to);
  if (kind == 0) {
    // No jumps: the song plays straight through, so only events before its start go.
    m_events.erase(m_events.begin(), firstAt(0));
    return;
  }
  std::vector<SongEventData> out;
  out.reserve(m_events.size());
  // Copies the events of [from, to) shifted to start at `offset`, cutting durations at `to`.
  const auto copyRange = [&](std::int32_t from, std::int64_t to, std::int64_t offset) {
    for (auto it = firstAt(from); it != m_events.end() && it->time < to; ++it) {
      SongEventData e = *it;
      e.time = AddTicks(std::int64_t{e.time} - from, offset);
      const std::int64_t length = to - it->time;
      if (e.type == MPNOTE_ON && it->time + std::int64_t{e.length} > to)
        e.length = static_cast<std::int32_t>(std::max<std::int64_t>(1, length));
      else if (IsLongSeqEvent(e)) {
        const std::uint8_t* d = e.longData;
        const std::int64_t duration = std::int64_t{d[4] | d[5] << 8 | d[6] << 16} | std::int64_t{d[7]} << 24;
        if (it->time + duration > to) {
          const auto cut = static_cast<std::uint32_t>(std::max<std::int64_t>(1, length));
          e.longData = Store(e.longData, e.longSize);
          for (int i = 0; i < 4; ++i) e.longData[4 + i] = static_cast<std::uint8_t>(cut >> (8 * i));
        }
      }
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
    offset += at - from;
    from = to;
  }
  m_events.swap(out);
}

// One expansion pass over the events that `applies` accepts: `expand` gets each of them and a
// sink for what it generates (in generation order) and answers whether the source event
// stays. A generated event at the source's time goes right before the source; one at a later
// time goes before every event already at that time, so that of two sources' events at one
// later time the later source's come first. Expansions generate nothing before their source's
// time. A pass only puts the list in time order (stably) when it applies to no event, which
// costs nothing when the list is in order already.
template <class Applies, class Expansion>
void ExportList::ExpandPass(Applies applies, Expansion expand) {
  const bool inOrder = std::is_sorted(m_events.begin(), m_events.end(), ByTime);
  const auto applying = static_cast<std::size_t>(std::count_if(m_events.begin(), m_events.end(), applies));
  if (applying == 0) {
    if (!inOrder) std::stable_sort(m_events.begin(), m_events.end(), ByTime);
    return;
  }
  // The walk goes in time order, through a stable order of the indices for a list that is out
  // of order (a play order that jumps back).
  std::vector<std::size_t> order;
  if (!inOrder) {
    order.resize(m_events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_events[a].time < m_events[b].time; });
  }
  // Events generated for a later time wait in a heap whose top comes first: earliest time,
  // then the latest source, then in generation order.
  struct Pending {
    std::int32_t time;
    std::size_t source;
    std::size_t sub;
    SongEventData e;
  };
  const auto comesAfter = [](const Pending& a, const Pending& b) {
    return std::tie(b.time, a.source, b.sub) < std::tie(a.time, b.source, a.sub);
  };
  std::vector<Pending> pending;
  std::vector<SongEventData> out;
  out.reserve(m_events.size() + kMostGenerated * applying);
  const auto emitUntil = [&](std::int32_t time) {
    while (!pending.empty() && pending.front().time <= time) {
      std::pop_heap(pending.begin(), pending.end(), comesAfter);
      out.push_back(pending.back().e);
      pending.pop_back();
    }
  };
  std::vector<SongEventData> generated;
  for (std::size_t k = 0; k < m_events.size(); ++k) {
    const std::size_t index = order.empty() ? k : order[k];
    const SongEventData& source = m_events[index];
    emitUntil(source.time);
    if (!applies(source)) {
      out.push_back(source);
      continue;
    }
    generated.clear();
    const bool keep = expand(source, generated);
    for (std::size_t sub = 0; sub < generated.size(); ++sub) {
      if (generated[sub].time == source.time) {
        out.push_back(generated[sub]);
      } else {
        pending.push_back({generated[sub].time, index, sub, generated[sub]});
        std::push_heap(pending.begin(), pending.end(), comesAfter);
      }
    }
    if (keep) out.push_back(source);
  }
  emitUntil(INT32_MAX);
  m_events.swap(out);
}

void ExportList::Expand() {
  const auto controller = [](const SongEventData& from, std::int32_t time, std::uint8_t number,
                             std::uint8_t value) {
    SongEventData c;
    c.time = time;
    c.type = MPCNTRL_CHNG;
    c.channel = from.channel;
    c.data[0] = number;
    c.data[1] = value;
    return c;
  };
  const auto ofType = [](std::uint32_t type) {
    return [type](const SongEventData& e) { return e.type == type; };
  };
  ExpandPass(IsLongSeqEvent, [](const SongEventData& e, std::vector<SongEventData>& out) {
    SongEventData noteOn;
    SongEventData sysEx;
    if (!SplitLongSeqEvent(e, noteOn, sysEx)) return true;
    sysEx.channel = e.channel;
    noteOn.channel = e.channel;
    noteOn.time = AddTicks(e.time, 5);
    out.push_back(sysEx);
    out.push_back(noteOn);
    return false;
  });
  ExpandPass(ofType(MPNOTE_ON), [](const SongEventData& e, std::vector<SongEventData>& out) {
    SongEventData off;
    // A note of no length (or a negative one) ends at its own tick, never before it starts.
    off.time = AddTicks(e.time, std::max(e.length, 0));
    off.type = MPNOTE_OFF;
    off.channel = e.channel;
    off.data[0] = e.data[0];
    off.data[1] = e.data[2];
    if (e.length <= 0) {
      // The note-off at the note-on's own tick goes after it, or the note would never end.
      out.push_back(e);
      out.push_back(off);
      return false;
    }
    out.push_back(off);
    return true;
  });
  ExpandPass(ofType(MPPATCH), [&](const SongEventData& e, std::vector<SongEventData>& out) {
    out.push_back(controller(e, e.time, 0, e.data[0]));
    out.push_back(controller(e, AddTicks(e.time, 5), 32, e.data[1]));
    SongEventData program;
    program.time = AddTicks(e.time, 10);
    program.type = MPPROG_CHNG;
    program.channel = e.channel;
    program.data[0] = e.data[2];
    out.push_back(program);
    return false;
  });
  const auto parameterPass = [&](std::uint32_t type, std::uint8_t msb, std::uint8_t lsb) {
    ExpandPass(ofType(type), [&](const SongEventData& e, std::vector<SongEventData>& out) {
      const std::uint8_t numbers[4] = {msb, lsb, 6, 38};
      for (int i = 0; i < 4; ++i) out.push_back(controller(e, e.time, numbers[i], e.data[i]));
      return false;
    });
  };
  parameterPass(MPRPN, 101, 100);
  parameterPass(MPNRPN, 99, 98);
}

} // namespace songfiles
