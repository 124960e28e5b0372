/*
 * Converts integers to and from the byte layouts of song files; the append functions grow a vector
 * at its end, while the patch functions overwrite bytes already there and never change its size.
 */
#include "song/files/ByteCodec.h"

#include <cstring>

namespace songfiles {

bool MatchChunkId(const std::uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

bool ReadVarLen(Bytes bytes, std::size_t& pos, std::uint32_t& value) {
  value = 0;
  while (pos < bytes.size()) {
    const std::uint8_t b = bytes[pos++];
    // The shift binds tighter than the or, so 0x81 0x48 gives 1, then 128 + 72 = 200.
    value = value << 7 | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return false;
}

void WriteVarLen(std::uint32_t value, std::vector<std::uint8_t>& out) {
  // Four bytes are enough because PutVarLen writes at most four groups; the end it returns decides
  // how many are appended, so 200 appends two.
  std::uint8_t bytes[4];
  out.insert(out.end(), bytes, PutVarLen(value, bytes));
}

std::string VarLenString(std::uint32_t value) {
  std::vector<std::uint8_t> bytes;
  WriteVarLen(value, bytes);
  return std::string(bytes.begin(), bytes.end());
}

void AppendBE32(std::uint32_t value, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                         static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void AppendBE16(std::uint16_t value, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

void PatchBE32(std::vector<std::uint8_t>& out, std::size_t offset, std::uint32_t value) {
  // The shifts run 24, 16, 8, 0, so the top byte lands at the lowest offset.
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

void PatchBE16(std::vector<std::uint8_t>& out, std::size_t offset, std::uint16_t value) {
  out[offset] = static_cast<std::uint8_t>(value >> 8);
  out[offset + 1] = static_cast<std::uint8_t>(value);
}

} // namespace songfiles
