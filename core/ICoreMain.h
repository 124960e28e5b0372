#pragma once
// ICoreMain: the device core's MIDI side (devices and ports, scheduled and immediate output,
// input, clock, tempo, position and synchronisation), and the class that serves it.
//
// Every method returns S_OK or E_FAIL unless its comment says otherwise; E_POINTER for a null
// record or out pointer. The object is free-threaded: the main program calls it from its
// interface, transport, MIDI input polling and audio threads. Clock, position, tempo, sync and
// track-table calls exclude the clock tick for their duration; queue calls never block the
// clock.

#include "core/CoreRecords.h"
#include "platform/com/Unknown.h"

/// The core class ("Velmo Core") that zolmheart serves.
inline constexpr CLSID CLSID_VelmoCoreMain =
    com::GuidLiteral("{2B73D450-6E83-4C19-9839-D3FE87160BEC}");

struct ICoreMain : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{6F6400E1-D0E5-11D4-A569-00B0D02DD148}");

  /// Number of MIDI output devices of the system. [any thread]
  virtual HRESULT GetMidiOutCount(LONG* count) = 0;
  /// Name of output device `index`, allocated with CoTaskMemAlloc (the caller frees it);
  /// E_FAIL for an index not below the device count. [any thread]
  virtual HRESULT GetMidiOutName(LONG index, LPOLESTR* name) = 0;
  /// Number of MIDI input devices of the system. [any thread]
  virtual HRESULT GetMidiInCount(LONG* count) = 0;
  /// Name of input device `index`, as GetMidiOutName. [any thread]
  virtual HRESULT GetMidiInName(LONG index, LPOLESTR* name) = 0;
  /// Closes every output port and makes `count` empty port slots; E_FAIL (old table kept)
  /// when `count` exceeds the device count. [UI thread]
  virtual HRESULT SetMidiOutPortCount(LONG count) = 0;
  /// Opens output device `index` into port slot `index` (closing the slot first). [UI thread]
  virtual HRESULT OpenMidiOut(LONG index) = 0;
  /// Closes port slot `index`; clears it as sync or thru output port. [UI thread]
  virtual HRESULT CloseMidiOut(LONG index) = 0;
  /// Closes every input port and makes `count` empty input slots. [UI thread]
  virtual HRESULT SetMidiInPortCount(LONG count) = 0;
  /// Opens input device `index` into input slot `index` with its receive buffers. [UI thread]
  virtual HRESULT OpenMidiIn(LONG index) = 0;
  /// Closes input slot `index`; clears it as sync input port. [UI thread]
  virtual HRESULT CloseMidiIn(LONG index) = 0;
  /// The queue sizes in force. [any thread]
  virtual HRESULT GetMidiSettings(core::CoreMidiSettings* settings) = 0;
  /// Applies every field: queues whose counts change are rebuilt empty; a changed buffer size
  /// is refused while a port of that direction is open. E_FAIL if any part failed. [UI thread]
  virtual HRESULT SetMidiSettings(const core::CoreMidiSettings* settings) = 0;
  /// Output data-buffer size in bytes (refused while an output port is open) and the
  /// system-exclusive send interval in ms. [UI thread]
  virtual HRESULT SetSysExOutput(LONG bufferBytes, LONG intervalMs) = 0;
  /// Input system-exclusive buffer size in bytes (refused while an input port is open).
  /// [UI thread]
  virtual HRESULT SetSysExInputBuffer(LONG bufferBytes) = 0;
  /// Clock resolution in ticks per quarter note, clamped to 24..960. [any thread]
  virtual HRESULT SetClockResolution(LONG ticksPerQuarter) = 0;
  /// Resets the timebase and starts the periodic clock timer; E_FAIL when it cannot start.
  /// [UI thread]
  virtual HRESULT StartClock(UINT periodMs, UINT resolutionMs) = 0;
  /// Stops the clock timer. [UI thread]
  virtual HRESULT StopClock() = 0;
  /// 17 while the clock runs (any state but stopped), 16 when stopped; bit 31 while the
  /// record marker is on. [any thread]
  virtual HRESULT GetSyncState(DWORD* state) = 0;
  /// Transport command 0-7 (stop, start, start armed, release, record marker on/off, stop
  /// without sync output, continue); `argument` is the start delay in 100-ns units. E_FAIL for
  /// an unknown command. [transport thread]
  virtual HRESULT SetTransportState(LONG command, LONGLONG argument) = 0;
  /// The song position as of the last clock tick; flags passed back. [any thread]
  virtual HRESULT GetPosition(core::CorePosition* position) = 0;
  /// Sets ticks and/or time by the record's flags. [transport thread]
  virtual HRESULT SetPosition(const core::CorePosition* position) = 0;
  /// The recording-side position counters. [any thread]
  virtual HRESULT GetInputPosition(core::CorePosition* position) = 0;
  /// The free-running counters (they advance whether or not the song runs). [any thread]
  virtual HRESULT GetSyncPosition(core::CorePosition* position) = 0;
  /// The effective tempo in microseconds per quarter note. [any thread]
  virtual HRESULT GetTempo(LONG* microsecondsPerQuarter) = 0;
  /// Sets the tempo; values below 200000 are raised to 200000. [any thread]
  virtual HRESULT SetTempo(LONG microsecondsPerQuarter) = 0;
  /// 0 the clock runs on the system clock, 1 it follows the audio device's sample clock;
  /// E_FAIL for 1 without an audio device. [UI or audio thread]
  virtual HRESULT SetAudioClockSync(LONG mode) = 0;
  /// Sync source, output and their ports, time code offset; E_FAIL if any part failed.
  /// [UI thread]
  virtual HRESULT SetSyncSettings(const core::CoreSyncSettings* settings) = 0;
  /// The thru output selection. [any thread]
  virtual HRESULT GetOutputPortSelection(core::CoreThruSelection* selection) = 0;
  /// Sets the thru output selection; port -1 clears it; another bad port clears it and
  /// fails. [UI thread]
  virtual HRESULT SetOutputPortSelection(const core::CoreThruSelection* selection) = 0;
  /// Copies the oldest input record without removing it; its data stays valid until
  /// ReleaseMidiInput. E_FAIL when the queue is empty. [the polling thread]
  virtual HRESULT ReadMidiInput(core::CoreMidiEvent* event) = 0;
  /// Removes the oldest input record and frees its data. [the polling thread]
  virtual HRESULT ReleaseMidiInput() = 0;
  /// Queues a time-stamped event; its data is copied into the output buffers. E_FAIL when
  /// no record or no buffer space is left. [transport or UI thread]
  virtual HRESULT ScheduleEventWithData(const core::CoreMidiEvent* event) = 0;
  /// Queues a time-stamped event without copying data (the data must stay valid until sent).
  /// [transport or UI thread]
  virtual HRESULT ScheduleEvent(const core::CoreMidiEvent* event) = 0;
  /// Empties the time-stamped queue. [transport or UI thread]
  virtual HRESULT FlushSchedule() = 0;
  /// Queues an untimed event whose data is copied. [any thread]
  virtual HRESULT SendImmediateWithData(const core::CoreMidiEvent* event) = 0;
  /// Queues an untimed short event. [any thread]
  virtual HRESULT SendImmediate(const core::CoreMidiEvent* event) = 0;
  /// Empties the untimed queue. [any thread]
  virtual HRESULT FlushImmediate() = 0;
  /// Replaces the track table: one word per track, bits 0-15 state (bit 0 muted, bit 1 notes
  /// dropped), bits 16-31 signed transpose (128 none). [transport or UI thread]
  virtual HRESULT SetTrackStates(LONG count, const DWORD* words) = 0;
  /// Sets one track's state bits; E_FAIL for an index not below the track count.
  /// [transport or UI thread]
  virtual HRESULT SetTrackState(LONG track, LONG state) = 0;
  /// Stores -127..127 as the track's transpose; any other value stores 128 (none).
  /// [transport or UI thread]
  virtual HRESULT SetTrackTranspose(LONG track, LONG semitones) = 0;
  /// Stores the master transpose as given (the caller folds it into -36..36). [any thread]
  virtual HRESULT SetMasterTranspose(LONG semitones) = 0;

 protected:
  ~ICoreMain() = default;
};

inline constexpr IID IID_ICoreMain = ICoreMain::kIid;

/// What GetSyncState tells: the clock runs or is stopped, and the bit set while the record
/// marker is on.
inline constexpr DWORD kSyncClockRunning = 17;
inline constexpr DWORD kSyncClockStopped = 16;
inline constexpr DWORD kSyncRecordMarker = 0x80000000;
/// Whether a GetSyncState value says the clock runs.
inline bool SyncClockRuns(DWORD state) { return (state & ~kSyncRecordMarker) == kSyncClockRunning; }

/// Registration of the core class: the value "Type" (0) under this key plus "\{CLSID}" in
/// HKEY_LOCAL_MACHINE is how the main program finds core implementations.
inline constexpr char kCoreRegistryKey[] = "Software\\Corvane\\Zolm\\Core";
