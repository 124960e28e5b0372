#pragma once
// Decodes the delta-time event stream of one Standard MIDI File chunk into plain events at
// 960 ticks per quarter note. Running status, system-exclusive packets (0xF0 and 0xF7) and
// meta events are understood; the end-of-track meta event gives no event. Every length is
// bounded by the chunk and the file, and nothing past either is read. [any thread]

#include "song/files/ByteCodec.h"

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
/// past the end is read up to the end) and appends them to `out`. An event whose bytes run
/// past the end is dropped and ends the chunk. False, with `error` saying what and where, for
/// a data byte without a running status and for the status bytes 0xF1 to 0xF6 and 0xF8 to
/// 0xFE; `out` may then hold the events before the fault.
bool ParseSmfChunk(Bytes file, std::uint64_t begin, std::uint64_t end, std::int32_t resolution,
                   std::vector<SmfEvent>& out, std::string& error);

} // namespace songfiles
