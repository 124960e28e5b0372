#include "song/files/ExportList.h"

#include "song/EventKinds.h"
#include "song/Ticks.h"

#include <algorithm>
#include <tuple>

namespace songfiles {

using namespace song;

namespace {

bool ByTime(const SongEventData& a, const SongEventData& b) { return a.time < b.time; }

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
  std::stable_sort(begin, m_events.end(), ByTime);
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
  std::vector<SongEventData> out;
  out.reserve(m_events.size());
  // Copies the events of [from, to) shifted to start at `offset`, cutting durations at `to`.
  const auto copyRange = [&](std::int32_t from, std::int64_t to, std::int64_t offset) {
    auto it = std::lower_bound(m_events.begin(), m_events.end(), from,
                               [](const SongEventData& e, std::int32_t t) { return e.time < t; });
    for (; it != m_events.end() && it->time < to; ++it) {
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
  for (;;) {
    std::int32_t at = 0;
    std::int32_t to = 0;
    const int kind = builder.TakeItem(at, to);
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

// One expansion pass. `rule` gets each event and a sink for what it generates (in generation
// order) and answers whether the source event stays. A generated event at the source's time
// goes right before the source; one at a later time goes before every event already at that
// time, so that of two generated at one later time the one generated last comes first.
template <class Rule>
void ExportList::ExpandPass(Rule rule) {
  struct Keyed {
    std::int32_t time;
    int group;          // 0: generated for a later time, 1: at its source's time or original
    std::int64_t order; // group 0: minus the source index; group 1: source index
    int sub;            // group 1: generated events before their source (sub < 1000)
    SongEventData e;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(m_events.size() + m_events.size() / 2);
  std::vector<SongEventData> generated;
  for (std::size_t i = 0; i < m_events.size(); ++i) {
    const SongEventData& source = m_events[i];
    generated.clear();
    const bool keep = rule(source, generated);
    int sub = 0;
    for (const SongEventData& g : generated) {
      if (g.time == source.time)
        keyed.push_back({g.time, 1, static_cast<std::int64_t>(i), sub++, g});
      else
        keyed.push_back({g.time, 0, -static_cast<std::int64_t>(i), 0, g});
    }
    if (keep) keyed.push_back({source.time, 1, static_cast<std::int64_t>(i), 1000, source});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.time, a.group, a.order, a.sub) < std::tie(b.time, b.group, b.order, b.sub);
  });
  m_events.clear();
  for (auto& k : keyed) m_events.push_back(k.e);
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
  ExpandPass([](const SongEventData& e, std::vector<SongEventData>& out) {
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
  ExpandPass([](const SongEventData& e, std::vector<SongEventData>& out) {
    if (e.type != MPNOTE_ON) return true;
    SongEventData off;
    off.time = AddTicks(e.time, e.length);
    off.type = MPNOTE_OFF;
    off.channel = e.channel;
    off.data[0] = e.data[0];
    off.data[1] = e.data[2];
    if (e.length <= 0) {
      // A note-off at its note-on's own tick goes after it, or the note would never end.
      out.push_back(e);
      out.push_back(off);
      return false;
    }
    out.push_back(off);
    return true;
  });
  ExpandPass([&](const SongEventData& e, std::vector<SongEventData>& out) {
    if (e.type != MPPATCH) return true;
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
    ExpandPass([&](const SongEventData& e, std::vector<SongEventData>& out) {
      if (e.type != type) return true;
      const std::uint8_t numbers[4] = {msb, lsb, 6, 38};
      for (int i = 0; i < 4; ++i) out.push_back(controller(e, e.time, numbers[i], e.data[i]));
      return false;
    });
  };
  parameterPass(MPRPN, 101, 100);
  parameterPass(MPNRPN, 99, 98);
}

} // namespace songfiles
