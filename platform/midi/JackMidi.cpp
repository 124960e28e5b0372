// JACK MIDI: our ports are written and read in the process callback through lock-free rings;
// a reader thread hands what the inputs received to their sinks and reports lost and late
// output.
//
// An output message is stamped with the time it is due at on the system clock (the time it is
// sent, or the time the sender gives) and written one period after that time, at its frame
// within the cycle (internal/CycleClock.h says how the cycle's time is known): every message
// leaves with the same latency of one period, and a message sent ahead leaves one period after
// its due time however early or late within its lead it was handed over. It waits in the
// port's ring through the cycles before, and the messages sent after it wait behind it. A
// message whose frame passed before its cycle came (a missed cycle, or handed over after its
// due time) is written at the cycle's start and counted late.
#include "platform/audio/CycleCounter.h"
#include "platform/midi/SystemBackends.h"
#include "platform/midi/internal/CycleClock.h"
#include "platform/midi/internal/FrameRing.h"
#include "platform/midi/internal/InputDispatch.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/sys/EventLogText.h"
#include "platform/sys/MultimediaTimer.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <array>
#include <dlfcn.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace midi {

namespace {

// The JACK library makes objects of its own when it is loaded and keeps them to the end of the
// process; a module that links it keeps it loaded from its own load on, so that unloading the
// module does not unload the library under them.
[[maybe_unused]] void* const g_pinnedJack =
    dlopen("libjack.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);

constexpr std::size_t kMostPorts = 64;
constexpr std::size_t kRingBytes = 64 * 1024;
constexpr std::size_t kJackMidiLongestMessage = kRingBytes;
// Lost and late output is reported at most this often, with the counts since the last report.
constexpr auto kReportInterval = std::chrono::seconds(1);

void ReportOutputFaults(unsigned lost, unsigned late) {
  if (lost > 0)
    sys::ReportEventText(sys::EVENTLOG_WARNING_TYPE,
                         "JACK MIDI output: " + std::to_string(lost) +
                             " messages did not fit in their cycle's port buffer and were lost.");
  if (late > 0)
    sys::ReportEventText(sys::EVENTLOG_WARNING_TYPE,
                         "JACK MIDI output: " + std::to_string(late) +
                             " messages came after their cycle and were written late.");
}

struct JackPort {
  jack_port_t* port = nullptr;
  FrameRing ring{kRingBytes};
  std::vector<BYTE> scratch = std::vector<BYTE>(kJackMidiLongestMessage);
};

struct JackInputPort : JackPort {
  JackInputPort(MidiInputSink& sink, std::size_t buffers) : dispatch(sink, buffers) {}
  InputDispatch dispatch;
  std::atomic<bool> started{false};
};

class JackBackend;

class JackOutput final : public MidiOutput {
 public:
  JackOutput(JackBackend& backend, std::size_t slot, JackPort* port)
      : m_backend(backend), m_slot(slot), m_port(port) {}
  ~JackOutput() override;
  bool SendShort(DWORD message) override { return SendShortAt(message, sys::MonotonicUnits()); }
  bool SendLong(const BYTE* data, std::size_t length) override {
    return SendLongAt(data, length, sys::MonotonicUnits());
  }
  bool SendShortAt(DWORD message, std::int64_t dueUnits) override {
    BYTE bytes[3];
    const std::size_t length = UnpackShort(message, bytes);
    return length > 0 && m_port->ring.Write(StampOf(dueUnits), bytes, length);
  }
  bool SendLongAt(const BYTE* data, std::size_t length, std::int64_t dueUnits) override {
    return m_port->ring.Write(StampOf(dueUnits), data, length);
  }

 private:
  JackBackend& m_backend;
  std::size_t m_slot;
  JackPort* m_port;
};

class JackInput final : public MidiInput {
 public:
  JackInput(JackBackend& backend, std::size_t slot, JackInputPort* port)
      : m_backend(backend), m_slot(slot), m_port(port) {}
  ~JackInput() override;
  bool AddBuffer(MidiInBuffer* buffer) override { return m_port->dispatch.AddBuffer(buffer); }
  bool Start() override {
    m_port->started = true;
    return true;
  }

 private:
  JackBackend& m_backend;
  std::size_t m_slot;
  JackInputPort* m_port;
};

class JackBackend final : public MidiBackend {
 public:
  explicit JackBackend(const std::string& clientName) {
    jack_status_t status{};
    m_client = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (!m_client) return;
    m_rate = jack_get_sample_rate(m_client);
    for (auto& slot : m_outputs) slot.store(nullptr);
    for (auto& slot : m_inputs) slot.store(nullptr);
    jack_set_process_callback(m_client, &JackBackend::Process, this);
    jack_set_xrun_callback(m_client, [](void* self) {
      static_cast<JackBackend*>(self)->m_cyclesMoved.store(true, std::memory_order_release);
      return 0;
    }, this);
    jack_on_shutdown(m_client, [](void* self) { static_cast<JackBackend*>(self)->m_alive = false; },
                     this);
    if (jack_activate(m_client) != 0) {
      jack_client_close(m_client);
      m_client = nullptr;
      return;
    }
    m_alive = true;
    m_reader = std::thread([this] { ReadLoop(); });
  }

  ~JackBackend() override {
    m_quit = true;
    if (m_reader.joinable()) m_reader.join();
    if (m_client) jack_client_close(m_client);
  }

  std::vector<std::string> OutputNames() override { return Ports(JackPortIsInput); }
  std::vector<std::string> InputNames() override { return Ports(JackPortIsOutput); }

  std::unique_ptr<MidiOutput> OpenOutput(std::size_t index) override {
    const std::vector<std::string> names = OutputNames();
    if (index >= names.size()) return nullptr;
    auto port = std::make_unique<JackPort>();
    const std::size_t slot = Register(*port, "out", JackPortIsOutput);
    if (slot == kMostPorts) return nullptr;
    jack_connect(m_client, jack_port_name(port->port), names[index].c_str());
    JackPort* raw = port.release();
    m_outputs[slot].store(raw, std::memory_order_release);
    return std::make_unique<JackOutput>(*this, slot, raw);
  }

  std::unique_ptr<MidiInput> OpenInput(std::size_t index, MidiInputSink& sink,
                                       std::size_t bufferCount) override {
    const std::vector<std::string> names = InputNames();
    if (index >= names.size()) return nullptr;
    auto port = std::make_unique<JackInputPort>(sink, bufferCount);
    const std::size_t slot = Register(*port, "in", JackPortIsInput);
    if (slot == kMostPorts) return nullptr;
    jack_connect(m_client, names[index].c_str(), jack_port_name(port->port));
    JackInputPort* raw = port.release();
    m_inputs[slot].store(raw, std::memory_order_release);
    return std::make_unique<JackInput>(*this, slot, raw);
  }

  void CloseOutput(std::size_t slot, JackPort* port) {
    m_outputs[slot].store(nullptr, std::memory_order_release);
    WaitForCycle();
    Unregister(port->port);
    delete port;
    FreeSlot(slot, m_outputUsed);
  }

  void CloseInput(std::size_t slot, JackInputPort* port) {
    m_inputs[slot].store(nullptr, std::memory_order_release);
    WaitForCycle();
    { std::lock_guard lock(m_delivery); }
    Unregister(port->port);
    delete port;
    FreeSlot(slot, m_inputUsed);
  }

 private:
  std::vector<std::string> Ports(unsigned long flags) {
    std::vector<std::string> names;
    if (!m_client || !m_alive) return names;
    const char** ports = jack_get_ports(m_client, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
    if (!ports) return names;
    for (const char** p = ports; *p; ++p) {
      jack_port_t* port = jack_port_by_name(m_client, *p);
      if (port && !jack_port_is_mine(m_client, port)) names.emplace_back(*p);
    }
    jack_free(ports);
    return names;
  }

  // Registers a port of ours in a free slot; kMostPorts when none is free or JACK refuses.
  std::size_t Register(JackPort& port, const char* kind, unsigned long flags) {
    if (!m_client || !m_alive) return kMostPorts;
    std::array<bool, kMostPorts>& used = flags == JackPortIsOutput ? m_outputUsed : m_inputUsed;
    std::lock_guard lock(m_slots);
    for (std::size_t slot = 0; slot < kMostPorts; ++slot) {
      if (used[slot]) continue;
      const std::string name = std::string(kind) + "_" + std::to_string(++m_portNumber);
      port.port = jack_port_register(m_client, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
      if (!port.port) return kMostPorts;
      used[slot] = true;
      return slot;
    }
    return kMostPorts;
  }

  void Unregister(jack_port_t* port) {
    if (m_alive) jack_port_unregister(m_client, port);
  }

  void FreeSlot(std::size_t slot, std::array<bool, kMostPorts>& used) {
    std::lock_guard lock(m_slots);
    used[slot] = false;
  }

  // Waits until a process cycle that may have seen a removed port has ended.
  void WaitForCycle() {
    const unsigned start = m_cycles.load(std::memory_order_acquire);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (m_alive && m_cycles.load(std::memory_order_acquire) < start + 2 + (start & 1) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Writes what waits on `port` and falls in this cycle, which began at `cycle`, each message
  // one period after its due time at the server's pace; a late one goes at the cycle's start.
  // A message whose frame is in a later cycle (sent during this one, or ahead of its time)
  // waits for it, and the messages behind it with it. JACK takes a port's events in frame order, so
  // no message goes before the frame of the one written before it. [process thread]
  void WriteOutput(JackPort& port, jack_nframes_t frames, const CycleTime& cycle) {
    void* buffer = jack_port_get_buffer(port.port, frames);
    jack_midi_clear_buffer(buffer);
    jack_nframes_t lastFrame = 0;
    DWORD stamp = 0;
    while (port.ring.Peek(stamp)) {
      const std::int64_t due = FrameInCycle(stamp, cycle, frames);
      if (due >= static_cast<std::int64_t>(frames)) break;
      const std::size_t length = port.ring.Read(stamp, port.scratch.data(), port.scratch.size());
      if (length == 0) continue;
      if (due < 0) m_lateOutput.fetch_add(1, std::memory_order_relaxed);
      const jack_nframes_t frame = std::max(lastFrame, static_cast<jack_nframes_t>(std::max<std::int64_t>(due, 0)));
      if (jack_midi_event_write(buffer, frame, port.scratch.data(), length) == 0) {
        lastFrame = frame;
      } else {
        m_lostOutput.fetch_add(1, std::memory_order_relaxed);
      }
    }
  }

  // [JACK's process thread] Allocates nothing and takes no lock.
  static int Process(jack_nframes_t frames, void* self) {
    rt::RealTimeScope realTime;
    const std::int64_t woke = sys::MonotonicUnits();
    auto& backend = *static_cast<JackBackend*>(self);
    backend.m_cycles.fetch_add(1, std::memory_order_acq_rel);
    const std::int64_t position = backend.m_outputCycles.Next(jack_last_frame_time(backend.m_client), frames);
    if (backend.m_cyclesMoved.exchange(false, std::memory_order_acq_rel)) backend.m_cycleClock.Restart();
    const CycleTime cycle = backend.m_cycleClock.Next(position, frames, woke, backend.m_rate);
    for (auto& slot : backend.m_outputs) {
      JackPort* port = slot.load(std::memory_order_acquire);
      if (port) backend.WriteOutput(*port, frames, cycle);
    }
    const DWORD now = sys::timeGetTime();
    for (auto& slot : backend.m_inputs) {
      JackInputPort* port = slot.load(std::memory_order_acquire);
      if (!port) continue;
      void* buffer = jack_port_get_buffer(port->port, frames);
      const jack_nframes_t count = jack_midi_get_event_count(buffer);
      for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event{};
        if (jack_midi_event_get(&event, buffer, i) == 0) port->ring.Write(now, event.buffer, event.size);
      }
    }
    backend.m_cycles.fetch_add(1, std::memory_order_acq_rel);
    return 0;
  }

  // Reports the output lost or written late since the last report, at most once per
  // kReportInterval. [reader thread]
  void ReportOutputFaultsNow(std::chrono::steady_clock::time_point& lastReport) {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastReport < kReportInterval) return;
    const unsigned lost = m_lostOutput.exchange(0, std::memory_order_relaxed);
    const unsigned late = m_lateOutput.exchange(0, std::memory_order_relaxed);
    if (lost == 0 && late == 0) return;
    ReportOutputFaults(lost, late);
    lastReport = now;
  }

  void ReadLoop() {
    std::vector<BYTE>& message = m_message;
    auto lastReport = std::chrono::steady_clock::now() - kReportInterval;
    while (!m_quit) {
      ReportOutputFaultsNow(lastReport);
      {
        std::lock_guard lock(m_delivery);
        for (auto& slot : m_inputs) {
          JackInputPort* port = slot.load(std::memory_order_acquire);
          if (!port) continue;
          DWORD timeMs = 0;
          std::size_t length = 0;
          while ((length = port->ring.Read(timeMs, message.data(), message.size())) > 0) {
            if (port->started) port->dispatch.Deliver(timeMs, message.data(), length);
          }
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    lastReport -= kReportInterval;
    ReportOutputFaultsNow(lastReport);
  }

  jack_client_t* m_client = nullptr;
  std::atomic<bool> m_alive{false};
  std::atomic<bool> m_quit{false};
  std::atomic<unsigned> m_cycles{0};
  audio::CycleCounter m_outputCycles;  ///< the cycles' first frames [process thread]
  CycleClock m_cycleClock;             ///< the times the cycles began and their pace [process thread]
  std::atomic<bool> m_cyclesMoved{false}; ///< the server reported an xrun since the last cycle
  jack_nframes_t m_rate = 0;           ///< frames per second, read when the client opened
  std::atomic<unsigned> m_lostOutput{0}; // messages jack_midi_event_write refused
  std::atomic<unsigned> m_lateOutput{0}; // messages that came after their cycle
  std::array<std::atomic<JackPort*>, kMostPorts> m_outputs{};
  std::array<std::atomic<JackInputPort*>, kMostPorts> m_inputs{};
  std::array<bool, kMostPorts> m_outputUsed{};
  std::array<bool, kMostPorts> m_inputUsed{};
  unsigned m_portNumber = 0;
  std::mutex m_slots;
  std::mutex m_delivery;
  std::vector<BYTE> m_message = std::vector<BYTE>(kJackMidiLongestMessage); // the reader thread's
  std::thread m_reader;
};

JackOutput::~JackOutput() { m_backend.CloseOutput(m_slot, m_port); }
JackInput::~JackInput() { m_backend.CloseInput(m_slot, m_port); }

} // namespace

std::unique_ptr<MidiBackend> MakeJackBackend(const std::string& clientName) {
  return std::make_unique<JackBackend>(clientName);
}

} // namespace midi
