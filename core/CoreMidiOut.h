#pragma once
// CoreMidiOut: the device core's MIDI output engine. It owns the output ports, three queues
// (time-stamped, untimed, thru), the per-track state and transposition table, the master
// transposition and the table of sounding notes. The timebase's tick drives it; what a tick
// pass sends goes to the ports with the time its musical tick is due at, so that a port that
// places messages in time plays them on the tick's grid rather than at the timer's tick.
//
// Threads: the queue producers (ScheduleEvent..., SendImmediate...) serialise among
// themselves and never wait for the clock; the pump runs on the clock's tick with the
// timebase lock held; port, track-table, selection and settings changes take that lock too,
// so they never overlap a tick. The thru queue is filled by the input engine's callback.

#include "core/CoreRecords.h"
#include "core/internal/CoreQueue.h"
#include "core/internal/NoteTable.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace midi {
class MidiOutput;
class MidiSystem;
} // namespace midi

namespace core {

class CoreClock;
class CoreTimebase;

class CoreMidiOut {
 public:
  /// An engine with no ports, queues of `records` records and `buffers` data buffers of
  /// `bufferBytes` bytes, and a system-exclusive send interval of `sysExIntervalMs`. Throws
  /// std::bad_alloc.
  CoreMidiOut(CoreTimebase& timebase, midi::MidiSystem& midi, CoreClock& clock,
              std::size_t records = 128, std::size_t bufferBytes = 4096, std::size_t buffers = 4,
              DWORD sysExIntervalMs = 40);
  ~CoreMidiOut();
  CoreMidiOut(const CoreMidiOut&) = delete;
  CoreMidiOut& operator=(const CoreMidiOut&) = delete;

  // --- ICoreMain operations [UI or transport thread] ---
  bool SetPortCount(LONG count);
  bool OpenPort(LONG index);
  bool ClosePort(LONG index);
  LONG PortCount();
  bool SetSysExOutput(LONG bufferBytes, LONG intervalMs);
  /// Writes the output part of the queue settings.
  void GetSettings(CoreMidiSettings& settings);
  /// Applies the output part; false if any part failed.
  bool SetSettings(const CoreMidiSettings& settings);
  void GetThru(CoreThruSelection& selection);
  bool SetThru(const CoreThruSelection& selection);
  /// Selects the sync output port (-1 clears); false (and cleared) for a bad index. Timebase
  /// lock held by the caller.
  bool SetSyncPortLocked(LONG index);
  /// Queues a time-stamped event; `withData` copies its data. [any thread but the tick]
  bool Schedule(const CoreMidiEvent& event, bool withData);
  bool FlushSchedule();
  /// Queues an untimed event. [any thread but the tick]
  bool SendImmediate(const CoreMidiEvent& event, bool withData);
  bool FlushImmediate();
  bool SetTrackStates(LONG count, const DWORD* words);
  bool SetTrackState(LONG track, LONG state);
  bool SetTrackTranspose(LONG track, LONG semitones);
  void SetMasterTranspose(LONG semitones) { m_masterTranspose.store(semitones); }

  // --- the pump [tick, timebase lock held] ---
  /// What the pump sends from now on is due at `dueUnits` on the clock's NowUnits scale: the
  /// ports get it ahead of its time with that time, which they take as the system clock's
  /// (CoreClock::NowUnits). [tick, lock held]
  void SendDueAt(std::int64_t dueUnits) {
    m_timed = true;
    m_dueUnits = dueUnits;
  }
  /// What follows is sent now again. [tick, lock held]
  void SendNow() { m_timed = false; }
  /// One pass per elapsed musical tick.
  void TickPass();
  /// Sends held records while nothing holds them; false when it stopped on a busy port.
  bool HeldPass();
  void ThruPass();
  void UntimedPass();
  /// Ends an unfinished system-exclusive hold once the send interval has passed.
  void SysExTimeoutCheck();
  /// Flush, all notes off, then controllers 123 and 64 on every channel of every open port.
  void StopAction();
  /// Sends on the sync output port (nothing without one).
  void SendSyncShort(DWORD message);
  void SendSyncLong(const BYTE* data, std::size_t length);

  // --- the thru feed [the input engine's callback] ---
  /// True while a thru port is set.
  bool ThruActive() const { return m_thruPortIndex.load(std::memory_order_relaxed) >= 0; }
  LONG ExcludedChannel() const { return m_excludedChannel.load(std::memory_order_relaxed); }
  /// Appends an input message (a short message or a system-exclusive record with data).
  void FeedThru(const CoreMidiEvent& event);

  // --- inspection for tests [lock held or quiet engine] ---
  std::size_t SoundingNotes() const { return m_notes.Count(); }
  DWORD EngineFlags() const { return m_flags; }

 private:
  struct Port {
    std::unique_ptr<midi::MidiOutput> device;
    std::unique_ptr<BYTE[]> sendBuffer;
    DWORD flags = 0; // bit 0 unfinished system-exclusive sent, bit 1 sending
  };
  struct Queues {
    std::unique_ptr<CoreQueue> scheduled, immediate, thru;
  };

  // Lock held (timebase) for all below.
  Port* OpenPortAt(LONG index);
  void ClosePortAt(LONG index);
  bool AnyPortOpen() const;
  bool SendShort(LONG port, DWORD message);
  bool SendLong(Port& port, BYTE status, const BYTE* data, DWORD length);
  // Sends a system-exclusive record and applies the finish rule.
  void SendSysEx(const CoreMidiEvent& event);
  void PlayNote(const CoreMidiEvent& event);
  void NoteOff(const SoundingNote& note);
  void ReleaseTrackNotes(LONG track);
  void AllNotesOff();
  // True when a record for `port` must wait behind an unfinished message or a busy port.
  bool Blocked(const CoreMidiEvent& event) const;
  bool IsContinuation(const CoreMidiEvent& event) const;
  DWORD TrackWord(LONG track) const { return m_tracks[track]; }
  bool ResizeTracks(std::size_t capacity);
  void HandleCommand(const CoreMidiEvent& event, bool& endPass);

  CoreTimebase& m_timebase;
  midi::MidiSystem& m_midi;
  CoreClock& m_clock;

  std::vector<Port> m_ports;
  std::size_t m_bufferBytes;
  DWORD m_sysExIntervalMs;
  DWORD m_lastUnfinishedMs = 0;
  DWORD m_flags = 0; // bit 0 unfinished system-exclusive being sent, bit 1 output held
  bool m_timed = false;         // SendShort and SendLong hand their message over with its time
  std::int64_t m_dueUnits = 0;  // that time, on the clock's NowUnits scale
  LONG m_syncPort = -1;
  std::atomic<LONG> m_thruPortIndex{-1};
  std::atomic<LONG> m_excludedChannel{-1};
  LONG m_thruChannel = -1;
  DWORD m_thruFilter = 0;
  std::atomic<LONG> m_masterTranspose{0};

  std::mutex m_scheduleProducers;
  std::mutex m_immediateProducers;
  std::mutex m_thruProducers;
  Queues m_queues;

  std::unique_ptr<DWORD[]> m_tracks;
  std::size_t m_trackCapacity = 0;
  std::size_t m_trackCount = 0;
  NoteTable m_notes;
};

} // namespace core
