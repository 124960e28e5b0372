#pragma once
// A JACK client of the test's own: a MIDI input port that records, for every event it receives,
// the absolute frame it arrived at (the cycle's start plus the event's frame) and its first two
// bytes, and a count of the server's xruns. A test judges timing and completeness only on runs
// without an xrun: a cycle the server missed says nothing of our output.
//
// It also records each cycle's first frame and the time its callback woke, so that a test can
// tell the time of a frame and whether the server kept time while it measured
// (core/tests/SteadyCycles.h). The server's own estimate (jack_frame_time) wanders by many
// frames on a loaded machine.

#include "core/tests/SteadyCycles.h"

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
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
  /// How the server's frames ran against the system clock (sys::MonotonicUnits).
  using CycleLine = core::testing::CycleLine;
  /// The line the server's cycles kept from `fromUnits` on the system clock to now and through
  /// the kSteadyCycles cycles after now (it waits for them), at the pace they kept (LineKept);
  /// nothing when the server did not keep time meanwhile, or those cycles did not come: its
  /// phase or pace moved, so that kSteadyCycles cycles in a row each woke more than
  /// `steadyFrames` after the line, or fewer than kSteadyCycles ran. [test thread]
  std::optional<CycleLine> SteadySince(std::int64_t fromUnits, std::int64_t steadyFrames = kSteadyFrames) const;
  /// About a sixth of a second at 256 frames: on a loaded machine that kept time, one callback
  /// in that while woke within a few frames of its cycle's time.
  static constexpr std::size_t kSteadyCycles = 32;
  /// Within the tests' tolerances for our output's timing, and above how much the earliest
  /// wake-up of kSteadyCycles cycles varies on a loaded machine.
  static constexpr std::int64_t kSteadyFrames = 6;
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
  // About 87 s of 256-frame cycles at 48 kHz, made before the client starts; written by the
  // process thread up to m_cycleCount.
  std::vector<ProbeCycle> m_cycles = std::vector<ProbeCycle>(16384);
  std::atomic<std::size_t> m_cycleCount{0};
};

} // namespace core::testing
