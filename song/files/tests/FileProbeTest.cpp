/*
 * Checks how song files are recognised and which layout is recorded for them, using small files
 * built in memory. DetectFileType is run over a table of good and bad standard MIDI files, while
 * ReadSmfInfo and ReadZwsInfo are checked for exact chunk offsets. Tests that expect an error
 * message install a fake message box service first, so the message can be inspected.
 */
#include "song/files/FileProbe.h"

#include "platform/sys/FakeMessageBoxService.h"
#include "song/files/FileErrors.h"
#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

namespace songfiles {
namespace {

using namespace songfiles::testing;

// Delta 0 and the end-of-track meta event. It also serves as a four-byte filler for chunks whose
// content does not matter here, which makes those chunks 12 bytes long.
const ByteVec kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

TEST(FileProbe, StandardMidiFileShapes) {
  ByteVec behindHeader(8, 0x55);  // an unrelated 8-byte header before "MThd"
  Append(behindHeader, SmfFile(0, 480, {kEndOfTrack}));
  ByteVec tooFar(1024, 0x55);  // "MThd" at offset 1024 is not looked for
  Append(tooFar, SmfFile(0, 480, {kEndOfTrack}));
  ByteVec kvOnlyInfo = SmfFile(0, 96, {kEndOfTrack});
  Append(kvOnlyInfo, Chunk("KvIH", kEndOfTrack));
  ByteVec kvBoth = kvOnlyInfo;
  Append(kvBoth, {0x00, 0x00});  // stray bytes between chunks are searched over
  Append(kvBoth, Chunk("KvKM", kEndOfTrack));
  ByteVec format0TwoTracks = SmfFile(0, 480, {kEndOfTrack, kEndOfTrack});
  ByteVec format2 = SmfFile(1, 480, {kEndOfTrack});
  // The format is a big-endian number at bytes 8 and 9, behind the chunk's id and length, so this
  // changes its low byte.
  format2[9] = 2;
  ByteVec division0 = SmfFile(0, 0, {kEndOfTrack});
  ByteVec missingTrack = SmfHeader(1, 2, 480);  // two tracks announced, one present
  Append(missingTrack, Chunk("MTrk", kEndOfTrack));

  // A division with the top bit set is time code: the high byte is the negative frame rate and the
  // low byte the ticks per frame. 0xE728 is -25 and 40, giving 1000 ticks a second; 0xE928 means
  // 23 frames, which is not a standard rate.
  const struct {
    const char* name;
    ByteVec file;
    std::int32_t type;
    std::int32_t resolution;
  } cases[] = {
      {"format 0", SmfFile(0, 480, {kEndOfTrack}), kFileSmf0, 480},
      {"format 1", SmfFile(1, 96, {kEndOfTrack, kEndOfTrack}), kFileSmf1, 96},
      {"behind a header", behindHeader, kFileSmf0, 480},
      {"Kv information only", kvOnlyInfo, kFileSmf0, 96},
      {"both Kv chunks", kvBoth, kFileSmfKv, 96},
      {"time-code division 25 x 40", SmfFile(0, 0xE728, {kEndOfTrack}), kFileSmf0, 1000},
      {"header at 1024", tooFar, kFileUnknown, 0},
      {"format 0 with two tracks", format0TwoTracks, kFileUnknown, 0},
      {"format 1 with no track", SmfFile(1, 480, {}), kFileUnknown, 0},
      {"format 2", format2, kFileUnknown, 0},
      {"division 0", division0, kFileUnknown, 0},
      {"time-code 23 fps", SmfFile(0, 0xE928, {kEndOfTrack}), kFileUnknown, 0},
      {"a track chunk missing", missingTrack, kFileUnknown, 0},
      {"neither type", Text("plain text, not a song file at all"), kFileUnknown, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake for each case, so the boxes of an earlier case are not counted. A rejected file
    // must show exactly one message, an accepted one none.
    sys::FakeMessageBoxService boxes;
    sys::ScopedMessageBoxService scope(boxes);
    SongFileInfo info;
    EXPECT_EQ(DetectFileType(c.file, info), c.type != kFileUnknown);
    EXPECT_EQ(info.type, c.type);
    if (c.type == kFileUnknown) {
      EXPECT_EQ(boxes.ShownIds(), std::vector<UINT>{kStrUnexpectedFormat});
    } else {
      EXPECT_TRUE(boxes.ShownIds().empty());
      EXPECT_EQ(info.resolution, c.resolution);
      EXPECT_EQ(info.fileLength, c.file.size());
    }
  }
}

TEST(FileProbe, RecordsTheStandardMidiFileLayout) {
  ByteVec file = SmfFile(1, 480, {kEndOfTrack, {0x00, 0x90, 0x3C, 0x40}});
  Append(file, Chunk("KvIH", kEndOfTrack));
  SongFileInfo info;
  ASSERT_TRUE(ReadSmfInfo(file, info));
  EXPECT_EQ(info.smf.format, 1);
  EXPECT_EQ(info.smf.trackCount, 2);
  EXPECT_EQ(info.smf.headerOffset, 0u);
  EXPECT_EQ(info.smf.headerLength, 6u);
  EXPECT_EQ(info.smf.firstTrackOffset, 14u);
  EXPECT_EQ(info.smf.firstTrackLength, 4u);
  // The header chunk takes 14 bytes and each track chunk 12, so the chunk after them starts at 38.
  EXPECT_EQ(info.smf.kvInfoOffset, 14u + 12 + 12);
  // An offset of 0 stands for a chunk that was not found.
  EXPECT_EQ(info.smf.kvKaraokeOffset, 0u);
}

// A zws header: version, track count, block count.
ByteVec ZwsHeader(std::uint8_t version, std::uint16_t tracks, std::uint32_t blocks) {
  // The body is eight bytes, so the whole chunk is 16 and the next one starts at offset 16.
  // Version 4 followed by a zero byte reads as the header word 0x0400.
  return Chunk("S4WH", {version, 0, static_cast<std::uint8_t>(tracks >> 8),
                        static_cast<std::uint8_t>(tracks), static_cast<std::uint8_t>(blocks >> 24),
                        static_cast<std::uint8_t>(blocks >> 16),
                        static_cast<std::uint8_t>(blocks >> 8), static_cast<std::uint8_t>(blocks)});
}

TEST(FileProbe, ZwsChunkLayout) {
  ByteVec plain = ZwsHeader(4, 1, 1);
  Append(plain, Chunk("S4WB", kEndOfTrack));
  Append(plain, Chunk("S4WT", ByteVec(40, 0)));
  SongFileInfo info;
  ASSERT_TRUE(ReadZwsInfo(plain, info));
  EXPECT_EQ(info.type, kFileZws);
  EXPECT_EQ(info.resolution, 480);
  EXPECT_EQ(info.zws.headerWord, 0x0400);
  EXPECT_EQ(info.zws.firstBlockOffset, 16u);
  EXPECT_EQ(info.zws.firstTrackOffset, 16u + 12);
  EXPECT_EQ(info.zws.scrs.offset, 0u);

  ByteVec withWaves = plain;
  const ByteVec s4st = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0};  // bytes 10-13 of the chunk: one S4SB
  // Offsets are taken from the size before each append, so the expected values follow the chunks
  // if the data changes.
  const auto s4stAt = static_cast<std::uint32_t>(withWaves.size());
  Append(withWaves, Chunk("S4ST", s4st));
  Append(withWaves, Chunk("S4SB", {1, 2}));
  const auto scrsAt = static_cast<std::uint32_t>(withWaves.size());
  Append(withWaves, Chunk("SCRS", {0, 0, 0, 0}));
  const auto wavesAt = static_cast<std::uint32_t>(withWaves.size());
  Append(withWaves, Chunk("S4WV", {1, 0, 0, 0, 0, 0}));
  Append(withWaves, Chunk("SCRA", {0, 0, 0, 0}));  // after "S4WV": not examined
  // The same `info` is used again, so the type must change from kFileZws to kFileZwsWaves.
  ASSERT_TRUE(ReadZwsInfo(withWaves, info));
  EXPECT_EQ(info.type, kFileZwsWaves);
  EXPECT_EQ(info.zws.s4st.offset, s4stAt);
  EXPECT_EQ(info.zws.s4sbCount, 1u);
  // The S4SB chunk follows directly: 8 bytes of chunk header and 10 of body after the start of
  // S4ST.
  EXPECT_EQ(info.zws.firstS4sbOffset, s4stAt + 8 + 10);
  EXPECT_EQ(info.zws.scrs.offset, scrsAt);
  EXPECT_EQ(info.zws.s4wv.offset, wavesAt);
  EXPECT_EQ(info.zws.s4wv.length, 6u);
  EXPECT_EQ(info.zws.scra.offset, 0u);

  ByteVec outOfOrder = ZwsHeader(4, 1, 1);  // the track chunk comes before the block chunk
  Append(outOfOrder, Chunk("S4WT", ByteVec(40, 0)));
  Append(outOfOrder, Chunk("S4WB", kEndOfTrack));
  EXPECT_FALSE(ReadZwsInfo(outOfOrder, info));
  // The reader must refuse such counts instead of relying on them.
  ByteVec hugeCount = ZwsHeader(4, 0xFFFF, 0xFFFFFFFF);  // counts far beyond the bytes
  Append(hugeCount, Chunk("S4WB", kEndOfTrack));
  EXPECT_FALSE(ReadZwsInfo(hugeCount, info));
}

TEST(FileProbe, MissingFileReportsItsPath) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  SongFileInfo info;
  EXPECT_FALSE(GetFileInfo("/nonexistent/folder/song.mid", info));
  // One failure must give one message, which names the path and has an id from the file error
  // range.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_NE(boxes.Shown()[0].text.find("/nonexistent/folder/song.mid"), std::string::npos);
  EXPECT_GE(boxes.Shown()[0].stringId, kStrFileErrorFirst);
}

} // namespace
} // namespace songfiles
