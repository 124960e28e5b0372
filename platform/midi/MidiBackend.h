#pragma once
// The MIDI device calls in their driver shape: a backend lists its output and input devices
// and opens them. An open output sends short messages and complete long (system-exclusive)
// messages, now or at a time given ahead; an open input hands each short message, and each
// receive buffer it has filled with system-exclusive bytes, to its sink, time-stamped in
// milliseconds.
//
// Receive buffers belong to the caller: it gives them to the input (AddBuffer); the input
// fills one with the bytes of a system-exclusive message (a message longer than a buffer goes
// on in the next buffer) and hands it back through the sink; the caller gives it back again.
// An input without a free buffer drops system-exclusive bytes.

#include "platform/com/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace midi {

/// A receive buffer for system-exclusive input.
struct MidiInBuffer {
  BYTE* data = nullptr;
  DWORD capacity = 0;    ///< bytes at `data`
  DWORD recorded = 0;    ///< bytes filled by the input; the caller clears it before reuse
  void* user = nullptr;  ///< the caller's
};

/// Receives what an open input hears. Called on the backend's input thread (or, for the
/// loopback, on the thread that sent); one input never calls its sink from two threads at
/// once. Must not block or allocate.
class MidiInputSink {
 public:
  /// A short message: status in bits 0-7, data bytes in 8-15 and 16-23.
  virtual void OnShortMessage(DWORD message, DWORD timeMs) = 0;
  /// A filled receive buffer (its `recorded` bytes), handed back to the caller.
  virtual void OnLongData(MidiInBuffer* buffer, DWORD timeMs) = 0;

 protected:
  ~MidiInputSink() = default;
};

/// An open output device. Destruction closes it.
class MidiOutput {
 public:
  virtual ~MidiOutput() = default;
  /// Sends one short message (status in bits 0-7; running status is not used). False when
  /// the device refused it. Allocates nothing. [any one thread at a time]
  virtual bool SendShort(DWORD message) = 0;
  /// Sends `length` bytes of system-exclusive data as they are (the caller frames them). The
  /// bytes are copied before the call returns. False when the device refused them.
  /// Allocates nothing. [any one thread at a time]
  virtual bool SendLong(const BYTE* data, std::size_t length) = 0;
  /// As SendShort and SendLong, for a message due at `dueUnits` (100-ns units on the system
  /// clock, sys::MonotonicUnits; a time already passed: due now). The time is absolute, so that
  /// a pause of the sending thread between reading the clock and the call does not move the
  /// message. An output that places messages in time writes it when it is due, after the
  /// messages sent before it; the others send it now. [any one thread at a time]
  virtual bool SendShortAt(DWORD message, std::int64_t dueUnits) {
    static_cast<void>(dueUnits);
    return SendShort(message);
  }
  virtual bool SendLongAt(const BYTE* data, std::size_t length, std::int64_t dueUnits) {
    static_cast<void>(dueUnits);
    return SendLong(data, length);
  }
};

/// An open input device. Destruction stops it; no sink call runs or follows after that.
class MidiInput {
 public:
  virtual ~MidiInput() = default;
  /// Gives a receive buffer (at most the count given at opening are held at once). False
  /// when no more fit. [any one thread at a time]
  virtual bool AddBuffer(MidiInBuffer* buffer) = 0;
  /// Starts delivering to the sink. [the opening thread]
  virtual bool Start() = 0;
};

/// One kind of device (ALSA sequencer, JACK, loopback).
class MidiBackend {
 public:
  virtual ~MidiBackend() = default;
  /// Names of the output devices, in a stable order. [any thread]
  virtual std::vector<std::string> OutputNames() = 0;
  /// Names of the input devices. [any thread]
  virtual std::vector<std::string> InputNames() = 0;
  /// Opens output `index` of OutputNames(); null when it cannot be opened. [any thread]
  virtual std::unique_ptr<MidiOutput> OpenOutput(std::size_t index) = 0;
  /// Opens input `index` of InputNames() delivering to `sink`, which must outlive the input,
  /// with room for `bufferCount` receive buffers; null when it cannot be opened.
  /// [any thread]
  virtual std::unique_ptr<MidiInput> OpenInput(std::size_t index, MidiInputSink& sink,
                                               std::size_t bufferCount) = 0;
};

} // namespace midi
