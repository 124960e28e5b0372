/*
 * Checks the variable-length and big-endian helpers against fixed byte strings, in both directions
 * and at the end of a buffer.
 */
#include "song/files/ByteCodec.h"

#include <gtest/gtest.h>

#include <vector>

namespace songfiles {
namespace {

using B = std::vector<std::uint8_t>;

TEST(ByteCodec, VarLenRoundTripsAndKeepsTheShortestForm) {
  // The values sit at the borders between lengths: 0x200000 is the first that needs four bytes.
  // 960 is 7 × 128 + 64, hence 0x87 (7 with the continuation bit) and 0x40.
  const struct {
    std::uint32_t value;
    B bytes;
  } cases[] = {
      {0, {0x00}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {960, {0x87, 0x40}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x200000, {0x81, 0x80, 0x80, 0x00}},
      {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    B written;
    WriteVarLen(c.value, written);
    EXPECT_EQ(written, c.bytes);
    EXPECT_EQ(VarLenString(c.value), std::string(c.bytes.begin(), c.bytes.end()));
    std::size_t pos = 0;
    std::uint32_t read = 0;
    ASSERT_TRUE(ReadVarLen(c.bytes, pos, read));
    EXPECT_EQ(read, c.value);
    EXPECT_EQ(pos, c.bytes.size());
  }
}

TEST(ByteCodec, VarLenStopsAtTheEndOfTheBuffer) {
  const B unfinished = {0x81, 0x80};  // continuation bit set on the last byte
  std::size_t pos = 0;
  std::uint32_t value = 0;
  EXPECT_FALSE(ReadVarLen(unfinished, pos, value));
  // A failed read still uses up the bytes it looked at.
  EXPECT_EQ(pos, unfinished.size());
  pos = 0;
  EXPECT_FALSE(ReadVarLen(B{}, pos, value));
}

TEST(ByteCodec, BigEndianNumbersAndPatches) {
  B out;
  AppendBE32(0x01020304, out);
  AppendBE16(0x0506, out);
  EXPECT_EQ(out, (B{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ReadBE32(out.data()), 0x01020304u);
  EXPECT_EQ(ReadBE16(out.data() + 4), 0x0506);
  // Patches overwrite bytes in place at the given offset, so the length stays at six.
  PatchBE32(out, 2, 0xAABBCCDD);
  PatchBE16(out, 0, 0x1122);
  EXPECT_EQ(out, (B{0x11, 0x22, 0xAA, 0xBB, 0xCC, 0xDD}));
  EXPECT_TRUE(MatchChunkId(reinterpret_cast<const std::uint8_t*>("MThd...."), "MThd"));
  EXPECT_FALSE(MatchChunkId(reinterpret_cast<const std::uint8_t*>("MTrk...."), "MThd"));
}

} // namespace
} // namespace songfiles
