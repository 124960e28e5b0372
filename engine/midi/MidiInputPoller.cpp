#include "engine/midi/MidiInputPoller.h"

#include "song/CVelmoDoc.h"

#include <chrono>

namespace hostmidi {

void TransposeNoteEvent(std::int32_t semitones, song::SongEventData& event) {
  if (event.type != MPNOTE_ON && event.type != MPNOTE_OFF) return;
  std::int32_t note = event.data[0] + semitones;
  while (note < 0) note += 12;
  while (note > 127) note -= 12;
  event.data[0] = static_cast<std::uint8_t>(note);
}

bool MidiInputPoller::Start() {
  if (m_thread.joinable()) return true;
  m_stopRequested = false;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void MidiInputPoller::Stop() {
  if (!m_thread.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_stopLock);
    m_stopRequested = true;
  }
  m_stopEvent.notify_one();
  m_thread.join();
}

void MidiInputPoller::Run() {
  std::unique_lock<std::mutex> lock(m_stopLock);
  while (!m_stopEvent.wait_for(lock, std::chrono::milliseconds(10),
                               [this] { return m_stopRequested; })) {
    lock.unlock();
    Poll();
    lock.lock();
  }
}

void MidiInputPoller::Offer(const core::CoreMidiEvent& record, const InputContext& context,
                            const EchoSettings& echo) {
  const BYTE status = core::StatusOf(record.message);
  if (status == 0xF1) return;
  if (OfferToHandlers(record, context, m_host) != InputVerdict::Pass) return;
  // Only channel messages and the first buffer of a system-exclusive message become events.
  const std::uint32_t type = song::StatusToEventType(status);
  if (type == MPNULL || type == MPSYS_EX2) return;
  song::SongEventData event;
  event.type = type;
  std::uint32_t channel = 0;
  if (type == MPSYS_EX1) {
    if (!record.data) return;
    event.longData = const_cast<std::uint8_t*>(record.data);
    event.longSize = record.length;
  } else {
    channel = status & 0x0F;
    event.data[0] = core::Data1Of(record.message);
    event.data[1] = core::Data2Of(record.message);
    if (channel == echo.excludedChannel) return;
  }
  if (song::CVelmoDoc::IsEventFiltered(record.message, echo.thruFilter)) return;
  if (echo.echoChannel < 16 && type != MPSYS_EX1) channel = echo.echoChannel;
  event.channel = channel;
  if (context.transportBits & song::kPlaying) {
    song::SongEventData played = event;
    TransposeNoteEvent(-echo.masterTranspose, played);
    m_host.QueueRecordEvent(played, record.port, record.time);
  }
  if (echo.thruOn == 1 && echo.port >= 0) m_output.SendEvent(event, echo.port, channel, echo.thruFilter);
}

void MidiInputPoller::Poll() {
  InputContext context;
  EchoSettings echo;
  m_host.Snapshot(context, echo);
  core::CoreMidiEvent record;
  while (SUCCEEDED(m_core.ReadMidiInput(&record))) {
    Offer(record, context, echo);
    m_core.ReleaseMidiInput();
  }
  m_output.Flush(&m_core);
}

} // namespace hostmidi
