#pragma once
// The records that ICoreMain takes and gives. Their layouts are the contract between the main
// program and the device core: every field is 32 bits, little-endian, except the 64-bit time of
// CorePosition and the data pointer of CoreMidiEvent, which is pointer-sized (so the event
// record is 32 bytes on 32-bit machines and 40 on 64-bit ones, fields in the same order).

#include "platform/com/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace core {

/// A song position (GetPosition, SetPosition, GetInputPosition, GetSyncPosition).
struct CorePosition {
  /// SetPosition: bit 0 ticks valid, bit 1 time valid. Reads pass it back unchanged.
  DWORD flags = 0;
  /// Musical ticks at the clock resolution.
  LONG ticks = 0;
  /// Time in 100-ns units: milliseconds x 10000 + the ten-thousandths of a millisecond.
  LONGLONG time100ns = 0;
};
inline constexpr DWORD kPositionTicksValid = 0x1;
inline constexpr DWORD kPositionTimeValid = 0x2;

/// Synchronisation settings (SetSyncSettings); the song keeps one and passes it whole.
struct CoreSyncSettings {
  LONG syncSource = 0;      ///< 0 internal clock, 1 MIDI Time Code, 2 MIDI clock
  LONG syncInPort = -1;     ///< input port index, -1 none
  LONG syncOutput = 0;      ///< 0 none, 1 MIDI Time Code, 2 MIDI clock, 3 MIDI Machine Control
  LONG syncOutPort = -1;    ///< output port index, -1 none
  /// Time code offset: frames bits 0-7, seconds 8-15, minutes 16-23, hours 24-28, frame-rate
  /// code in bits 29-30 (0 = 24, 1 = 25, 2 = 29.97 drop-frame, 3 = 30 frames per second).
  DWORD offsetWord = 0;
  LONG offsetSubFrames = 0; ///< hundredths of a frame
};

/// Queue sizes (GetMidiSettings, SetMidiSettings); defaults as after creation.
struct CoreMidiSettings {
  LONG scheduledRecords = 128;
  LONG scheduledBuffers = 4;
  LONG immediateRecords = 128;
  LONG immediateBuffers = 4;
  LONG thruRecords = 128;
  LONG thruBuffers = 4;
  LONG outputBufferBytes = 4096; ///< output data-buffer size, also each port's send buffer
  LONG inputRecords = 512;
  LONG inputBuffers = 8;
  LONG inputBufferBytes = 4096;  ///< input system-exclusive buffer size
};

/// The MIDI thru output selection (GetOutputPortSelection, SetOutputPortSelection).
struct CoreThruSelection {
  LONG port = -1;            ///< thru output port index, -1 none
  LONG channel = -1;         ///< -1 keeps each message's channel, else 0-15 replaces it
  LONG excludedChannel = -1; ///< channel messages on this input channel are not echoed; -1 none
  LONG unused = 0;
  /// A set bit blocks: 0x01 note-on, 0x04 0xA0, 0x08 0xB0, 0x10 0xC0, 0x20 0xD0, 0x40 0xE0,
  /// 0x80 0xF0 and above. Note-offs are never blocked.
  DWORD filter = 0;
};

/// One MIDI event: the scheduled record (ScheduleEvent...), the immediate record
/// (SendImmediate...: only port, message, length and data count) and the input record
/// (ReadMidiInput: `time` song ticks at arrival, `wait` the free-running ticks at arrival;
/// `track` and `unused` are left as the caller had them).
struct CoreMidiEvent {
  LONG time = 0;  ///< ticks
  LONG wait = 0;  ///< ticks to wait after the previous record leaves
  LONG track = 0; ///< track index
  LONG port = 0;  ///< port index
  /// Status byte in bits 0-7, first data byte in 8-15, second in 16-23. For system-exclusive,
  /// meta and internal commands only the status counts.
  DWORD message = 0;
  DWORD unused = 0;
  DWORD length = 0;            ///< data length in bytes
  const BYTE* data = nullptr;  ///< data bytes (for the anchor command the high 32 bits of time)
};

inline constexpr BYTE StatusOf(DWORD message) { return static_cast<BYTE>(message & 0xFF); }
inline constexpr BYTE Data1Of(DWORD message) { return static_cast<BYTE>((message >> 8) & 0xFF); }
inline constexpr BYTE Data2Of(DWORD message) { return static_cast<BYTE>((message >> 16) & 0xFF); }
inline constexpr DWORD ShortMessage(BYTE status, BYTE data1 = 0, BYTE data2 = 0) {
  return DWORD{status} | (DWORD{data1} << 8) | (DWORD{data2} << 16);
}

static_assert(sizeof(CorePosition) == 16 && offsetof(CorePosition, time100ns) == 8);
static_assert(sizeof(CoreSyncSettings) == 24 && offsetof(CoreSyncSettings, offsetSubFrames) == 20);
static_assert(sizeof(CoreMidiSettings) == 40 && offsetof(CoreMidiSettings, inputBufferBytes) == 36);
static_assert(sizeof(CoreThruSelection) == 20 && offsetof(CoreThruSelection, filter) == 16);
static_assert(offsetof(CoreMidiEvent, wait) == 4 && offsetof(CoreMidiEvent, track) == 8 &&
              offsetof(CoreMidiEvent, port) == 12 && offsetof(CoreMidiEvent, message) == 16 &&
              offsetof(CoreMidiEvent, unused) == 20 && offsetof(CoreMidiEvent, length) == 24);
static_assert(offsetof(CoreMidiEvent, data) == (sizeof(void*) == 8 ? 32 : 28) &&
              sizeof(CoreMidiEvent) == (sizeof(void*) == 8 ? 40 : 32));

} // namespace core
