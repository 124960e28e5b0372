#include "song/files/ExportList.h"

#include "song/EventKinds.h"
#include "song/Ticks.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>

namespace songfiles {

using namespace song;

namespace {

// A function object rather than a function, so that the sorts and searches inline it.
constexpr auto ByTime = [](const SongEventData& a, const SongEventData& b) { return a.time < b.time; };

// The most events one expansion generates (a parameter number's four controllers).
constexpr std::size_t kMostGenerated = 4;

/// An event generated for a later time than its source's, waiting for the walk to reach it.
struct Pending {
  std::int32_t time;
  std::size_t source;
  std::size_t sub;
  SongEventData e;
};

// The heap's top comes first: earliest time, then the latest source, then generation order.
constexpr auto ComesAfter = [](const Pending& a, const Pending& b) {
  return std::tie(b.time, a.source, b.sub) < std::tie(a.time, b.source, a.sub);
};

/// Where an expansion puts the events it generates, in generation order: one at the source's
/// time among those that go on right away, one at a later time among the waiting ones. Each is
/// filled in where it stays (fill one before adding the next).
class Generated {
 public:
  Generated(const SongEventData& source, std::size_t order, std::vector<SongEventData>& now,
            std::vector<Pending>& later)
      : m_sourceTime(source.time), m_order(order), m_now(now), m_later(later) {}

  /// A new event at `time`, every other field at its default.
  SongEventData& Add(std::int32_t time) {
    const std::size_t sub = m_sub++;
    if (time == m_sourceTime) {
      SongEventData& e = m_now.emplace_back();
      e.time = time;
      return e;
    }
    // Made in place: a copy of an event just written field by field would stall on reading it.
    Pending& later = m_later.emplace_back();
    later.time = time;
    later.source = m_order;
    later.sub = sub;
    later.e.time = time;
    return later.e;
  }

 private:
  std::int32_t m_sourceTime;
  std::size_t m_order;
  std::size_t m_sub = 0;
  std::vector<SongEventData>& m_now;
  std::vector<Pending>& m_later;
};

// One expansion step that the events stream through in time order. `expand` gets each event
// that `applies` accepts and where to put the events it generates, and answers whether the
// source stays; everything else goes on as it came. A generated event at the source's time
// goes on right before the source; one at a later time waits and goes on before the first
// event that comes at or after its time, so that of two sources' events at one later time the
// later source's come first. Expansions generate nothing before their source's time. The
// steps chained one after the other give what running them one by one over the whole list
// would, each putting its result in time order; a step that applies to no event only hands
// events on.
template <class Applies, class Expansion, class Emit>
class ExpansionStep {
 public:
  ExpansionStep(Applies applies, Expansion expand, Emit emit)
      : m_applies(applies), m_expand(expand), m_emit(emit) {
    m_now.reserve(kMostGenerated);
  }

  /// The next event in time order; of the sources whose events meet at one later time, the
  /// one with the larger `order` goes first.
  /// An event that the step leaves as it is, with nothing waiting before it, goes straight on:
  /// that path is small enough to be inlined into the step before, so that a step which
  /// applies to nothing costs a test and no call.
  void Take(const SongEventData& source, std::size_t order) {
    if (m_pending.empty() && !m_applies(source)) {
      m_emit(source);
      return;
    }
    Expand(source, order);
  }
  /// Take, the events ordered as they come.
  void Take(const SongEventData& source) { Take(source, m_taken++); }
  /// Hands on what still waits.
  void Finish() { EmitUntil(INT32_MAX); }

 private:
  [[gnu::noinline]] void Expand(const SongEventData& source, std::size_t order) {
    EmitUntil(source.time);
    if (!m_applies(source)) {
      m_emit(source);
      return;
    }
    m_now.clear();
    // Room for every event one expansion makes, so that none moves while it is filled in.
    if (m_pending.capacity() < m_pending.size() + kMostGenerated)
      m_pending.reserve(2 * (m_pending.size() + kMostGenerated));
    const std::size_t waiting = m_pending.size();
    Generated generated(source, order, m_now, m_pending);
    const bool keep = m_expand(source, generated);
    for (std::size_t added = waiting + 1; added <= m_pending.size(); ++added)
      std::push_heap(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(added), ComesAfter);
    for (const SongEventData& e : m_now) m_emit(e);
    if (keep) m_emit(source);
  }

  void EmitUntil(std::int32_t time) {
    while (!m_pending.empty() && m_pending.front().time <= time) {
      std::pop_heap(m_pending.begin(), m_pending.end(), ComesAfter);
      // Handed on from where it waits: the later steps never touch this step's events.
      m_emit(m_pending.back().e);
      m_pending.pop_back();
    }
  }

