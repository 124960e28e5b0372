#pragma once
// Decodes the delta-time event stream of one Standard MIDI File chunk into plain events at
// 960 ticks per quarter note. Running status, system-exclusive packets (0xF0 and 0xF7) and
// meta events are understood; the end-of-track meta event gives no event. Every length is
// bounded by the chunk and the file, and nothing past either is read. [any thread]

#include "song/files/ByteCodec.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace songfiles {

/// One decoded event. Long data (system exclusive and meta payloads) is not copied: it stays
/// in the file's bytes at `dataOffset`.
struct SmfEvent {
  std::int32_t tick = 0;        ///< song ticks (960 per quarter) from the chunk's start
  std::uint8_t status = 0;      ///< channel status with its channel, 0xF0, 0xF7 or 0xFF
  std::uint8_t data1 = 0;       ///< first data byte, or the meta type
  std::uint8_t data2 = 0;       ///< second data byte (0 for one-byte messages)
  std::uint32_t dataOffset = 0; ///< long data: offset in the file
  std::uint32_t dataLength = 0; ///< long data: bytes
};

/// Converts file deltas to song ticks exactly in the long run: each delta d adds
/// (r + d × 960) / R ticks and carries the remainder r.
class TickConverter {
 public:
  /// `resolution` is the file's ticks per quarter note (above 0).
  explicit TickConverter(std::int32_t resolution) : m_resolution(resolution) {}
  /// Adds one delta and returns the new tick (saturates at the largest tick).
  std::int32_t Advance(std::uint32_t delta);

 private:
  std::int64_t m_resolution;
  std::int64_t m_tick = 0;
  std::int64_t m_remainder = 0;
};

/// Decodes the events from `begin` up to `end` (clipped to the file's end; a chunk that runs
/// past the end is read up to the end) and hands each to `take` (called with a const SmfEvent&)
/// in the chunk's order, as it is decoded: a reader that builds its own objects needs no array
/// of the chunk's events. An event whose bytes run past the end is dropped and ends the chunk.
/// False, with `error` saying what and where, for a data byte without a running status and for
/// the status bytes 0xF1 to 0xF6 and 0xF8 to 0xFE; `take` has then seen the events before the
/// fault.
template <class Take>
bool DecodeSmfChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                    Take&& take, std::string& error);

/// DecodeSmfChunk appending the events to `out`; `out` may hold the events before a fault.
bool ParseSmfChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                   std::vector<SmfEvent>& out, std::string& error);

namespace detail {
/// "`what` at offset `pos`", the error of a chunk that cannot be decoded.
std::string ChunkFault(const char* what, std::uint64_t pos);
} // namespace detail

template <class Take>
bool DecodeSmfChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                    Take&& take, std::string& error) {
  const std::size_t stop = static_cast<std::size_t>(std::min<std::uint64_t>(end, file.size()));
  // Only the chunk's bytes are visible, so that no length reaches past it.
  const Bytes chunk = file.first(stop);
  std::size_t pos = static_cast<std::size_t>(std::min<std::uint64_t>(begin, stop));
  TickConverter ticks(resolution);
  std::uint8_t running = 0;
  while (pos < stop) {
    std::uint32_t delta = 0;
    if (!ReadVarLen(chunk, pos, delta) || pos >= stop) return true;
    SmfEvent e;
    e.tick = ticks.Advance(delta);
    const std::uint8_t b = chunk[pos];
    if (b == 0xF0 || b == 0xF7 || b == 0xFF) {
      ++pos;
      e.status = b;
      if (b == 0xFF) {
        if (pos >= stop) return true;
        e.data1 = chunk[pos++];
      }
      std::uint32_t length = 0;
      if (!ReadVarLen(chunk, pos, length) || length > stop - pos) return true;
      e.dataOffset = static_cast<std::uint32_t>(pos);
      e.dataLength = length;
      pos += length;
      if (b == 0xFF && e.data1 == 0x2F) continue;
    } else {
      if (b & 0x80) {
        running = b;
        ++pos;
      }
      if (running == 0) {
        error = detail::ChunkFault("data byte without a running status", pos);
        return false;
      }
      if (running >= 0xF0) {
        error = detail::ChunkFault("unsupported status byte", pos - 1);
        return false;
      }
      // Program change and channel pressure carry one data byte, the others two.
      const std::size_t count = (running & 0xE0) == 0xC0 ? 1 : 2;
      if (stop - pos < count) return true;
      e.status = running;
      e.data1 = chunk[pos];
      if (count == 2) e.data2 = chunk[pos + 1];
      pos += count;
    }
    // One call for every kind of event, so that the receiver is built into the loop once.
    take(static_cast<const SmfEvent&>(e));
  }
  return true;
}

} // namespace songfiles
