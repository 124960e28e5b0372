/*
 * Sets up the core's engines on loopback MIDI ports and a virtual clock, so that tests need no
 * devices and decide themselves when time passes. For an output, the core sends into the loopback
 * and a listener on the same port number records what arrives; for an input, the test sends
 * through the loopback and the core receives. The listener's lists are guarded by a mutex, and its
 * getters return copies.
 */
#include "core/tests/CoreRig.h"

#include <stdexcept>

namespace core::testing {

void Listener::OnShortMessage(DWORD message, DWORD) {
  std::lock_guard lock(m_mutex);
  m_shorts.push_back(message);
  m_statuses.push_back(static_cast<BYTE>(message & 0xFF));
}

// The bytes are copied before the buffer goes back, since it may be filled again at once. Without
// the return the port would run out of buffers.
void Listener::OnLongData(midi::MidiInBuffer* buffer, DWORD) {
  std::lock_guard lock(m_mutex);
  m_longs.emplace_back(buffer->data, buffer->data + buffer->recorded);
  m_statuses.push_back(buffer->data[0]);
  buffer->recorded = 0;
  if (input) input->AddBuffer(buffer);
}

std::vector<DWORD> Listener::Shorts() {
  std::lock_guard lock(m_mutex);
  return m_shorts;
}

std::vector<std::vector<BYTE>> Listener::Longs() {
  std::lock_guard lock(m_mutex);
  return m_longs;
}

std::vector<BYTE> Listener::Statuses() {
  std::lock_guard lock(m_mutex);
  return m_statuses;
}

void Listener::Clear() {
  std::lock_guard lock(m_mutex);
  m_shorts.clear();
  m_longs.clear();
  m_statuses.clear();
}

CoreRig::CoreRig(std::size_t pairs) {
  auto backend = std::make_unique<midi::MidiLoopback>(
      pairs, [](void* clock) { return static_cast<VirtualClock*>(clock)->NowMs(); }, &clock);
  // Taken before the move: the MIDI system owns the backend from then on.
  loopback = backend.get();
  std::vector<std::unique_ptr<midi::MidiBackend>> backends;
  backends.push_back(std::move(backend));
  midiSystem = std::make_unique<midi::MidiSystem>(std::move(backends));
  CoreServices services;
  // The services carry plain addresses, so the MIDI system and the clock must outlive the engines.
  services.midi = midiSystem.get();
  services.clock = &clock;
  engines = std::make_unique<CoreEngines>(services);
  engines->out.SetPortCount(static_cast<LONG>(pairs));
  m_listeners.resize(pairs);
  m_inputs.resize(pairs);
  m_outputs.resize(pairs);
}

// The engines go first, while the ports and the clock they use still exist. The inputs follow
// explicitly because they call into the listeners.
CoreRig::~CoreRig() {
  engines.reset();
  m_inputs.clear();
  m_outputs.clear();
}

void CoreRig::OpenOutput(LONG port) {
  if (!engines->out.OpenPort(port)) throw std::runtime_error("core output does not open");
  auto listener = std::make_unique<Listener>();
  m_inputs[port] = loopback->OpenInput(static_cast<std::size_t>(port), *listener, 8);
  // Set before Start, because OnLongData returns each buffer through this pointer.
  listener->input = m_inputs[port].get();
  for (std::size_t i = 0; i < listener->buffers.size(); ++i) {
    // Each buffer gets its own 4096 bytes of the common storage; buffer 2 starts at byte 8192.
    listener->buffers[i] = {listener->storage.data() + i * 4096, 4096, 0, nullptr};
    m_inputs[port]->AddBuffer(&listener->buffers[i]);
  }
  m_inputs[port]->Start();
  m_listeners[port] = std::move(listener);
}

midi::MidiOutput& CoreRig::OpenInput(LONG port) {
  if (!engines->in.OpenPort(port)) throw std::runtime_error("core input does not open");
  m_outputs[port] = loopback->OpenOutput(static_cast<std::size_t>(port));
  return *m_outputs[port];
}

bool CoreRig::Schedule(LONG time, LONG wait, LONG track, LONG port, DWORD message) {
  CoreMidiEvent event;
  event.time = time;
  event.wait = wait;
  event.track = track;
  event.port = port;
  event.message = message;
  return engines->out.Schedule(event, false);
}

} // namespace core::testing
