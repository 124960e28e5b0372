// The ALSA sequencer: one client of ours; each opened device is a port of that client
// connected to the device's port. A reader thread takes incoming events and hands their MIDI
// bytes to the input whose port they reached.
#include "platform/midi/AlsaEventCodec.h"
#include "platform/midi/SystemBackends.h"
#include "platform/midi/internal/InputDispatch.h"
#include "platform/sys/MultimediaTimer.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace midi {

namespace {

// Size of the reader's decode buffer, 65536 bytes. Decode gives 0 for a longer message, so it is
// not delivered.
constexpr std::size_t kLongestMessage = 64 * 1024;

// Where a device's port is found, with the name shown for it.
struct Address {
  int client = 0;
  int port = 0;
  std::string name;
};

class AlsaBackend;

// An opened output: owns one port of the backend's client and deletes it when destroyed. It keeps
// a reference to the backend, which therefore has to outlive it.
class AlsaOutput final : public MidiOutput {
 public:
  AlsaOutput(AlsaBackend& backend, int port) : m_backend(backend), m_port(port) {}
  ~AlsaOutput() override;
  bool SendShort(DWORD message) override;
  bool SendLong(const BYTE* data, std::size_t length) override;

 private:
  AlsaBackend& m_backend;
  int m_port;
  AlsaEventCodec m_codec;
};

// The part of an input that the reader thread uses. It sits on the heap, reachable from both the
// AlsaInput and the backend's map, and is deleted only through CloseInput.
struct AlsaInputPort {
  AlsaInputPort(MidiInputSink& sink, std::size_t buffers) : dispatch(sink, buffers) {}
  InputDispatch dispatch;
  AlsaEventCodec codec;
  // Set by the thread that calls Start and read by the reader thread, hence atomic.
  std::atomic<bool> started{false};
};

// The caller's handle on an input. The state lives in the AlsaInputPort, which the destructor
// hands back to the backend for deletion.
class AlsaInput final : public MidiInput {
 public:
  AlsaInput(AlsaBackend& backend, int port, AlsaInputPort* input)
      : m_backend(backend), m_port(port), m_input(input) {}
  ~AlsaInput() override;
  bool AddBuffer(MidiInBuffer* buffer) override { return m_input->dispatch.AddBuffer(buffer); }
  bool Start() override {
    // Until this is set the reader discards events for the port, so buffers can be queued first.
    m_input->started = true;
    return true;
  }

