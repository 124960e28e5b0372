#include "song/files/CFileManager.h"

#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/EventKinds.h"
#include "song/files/ZwsFinish.h"
#include "song/files/tests/SongFileTestSupport.h"
#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace songfiles {
namespace {

using namespace songfiles::testing;
using namespace song;

void Counted(ByteVec& out, const std::string& text) {
  out.push_back(static_cast<std::uint8_t>(text.size()));
  Append(out, Text(text));
}

// Builds a zws file chunk by chunk: pool blocks, tracks with block entries, and the optional
// SCRS, SCRA, S4ST/S4SB, SCRD and S4WV chunks.
struct ZwsGenerator {
  std::uint8_t version = 4;
  std::vector<ByteVec> pool;    // event streams
  std::vector<ByteVec> tracks;  // S4WT data
  std::vector<ByteVec> trailing;

  static ByteVec TrackHeader(std::uint8_t kind, std::uint8_t channel, const std::string& name,
                             std::uint8_t part[4], std::uint8_t level = 0) {
    ByteVec t = {kind, 0, channel, 0, 0, 0, 1, part[0], part[1], part[2], part[3]};
    ByteVec extra(21, 0);
    extra[1] = level;
    Append(t, extra);
    Counted(t, name);
    return t;
  }
  static void BlockEntry(ByteVec& track, std::uint8_t kind, std::uint32_t start, std::uint32_t end,
                         std::uint32_t pool, const std::string& name) {
    track.push_back(kind);
    track.push_back(0);
    Be32(track, start);
    Be32(track, end);
    Be32(track, pool);
    Append(track, ByteVec(18, 0));
    Counted(track, name);
  }
  ByteVec Build() const {
    ByteVec header = {version, 0, 0, static_cast<std::uint8_t>(tracks.size())};
    Be32(header, static_cast<std::uint32_t>(pool.size()));
    ByteVec out = Chunk("S4WH", header);
    for (const auto& p : pool) Append(out, Chunk("S4WB", p));
    for (const auto& t : tracks) Append(out, Chunk("S4WT", t));
    for (const auto& c : trailing) Append(out, c);
    return out;
  }
};

const ByteVec kMeter44 = {0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08};
// An anchor number event (sequencer-specific number form) for anchor `n`, after `delta`.
ByteVec Anchor(ByteVec delta, std::uint8_t n) {
  Append(delta, {0xFF, 0x7F, 0x08, 0x43, 0x00, 0x00, 0, 0, 0, 0, n});
  return delta;
}

TEST(ZwsImport, EveryChunkKindReadsIntoTheSong) {
  ZwsGenerator g;
  std::uint8_t noPart[4] = {0, 0, 0, 0};
  std::uint8_t partA[4] = {5, 2, 0x10, 9};
  std::uint8_t partB[4] = {5, 2, 0x20, 9};
  // Pool 0: master meter and tempo. Pool 1: a note, a patch, an RPN, poly after-touch and an
  // anchor on beat 4. Pool 2: a part note. Pool 3: another part note. Pool 4: a wave event.
  ByteVec master = kMeter44;
  Append(master, {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});
  ByteVec keysPool = {0x00, 0x90, 60, 100, 0, 0, 0x01, 0xE0};  // note of 480 file ticks
  Append(keysPool, {0x00, 0x30, 1, 2, 3});
  Append(keysPool, {0x00, 0x20, 0, 0, 2, 0});
  Append(keysPool, {0x00, 0xA0, 60, 30});
  Append(keysPool, {0x00, 0xF0, 0x02, 0x41, 0xF7});
  Append(keysPool, Anchor({0x87, 0x40}, 7));  // block time 1920: song tick 2880, beat 4
  ByteVec waveEvent = {0x00, 0x40, 0, 0, 0, 0};
  Counted(waveEvent, "..\\..\\loop.wav");
  g.pool = {master, keysPool, {0x00, 0x90, 64, 90, 0, 0, 0, 240}, {0x00, 0x90, 67, 90, 0, 0, 0, 240},
            waveEvent};
  ByteVec t0 = ZwsGenerator::TrackHeader(1, 0, "Master", noPart);
  ZwsGenerator::BlockEntry(t0, 1, 0, 1920, 0, "M");
  ByteVec t1 = ZwsGenerator::TrackHeader(1, 3, "Keys", noPart);
  ZwsGenerator::BlockEntry(t1, 1, 480, 1440, 1, "Verse");
  ZwsGenerator::BlockEntry(t1, 2, 1920, 2880, 1, "Again");  // link to the block above
  ByteVec t2 = ZwsGenerator::TrackHeader(1, 4, "A", partA);
  ZwsGenerator::BlockEntry(t2, 1, 0, 480, 2, "a");
  ByteVec t3 = ZwsGenerator::TrackHeader(1, 5, "B", partB);
  ZwsGenerator::BlockEntry(t3, 1, 0, 480, 3, "b");
  ByteVec t4 = ZwsGenerator::TrackHeader(2, 8, "Audio", noPart, 127);
  ZwsGenerator::BlockEntry(t4, 1, 0, 240, 4, "w");
  g.tracks = {t0, t1, t2, t3, t4};
  // SCRS: item 7's stream holds a controller 8 file ticks after the anchor.
  ByteVec scrs;
  Be32(scrs, 8);
  for (int i = 0; i < 7; ++i) Be32(scrs, 0);
  ByteVec item7(8, 0);
  Append(item7, {0x08, 0xB0, 0x0A, 0x40});
  Be32(scrs, static_cast<std::uint32_t>(item7.size()));
  Append(scrs, item7);
  // SCRA: item 7 gets alignment code '&' and a structure mark of kind 0 at (T+A+B) x 2.
  ByteVec scra;
  Be32(scra, 8);
  for (int i = 0; i < 7; ++i) Be32(scra, 0);
  ByteVec entry(16, 0);
  entry[3] = 100;  // A = 100
  entry[14] = '&';
  ByteVec mark(16, 0);
  mark[3] = 100;  // A = 100
  mark[14] = '-';
  mark[15] = 2;
  ByteVec item;
  Be32(item, 20);  // T
  item.push_back(0x30);
  Be32(item, static_cast<std::uint32_t>(entry.size()));
  Append(item, entry);
  item.push_back(0x31);
  Be32(item, static_cast<std::uint32_t>(mark.size()));
  Append(item, mark);
  Be32(scra, static_cast<std::uint32_t>(item.size()));
  Append(scra, item);
  ByteVec s4st = {0, 0, 0, 0, 0, 1};
  ByteVec wave = {1, 0, 0, 0, 0, 1};
  Be32(wave, 14);
  Append(wave, Text("..\\..\\loop.wav"));
  Be32(wave, 4);
  Append(wave, {'R', 'I', 'F', 'F'});
  g.trailing = {Chunk("S4ST", s4st), Chunk("S4SB", {0}), Chunk("SCRA", scra), Chunk("SCRS", scrs),
                Chunk("SCRD", {0, 0}), Chunk("S4WV", wave)};
  const ByteVec file = g.Build();

  const sys::test::TestFolder scratch;
  const auto folder = std::filesystem::path(scratch.Path()) / "waves";
  CVelmoDoc doc;
  CFileManager manager(&doc);
  manager.SetTempFolder(folder);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  ASSERT_TRUE(manager.ImportSong(file, type, smpte, sub)) << manager.LastError();
  EXPECT_EQ(type, kFileZwsWaves);
  ASSERT_EQ(doc.GetTrackCount(), 5u);
  // The embedded wave was extracted inside the folder under its base name.
  ASSERT_EQ(manager.ExtractedFiles().size(), 1u);
  EXPECT_EQ(manager.ExtractedFiles()[0], folder / "loop.wav");
  const CTrack* keys = doc.GetTrack(doc.FindTrackPosition(1));
  ASSERT_EQ(keys->Blocks().GetCount(), 2u);
  const CBlock* verse = keys->Blocks().GetAt(keys->Blocks().GetHeadPosition());
  const CBlock* again = keys->Blocks().GetAt(keys->Blocks().GetTailPosition());
  EXPECT_EQ(verse->Info().start, 960);
  EXPECT_EQ(verse->Info().end, 2880);
  ASSERT_TRUE(again->IsLink());
  EXPECT_EQ(again->Info().linkBlock, keys->Blocks().GetHeadPosition());
  EXPECT_EQ(again->Info().linkTrack, doc.FindTrackPosition(1));
  const auto events = SongEvents(doc);
  const auto notes = OfType(events, MPNOTE_ON);
  ASSERT_FALSE(notes.empty());
  EXPECT_EQ(notes[0].length, 960);
  EXPECT_EQ(notes[0].channel, 3u);
  EXPECT_EQ(OfType(events, MPPATCH).size(), 1u);
  EXPECT_EQ(OfType(events, MPRPN).size(), 1u);
  EXPECT_EQ(OfType(events, MPPOLY_AFTER).size(), 1u);
  // The anchor on beat 4 of measure 1 with code '&': the SCRS controller lands on beat 2
  // (tick 960) plus its own 16 ticks, and the anchor goes.
  const auto pans = OfType(events, MPCNTRL_CHNG);
  const bool scrsPlaced = std::any_of(pans.begin(), pans.end(), [](const SeenEvent& e) {
    return e.track == 1 && e.data[0] == 0x0A && e.tick == 960 + 16;
  });
  EXPECT_TRUE(scrsPlaced);
  EXPECT_FALSE(std::any_of(events.begin(), events.end(), [](const SeenEvent& e) {
    return e.type == MPMETA && e.bytes.size() == 9 && e.bytes[8] == 7;
  }));
  // The wave event now names the extracted copy.
  const CTrack* audioTrack = doc.GetTrack(doc.FindTrackPosition(4));
  const CBlock* audioBlock = audioTrack->Blocks().GetAt(audioTrack->Blocks().GetHeadPosition());
  const CSongEvent* waveAt0 = audioBlock->Events().GetAt(audioBlock->Events().GetHeadPosition());
  ASSERT_NE(waveAt0->Wave(), nullptr);
  EXPECT_EQ(std::wstring(waveAt0->Wave()->path), (folder / "loop.wav").wstring());
  // The structure mark sits in the master track at (T 20 + A 100) x 2.
  const auto metas = OfType(events, MPMETA);
  EXPECT_TRUE(std::any_of(metas.begin(), metas.end(), [](const SeenEvent& e) {
    return e.track == 0 && e.tick == 240 && e.bytes.size() == 8 && e.bytes[3] == 0x02;
  }));
  // The part tracks A and B became one track named "A+B" holding both notes.
  const CTrack* partTrack = doc.GetTrack(doc.FindTrackPosition(2));
  EXPECT_EQ(partTrack->Info().name, "A+B");
  EXPECT_EQ(doc.GetTrack(doc.FindTrackPosition(3))->Blocks().GetCount(), 0u);
  EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const SeenEvent& e) { return e.track == 2; }), 2);
  // The audio track: level 127 -> volume 127, channel byte 8 -> pan 72, every 120 ticks.
  std::vector<std::pair<std::int32_t, int>> audio;
  for (const auto& e : pans)
    if (e.track == 4) audio.emplace_back(e.tick, e.data[0] * 1000 + e.data[1]);
  const std::vector<std::pair<std::int32_t, int>> expected = {{0, 7127}, {0, 10072}, {120, 7127},
                                                              {120, 10072}, {240, 7127}, {240, 10072},
                                                              {360, 7127}, {360, 10072}};
  EXPECT_EQ(audio, expected);
}

