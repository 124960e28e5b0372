#pragma once
// CTransport: one song's transport. Its thread carries out every start, stop, locate, arming
// for an external clock, the 50 ms scheduling tick and the remote-control commands, one at a
// time, woken by twelve events (the lowest set index first, so a stop set together with a
// locate and a play runs before them). Other threads store an argument (atomics: a later
// request overwrites an earlier one) and set an event.
//
// While running, each tick hands the next stretch of the song to the device core's output
// queue (OutputRecords) ahead of the core's clock: windows of 500 ms of song time, loop wraps
// with an anchor, route jumps, the song end, the count-in before recording, metronome clicks
// and the chase at starts and wraps.
//
// Lock order: the document's core section, then the song lock.

#include "engine/transport/OutputRecords.h"
#include "engine/transport/PlayerStages.h"
#include "engine/transport/ScheduledEvent.h"
#include "engine/transport/TransportPeers.h"
#include "platform/sys/SysTypes.h"
#include "song/CEventListBuilder.h"
#include "song/CVelmoDoc.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace transport {

/// Transport events, lowest index runs first.
enum TransportEvent : std::uint32_t {
  kEventEnd = 0,
  kEventStop = 1,
  kEventStopTimeCode = 2,
  kEventLocate = 3,
  kEventPlay = 4,
  kEventStartMidiClock = 5,
  kEventStartTimeCode = 6,
  kEventArmTimeCode = 7,
  kEventContinueMidiClock = 8,
  kEventTimeCodeStopped = 9,
  kEventTick = 10,
  kEventUiCommand = 11,
  kEventCount = 12,
};

/// Stage flags of a scheduling window.
enum WindowFlags : std::uint32_t {
  kWindowSongEvents = 0x1,
  kWindowStartPass = 0x10000,
  kWindowStopPass = 0x20000,
  /// Internal: the window's MIDI only (under MIDI clock the audio has windows of its own).
  kWindowMidiOnly = 0x80000000,
};

/// Song time of one scheduling batch (100-ns units) and of one batch under MIDI clock (ticks).
inline constexpr std::int64_t kBatchTime = 5000000;
inline constexpr std::int32_t kBatchTicks = 3840;

/// Track kinds, as a mask, whose block cursors a reset places.
inline constexpr std::int32_t kAllTrackKinds = -1;

/// Count-in before realtime recording: measures (0 .. 12) and options (bit 2: the song plays
/// during it instead of clicks only), as the song's record settings hold them.
struct LeadInSettings {
  std::uint32_t measures = 1;
  std::uint32_t options = 0;
};
inline constexpr std::uint32_t kLeadInPlaysSong = 0x4;
inline constexpr std::uint32_t kMaxLeadInMeasures = 12;

/// The count-in of the song's record settings (measures above the maximum count as it).
LeadInSettings LeadInOf(const song::PlayerSettings& player);

class CTransport {
 public:
  struct Options {
    /// False: no 50 ms timer; the caller runs DoTimerTick itself (tests, benchmarks).
    bool periodicTimer = true;
  };

  CTransport(song::CVelmoDoc& doc, ITransportAudio* audio, ITransportShell* shell)
      : CTransport(doc, audio, shell, Options{}) {}
  CTransport(song::CVelmoDoc& doc, ITransportAudio* audio, ITransportShell* shell,
             Options options);
  /// Stops the thread.
  ~CTransport();
  CTransport(const CTransport&) = delete;
  CTransport& operator=(const CTransport&) = delete;

  // ---- Thread and events ---------------------------------------------------------------------
  /// Creates the events and starts the thread; non-zero when it runs (1 when it already did).
  /// [UI thread]
  int StartTransportThread();
  /// Sets event 0 and joins the thread; 1. [UI thread]
  int StopTransportThread();
  /// Sets event `index` when it is 0 .. 11 and the thread's events exist (the set result,
  /// 0 without them); an index out of range is returned unchanged. [any thread]
  std::uint32_t SignalTransport(std::uint32_t index);
  /// Clears event `index` (0 .. 11) that the thread has not taken yet. [any thread]
  void CancelTransport(std::uint32_t index);
  void SetLocateTarget(std::int32_t tick) { m_locateTarget.store(tick); }
  void SetExternalStartTick(std::int32_t tick) { m_externalStartTick.store(tick); }
  /// Stores a remote-control command for event 11. [any thread]
  void SetPendingUiCommand(std::uint32_t command) { m_pendingUiCommand.store(command); }

  // ---- Routines of the events [transport thread; each 1 on success, 0 otherwise] ----------
  int DoPlay();
  int DoStop(LONG coreCommand);
  int DoStopAlt() { return DoStop(6); }
  int DoLocate();
  int LocateTo(std::int32_t tick);
  int StartUnderMidiClock();
  int StartUnderTimeCode();
  int ArmForTimeCode();
  int ContinueUnderMidiClock();
  void DoTimerTick();
  /// Runs the pending remote-control command and clears it (12 = none).
  void DoUiCommand();
  /// Runs command `command` (0 .. 11) on the caller's thread. [UI or transport thread]
  void OnTransportCommand(std::uint32_t command);