 private:
  AlsaBackend& m_backend;
  int m_port;
  AlsaInputPort* m_input;
};

class AlsaBackend final : public MidiBackend {
 public:
  // Either early return leaves m_seq null and no thread running. Ports then finds nothing, so the
  // name lists are empty and both open methods refuse every index.
  explicit AlsaBackend(const std::string& clientName) {
    if (access("/dev/snd/seq", R_OK | W_OK) != 0) return;
    // Non-blocking, so that reading an empty queue returns at once. The reader holds m_mutex
    // during that call, and a blocking read would lock out senders.
    if (snd_seq_open(&m_seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) {
      m_seq = nullptr;
      return;
    }
    snd_seq_set_client_name(m_seq, clientName.c_str());
    m_client = snd_seq_client_id(m_seq);
    // Without the pipe the descriptors stay -1, which poll ignores; the reader then notices m_quit
    // at its 100 ms timeout.
    if (pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
    // Started last, since the loop uses the sequencer handle and the pipe from its first lines.
    m_reader = std::thread([this] { ReadLoop(); });
  }

  ~AlsaBackend() override {
    // The flag is set before the pipe is written, so the woken reader sees it. Pipe and sequencer
    // are closed only after the join, because the reader uses them until it ends.
    m_quit = true;
    if (m_wake[1] >= 0) (void)!write(m_wake[1], "q", 1);
    if (m_reader.joinable()) m_reader.join();
    if (m_wake[0] >= 0) close(m_wake[0]);
    if (m_wake[1] >= 0) close(m_wake[1]);
    if (m_seq) snd_seq_close(m_seq);
  }

  std::vector<std::string> OutputNames() override { return Names(Ports(true)); }
  std::vector<std::string> InputNames() override { return Names(Ports(false)); }

  std::unique_ptr<MidiOutput> OpenOutput(std::size_t index) override {
    // The index is looked up in a new scan, so it means the port at that position now, not when
    // the names were listed. The scan takes m_mutex itself and so has to finish before the lock
    // below.
    const std::vector<Address> ports = Ports(true);
    if (index >= ports.size()) return nullptr;
    std::lock_guard lock(m_mutex);
    // Readable and open to subscription because our port is the source: the device's port
    // subscribes to it in the next step.
    const int port = snd_seq_create_simple_port(
        m_seq, ("Zolm out " + std::to_string(++m_portNumber)).c_str(),
        SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return nullptr;
    if (snd_seq_connect_to(m_seq, port, ports[index].client, ports[index].port) < 0) {
      snd_seq_delete_simple_port(m_seq, port);
      return nullptr;
    }
    return std::make_unique<AlsaOutput>(*this, port);
  }

  std::unique_ptr<MidiInput> OpenInput(std::size_t index, MidiInputSink& sink,
                                       std::size_t bufferCount) override {
    const std::vector<Address> ports = Ports(false);
    if (index >= ports.size()) return nullptr;
    // Held by a unique_ptr until the port is connected, so the failure returns below free it.
    auto input = std::make_unique<AlsaInputPort>(sink, bufferCount);
    std::lock_guard lock(m_mutex);
    // The capabilities mirror those of an output: here the device writes to our port.
    const int port = snd_seq_create_simple_port(
        m_seq, ("Zolm in " + std::to_string(++m_portNumber)).c_str(),
        SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) return nullptr;
    if (snd_seq_connect_from(m_seq, port, ports[index].client, ports[index].port) < 0) {
      snd_seq_delete_simple_port(m_seq, port);
      return nullptr;
    }
    AlsaInputPort* raw = input.release();
    // Entered under the same lock as the connection, so the reader cannot look up an event for
    // this port before its entry exists.
    m_inputs[port] = raw;
    return std::make_unique<AlsaInput>(*this, port, raw);
  }

  // Adds the routing that the codec leaves unset: from our port, to its subscribers, without a
  // queue. The connection made in OpenOutput is what carries the event to the device.
  bool Output(snd_seq_event_t& event, int port) {
    snd_seq_ev_set_source(&event, static_cast<unsigned char>(port));
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    std::lock_guard lock(m_mutex);
    return snd_seq_event_output_direct(m_seq, &event) >= 0;
  }

  void CloseOutput(int port) {
    std::lock_guard lock(m_mutex);
    snd_seq_delete_simple_port(m_seq, port);
  }

  // Removes the port and map entry first, so no later event finds the input, then waits for a
  // delivery in progress before deleting it. The first lock has to be released before the second
  // is taken, because the reader takes m_delivery and then m_mutex. An input must not be destroyed
  // from inside its own sink, where m_delivery is already held.
  void CloseInput(int port, AlsaInputPort* input) {
    {
      std::lock_guard lock(m_mutex);
      snd_seq_delete_simple_port(m_seq, port);
      m_inputs.erase(port);
    }
    std::lock_guard delivery(m_delivery);
    delete input;
  }

 private:
  // Lists the ports of other clients in one direction. The capabilities are seen from the device:
  // we send to ports that can be written and listen to ports that can be read.
  std::vector<Address> Ports(bool outputs) {
    std::vector<Address> found;
    if (!m_seq) return found;
    const unsigned wanted = outputs ? SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE
                                    : SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    std::lock_guard lock(m_mutex);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The queries return the next number after the one set, so -1 starts before client 0; the port
    // scan does the same for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(m_seq, client) >= 0) {
      const int id = snd_seq_client_info_get_client(client);
      // Our own ports and the system client's are not devices to offer.
      if (id == m_client || id == SND_SEQ_CLIENT_SYSTEM) continue;
      snd_seq_port_info_set_client(port, id);
      snd_seq_port_info_set_port(port, -1);
      while (snd_seq_query_next_port(m_seq, port) >= 0) {
        // Both bits are required: a port that can be written but not subscribed to could not be
        // connected.
        if ((snd_seq_port_info_get_capability(port) & wanted) != wanted) continue;
        if ((snd_seq_port_info_get_type(port) & SND_SEQ_PORT_TYPE_MIDI_GENERIC) == 0) continue;
        found.push_back({id, snd_seq_port_info_get_port(port),
                         std::string(snd_seq_client_info_get_name(client)) + ":" +
                             snd_seq_port_info_get_name(port)});
      }
    }
    return found;
  }

  static std::vector<std::string> Names(const std::vector<Address>& ports) {
    std::vector<std::string> names;
    for (const Address& address : ports) names.push_back(address.name);
    return names;
  }

  // Runs on the reader thread: waits for input, then empties the queue, passing events to the
  // input whose port they reached. Events for closed or not yet started inputs are dropped.
  void ReadLoop() {
    std::vector<BYTE>& bytes = m_bytes;
    const int count = snd_seq_poll_descriptors_count(m_seq, POLLIN);
    // One entry more than the sequencer needs, for the wake pipe at index count.
    std::vector<pollfd> fds(static_cast<std::size_t>(count) + 1);
    snd_seq_poll_descriptors(m_seq, fds.data(), static_cast<unsigned>(count), POLLIN);
    fds[count] = {m_wake[0], POLLIN, 0};
    while (!m_quit) {
      // A timeout or an interrupted wait goes back to the m_quit test.
      if (poll(fds.data(), fds.size(), 100) <= 0) continue;
      for (;;) {
        snd_seq_event_t* event = nullptr;
        int result = 0;
        {
          std::lock_guard lock(m_mutex);
          result = snd_seq_event_input(m_seq, &event);
        }
        // An empty queue is reported as an error in non-blocking mode, which ends this round and
        // returns to poll.
        if (result < 0 || !event) break;
        // Taken before the lookup and kept through Deliver. If the lookup finds the input,
        // CloseInput cannot delete it until this pass ends.
        std::lock_guard delivery(m_delivery);
        AlsaInputPort* input = nullptr;
        {
          std::lock_guard lock(m_mutex);
          const auto found = m_inputs.find(event->dest.port);
          if (found != m_inputs.end()) input = found->second;
        }
        if (!input || !input->started) continue;
        const std::size_t length = input->codec.Decode(*event, bytes.data(), bytes.size());
        if (length > 0) input->dispatch.Deliver(sys::timeGetTime(), bytes.data(), length);
      }
    }
  }

  snd_seq_t* m_seq = nullptr;
  int m_client = -1;
  int m_wake[2] = {-1, -1};
  // Counts inputs and outputs together, so port names do not repeat; changed under m_mutex.
  int m_portNumber = 0;
  std::atomic<bool> m_quit{false};
  std::mutex m_mutex;    // the sequencer handle and the input map
  std::mutex m_delivery; // held while an input's sink runs
  std::map<int, AlsaInputPort*> m_inputs;
  std::vector<BYTE> m_bytes = std::vector<BYTE>(kLongestMessage); // the reader thread's
  std::thread m_reader;
};

// Defined here because the calls need the complete AlsaBackend.
AlsaOutput::~AlsaOutput() { m_backend.CloseOutput(m_port); }

bool AlsaOutput::SendShort(DWORD message) {
  BYTE bytes[3];
  const std::size_t length = UnpackShort(message, bytes);
  snd_seq_event_t event;
  // Stops at the first step that fails, so a message that cannot be unpacked or encoded is never
  // sent.
  return length > 0 && m_codec.Encode(bytes, length, event) && m_backend.Output(event, m_port);
}

bool AlsaOutput::SendLong(const BYTE* data, std::size_t length) {
  snd_seq_event_t event;
  // The event only points at data, which is enough because it is output before this method
  // returns.
  AlsaEventCodec::EncodeSysEx(data, length, event);
  return m_backend.Output(event, m_port);
}

AlsaInput::~AlsaInput() { m_backend.CloseInput(m_port, m_input); }

} // namespace

// Returns a backend even when the sequencer could not be opened; it then lists no ports.
std::unique_ptr<MidiBackend> MakeAlsaSequencerBackend(const std::string& clientName) {
  return std::make_unique<AlsaBackend>(clientName);
}

} // namespace midi
