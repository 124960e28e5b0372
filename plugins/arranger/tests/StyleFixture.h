#pragma once
// Style files built byte by byte for the reader's tests: a track from delta-timed events, the
// header around it, and "CASM" chunks behind it.

#include <cstdint>
#include <string>
#include <vector>

namespace arrangertest {

using Bytes = std::vector<std::uint8_t>;

/// Appends the big-endian `value` in `bytes` bytes.
inline void PutBig(Bytes* out, std::uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// A chunk: the 4-byte ID, the big-endian length, the data.
inline Bytes Chunk(const char* id, const Bytes& data) {
  Bytes out(id, id + 4);
  PutBig(&out, data.size(), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

/// Track events: each helper appends a delta time (below 128) and one event.
struct Track {
  Bytes bytes;
  Track& Meta(std::uint8_t delta, std::uint8_t type, const std::string& text) {
    bytes.insert(bytes.end(), {delta, 0xFF, type, static_cast<std::uint8_t>(text.size())});
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
  }
  Track& Marker(std::uint8_t delta, const std::string& text) { return Meta(delta, 0x06, text); }
  Track& Raw(const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
  }
  /// SFF1, SInt and the given sections, each `ticks` long (below 128, file ticks) with one note.
  static Track Sections(const std::vector<std::string>& names, std::uint8_t ticks) {
    Track track;
    track.Marker(0, "SFF1").Marker(0, "SInt");
    for (const std::string& name : names) track.Marker(0, name).Raw({0, 0x9A, 36, 100, ticks, 0x8A, 36, 0});
    return track;
  }
};

/// Header (format, track count, division) and the track chunk, then `tail`.
inline Bytes StyleBytes(const Track& track, const Bytes& tail = {}, std::uint16_t format = 0,
                        std::uint16_t tracks = 1, std::uint16_t division = 480) {
  Bytes header;
  PutBig(&header, format, 2);
  PutBig(&header, tracks, 2);
  PutBig(&header, division, 2);
  Bytes out = Chunk("MThd", header);
  const Bytes trackChunk = Chunk("MTrk", track.bytes);
  out.insert(out.end(), trackChunk.begin(), trackChunk.end());
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

/// A "Ctab" of source byte `source` and destination `destination`, the rest zero.
inline Bytes PartTable(std::uint8_t source, std::uint8_t destination) {
  Bytes data(27, 0);
  data[0] = source;
  data[9] = destination;
  return Chunk("Ctab", data);
}

/// A "CSEG" serving `sections` with the given tables.
inline Bytes Segment(const std::string& sections, const std::vector<Bytes>& tables) {
  Bytes data = Chunk("Sdec", Bytes(sections.begin(), sections.end()));
  for (const Bytes& table : tables) data.insert(data.end(), table.begin(), table.end());
  return Chunk("CSEG", data);
}

} // namespace arrangertest