  // ---- What the song asks of its transport ---------------------------------------------------
  /// Auto-stop three measures after the song end (not while recording). [any thread]
  void UpdateAutoStopTick();
  /// Playback goes on past the song end until the next stop. [any thread]
  void DisableAutoStop();
  /// One state and transposition pair per track to the core, the audio engine. Takes the
  /// song lock shared. [UI or transport thread]
  void SendTrackMixStates();
  /// Called with the tick of every locate (the active recorder follows it). [transport thread]
  void SetLocateListener(std::function<void(std::int32_t)> listener) {
    m_locateListener = std::move(listener);
  }

  // ---- State (tests, views) ------------------------------------------------------------------
  /// The stored remote-control command (12: none). [any thread]
  std::uint32_t PendingUiCommand() const { return m_pendingUiCommand.load(); }
  bool TimerRunning() const { return m_timerId.load() != 0; }
  std::int32_t ScheduledTick() const { return m_scheduledTick; }
  std::int64_t ScheduledTime() const { return m_scheduledTime; }
  std::int32_t AutoStopTick() const { return m_autoStopTick.load(); }
  std::int32_t SongEndTick() const { return m_songEndTick; }
  std::int32_t RestartTick() const { return m_restartTick; }
  std::uint32_t CurrentTempo() const { return m_currentTempo; }
  const OutputRecords& Records() const { return m_records; }
  /// Resets the refresh clock of LocateTo (tests).
  void SetLastRefreshTime(std::uint32_t ms) { m_lastRefresh = ms; }

  // ---- Scheduling [transport thread] ---------------------------------------------------------
  void ScheduleAhead(std::int64_t length);
  std::int64_t ScheduleTicksAhead(std::int32_t ticks);
  void ScheduleRange(std::int32_t from, std::int32_t to, std::int64_t fromTime,
                     std::int64_t toTime, std::uint32_t flags, bool masterOnly);
  void RunCountIn(std::int32_t recordStart, const LeadInSettings& leadIn);
  void SendChaseEvents(std::int32_t tick);
  /// Under MIDI clock: the audio clicks and clips of the next `length` of song time, then the
  /// engine's window; the audio window moves on. It goes back where the MIDI windows went
  /// back (loop wraps, route jumps) and never runs past what they have scheduled.
  void ScheduleAudioAhead(std::int64_t length);

  // ---- The player's entry points [any thread; they take the core section] ------------------
  /// The notes still sounding in the played-events queue become note-offs there (at the
  /// scheduled tick); the number drained.
  std::uint32_t DrainEventQueue();
  /// While running, the chase at `tick` goes out through the output records; while stopped,
  /// at once through the song's live output.
  void SendPlayerChase(std::int32_t tick);
  /// The played-events queue and the plug-in stages.
  PlayerStages& Stages() { return m_stages; }

