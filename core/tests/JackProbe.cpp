/*
 * Records what a JACK process callback sees into arrays allocated beforehand, which a test thread
 * reads without locks. The process thread alone writes them: it fills a slot, then stores the
 * raised count with release order. Readers load the count with acquire order and touch only slots
 * below it. No slot is reused, so recording stops once an array is full.
 */
#include "core/tests/JackProbe.h"

#include "core/tests/ChildProcess.h"
#include "platform/sys/MultimediaTimer.h"

#include <jack/midiport.h>

#include <span>


namespace core::testing {

JackProbe::JackProbe(const std::string& name) {
  m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
  if (!m_client) return;
  m_port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  // The callbacks are set before jack_activate because JACK refuses them on an active client.
  jack_set_process_callback(m_client, &JackProbe::Process, this);
  jack_set_xrun_callback(m_client, [](void* self) {
    static_cast<JackProbe*>(self)->m_xruns.fetch_add(1);
    return 0;
  }, this);
  // Closing and clearing here keeps one rule: a non-null m_client is active and has its port.
  if (!m_port || jack_activate(m_client) != 0) {
    jack_client_close(m_client);
    m_client = nullptr;
  }
}

JackProbe::~JackProbe() {
  if (m_client) jack_client_close(m_client);
}

std::vector<JackProbe::Arrival> JackProbe::Arrivals() const {
  const std::size_t count = m_count.load(std::memory_order_acquire);
  return {m_arrivals.begin(), m_arrivals.begin() + static_cast<std::ptrdiff_t>(count)};
}

namespace {

// How long the cycles after a span may take on a loaded machine: kSteadyCycles periods are
// about 170 ms.
constexpr int kTailPatienceMs = 2000;

} // namespace

std::optional<JackProbe::CycleLine> JackProbe::SteadySince(std::int64_t fromUnits, std::int64_t steadyFrames) const {
  // The span ends with kSteadyCycles cycles after now, so that a stall at its end, or callbacks
  // that stopped, show as a late run too.
  const std::int64_t now = sys::MonotonicUnits();
  // Counts back from the newest cycle to the first that woke by `now`. A full array ends the wait
  // too, since no later cycle can be recorded.
  const auto tail = [&] {
    const std::size_t cycles = m_cycleCount.load(std::memory_order_acquire);
    std::size_t after = 0;
    while (after < cycles && m_cycles[cycles - 1 - after].wokeUnits > now) ++after;
    return after >= kSteadyCycles || cycles == m_cycles.size();
  };
  if (!WaitFor(tail, kTailPatienceMs)) return std::nullopt;
  const std::size_t count = m_cycleCount.load(std::memory_order_acquire);
  std::size_t first = 0;
  while (first < count && m_cycles[first].wokeUnits < fromUnits) ++first;
  return LineKept(std::span(m_cycles).subspan(first, count - first), steadyFrames, kSteadyCycles);
}

int JackProbe::Process(jack_nframes_t frames, void* self) {
  // Read first, so that the work below does not count as lateness.
  const std::int64_t woke = sys::MonotonicUnits();
  auto& probe = *static_cast<JackProbe*>(self);
  void* buffer = jack_port_get_buffer(probe.m_port, frames);
  const jack_nframes_t cycleStart = jack_last_frame_time(probe.m_client);
  const std::size_t cycles = probe.m_cycleCount.load(std::memory_order_relaxed);
  if (cycles < probe.m_cycles.size()) {
    probe.m_cycles[cycles] = {cycleStart, frames, woke};
    probe.m_cycleCount.store(cycles + 1, std::memory_order_release);
  }
  const jack_nframes_t events = jack_midi_get_event_count(buffer);
  std::size_t count = probe.m_count.load(std::memory_order_relaxed);
  for (jack_nframes_t i = 0; i < events && count < kMostArrivals; ++i) {
    jack_midi_event_t event{};
    if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
    // event.time is relative to the cycle: a start of 1024 and a time of 10 give frame 1034.
    probe.m_arrivals[count++] = {cycleStart + event.time, event.buffer[0],
                                 event.size > 1 ? event.buffer[1] : std::uint8_t{0}};
  }
  probe.m_count.store(count, std::memory_order_release);
  return 0;
}

} // namespace core::testing
