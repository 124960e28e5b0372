/*
 * Sorts incoming messages by their first byte: short ones are packed into a word, while
 * system-exclusive bytes fill buffers taken from the free ring in the order they were given. That
 * ring is a FrameRing whose messages are the pointers themselves.
 */
#include "platform/midi/internal/InputDispatch.h"

#include <algorithm>
#include <cstring>

namespace midi {

std::size_t ShortMessageLength(BYTE status) {
  if (status < 0x80) return 0;
  // Statuses 0xC0 to 0xDF carry one data byte: 0xD5 masked with 0xE0 gives 0xC0.
  if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;
  switch (status) {
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    case 0xF0:
    case 0xF7: return 0;
    default: return 1;
  }
}

DWORD PackShort(const BYTE* bytes, std::size_t length) {
  DWORD message = 0;
  // The bytes 0x91, 0x3C, 0x64 become 0x643C91.
  for (std::size_t i = 0; i < length && i < 3; ++i) message |= DWORD{bytes[i]} << (8 * i);
  return message;
}

std::size_t UnpackShort(DWORD message, BYTE bytes[3]) {
  const std::size_t length = ShortMessageLength(static_cast<BYTE>(message & 0xFF));
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<BYTE>(message >> (8 * i));
  return length;
}

// The 8 bytes beside each pointer hold FrameRing's header.
InputDispatch::BufferRing::BufferRing(std::size_t capacity)
    : m_ring((capacity + 1) * (sizeof(MidiInBuffer*) + 8)) {}

bool InputDispatch::BufferRing::Push(MidiInBuffer* buffer) {
  return m_ring.Write(0, reinterpret_cast<const BYTE*>(&buffer), sizeof buffer);
}

MidiInBuffer* InputDispatch::BufferRing::Pop() {
  MidiInBuffer* buffer = nullptr;
  DWORD unused = 0;
  return m_ring.Read(unused, reinterpret_cast<BYTE*>(&buffer), sizeof buffer) == sizeof buffer
             ? buffer
             : nullptr;
}

InputDispatch::InputDispatch(MidiInputSink& sink, std::size_t bufferCount)
    : m_sink(sink), m_free(bufferCount) {}

void InputDispatch::Deliver(DWORD timeMs, const BYTE* bytes, std::size_t length) {
  if (length == 0) return;
  // A first byte below 0x80 continues a system-exclusive message begun in an earlier chunk, so it
  // takes the buffer path too.
  if (bytes[0] != 0xF0 && bytes[0] != 0xF7 && bytes[0] >= 0x80) {
    m_sink.OnShortMessage(PackShort(bytes, length), timeMs);
    return;
  }
  while (length > 0) {
    MidiInBuffer* buffer = m_free.Pop();
    if (!buffer) return;
    // Ten bytes with buffers of four go out as 4, 4 and 2.
    const std::size_t take = std::min<std::size_t>(length, buffer->capacity);
    std::memcpy(buffer->data, bytes, take);
    buffer->recorded = static_cast<DWORD>(take);
    bytes += take;
    length -= take;
    m_sink.OnLongData(buffer, timeMs);
  }
}

} // namespace midi
