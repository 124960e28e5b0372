#pragma once
// The expansion of an export list's compound events into plain MIDI messages: steps that the
// events stream through in time order, each handing what it makes to the next, and the walk
// that drives them into a sink. A template, so that the sink (the file's encoder) is called
// directly for every event the walk hands out.

#include "song/EventKinds.h"
#include "song/SongEventData.h"
#include "song/Ticks.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <tuple>
#include <vector>

namespace songfiles::expansion {

using namespace song;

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
    if (PassesStraight(source)) m_emit(source);
    else Expand(source, order);
  }
  /// Take, the events ordered as they come. Only those that reach the expansion are counted:
  /// the order of the others is never asked.
  void Take(const SongEventData& source) {
    if (PassesStraight(source)) m_emit(source);
    else Expand(source, m_taken++);
  }
  /// Hands on what still waits.
  void Finish() { EmitUntil(INT32_MAX); }

 private:
  bool PassesStraight(const SongEventData& source) const { return m_pending.empty() && !m_applies(source); }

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
    // An event that its parent does not come after is already in its place: most note-offs are,
    // and the heap's sift would move the whole event out and back in.
    for (std::size_t added = waiting + 1; added <= m_pending.size(); ++added)
      if (added > 1 && ComesAfter(m_pending[(added - 2) / 2], m_pending[added - 1]))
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

/// The event types that only the steps before the note-offs and after them expand; no step
/// makes events of these types, so a list without them needs the note-off step alone.
constexpr std::uint32_t kTypesOfOtherSteps = MPSEQLONG | MPPATCH | MPRPN | MPNRPN;

/// Hands `first` (a step) the events in time order, each with its place in the list as its
/// order, also when the walk goes through a stable time order of a list that is out of order.
template <class Step>
void WalkInTimeOrder(const std::vector<SongEventData>& events, bool inOrder, Step& first) {
  if (inOrder) {
    for (std::size_t k = 0; k < events.size(); ++k) first.Take(events[k], k);
  } else {
    std::vector<std::size_t> order(events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return events[a].time < events[b].time; });
    for (std::size_t index : order) first.Take(events[index], index);
  }
}

/// Hands `sink` the events in time order with the five expansions applied, one after the other.
/// `types` holds every type among the events (more do no harm); `inOrder` tells whether they
/// are in time order.
template <class Sink>
void ExpandEvents(const std::vector<SongEventData>& events, std::uint32_t types, bool inOrder, Sink& sink) {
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
  const auto noteOff = [](const SongEventData& e, Generated& out) {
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
  };
  const auto toSink = [&](const SongEventData& e) { sink(e); };

  // Most songs hold notes, controllers and meta events alone: then the other four steps would
  // only hand every event on, and the note-offs go straight to the sink.
  if (!(types & kTypesOfOtherSteps)) {
    auto noteOffs = MakeStep(ofType(MPNOTE_ON), noteOff, toSink);
    WalkInTimeOrder(events, inOrder, noteOffs);
    noteOffs.Finish();
    return;
  }

  // The steps from last to first, each handing its events to the next: NRPN, RPN, patches,
  // note-offs, long sequencer events.
  auto nrpn = MakeStep(ofType(MPNRPN), parameter(99, 98), toSink);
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
  auto noteOffs = MakeStep(ofType(MPNOTE_ON), noteOff, [&](const SongEventData& e) { patches.Take(e); });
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

  WalkInTimeOrder(events, inOrder, longEvents);
  longEvents.Finish();
  noteOffs.Finish();
  patches.Finish();
  rpn.Finish();
  nrpn.Finish();
}

} // namespace songfiles::expansion
