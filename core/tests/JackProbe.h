#pragma once
// A JACK client of the test's own: a MIDI input port that records, for every event it receives,
// the absolute frame it arrived at (the cycle's start plus the event's frame) and its first two
// bytes, and a count of the server's xruns. A test judges timing and completeness only on runs
// without an xrun: a cycle the server missed says nothing of our output.
//
// It also keeps the server's frames against the system clock as the dummy driver runs them: a
// cycle's callback wakes late, never early, so the earliest wake-up of all the cycles since the
// last xrun (after which the driver may run its cycles at other times), moved on by the frames
// since at the nominal rate, gives the time of a frame.
// The server's own estimate (jack_frame_time) wanders by many frames on a loaded machine.

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace core::testing {

class JackProbe {
 public:
  struct Arrival {
    jack_nframes_t frame = 0;
    std::uint8_t status = 0;
    std::uint8_t data = 0;
  };

  /// Opens client `name` with input port "in" on the default server; Open() false on failure.
  explicit JackProbe(const std::string& name);
  ~JackProbe();
  JackProbe(const JackProbe&) = delete;
  JackProbe& operator=(const JackProbe&) = delete;

  bool Open() const { return m_client != nullptr; }
  /// JACK's frame time now. [test thread]
  jack_nframes_t FrameTime() const { return jack_frame_time(m_client); }
  /// The frame the server's cycles ran at `units` on the system clock (sys::MonotonicUnits),
  /// from the cycles since the last xrun; 0 before the first. [test thread]
  jack_nframes_t FrameAt(std::int64_t units) const;
  /// The server's period in frames.
  jack_nframes_t Period() const { return jack_get_buffer_size(m_client); }
  /// The events received so far, in order. [test thread]
  std::vector<Arrival> Arrivals() const;
  /// Xruns the server reported since the probe opened. [any thread]
  int Xruns() const { return m_xruns.load(); }

 private:
  static int Process(jack_nframes_t frames, void* self);

  static constexpr std::size_t kMostArrivals = 4096;
  jack_client_t* m_client = nullptr;
  jack_port_t* m_port = nullptr;
  std::array<Arrival, kMostArrivals> m_arrivals{};
  std::atomic<std::size_t> m_count{0};
  std::atomic<int> m_xruns{0};
  jack_nframes_t m_rate = 0;
  std::atomic<bool> m_restartClock{true};
  // The cycles' earliest wake-up, less the time of the frames from m_clockFrame to its cycle:
  // when m_clockFrame ran. Written by the process thread, read as a pair after m_clockFrame.
  std::atomic<std::int64_t> m_clockUnits{0};
  std::atomic<jack_nframes_t> m_clockFrame{0};
  std::atomic<bool> m_clockSet{false};
};

} // namespace core::testing