TEST(ZwsImport, BrokenFilesFailAndLeaveTheSongAlone) {
  std::uint8_t noPart[4] = {0, 0, 0, 0};
  const auto base = [&] {
    ZwsGenerator g;
    g.pool = {kMeter44};
    ByteVec t0 = ZwsGenerator::TrackHeader(1, 0, "Master", noPart);
    ZwsGenerator::BlockEntry(t0, 1, 0, 1920, 0, "M");
    g.tracks = {t0};
    return g;
  };
  ZwsGenerator badKind = base();
  badKind.pool[0].insert(badKind.pool[0].end(), {0x00, 0x75, 0x00});  // kind 0x7n fails
  ZwsGenerator badPool = base();
  badPool.tracks[0][badPool.tracks[0].size() - 21] = 9;  // block entry names pool block 9
  ZwsGenerator badWave = base();
  ByteVec wave = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0};  // version byte 2
  badWave.trailing = {Chunk("S4WV", wave)};
  ZwsGenerator longName = base();
  ByteVec entry = {1, 0, 0, 0, 0, 1};
  Be32(entry, 300);
  Append(entry, ByteVec(300, 'n'));  // a stored name of 300 bytes
  Be32(entry, 0);
  longName.trailing = {Chunk("S4WV", entry)};
  const struct {
    const char* name;
    ByteVec file;
  } cases[] = {{"event kind 0x75", badKind.Build()},
               {"pool index out of range", badPool.Build()},
               {"wave chunk version 2", badWave.Build()},
               {"stored name of 300 bytes", longName.Build()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectImportFailsAndKeepsSong(c.file);
  }
}

TEST(ZwsImport, VolumeCurve) {
  EXPECT_EQ(VolumeToControllerValue(127), 127);
  EXPECT_EQ(VolumeToControllerValue(500), 127);
  EXPECT_EQ(VolumeToControllerValue(0), 0);
  EXPECT_LT(VolumeToControllerValue(64), 127);
  EXPECT_GT(VolumeToControllerValue(64), 90);  // half the gain is about -6 dB
}

} // namespace
} // namespace songfiles
