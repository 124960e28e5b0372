// The transport thread, its events, the remote-control commands and the start, stop and
// locate routines.
#include "engine/transport/CTransport.h"

#include "platform/sys/Event.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/Waitable.h"
#include "pluginhost/CPluginManager.h"
#include "song/EventKinds.h"

#include <chrono>
#include <mutex>

namespace transport {
namespace {

constexpr std::uint32_t kStateMessage = 1254;
constexpr std::uint32_t kTransportQueuedWorkMessage = 1255;
constexpr std::uint32_t kNotifyTransportBits = 7;
constexpr std::uint32_t kNotifyLocated = 8;
constexpr std::uint32_t kWorkTransportBits = 2;
// One past the last command that OnTransportCommand handles, so taking it from the pending slot
// does nothing.
constexpr std::uint32_t kNoUiCommand = 12;
constexpr UINT kTickPeriodMs = 50;
constexpr UINT kManualTimer = 0xFFFFFFFF;
// Thirty minutes in milliseconds.
constexpr std::uint32_t kAudioRefreshMs = 1800000;
// Both bits have to be set, so tests compare the masked value with the whole mask instead of
// checking for nonzero.
constexpr std::uint32_t kAudioOnAndEnabled = 0x3;

using CoreSectionHold = std::lock_guard<std::recursive_mutex>;
using song::Position;

} // namespace

CTransport::CTransport(song::CVelmoDoc& doc, ITransportAudio* audio, ITransportShell* shell,
                       Options options)
    : m_doc(doc), m_audio(audio), m_shell(shell), m_options(options),
      m_lastRefresh(sys::timeGetTime()) {}

// The second KillTimer matters when no thread was started: StopTransportThread then returns early,
// although a start routine called directly may have set a timer.
CTransport::~CTransport() {
  StopTransportThread();
  KillTimer();
}

// ---- Thread and events --------------------------------------------------------------------

int CTransport::StartTransportThread() {
  // A second start while the thread exists counts as success and leaves the events alone.
  if (m_thread.joinable()) return 1;
  for (sys::HANDLE& e : m_events) {
    e = sys::CreateEvent(FALSE, FALSE);
    if (!e) {
      // All or nothing: the events already made are closed and every slot is set to null, which
      // SignalTransport and StartTimer take as absent.
      for (sys::HANDLE& made : m_events) {
        if (made) sys::CloseHandle(made);
        made = nullptr;
      }
      return 0;
    }
  }
  try {
    m_thread = std::thread(&CTransport::ThreadProc, this);
  } catch (const std::system_error&) {
    return 0;
  }
  return 1;
}

int CTransport::StopTransportThread() {
  if (!m_thread.joinable()) return 1;
  sys::SetEvent(m_events[kEventEnd]);
  m_thread.join();
  // The thread has ended, so it can no longer start a timer. The timer signals the tick event and
  // therefore has to be gone before the handles are closed.
  KillTimer();
  for (sys::HANDLE& e : m_events) {
    sys::CloseHandle(e);
    e = nullptr;
  }
  return 1;
}

// Returns 0 when the events do not exist or setting one fails; an index out of range is handed
// back unchanged.
std::uint32_t CTransport::SignalTransport(std::uint32_t index) {
  if (index >= kEventCount) return index;
  return m_events[index] ? static_cast<std::uint32_t>(sys::SetEvent(m_events[index])) : 0;
}

// Withdraws a request the thread has not picked up yet. Work already begun is not interrupted.
void CTransport::CancelTransport(std::uint32_t index) {
  if (index < kEventCount && m_events[index]) sys::ResetEvent(m_events[index]);
}

void CTransport::ThreadProc(CTransport* self) {
  sys::HANDLE events[kEventCount];
  for (std::uint32_t i = 0; i < kEventCount; ++i) events[i] = self->m_events[i];
  for (;;) {
    // Waits for any one event. If several are signalled, the lowest index is reported, so the
    // order of the event constants is also their priority. The requests run one after another on
    // this thread.
    const DWORD r = sys::WaitForMultipleObjects(kEventCount, events, FALSE, sys::INFINITE);
    if (r == sys::WAIT_OBJECT_0 + kEventEnd) return;
    if (r < sys::WAIT_OBJECT_0 + kEventCount) self->RunEvent(r - sys::WAIT_OBJECT_0);
  }
}

// The two stop events share one routine and differ in the command it passes to the core.
void CTransport::RunEvent(std::uint32_t index) {
  switch (index) {
    case kEventStop: DoStop(0); break;
    case kEventStopTimeCode: DoStop(6); break;
    case kEventLocate: DoLocate(); break;
    case kEventPlay: DoPlay(); break;
    case kEventStartMidiClock: StartUnderMidiClock(); break;
    case kEventStartTimeCode: StartUnderTimeCode(); break;
    case kEventArmTimeCode: ArmForTimeCode(); break;
    case kEventContinueMidiClock: ContinueUnderMidiClock(); break;
    case kEventTimeCodeStopped: DoStopAlt(); break;
    case kEventTick: DoTimerTick(); break;
    case kEventUiCommand: DoUiCommand(); break;
    default: break;
  }
}

bool CTransport::StartTimer() {
  // Without the periodic timer the run is merely marked as active, and something else has to
  // supply the ticks.
  if (!m_options.periodicTimer) {
    m_timerId = kManualTimer;
    return true;
  }
  if (!m_events[kEventTick]) return false;
  // The timer signals the tick event rather than calling back, so DoTimerTick runs on the
  // transport thread, in turn with starts and stops.
  const sys::MMRESULT id = sys::timeSetEvent(kTickPeriodMs, kTickPeriodMs, m_events[kEventTick],
                                        sys::TIME_PERIODIC | sys::TIME_CALLBACK_EVENT_SET);
  m_timerId = id;
  return id != 0;
}

void CTransport::KillTimer() {
  // The atomic exchange gives the ID to a single caller, so two threads stopping at once cannot
  // kill the same timer twice.
  const UINT id = m_timerId.exchange(0);
  if (id != 0 && id != kManualTimer) sys::timeKillEvent(id);
}

// ---- Notifications ------------------------------------------------------------------------

void CTransport::PostState(std::uint32_t code, std::intptr_t value) {
  m_doc.Services().PostNotify(kStateMessage, code, value);
}

void CTransport::PostTransportBits() {
  PostState(kNotifyTransportBits,
            static_cast<std::intptr_t>(m_doc.GetTransportStateBits(m_doc.TransportBits())));
}

void CTransport::SetPlayingBit(bool on) {
  // The other transport bits, such as recording, are kept.
  const std::uint32_t bits = m_doc.TransportBits();
  m_doc.SetTransportBits(on ? bits | song::kPlaying : bits & ~song::kPlaying);
}

bool CTransport::Recording() const { return (m_doc.TransportBits() & song::kRecording) != 0; }

// ---- Starts -------------------------------------------------------------------------------

void CTransport::StartAudioBlocks(std::uint32_t flags) {
  // Callers make sure that m_audio is set. With a total of 4096 and a count of 1024, four blocks
  // are rendered; a count of zero renders none and avoids the division.
  std::uint32_t count = 0;
  std::uint32_t total = 0;
  m_doc.GetAudioBufferSizes(count, total);
  for (std::uint32_t i = 0; count > 0 && i < total / count; ++i) m_audio->RenderTracks();
  // The mode changes after the blocks are rendered, so the audio side enters it with sound already
  // prepared.
  m_audio->SetModeFlags(flags);
}

// Starts a run on the program's own clock, driven by the audio engine or by the core. Returns 0
// without a core, when a run is already active, or when a step fails. Events are scheduled before
// either clock starts, so the first ones are already waiting.
int CTransport::DoPlay() {
  CoreSectionHold section(m_doc.CoreSection());
  ICoreMain* core = m_doc.Core();
  if (!core || TimerRunning() || FAILED(core->FlushSchedule())) return 0;
  const song::PlayerSettings& player = m_doc.Player();
  // Without an engine the core's clock runs the song, whatever the audio mode says.
  ITransportAudio* audio = m_audio && m_audio->HasEngine() ? m_audio : nullptr;
  if (audio) {
    audio->ResetPosition();
    if ((player.audioMode & kAudioOnAndEnabled) == kAudioOnAndEnabled &&
        (!audio->OpenDevice() || !audio->StartStreaming()))
      return 0;
  }
  const std::int32_t p = m_doc.GetPlayPosition();
  // Limits left from an earlier run are cleared first, because UpdateAutoStopTick returns without
  // writing when recording or when auto-stop is off.
  m_autoStopTick = 0;
  m_songEndTick = 0;
  m_restartTick = 0;
  UpdateAutoStopTick();
  BeginRun(p);
  m_records.SendControlRecord(p, kControlAnchor, RefTime(p));

  LONG command = 1;
  std::uint32_t audioFlags = kAudioModeStart;
  const LeadInSettings leadIn = LeadInOf(player);
  // A count-in is made for realtime recording only; step recording waits for keys and does not
  // need one.
  if (Recording() && player.record.mode == 0 && leadIn.measures > 0) {
    RunCountIn(p, leadIn);
    audioFlags = kAudioModeStartAfterCountIn;
    // The same choice is kept in two forms: `command` serves the core path below, `audioFlags` the
    // audio path.
    command = 2;
  } else {
    SendTempo(p);
    m_doc.UpdateTempoAt(p);
    ResetTrackCursors(p);
  }
  // Start and end are equal, so this pass covers no time; it runs what belongs to the start itself
  // before the first real stretch is scheduled.
  ScheduleRange(m_scheduledTick, m_scheduledTick, RefTime(m_scheduledTick),
                RefTime(m_scheduledTick), kWindowStartPass, false);
  SendChaseEvents(m_scheduledTick);
  ScheduleAhead(kBatchTime);

  // When audio is on, the blocks start the song and the core is not told to run. Otherwise the
  // core's own clock is started.
  if (audio && player.sampleRate != 0 && (player.audioMode & song::kAudioOn)) {
    StartAudioBlocks(audioFlags);
  } else if (FAILED(core->SetTransportState(command, 0))) {
    if (audio) audio->SetModeFlags(kAudioModeStopped);
    EndRun();
    return 0;
  }
  // Without ticks nothing would be scheduled past the first batch, so a failed timer undoes the
  // start.
  if (!StartTimer()) {
    core->SetTransportState(0, 0);
    if (audio) audio->SetModeFlags(kAudioModeStopped);
    EndRun();
    return 0;
  }
  // Set last, so that a failed start never shows the song as playing.
  SetPlayingBit(true);
  PostTransportBits();
  return 1;
}

// Shared start for MIDI clock and time code. It begins at the stored external tick, not at the
// play position, and takes the core through two states: 4 while events are queued, then 3 to run.
int CTransport::StartExternal(bool midiClock) {
  CoreSectionHold section(m_doc.CoreSection());
  ICoreMain* core = m_doc.Core();
  if (!core || TimerRunning() || FAILED(core->FlushSchedule())) return 0;
  if (m_audio) m_audio->ResetPosition();
  if (midiClock) {
    LONG tempo = 0;
    if (FAILED(core->GetTempo(&tempo))) return 0;
    // The tempo comes from the core, not from the song, and is limited to the valid range. It
    // later serves as a divisor.
    m_currentTempo = song::ClampTempo(static_cast<std::uint32_t>(tempo));
  }
  const std::int32_t start = m_externalStartTick.load();
  m_autoStopTick = 0;
  m_songEndTick = 0;
  m_restartTick = 0;
  ResetTrackCursors(start);
  BeginRun(start);
  if (midiClock) {
    m_records.SendControlRecord(start, kControlAnchor, RefTime(start));
    SendTempo(start);
  }
  // Nothing has been rendered or scheduled yet, so ending the run is enough here; the later
  // failures must also reset the core and the audio mode.
  if (FAILED(core->SetTransportState(4, 0))) {
    EndRun();
    return 0;
  }
  if (m_audio) m_audio->SetModeFlags(kAudioModeExternalHold);
  ScheduleRange(start, start, RefTime(start), RefTime(start), kWindowStartPass, false);
  if (midiClock) {
    SendChaseEvents(start);
    // Turns the look-ahead time into ticks at the current tempo: 5,000,000 at tempo 500,000 gives
    // 960. The product is computed in 64 bits, and a result that is not positive falls back to the
    // fixed batch.
    const auto ticks = static_cast<std::int32_t>(m_lookAhead * 960 / (std::int64_t{m_currentTempo} * 10));
    ScheduleTicksAhead(ticks > 0 ? ticks : kBatchTicks);
    m_records.SendControlRecord(start, kControlRecordOff);
  } else {
    ScheduleAhead(kBatchTime);
  }
  if (m_audio) StartAudioBlocks(kAudioModeExternalRun);
  if (FAILED(core->SetTransportState(3, 0))) {
    core->SetTransportState(0, 0);
    if (m_audio) m_audio->SetModeFlags(kAudioModeStopped);
    EndRun();
    return 0;
  }
  if (!StartTimer()) {
    core->SetTransportState(0, 0);
    if (m_audio) m_audio->SetModeFlags(kAudioModeStopped);
    EndRun();
    return 0;
  }
  SetPlayingBit(true);
  PostTransportBits();
  return 1;
}

int CTransport::StartUnderMidiClock() { return StartExternal(true); }
int CTransport::StartUnderTimeCode() { return StartExternal(false); }

int CTransport::ContinueUnderMidiClock() {
  {
    CoreSectionHold section(m_doc.CoreSection());
    ICoreMain* core = m_doc.Core();
    if (!core || TimerRunning() || FAILED(core->SetTransportState(7, 0))) return 0;
  }
  // The section is free for a moment between the two steps, so StartExternal checks again for the
  // core and a running timer.
  return StartUnderMidiClock();
}

// Shows the song as playing while it waits for time code. No timer is started, so
// StartUnderTimeCode still finds no active run and can begin one.
int CTransport::ArmForTimeCode() {
  CoreSectionHold section(m_doc.CoreSection());
  ICoreMain* core = m_doc.Core();
  if (!core || TimerRunning() || FAILED(core->SetTransportState(1, 0))) return 0;
  SetPlayingBit(true);
  PostTransportBits();
  return 1;
}

// ---- Stop and locate ----------------------------------------------------------------------

int CTransport::DoStop(LONG coreCommand) {
  // The cleanup below also runs when no run is active. Just the draining, the stop pass and the
  // core command depend on the timer.
  CoreSectionHold section(m_doc.CoreSection());
  ICoreMain* core = m_doc.Core();
  if (core && TimerRunning()) {
    // The queue is drained and the stop pass made at the last scheduled tick while the core still
    // runs; the timer and the core are stopped afterwards.
    m_stages.DrainEventQueue(m_scheduledTick);
    ScheduleRange(m_scheduledTick, m_scheduledTick, RefTime(m_scheduledTick),
                  RefTime(m_scheduledTick), kWindowStopPass, false);
    KillTimer();
    core->SetTransportState(coreCommand, 0);
  }
  if (m_audio) {
    m_audio->SetModeFlags(kAudioModeStopped);
    if ((m_doc.Player().audioMode & kAudioOnAndEnabled) == kAudioOnAndEnabled)
      m_audio->StopStreaming();
    m_audio->RemoveAllTracks();
    m_audio->FlushMidi(9);
  }
  EndRun();
  m_doc.Pause(false);
  if (m_shell) m_shell->MediaCommand("close all");
  // Switches auto-stop back on, so DisableAutoStop holds only until the next stop.
  m_autoStopEnabled = true;
  m_autoStopTick = 0;
  m_songEndTick = 0;
  m_restartTick = 0;
  // Gives the sync clock up to one second to come to rest, in ten waits of 100 ms. DoLocate
  // refuses to move while that clock runs. A failed query ends the waiting.
  for (int i = 0; core && i < 10; ++i) {
    DWORD state = 0;
    if (FAILED(core->GetSyncState(&state)) || !SyncClockRuns(state)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Cleared after the wait, because LocateTo accepts a new position as soon as this bit is gone.
  SetPlayingBit(false);
  PostTransportBits();
  return 1;
}

std::uint32_t CTransport::DrainEventQueue() {
  CoreSectionHold section(m_doc.CoreSection());
  return m_stages.DrainEventQueue(m_scheduledTick);
}

// During a run the chase goes through the scheduling path; when stopped, the document sends it
// directly.
void CTransport::SendPlayerChase(std::int32_t tick) {
  CoreSectionHold section(m_doc.CoreSection());
  if (TimerRunning())
    SendChaseEvents(tick);
  else
    m_doc.ChaseEvents(tick, true, false, nullptr, true);
}

// Stricter than LocateTo, which looks only at the playing bit: this one also refuses while the
// sync clock runs. LocateTo takes the section again, which the recursive mutex permits.
int CTransport::DoLocate() {
  CoreSectionHold section(m_doc.CoreSection());
  ICoreMain* core = m_doc.Core();
  DWORD state = 0;
  if (!core || FAILED(core->GetSyncState(&state)) || SyncClockRuns(state))
    return 0;
  return LocateTo(m_locateTarget.load());
}

int CTransport::LocateTo(std::int32_t tick) {
  CoreSectionHold section(m_doc.CoreSection());
  if (m_doc.TransportBits() & song::kPlaying) return 0;
  ICoreMain* core = m_doc.Core();
  if (!core) return 0;
  const std::uint32_t now = sys::timeGetTime();
  // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF6 to 10 it
  // gives 20.
  if (now - m_lastRefresh > kAudioRefreshMs) {
    // One switch off and on again: the device is closed and opened once.
    if (m_shell && (m_doc.Player().audioMode & song::kAudioOn)) m_shell->ToggleAudioMode();
    m_lastRefresh = now;
  }
  core::CorePosition position;
  position.flags = core::kPositionTicksValid | core::kPositionTimeValid;
  position.ticks = tick;
  // Ticks and time describe the same place and are both flagged as valid.
  position.time100ns = RefTime(tick);
  core->SetPosition(&position);
  // The core has been given the position before the interface, the plug-ins and the listener hear
  // of it.
  PostState(kNotifyLocated, tick);
  if (pluginhost::CPluginManager* manager = m_doc.PluginManager()) manager->FireTime(tick);
  if (m_locateListener) m_locateListener(tick);
  m_doc.UpdateTempoAt(tick);
  return 1;
}

// Lets the song ring out to the start of the third measure after the one holding its end: an end
// in measure 10 stops at measure 13. While recording, or with auto-stop disabled, the tick is left
// as it was.
void CTransport::UpdateAutoStopTick() {
  if (Recording() || !m_autoStopEnabled) return;
  const std::int32_t end = m_doc.GetSongEndTick();
  song::MusicalPosition m = m_doc.TickToMeasure(end);
  m_autoStopTick = m_doc.MeasureToTick({m.measure + 3, 1, 0});
}

void CTransport::DisableAutoStop() {
  m_autoStopEnabled = false;
  // Clearing the tick as well makes this work during a run, where UpdateAutoStopTick may already
  // have set it.
  m_autoStopTick = 0;
}

// ---- Remote-control commands ----------------------------------------------------------------

void CTransport::DoUiCommand() {
  // Reads and empties the slot in one atomic step, so a command is not carried out twice.
  OnTransportCommand(m_pendingUiCommand.exchange(kNoUiCommand));
}

void CTransport::LocateFromCommand(std::int32_t tick) { m_doc.Locate(tick); }

void CTransport::OnTransportCommand(std::uint32_t command) {
  const std::int32_t position = m_doc.GetPlayPosition();
  switch (command) {
    case 0:
      if (m_shell) m_shell->ToggleRemoteControl();
      break;
    case 1:
      m_doc.SetClickMode(m_doc.Player().click.clickMode ? 0 : 1);
      break;
    case 2: {
      const song::LoopSettings loop = m_doc.Player().loop;
      if (loop.on) {
        // Switching off keeps the loop points, so switching on again brings back the same loop.
        m_doc.SetLoop(0, loop.start, loop.end);
        break;
      }
      std::int32_t end = loop.end;
      // An empty or reversed loop gets one measure: with its start in measure 5, the end becomes
      // the start of measure 6.
      if (loop.start >= end) end = m_doc.MeasureToTick({m_doc.TickToMeasure(loop.start).measure + 1, 1, 0});
      m_doc.SetLoop(1, loop.start, end);
      break;
    }
    case 3:
      // Record is not switched here. The wanted bits, with recording flipped, are posted for the
      // receiver of the message to apply.
      m_doc.Services().PostNotify(kTransportQueuedWorkMessage, kWorkTransportBits,
                                  static_cast<std::intptr_t>(m_doc.TransportBits() ^ song::kRecording));
      break;
    case 4: LocateFromCommand(0); break;
    case 5:
      if (!(m_doc.TransportBits() & song::kPlaying))
        m_doc.SetTransportState(m_doc.TransportBits() | song::kPlaying);
      break;
    case 6:
      if (m_doc.TransportBits() & song::kPlaying)
        m_doc.SetTransportState(m_doc.TransportBits() & ~song::kPlaying);
      break;
    case 7:
      // Goes to the start of the following measure, from anywhere in the current one.
      LocateFromCommand(m_doc.MeasureToTick({m_doc.TickToMeasure(position).measure + 1, 1, 0}));
      break;
    case 8: {
      // At the song start there is no earlier measure, and the step back below would ask for
      // measure 0.
      if (position <= 0) break;
      const song::MusicalPosition m = m_doc.TickToMeasure(position);
      const bool onMeasureStart = m.beat == 1 && m.tick == 0;
      // From beat 3 of measure 5 this goes to the start of measure 5; from the start itself it
      // goes to measure 4.
      LocateFromCommand(m_doc.MeasureToTick({onMeasureStart ? m.measure - 1 : m.measure, 1, 0}));
      break;
    }
    case 9: LocateFromCommand(m_doc.GetSongEndTick()); break;
    case 10:
    case 11: {
      Position next = nullptr;
      {
        // The locks cover reading the neighbour in the track list and are released before the
        // current track is changed.
        CoreSectionHold section(m_doc.CoreSection());
        song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
        const Position current = m_doc.CurrentTrack();
        if (!current) break;
        next = command == 10 ? current->next : current->prev;
        if (next == m_doc.GetFirstTrackPosition()) next = nullptr;  // never the master track
      }
      // Null at either end of the list, so the selection stays where it is instead of wrapping
      // around.
      if (next) m_doc.SetCurrentTrack(next);
      break;
    }
    default: break;
  }
}

} // namespace transport
