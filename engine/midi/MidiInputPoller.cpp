/*
 * Runs the input loop on its own thread and turns records that no handler claims into played
 * events. Poll takes one snapshot of the settings, drains the core's queue through Offer, runs the
 * stages over the ticks since the last dispatch, then echoes what is due and flushes the output.
 * m_lastTick carries the start of the next tick range from poll to poll. The stop flag is guarded
 * by m_stopLock, which is not held during a poll.
 */
#include "engine/midi/MidiInputPoller.h"

#include "player/EventStatus.h"
#include "song/CVelmoDoc.h"

#include <chrono>

namespace hostmidi {

namespace {

/// How far the free-running ticks may run on without input before the stages run anyway.
constexpr LONGLONG kIdleDispatchTicks = 30;

} // namespace

// Octave folding keeps the pitch class: note 2 moved by -5 becomes -3 and then 9; note 120 moved
// by 12 becomes 132 and then 120.
void TransposeNoteEvent(std::int32_t semitones, tagMPEVENT& event) {
  if (event.eStatus != MPNOTE_ON && event.eStatus != MPNOTE_OFF) return;
  std::int32_t note = event.byPost1 + semitones;
  while (note < 0) note += 12;
  while (note > 127) note -= 12;
  event.byPost1 = static_cast<BYTE>(note);
}

bool MidiInputPoller::Start() {
  if (m_thread.joinable()) return true;
  // Cleared for a restart, as a flag left from an earlier Stop would end the new thread at once.
  // No thread runs yet, so no lock is needed.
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
    // Released so that Stop can set the flag during a poll; the join then waits for that poll to
    // finish.
    lock.unlock();
    Poll();
    lock.lock();
  }
}

bool MidiInputPoller::Offer(const core::CoreMidiEvent& record, const InputContext& context,
                            LONGLONG now) {
  const BYTE status = core::StatusOf(record.message);
  // Time-code quarter frames are dropped before the handlers see them.
  if (status == 0xF1) return false;
  if (OfferToHandlers(record, context, m_host) != InputVerdict::Pass) return false;
  // Only channel messages and the first buffer of a system-exclusive message become events.
  const std::uint32_t type = player::StatusToEventType(status);
  if (type == MPNULL || type == MPSYS_EX2) return false;
  tagMPEVENT e{};
  e.eStatus = static_cast<_MPEVENT_TYPE>(type);
  e.dwPortID = m_host.InputPortId(record.port);
  e.eTimeFormat = MPTIME_MUSIC;
  if (type == MPSYS_EX1) {
    if (!record.data) return false;
    e.dwSize = record.length;
    e.pData = const_cast<BYTE*>(record.data);  // copied by the node
  } else {
    e.dwCh = status & 0x0F;
    e.byPost1 = core::Data1Of(record.message);
    e.byPost2 = core::Data2Of(record.message);
  }
  return m_dispatch.AddPlayed(e, now, record.time);
}

void MidiInputPoller::Echo(const tagMPEVENT& e, const EchoSettings& echo) {
  m_host.EchoToSoftSynth(e);
  // The soft synthesizer has already received the event, even when the track has no port.
  if (echo.port < 0) return;
  song::SongEventData event;
  event.type = e.eStatus;
  event.channel = e.dwCh & 0x0F;
  if (e.eStatus & MPEVENT_LONG_MASK) {
    event.longData = e.pData;
    event.longSize = e.dwSize;
  } else {
    event.data[0] = e.byPost1;
    event.data[1] = e.byPost2;
    event.data[2] = e.byPost3;
    event.data[3] = e.byPost4;
  }
  m_output.SendEvent(event, echo.port, event.channel, echo.thruFilter);
}

void MidiInputPoller::Poll() {
  InputContext context;
  EchoSettings echo;
  m_host.Snapshot(context, echo);
  core::CorePosition position;
  // If the position cannot be read, now equals m_lastTick, so without new input no tick range is
  // dispatched.
  const LONGLONG now = SUCCEEDED(m_core.GetSyncPosition(&position)) ? position.ticks : m_lastTick;
  bool added = false;
  core::CoreMidiEvent record;
  while (SUCCEEDED(m_core.ReadMidiInput(&record))) {
    // Offer must stand left of the ||, or the records after the first added one would be released
    // without being offered.
    added = Offer(record, context, now) || added;
    m_core.ReleaseMidiInput();
  }
  if (added) {
    m_dispatch.PrepareAdded(m_lastTick, now, echo.excludedChannel, echo.thruFilter,
                            echo.echoChannel);
    if (context.transportBits & song::kPlaying) {
      m_dispatch.ForEachRecorded([&](tagMPEVENT& played) {
        // With a master transposition of 2, a played 62 is recorded as 60.
        TransposeNoteEvent(-echo.masterTranspose, played);
        m_host.QueueRecordEvent(played);
      });
    }
    m_dispatch.EndAdded(echo.thruOn != 0 && echo.thruOn != 2);
    m_dispatch.Dispatch(&m_core, m_lastTick, now);
    // Ranges include both ends, so the next one starts a tick later.
    m_lastTick = now + 1;
  } else if (m_lastTick + kIdleDispatchTicks < now) {
    // With m_lastTick at 100 this first runs at tick 131.
    m_dispatch.Dispatch(&m_core, m_lastTick, now);
    m_lastTick = now + 1;
  } else if (now < m_lastTick) {
    m_lastTick = now;  // the clock went back
  }
  m_dispatch.SendDue(now, [&](const tagMPEVENT& due) { Echo(due, echo); });
  m_output.Flush(&m_core);
}

} // namespace hostmidi
