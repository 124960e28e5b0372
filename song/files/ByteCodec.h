#pragma once
// Big-endian numbers, chunk identifiers and MIDI variable-length quantities, the byte helpers
// that every song file reader and writer shares. Readers are bounded by the buffer they are
// given and never read past its end. [any thread]

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace songfiles {

using Bytes = std::span<const std::uint8_t>;

/// The big-endian 32-bit number at `p` (4 bytes must be readable).
constexpr std::uint32_t ReadBE32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
/// The big-endian 16-bit number at `p` (2 bytes must be readable).
constexpr std::uint16_t ReadBE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
/// True when the first four bytes at `p` equal the four characters of `id`.
bool MatchChunkId(const std::uint8_t* p, const char* id);

/// Reads a variable-length quantity (7 bits a byte, most significant group first, continuing
/// while bit 7 is set) at `pos`, moving `pos` past it. Groups beyond 32 bits drop their top
/// bits, as any number of bytes is allowed. False, `pos` at the end, when the buffer ends
/// before the last byte.
bool ReadVarLen(Bytes bytes, std::size_t& pos, std::uint32_t& value);

/// Writes `value` as a variable-length quantity of one to four bytes (bits 0-27; values of
/// 0x10000000 and above lose their top bits) at `at`, which must have room for four; returns
/// the end of what it wrote.
inline std::uint8_t* PutVarLen(std::uint32_t value, std::uint8_t* at) {
  // Most delta times and lengths take one byte.
  if (value < 0x80) {
    *at++ = static_cast<std::uint8_t>(value);
    return at;
  }
  bool started = false;
  for (int shift = 21; shift > 0; shift -= 7) {
    const std::uint8_t group = (value >> shift) & 0x7F;
    if (group || started) {
      *at++ = group | 0x80;
      started = true;
    }
  }
  *at++ = value & 0x7F;
  return at;
}
/// Appends the same bytes to `out`.
void WriteVarLen(std::uint32_t value, std::vector<std::uint8_t>& out);
/// The same encoding as a byte string.
std::string VarLenString(std::uint32_t value);

/// Appends `value` big-endian in 4 or 2 bytes.
void AppendBE32(std::uint32_t value, std::vector<std::uint8_t>& out);
void AppendBE16(std::uint16_t value, std::vector<std::uint8_t>& out);
/// Rewrites 4 or 2 bytes at `offset` with `value` big-endian (the bytes must exist).
void PatchBE32(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value);
void PatchBE16(std::vector<std::uint8_t>& out, std::size_t offset, std::uint16_t value);

} // namespace songfiles
