/*
 * Feeds hand-written track bytes straight to ParseSmfChunk and checks the events it returns, with
 * no file header or song document involved. Parse wraps the call for tests that read a whole
 * buffer from offset 0; the clipping test calls the parser directly because it needs its own start
 * and end. Ticks are expected at 960 per quarter, whatever resolution is passed in.
 */
#include "song/files/SmfChunkParser.h"

#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

namespace songfiles {
namespace {

using namespace songfiles::testing;

// Returns the events even when the parse is expected to fail, so a caller can count what was read
// before the fault.
std::vector<SmfEvent> Parse(const ByteVec& chunk, std::int32_t resolution, bool ok = true) {
  std::vector<SmfEvent> out;
  std::string error;
  EXPECT_EQ(ParseSmfChunk(chunk, 0, chunk.size(), resolution, out, error), ok) << error;
  return out;
}

// At 7 per quarter one delta is 960 / 7 = 137.14 song ticks, so three make 411.43, read as 411.
TEST(SmfChunkParser, ConvertsDeltasToSongTicksCarryingRemainders) {
  const struct {
    std::int32_t resolution;
    std::vector<std::int32_t> ticks;  // after three deltas of 1
  } cases[] = {
      {960, {1, 2, 3}},
      {480, {2, 4, 6}},
      {96, {10, 20, 30}},
      {7, {137, 274, 411}},
  };
  const ByteVec chunk = {0x01, 0xC0, 0x05, 0x01, 0xC0, 0x06, 0x01, 0xC0, 0x07};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.resolution);
    const auto events = Parse(chunk, c.resolution);
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(events[i].tick, c.ticks[i]);
  }
}

TEST(SmfChunkParser, RunningStatusSysExAndMetaEvents) {
  const ByteVec chunk = {
      0x00, 0x90, 0x3C, 0x40,              // note on
      0x60, 0x3E, 0x41,                    // running status: another note on
      0x00, 0xF0, 0x03, 0x43, 0x10, 0x4C,  // sysex packet: running status is kept
      0x00, 0x40, 0x00,                    // running status 0x90 still applies
      0x00, 0xFF, 0x03, 0x02, 'A', 'b',    // track name
      0x00, 0xF7, 0x01, 0xF7,              // continuation packet
      0x81, 0x00, 0xB3, 0x07, 0x64,        // controller on channel 3 after a delta of 128
      0x00, 0xFF, 0x2F, 0x00,              // end of track: no event
  };
  const auto events = Parse(chunk, 480);
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].status, 0x90);
  EXPECT_EQ(events[1].status, 0x90);
  EXPECT_EQ(events[1].data1, 0x3E);
  // Delta 0x60 is 96 file ticks, doubled from 480 to 960 per quarter.
  EXPECT_EQ(events[1].tick, 192);
  EXPECT_EQ(events[2].status, 0xF0);
  EXPECT_EQ(events[2].dataLength, 3u);
  // The payload stays in the input buffer; dataOffset points past the status and length bytes.
  EXPECT_EQ(chunk[events[2].dataOffset], 0x43);
  EXPECT_EQ(events[3].status, 0x90);
  EXPECT_EQ(events[3].data1, 0x40);
  EXPECT_EQ(events[4].status, 0xFF);
  EXPECT_EQ(events[4].data1, 0x03);
  EXPECT_EQ(events[4].dataLength, 2u);
  EXPECT_EQ(chunk[events[4].dataOffset], 'A');
  EXPECT_EQ(events[5].status, 0xF7);
  EXPECT_EQ(events[6].status, 0xB3);
  EXPECT_EQ(events[6].tick, 192 + 256);
}

// A forbidden status byte fails the parse but keeps earlier events, while data that merely runs
// out succeeds and drops the incomplete event.
TEST(SmfChunkParser, FaultsAndTruncation) {
  const struct {
    const char* name;
    ByteVec chunk;
    bool ok;
    std::size_t events;
  } cases[] = {
      {"data byte before any status", {0x00, 0x3C, 0x40}, false, 0},
      {"song position status", {0x00, 0x90, 0x3C, 0x40, 0x00, 0xF2, 0x00, 0x00}, false, 1},
      {"active sensing status", {0x00, 0xFE}, false, 0},
      {"meta length past the end", {0x00, 0xFF, 0x01, 0x7F, 'x'}, true, 0},
      {"sysex length runs on", {0x00, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, true, 0},
      {"note cut after its status", {0x00, 0x90, 0x3C}, true, 0},
      {"delta without event", {0x00, 0xC0, 0x01, 0x81}, true, 1},
      {"meta type missing", {0x00, 0xFF}, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.chunk, 480, c.ok).size(), c.events);
  }
}

// Starting at offset 3 skips the first program change, so only the one with data 0x06 is read.
TEST(SmfChunkParser, ChunkEndIsClippedToTheFile) {
  const ByteVec file = {0x00, 0xC0, 0x05, 0x00, 0xC0, 0x06};
  std::vector<SmfEvent> out;
  std::string error;
  ASSERT_TRUE(ParseSmfChunk(file, 3, 0xFFFFFFFFull, 960, out, error));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].data1, 0x06);
}

} // namespace
} // namespace songfiles
