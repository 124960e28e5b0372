#pragma once
// Helpers that put song file fixtures together byte by byte in the tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace songfiles::testing {

using ByteVec = std::vector<std::uint8_t>;

/// Appends `more` to `out`.
inline void Append(ByteVec& out, const ByteVec& more) { out.insert(out.end(), more.begin(), more.end()); }

/// Appends `v` big-endian.
inline void Be32(ByteVec& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

/// A chunk: four-character identifier, big-endian length, the data.
inline ByteVec Chunk(const char* id, const ByteVec& data) {
  ByteVec out;
  out.reserve(8 + data.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
  Append(out, data);
  return out;
}

/// "MThd" with length 6, format, track count and division.
inline ByteVec SmfHeader(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
  return Chunk("MThd", {0, static_cast<std::uint8_t>(format), static_cast<std::uint8_t>(tracks >> 8),
                        static_cast<std::uint8_t>(tracks), static_cast<std::uint8_t>(division >> 8),
                        static_cast<std::uint8_t>(division)});
}

/// A whole file from a header and track chunk data (each gets an "MTrk" header).
inline ByteVec SmfFile(std::uint16_t format, std::uint16_t division,
                       std::initializer_list<ByteVec> tracks) {
  ByteVec out = SmfHeader(format, static_cast<std::uint16_t>(tracks.size()), division);
  for (const ByteVec& t : tracks) Append(out, Chunk("MTrk", t));
  return out;
}

/// The bytes of a text.
inline ByteVec Text(const std::string& s) { return ByteVec(s.begin(), s.end()); }

} // namespace songfiles::testing
