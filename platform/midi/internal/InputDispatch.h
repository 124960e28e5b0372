#pragma once
// What every input backend does with a complete incoming message: a short message goes to the
// sink as one word; a system-exclusive message is copied into the receive buffers the caller
// gave (a message longer than a buffer goes on in the next one) and each filled buffer goes to
// the sink. Without a free buffer the rest of the message is dropped.

#include "platform/midi/MidiBackend.h"
#include "platform/midi/internal/FrameRing.h"

#include <cstddef>

namespace midi {

/// The number of bytes of a message with `status` (0 for system-exclusive and unknown bytes).
std::size_t ShortMessageLength(BYTE status);

/// Packs the bytes of a short message into a word (status in bits 0-7).
DWORD PackShort(const BYTE* bytes, std::size_t length);

/// The bytes of a short message word; returns their count.
std::size_t UnpackShort(DWORD message, BYTE bytes[3]);

class InputDispatch {
 public:
  /// Dispatch to `sink` with room for `bufferCount` receive buffers. Throws std::bad_alloc.
  InputDispatch(MidiInputSink& sink, std::size_t bufferCount);

  /// Gives a receive buffer. [the caller's thread, one at a time]
  bool AddBuffer(MidiInBuffer* buffer) { return m_free.Push(buffer); }
  /// Delivers one complete message (or a chunk of system-exclusive bytes). [delivery thread]
  void Deliver(DWORD timeMs, const BYTE* bytes, std::size_t length);

 private:
  // A ring of buffer pointers: producer AddBuffer, consumer Deliver.
  class BufferRing {
   public:
    explicit BufferRing(std::size_t capacity);
    bool Push(MidiInBuffer* buffer);
    MidiInBuffer* Pop();

   private:
    FrameRing m_ring;
  };

  MidiInputSink& m_sink;
  BufferRing m_free;
};

} // namespace midi
