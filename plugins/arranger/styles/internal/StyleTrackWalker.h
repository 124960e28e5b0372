#pragma once
// The walk over the events of a style track: delta times, channel messages with running
// status, system exclusive and meta events, each bounded by the bytes left in the track. The
// whole-file reader and the section loader share it, and the time conversion from the file's
// division to the song's resolution.

#include <cstdint>
#include <span>
#include <string>

namespace arranger {

/// One event of the track. Offsets are into the whole file.
struct StyleEvent {
  std::uint32_t delta = 0;
  /// Channel status with its channel, 0xF0 or 0xF7 (system exclusive) or 0xFF (meta).
  std::uint8_t status = 0;
  /// Meta type (meta events only).
  std::uint8_t metaType = 0;
  /// First data byte: of the message, or behind the length of a system-exclusive or meta event.
  std::uint32_t dataOffset = 0;
  std::uint32_t dataLength = 0;
  /// Just behind the event.
  std::uint32_t nextOffset = 0;

  bool IsMeta(std::uint8_t type) const { return status == 0xFF && metaType == type; }
  bool IsSysEx() const { return status == 0xF0 || status == 0xF7; }
  /// The channel message kind (0x80 to 0xE0), 0 for other events.
  std::uint8_t ChannelKind() const { return status < 0xF0 ? status & 0xF0 : 0; }
};

enum class WalkStep { Event, End, Error };

class StyleTrackWalker {
 public:
  /// Walks `file` from `begin` to `end` (end not included, at most the file's size).
  /// `runningStatus` false makes a data byte where a status is expected an error.
  StyleTrackWalker(std::span<const std::uint8_t> file, std::uint32_t begin, std::uint32_t end,
                   bool runningStatus = true);
  /// The status whose data bytes may follow without one (a walk resumed inside a track).
  void SetRunningStatus(std::uint8_t status) { m_runningStatus = status; }

  /// The next event; End at the end of the range; Error (with Error()) for an undefined
  /// status, a data byte without running status, or an event or varlen past the end.
  WalkStep Next(StyleEvent* event);
  /// Why the walk failed, with the offset ("varlen past the end at offset 30").
  const std::string& Error() const { return m_error; }
  /// Where the next event begins.
  std::uint32_t Offset() const { return m_at; }

 private:
  bool ReadVarlen(std::uint32_t* value);
  WalkStep Fail(const char* what, std::uint32_t offset);

  std::span<const std::uint8_t> m_file;
  std::uint32_t m_at;
  std::uint32_t m_end;
  bool m_runningStatusAllowed;
  std::uint8_t m_runningStatus = 0;
  std::string m_error;
};

/// Converts delta times of a file's division to ticks of a resolution without losing the
/// remainders: each delta times the resolution is added to a remainder, whose quotient by the
/// division is the ticks added.
class StyleTickConverter {
 public:
  StyleTickConverter(std::uint32_t division, std::uint32_t resolution)
      : m_division(division ? division : 1), m_resolution(resolution) {}
  /// Ticks of the resolution that `delta` adds.
  std::uint32_t Add(std::uint32_t delta) {
    m_remainder += std::uint64_t{delta} * m_resolution;
    const std::uint64_t ticks = m_remainder / m_division;
    m_remainder %= m_division;
    return static_cast<std::uint32_t>(ticks);
  }

 private:
  std::uint64_t m_division;
  std::uint64_t m_resolution;
  std::uint64_t m_remainder = 0;
};

/// Big-endian number of `bytes` (at most 4) at `at`; the caller checked the bounds.
std::uint32_t ReadBigEndian(std::span<const std::uint8_t> file, std::uint32_t at, int bytes);
/// True when the 4 bytes at `at` lie inside `end` and equal `id`.
bool HasChunkId(std::span<const std::uint8_t> file, std::uint32_t at, std::uint32_t end, const char* id);

} // namespace arranger
