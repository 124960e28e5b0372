#include "core/tests/JackProbe.h"

#include "platform/sys/MultimediaTimer.h"

#include <jack/midiport.h>

namespace core::testing {

JackProbe::JackProbe(const std::string& name) {
  m_client = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
  if (!m_client) return;
  m_rate = jack_get_sample_rate(m_client);
  m_port = jack_port_register(m_client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
  jack_set_process_callback(m_client, &JackProbe::Process, this);
  jack_set_xrun_callback(m_client, [](void* self) {
    static_cast<JackProbe*>(self)->m_xruns.fetch_add(1);
    static_cast<JackProbe*>(self)->m_restartClock = true;
    return 0;
  }, this);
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

jack_nframes_t JackProbe::FrameAt(std::int64_t units) const {
  if (!m_clockSet.load(std::memory_order_acquire)) return 0;
  const std::int64_t since = units - m_clockUnits.load(std::memory_order_acquire);
  return m_clockFrame.load(std::memory_order_acquire) + static_cast<jack_nframes_t>(since * m_rate / 10'000'000);
}

int JackProbe::Process(jack_nframes_t frames, void* self) {
  const std::int64_t woke = sys::MonotonicUnits();
  auto& probe = *static_cast<JackProbe*>(self);
  void* buffer = jack_port_get_buffer(probe.m_port, frames);
  const jack_nframes_t cycleStart = jack_last_frame_time(probe.m_client);
  if (probe.m_restartClock.exchange(false) || !probe.m_clockSet.load(std::memory_order_relaxed)) {
    probe.m_clockFrame.store(cycleStart, std::memory_order_release);
    probe.m_clockUnits.store(woke, std::memory_order_release);
    probe.m_clockSet.store(true, std::memory_order_release);
  } else {
    const auto since = static_cast<std::int32_t>(cycleStart - probe.m_clockFrame.load(std::memory_order_relaxed));
    const std::int64_t origin = woke - std::int64_t{since} * 10'000'000 / probe.m_rate;
    if (origin < probe.m_clockUnits.load(std::memory_order_relaxed))
      probe.m_clockUnits.store(origin, std::memory_order_release);
  }
  const jack_nframes_t events = jack_midi_get_event_count(buffer);
  std::size_t count = probe.m_count.load(std::memory_order_relaxed);
  for (jack_nframes_t i = 0; i < events && count < kMostArrivals; ++i) {
    jack_midi_event_t event{};
    if (jack_midi_event_get(&event, buffer, i) != 0 || event.size == 0) continue;
    probe.m_arrivals[count++] = {cycleStart + event.time, event.buffer[0],
                                 event.size > 1 ? event.buffer[1] : std::uint8_t{0}};
  }
  probe.m_count.store(count, std::memory_order_release);
  return 0;
}

} // namespace core::testing