  Applies m_applies;
  Expansion m_expand;
  Emit m_emit;
  std::vector<Pending> m_pending;
  std::vector<SongEventData> m_now;
  std::size_t m_taken = 0;
};

template <class Applies, class Expansion, class Emit>
ExpansionStep<Applies, Expansion, Emit> MakeStep(Applies applies, Expansion expand, Emit emit) {
  return {applies, expand, emit};
}

} // namespace

std::uint8_t* ExportList::Store(const std::uint8_t* data, std::size_t size) {
  m_storage->emplace_back(data, data + size);
  return m_storage->back().data();
}

void ExportList::Clear() {
  m_events.clear();
  m_storage->clear();
  m_shared.clear();
}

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
  for (Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
    const CBlock* block = track->Blocks().GetAt(b);
    const CBlock* source = doc.ResolveEventBlock(trackPos, b);
    if (!source) continue;
    for (Position p = source->Events().GetHeadPosition(); p; p = p->next) {
      // Changed where it stays: a copy of an event just changed field by field would stall.
      SongEventData& e = m_events.emplace_back(source->Events().GetAt(p)->Data());
      e.time = AddTicks(e.time, block->Info().start);
      if (info.channel >= 0 && info.channel <= 15) e.channel = static_cast<std::uint32_t>(info.channel);
      if (transpose && e.type == MPNOTE_ON) e.data[0] = transposed(e.data[0]);
      if (transpose && IsLongSeqEvent(e)) {
        e.longData = Store(e.longData, e.longSize);
        e.longData[1] = transposed(e.longData[1]);
      }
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

void ExportList::Expand(const std::function<void(const SongEventData&)>& sink) const {
  const auto controller = [](Generated& out, const SongEventData& from, std::int32_t time,
                             std::uint8_t number, std::uint8_t value) {
    SongEventData& c = out.Add(time);
    c.type = MPCNTRL_CHNG;
    c.channel = from.channel;
    c.data[0] = number;
    c.data[1] = value;
  };
  const auto ofType = [](std::uint32_t type) {
    return [type](const SongEventData& e) { return e.type == type; };
  };
  const auto parameter = [&](std::uint8_t msb, std::uint8_t lsb) {
    return [=](const SongEventData& e, Generated& out) {
      const std::uint8_t numbers[4] = {msb, lsb, 6, 38};
      for (int i = 0; i < 4; ++i) controller(out, e, e.time, numbers[i], e.data[i]);
      return false;
    };
  };
  // The steps from last to first, each handing its events to the next: NRPN, RPN, patches,
  // note-offs, long sequencer events.
  auto nrpn = MakeStep(ofType(MPNRPN), parameter(99, 98), [&](const SongEventData& e) { sink(e); });
  auto rpn = MakeStep(ofType(MPRPN), parameter(101, 100), [&](const SongEventData& e) { nrpn.Take(e); });
  auto patches = MakeStep(
      ofType(MPPATCH),
      [&](const SongEventData& e, Generated& out) {
        controller(out, e, e.time, 0, e.data[0]);
        controller(out, e, AddTicks(e.time, 5), 32, e.data[1]);
        SongEventData& program = out.Add(AddTicks(e.time, 10));
        program.type = MPPROG_CHNG;
        program.channel = e.channel;
        program.data[0] = e.data[2];
        return false;
      },
      [&](const SongEventData& e) { rpn.Take(e); });
  auto noteOffs = MakeStep(
      ofType(MPNOTE_ON),
      [](const SongEventData& e, Generated& out) {
        // A note of no length (or a negative one) ends at its own tick, never before it starts:
        // its note-off goes after it, or the note would never end.
        const bool endsAtOnce = e.length <= 0;
        if (endsAtOnce) out.Add(e.time) = e;
        SongEventData& off = out.Add(AddTicks(e.time, std::max(e.length, 0)));
        off.type = MPNOTE_OFF;
        off.channel = e.channel;
        off.data[0] = e.data[0];
        off.data[1] = e.data[2];
        return !endsAtOnce;
      },
      [&](const SongEventData& e) { patches.Take(e); });
  // Every long sequencer event is of its type; one that is not well formed stays as it is.
  auto longEvents = MakeStep(
      ofType(MPSEQLONG),
      [](const SongEventData& e, Generated& out) {
        SongEventData noteOn;
        SongEventData sysEx;
        if (!SplitLongSeqEvent(e, noteOn, sysEx)) return true;
        sysEx.channel = e.channel;
        noteOn.channel = e.channel;
        out.Add(sysEx.time) = sysEx;
        const std::int32_t noteTime = AddTicks(e.time, 5);
        SongEventData& on = out.Add(noteTime);
        on = noteOn;
        on.time = noteTime;
        return false;
      },
      [&](const SongEventData& e) { noteOffs.Take(e); });

  // The first step orders its sources by their place in the list, also when the walk goes
  // through a stable time order of a list that is out of order.
  if (std::is_sorted(m_events.begin(), m_events.end(), ByTime)) {
    for (std::size_t k = 0; k < m_events.size(); ++k) longEvents.Take(m_events[k], k);
  } else {
    std::vector<std::size_t> order(m_events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_events[a].time < m_events[b].time; });
    for (std::size_t index : order) longEvents.Take(m_events[index], index);
  }
  longEvents.Finish();
  noteOffs.Finish();
  patches.Finish();
  rpn.Finish();
  nrpn.Finish();
}

} // namespace songfiles
