// Small hand-written files, each imported and exported in both formats, and what an
// independent reader (python3-mido) plays from the exports compared with what it plays from
// the original: note times and durations in seconds, sequencer-specific meta events and
// system-exclusive messages.
#include "song/files/CFileManager.h"

#include "platform/sys/tests/TestFolder.h"
#include "song/files/tests/SongFileTestSupport.h"
#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace songfiles {
namespace {

using namespace songfiles::testing;
using namespace song;

// What the independent reader plays from `bytes`.
std::string Timeline(const ByteVec& bytes) {
  const sys::test::TestFolder scratch;
  const auto path = std::filesystem::path(scratch.Path()) / "song.mid";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bool ok = false;
  const std::string out =
      RunCommand("/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/midi_timeline.py " + path.string() + " 2>&1", ok);
  EXPECT_TRUE(ok) << out;
  return out;
}

bool HaveMido() {
  bool ok = false;
  RunCommand("/usr/bin/python3 -c 'import mido' 2>/dev/null", ok);
  return ok;
}

// A conductor chunk that sets 120 bpm, then `body` as a second chunk, at 480 per quarter.
ByteVec TwoTracks(const ByteVec& body) {
  return SmfFile(1, 480, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}, body});
}

// Two tracks of notes with a chunk of an unknown kind between them (or without it).
ByteVec StrayChunk(bool withStray) {
  ByteVec file = SmfHeader(1, 2, 480);
  Append(file, Chunk("MTrk", {0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40}));
  if (withStray) Append(file, Chunk("XFIH", {0x12, 0x34, 0x00, 0x01}));
  Append(file, Chunk("MTrk", {0x81, 0x70, 0x91, 0x40, 0x64, 0x87, 0x40, 0x81, 0x40, 0x40}));
  return file;
}

struct Case {
  const char* what;
  ByteVec file;       ///< what is imported
  ByteVec reference;  ///< what the reader plays the exports against (empty: `file` itself)
  std::string expected;  ///< a line the reader must see in every export
};

std::vector<Case> Cases() {
  return {
      {"a sequencer-specific meta event of another maker",
       TwoTracks({0x00, 0xFF, 0x7F, 0x03, 0x43, 0x7B, 0x01,  //
                  0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40}),
       {}, "sequencer-specific 0.000 [67, 123, 1]"},
      {"a note that ends on the tick it starts",
       TwoTracks({0x00, 0x99, 0x24, 0x64, 0x00, 0x89, 0x24, 0x40,  //
                  0x83, 0x60, 0x99, 0x26, 0x64, 0x83, 0x60, 0x89, 0x26, 0x40}),
       {}, "note 0.000 0.000 ch9 36"},
      {"an escape packet after a complete system-exclusive message",
       TwoTracks({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xF7, 0x02, 0x01, 0x02,
                  0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40}),
       {}, "sysex 0.000 [1, 2]"},
      {"two set-tempo events on one tick",
       SmfFile(1, 480, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x51, 0x03, 0x0F,
                         0x42, 0x40},
                        {0x00, 0x90, 0x3C, 0x64, 0x83, 0x60, 0x80, 0x3C, 0x40}}),
       {}, "note 0.000 1.000 ch0 60"},
      // 25 frames of 40 ticks: 1,000 ticks a second, whatever the file's tempo says; and
      // 29.97 frames of 40, counted as 30: 1,200 ticks are 1.001 s.
      {"time-code division, 25 frames per second",
       SmfFile(1, 0xE728, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                           {0x00, 0x90, 0x3C, 0x64, 0x87, 0x68, 0x80, 0x3C, 0x40}}),
       SmfFile(1, 1000, {{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40},
                         {0x00, 0x90, 0x3C, 0x64, 0x87, 0x68, 0x80, 0x3C, 0x40}}),
       "note 0.000 1.000 ch0 60"},
      {"time-code division, 29.97 frames per second",
       SmfFile(1, 0xE328, {{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
                           {0x00, 0x90, 0x3C, 0x64, 0x89, 0x30, 0x80, 0x3C, 0x40}}),
       SmfFile(1, 1200, {{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x46, 0x29},
                         {0x00, 0x90, 0x3C, 0x64, 0x89, 0x30, 0x80, 0x3C, 0x40}}),
       "note 0.000 1.001 ch0 60"},
      {"a chunk of an unknown kind between track chunks", StrayChunk(true), StrayChunk(false),
       "note 0.250 1.250 ch1 64"},
  };
}

TEST(OutsideReader, ExportsPlayLikeTheOriginal) {
  if (!HaveMido()) GTEST_SKIP() << "python3-mido is not installed";
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string original = Timeline(c.reference.empty() ? c.file : c.reference);
    ASSERT_NE(original.find(c.expected), std::string::npos) << original;
    for (const std::int32_t type : {kSaveSmf0, kSaveSmf1}) {
      SCOPED_TRACE(type == kSaveSmf0 ? "format 0" : "format 1");
      CVelmoDoc doc;
      CFileManager manager(&doc);
      std::int32_t fileType = 0;
      std::uint32_t smpte = 0, sub = 0;
      ASSERT_TRUE(manager.ImportSong(c.file, fileType, smpte, sub)) << manager.LastError();
      ByteVec exported;
      ASSERT_TRUE(manager.BuildSmf(type, exported)) << manager.LastError();
      EXPECT_EQ(Timeline(exported), original);
    }
  }
}

TEST(OutsideReader, EscapePacketsKeepTheirBytesAndContinuationsStillJoin) {
  // A message split over two packets, then real-time bytes sent as an escape.
  const ByteVec file = TwoTracks({0x00, 0xF0, 0x03, 0x43, 0x10, 0x4C, 0x00, 0xF7, 0x02, 0x00,
                                  0xF7, 0x00, 0xF7, 0x02, 0xF8, 0xFA});
  CVelmoDoc doc;
  CFileManager manager(&doc);
  std::int32_t fileType = 0;
  std::uint32_t smpte = 0, sub = 0;
  ASSERT_TRUE(manager.ImportSong(file, fileType, smpte, sub)) << manager.LastError();
  ByteVec exported;
  ASSERT_TRUE(manager.BuildSmf(kSaveSmf0, exported)) << manager.LastError();
  const ByteVec joined = {0x00, 0xF0, 0x05, 0x43, 0x10, 0x4C, 0x00, 0xF7};
  const ByteVec escape = {0x00, 0xF7, 0x02, 0xF8, 0xFA};
  EXPECT_NE(std::search(exported.begin(), exported.end(), joined.begin(), joined.end()),
            exported.end());
  EXPECT_NE(std::search(exported.begin(), exported.end(), escape.begin(), escape.end()),
            exported.end());
}

} // namespace
} // namespace songfiles