 private:
  static void ThreadProc(CTransport* self);
  void RunEvent(std::uint32_t index);
  bool StartTimer();
  void KillTimer();
  void PostState(std::uint32_t code, std::intptr_t value);
  void PostTransportBits();
  void SetPlayingBit(bool on);
  bool Recording() const;
  std::int64_t RefTime(std::int32_t tick) const { return m_doc.TickToRefTime(tick); }
  std::int32_t TickAt(std::int64_t time) const { return m_doc.RefTimeToTick(time); }
  std::uint32_t TempoAt(std::int32_t tick) const;
  void SendTempo(std::int32_t tick);
  /// Every block cursor of the tracks whose kind is in `kinds` at `tick` (exclusive lock).
  void ResetTrackCursors(std::int32_t tick, std::int32_t kinds = kAllTrackKinds);
  /// When the song asked for it, the audio blocks' clips are read again at the scheduled tick
  /// and the tempo is sent again.
  void TakeAudioRefresh();
  void ClearScheduleQueues();
  /// Starts a run at `tick`: the look-ahead, positions, play route, mix states, output lists.
  void BeginRun(std::int32_t tick);
  void EndRun();
  void StartAudioBlocks(std::uint32_t flags);
  void QueueClicks(std::int32_t from, std::int32_t to);
  /// Calls `beat(tick, accent, ticksPerBeat)` for every beat start in [from, to).
  void ForEachBeat(std::int32_t from, std::int32_t to,
                   const std::function<void(std::int32_t, bool, std::int32_t)>& beat) const;
  void QueueAudioClicks(std::int32_t from, std::int32_t to, std::int64_t fromTime);
  /// The clips and volume and pan points of an audio track for the window [fromTime, toTime),
  /// moved by the track's delay.
  void QueueTrackClips(song::Position track, std::int64_t fromTime, std::int64_t toTime);
  /// 1 or 2 for a readable wave file, 0 otherwise (cached for the run).
  std::uint32_t ClipChannels(const std::wstring& path);
  void QueueTrackEvents(song::Position track, std::uint16_t index, std::int32_t from,
                        std::int32_t to);
  /// What SendDue hands the software instruments: nothing, a copy of each event timed in
  /// the window being scheduled, or a copy kept for the audio window that holds its tick
  /// (under MIDI clock, where the audio has windows of its own).
  enum class InstrumentCopy { None, Timed, Deferred };
  /// Sends the queued events due in [from, to) to the core, and copies to the instruments as
  /// `copy` says.
  void SendDue(std::int32_t from, std::int32_t to, InstrumentCopy copy);
  /// Under MIDI clock: the deferred copies before tick `to` of the audio's pass go to the
  /// instruments, timed in the audio window being scheduled.
  void SendDeferredToInstruments(std::int32_t to);
  /// Under MIDI clock: one audio window [from, to) of the song, at [fromTime, toTime).
  void ScheduleAudioWindow(std::int32_t from, std::int32_t to, std::int64_t fromTime, std::int64_t toTime);
  /// Under MIDI clock: the MIDI windows go on at song tick `to` after `at`; the audio windows
  /// follow when they reach `at`.
  void NoteTickJump(std::int32_t at, std::int32_t to);
  void ClearDeferred();
  /// The sounding notes end at `tick`, in the core's stream and in the played-events queue;
  /// with `toInstruments` also the notes of the software instruments, at the end of the
  /// audio scheduled so far.
  void FlushNotes(std::int32_t tick, bool toInstruments);
  /// Moves a click by the MIDI delay (events of the master track stay).
  void Stamp(ScheduledEvent& e) const;
  /// Moves `e` by `delay` (100-ns units), never before the last record sent.
  void Delay(ScheduledEvent& e, std::int64_t delay) const;
  int StartExternal(bool midiClock);
  void LocateFromCommand(std::int32_t tick);

  song::CVelmoDoc& m_doc;
  ITransportAudio* m_audio;
  ITransportShell* m_shell;
  Options m_options;
  std::function<void(std::int32_t)> m_locateListener;

  sys::HANDLE m_events[kEventCount] = {};
  std::thread m_thread;

  std::atomic<UINT> m_timerId{0};
  std::atomic<std::int32_t> m_locateTarget{0};
  std::atomic<std::uint32_t> m_pendingUiCommand{12};
  std::atomic<std::int32_t> m_externalStartTick{0};
  std::uint32_t m_currentTempo = 500000;
  std::unique_ptr<song::CEventListBuilder> m_route;
  std::atomic<bool> m_autoStopEnabled{true};
  std::atomic<std::int32_t> m_autoStopTick{0};
  std::int32_t m_songEndTick = 0;
  std::int32_t m_restartTick = 0;
  std::uint32_t m_lastRefresh = 0;

  std::int64_t m_lookAhead = 0;
  std::int64_t m_scheduledTime = 0;
  std::int32_t m_scheduledTick = 0;
  std::int64_t m_startRefTime = 0;
  std::int32_t m_recordStartTick = 0;
  std::int32_t m_tickHorizon = 0;
  std::int64_t m_audioHorizon = 0;
  std::int64_t m_audioWindowTime = 0;
  std::int32_t m_audioWindowTick = 0;
  std::uint32_t m_clickClipCounter = 0;
  std::map<std::wstring, std::uint32_t> m_clipChannels;
  std::int64_t m_midiDelay = 0;

  OutputRecords m_records;
  PlayerStages m_stages{m_doc};
  /// Events taken from the song for the current windows, in time order from m_sendHead.
  std::vector<ScheduledEvent> m_sendQueue;
  std::size_t m_sendHead = 0;
  /// Under MIDI clock: copies of the events sent to the core that the instruments have not
  /// had yet, in the order sent, from m_deferredHead.
  std::vector<ScheduledEvent> m_deferred;
  std::size_t m_deferredHead = 0;
  /// Ticks the MIDI windows went back at loop wraps and route jumps since the start: the
  /// deferred copies are stamped on that straight line.
  std::int32_t m_deferredTickShift = 0;
  /// Under MIDI clock: the wraps and jumps of the MIDI windows that the audio windows have
  /// not reached yet, in order from m_audioJumpHead, and the ticks the audio windows went back
  /// so far (they follow m_deferredTickShift).
  struct TickJump {
    std::int32_t at;
    std::int32_t to;
  };
  std::vector<TickJump> m_audioJumps;
  std::size_t m_audioJumpHead = 0;
  std::int32_t m_audioTickShift = 0;
};

} // namespace transport
