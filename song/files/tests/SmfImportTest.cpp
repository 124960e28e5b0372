#include "song/files/CFileManager.h"

#include "platform/sys/FakeMessageBoxService.h"
#include "song/EventKinds.h"
#include "song/files/tests/SongFileTestSupport.h"
#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

namespace songfiles {
namespace {

using namespace songfiles::testing;
using namespace song;

bool SmfImportImport(CVelmoDoc& doc, const ByteVec& file, std::uint32_t* smpte = nullptr) {
  CFileManager manager(&doc);
  std::int32_t type = 0;
  std::uint32_t word = 0;
  std::uint32_t sub = 0;
  const bool ok = manager.ImportSong(file, type, word, sub);
  if (smpte) *smpte = word;
  return ok;
}

// Imports `track` (96 ticks a quarter) as the chunk of a format 0 file and as the second chunk
// of a format 1 file; checks that no note-off is left as an event of either song, and calls
// `check` with the note-ons of each, traced with its format.
template <class Check>
void ImportNotesInBothFormats(const ByteVec& track, Check check) {
  const struct {
    const char* what;
    ByteVec file;
  } cases[] = {
      {"format 0", SmfFile(0, 96, {track})},
      {"format 1", SmfFile(1, 96, {{}, track})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CVelmoDoc doc;
    ASSERT_TRUE(SmfImportImport(doc, c.file));
    EXPECT_TRUE(OfType(SongEvents(doc), MPNOTE_OFF).empty());
    check(OfType(SongEvents(doc), MPNOTE_ON));
  }
}

TEST(SmfImport, Format0RoutesEventsByChannelAndPairsNotes) {
  const ByteVec track = {
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,        // tempo -> master
      0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,  // 3/4 -> master
      0x00, 0xFF, 0x06, 0x01, 'A',                     // marker -> master
      0x00, 0xFF, 0x54, 0x05, 1, 2, 3, 4, 5,           // SMPTE offset: taken, not stored
      0x00, 0xF0, 0x02, 0x41, 0x10,                    // sysex start -> track 1
      0x00, 0xF7, 0x01, 0x42,                          // continuation
      0x00, 0xF7, 0x02, 0x43, 0xF7,                    // continuation
      0x00, 0x90, 0x3C, 0x40,                          // note on, channel 0
      0x00, 0x99, 0x24, 0x64,                          // drum note, channel 9
      0x00, 0x99, 0x26, 0x64,                          // drum without note-off: length 1
      0x00, 0xFF, 0x05, 0x02, 'l', 'a',                // lyric -> track 1
      0x83, 0x60, 0x90, 0x3C, 0x00,                    // note off by velocity 0 after 480
      0x00, 0x89, 0x24, 0x30,                          // note off with velocity 0x30
      0x00, 0xFF, 0x2F, 0x00,
  };
  CVelmoDoc doc;
  std::uint32_t smpte = 0;
  ASSERT_TRUE(SmfImportImport(doc, SmfFile(0, 480, {track}), &smpte));
  EXPECT_EQ(smpte, 0x01020304u);
  ASSERT_EQ(doc.GetTrackCount(), 17u);
  const auto events = SongEvents(doc);
  const auto notes = OfType(events, MPNOTE_ON);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].track, 1u);
  EXPECT_EQ(notes[0].length, 960);
  EXPECT_EQ(notes[0].data[2], 64);
  EXPECT_EQ(notes[1].track, 10u);
  EXPECT_EQ(notes[1].length, 960);
  EXPECT_EQ(notes[1].data[2], 0x30);
  EXPECT_EQ(notes[2].length, 1);
  EXPECT_TRUE(OfType(events, MPNOTE_OFF).empty());
  EXPECT_EQ(doc.GetTrack(doc.FindTrackPosition(10))->Info().transposeEnabled, 0);
  EXPECT_EQ(doc.GetTrack(doc.FindTrackPosition(1))->Info().transposeEnabled, 1);
  const auto sysex = OfType(events, MPSYS_EX1);
  ASSERT_EQ(sysex.size(), 1u);
  EXPECT_EQ(sysex[0].track, 1u);
  EXPECT_EQ(sysex[0].bytes, std::string("\x41\x10\x42\x43\xF7"));
  EXPECT_TRUE(OfType(events, MPSYS_EX2).empty());
  for (const auto& e : OfType(events, MPMETA)) {
    SCOPED_TRACE(static_cast<int>(e.bytes[0]));
    EXPECT_NE(static_cast<std::uint8_t>(e.bytes[0]), 0x54);
    EXPECT_EQ(e.track, static_cast<std::uint8_t>(e.bytes[0]) == 0x05 ? 1u : 0u);
  }
}

TEST(SmfImport, Format1TakesNamesChannelsAndDropsAnEmptyFirstTrack) {
  const ByteVec conductor = {0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g',  // stays in master
                             0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
  const ByteVec piano = {0x00, 0xFF, 0x03, 0x05, 'P', 'i', 'a', 'n', 'o',  // becomes the name
                         0x00, 0xC2, 0x05, 0x00, 0x92, 0x3C, 0x40, 0x60, 0x82, 0x3C, 0x00,
                         0x00, 0x93, 0x40, 0x40, 0x60, 0x83, 0x40, 0x00};
  const ByteVec bass = {0x00, 0x91, 0x28, 0x40, 0x81, 0x70, 0x28, 0x00};
  CVelmoDoc doc;
  ASSERT_TRUE(SmfImportImport(doc, SmfFile(1, 96, {conductor, piano, bass})));
  ASSERT_EQ(doc.GetTrackCount(), 3u);
  const CTrack* t1 = doc.GetTrack(doc.FindTrackPosition(1));
  const CTrack* t2 = doc.GetTrack(doc.FindTrackPosition(2));
  EXPECT_EQ(t1->Info().name, "Piano");
  EXPECT_EQ(t1->Info().channel, -1);
  EXPECT_EQ(t2->Info().channel, 1);
  EXPECT_EQ(t2->Info().name, "");
  const auto events = SongEvents(doc);
  const auto names = OfType(events, MPMETA);
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const SeenEvent& e) {
    return e.track == 0 && e.bytes == std::string("\x03Song");
  }));
  const auto notes = OfType(events, MPNOTE_ON);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].length, 960);   // 96 ticks at 96 per quarter
  EXPECT_EQ(notes[2].track, 2u);
  EXPECT_EQ(notes[2].length, 2400);  // 240 ticks
}

TEST(SmfImport, AFileFillsADocumentStartedEmptyAsItReplacesTheDefaultSong) {
  // Meter and key from the file, a tempo, a named track of two channels and one of one.
  const ByteVec conductor = {0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08,
                             0x00, 0xFF, 0x59, 0x02, 0x02, 0x00,
                             0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  const ByteVec piano = {0x00, 0xFF, 0x03, 0x05, 'P', 'i', 'a', 'n', 'o',
                         0x00, 0x92, 0x3C, 0x40, 0x60, 0x82, 0x3C, 0x00,
                         0x00, 0x93, 0x40, 0x40, 0x60, 0x83, 0x40, 0x00};
  const ByteVec bass = {0x00, 0x91, 0x28, 0x40, 0x81, 0x70, 0x28, 0x00};
  const ByteVec file = SmfFile(1, 96, {conductor, piano, bass});
  CVelmoDoc replaced;
  CVelmoDoc filled(nullptr, nullptr, nullptr, SongStart::Empty);
  EXPECT_EQ(filled.GetTrackCount(), 0u);
  ASSERT_TRUE(SmfImportImport(replaced, file));
  ASSERT_TRUE(SmfImportImport(filled, file));
  ASSERT_EQ(filled.GetTrackCount(), 3u);
  ASSERT_EQ(filled.GetTrackCount(), replaced.GetTrackCount());
  for (std::uint32_t t = 0; t < filled.GetTrackCount(); ++t) {
    SCOPED_TRACE(t);
    const SongTrackInfo& want = replaced.GetTrack(replaced.FindTrackPosition(t))->Info();
    const SongTrackInfo& got = filled.GetTrack(filled.FindTrackPosition(t))->Info();
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.channel, want.channel);
  }
  const std::vector<SeenEvent> want = SongEvents(replaced);
  const std::vector<SeenEvent> got = SongEvents(filled);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].track, want[i].track);
    EXPECT_EQ(got[i].tick, want[i].tick);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].length, want[i].length);
    EXPECT_EQ(got[i].bytes, want[i].bytes);
  }
  // The maps the player reads come from the file's master track.
  EXPECT_EQ(filled.GetTempo(false), replaced.GetTempo(false));
  EXPECT_EQ(filled.TickToMeasure(960 * 3).measure, replaced.TickToMeasure(960 * 3).measure);
}

TEST(SmfImport, OnlyTheLastTempoOfATickStaysAndABlockEndsAtItsLastEvent) {
  const ByteVec tempi = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // 120 bpm at 0: replaced
                         0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,  // 100 bpm at 0: stays
                         0x60, 0xFF, 0x51, 0x03, 0x0B, 0x71, 0xB0}; // 80 bpm at 96
  const ByteVec notes = {0x00, 0x90, 0x3C, 0x40,         // note on at 0
                         0x83, 0x60, 0x80, 0x3C, 0x40,   // its note-off at 480
                         0x14, 0xC0, 0x05};              // a program change at 500
  ByteVec oneTrack;  // the tempi and the notes in one chunk, in time order
  oneTrack.insert(oneTrack.end(), tempi.begin(), tempi.end() - 7);
  oneTrack.insert(oneTrack.end(), {0x00, 0x90, 0x3C, 0x40});
  oneTrack.insert(oneTrack.end(), tempi.end() - 7, tempi.end());
  oneTrack.insert(oneTrack.end(), {0x83, 0x00, 0x80, 0x3C, 0x40, 0x14, 0xC0, 0x05});
  const struct {
    const char* what;
    ByteVec file;
  } cases[] = {
      {"format 0", SmfFile(0, 96, {oneTrack})},
      {"format 1", SmfFile(1, 96, {tempi, notes})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CVelmoDoc doc;
    ASSERT_TRUE(SmfImportImport(doc, c.file));
    std::vector<SeenEvent> tempos;
    for (const SeenEvent& e : OfType(SongEvents(doc), MPMETA))
      if (e.bytes[0] == 0x51) tempos.push_back(e);
    ASSERT_EQ(tempos.size(), 2u);
    EXPECT_EQ(tempos[0].tick, 0);
    EXPECT_EQ(tempos[0].bytes, std::string("\x51\x09\x27\xC0"));
    EXPECT_EQ(tempos[1].tick, 960);
    EXPECT_EQ(tempos[1].bytes, std::string("\x51\x0B\x71\xB0"));
    const CTrack* track = doc.GetTrack(doc.FindTrackPosition(1));
    ASSERT_EQ(track->Blocks().GetCount(), 1u);
    EXPECT_EQ(track->Blocks().GetAt(track->Blocks().GetHeadPosition())->Info().end, 5000);
  }
}

TEST(SmfImport, ANoteOffEndsTheOldestWaitingNoteOfItsKey) {
  // Key 60 twice over, its queue emptied, then twice again with one note-off only; key 62
  // between, on the same channel.
  const ByteVec track = {0x00, 0x90, 60, 0x40,  0x0A, 0x90, 60, 0x40,  0x00, 0x90, 62, 0x40,
                         0x0A, 0x80, 60, 0x11,  0x0A, 0x80, 60, 0x22,  0x00, 0x80, 62, 0x33,
                         0x0A, 0x90, 60, 0x40,  0x0A, 0x90, 60, 0x40,  0x0A, 0x80, 60, 0x44};
  ImportNotesInBothFormats(track, [](const std::vector<SeenEvent>& notes) {
    ASSERT_EQ(notes.size(), 5u);
    const struct {
      std::int32_t tick, length;
      std::uint8_t key, release;
    } want[] = {{0, 200, 60, 0x11}, {100, 200, 60, 0x22}, {100, 200, 62, 0x33},
                {400, 200, 60, 0x44}, {500, 1, 60, 64}};
    for (std::size_t i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(notes[i].tick, want[i].tick);
      EXPECT_EQ(notes[i].data[0], want[i].key);
      EXPECT_EQ(notes[i].length, want[i].length);
      EXPECT_EQ(notes[i].data[2], want[i].release);
    }
  });
}

TEST(SmfImport, ANoteWaitsForItsNoteOffOnlyInItsOwnTrackChunk) {
  // Two note-ons of key 60 that no note-off ends, then in the next chunk, on the same channel,
  // a note-off of that key before any note-on of its own, and a note of its own.
  const ByteVec hanging = {0x00, 0x90, 60, 0x40, 0x0A, 0x90, 60, 0x40};
  const ByteVec next = {0x00, 0x80, 60, 0x11, 0x0A, 0x90, 60, 0x40, 0x0A, 0x80, 60, 0x22};
  CVelmoDoc doc;
  ASSERT_TRUE(SmfImportImport(doc, SmfFile(1, 96, {{}, hanging, next})));
  const struct {
    std::size_t track;
    std::int32_t tick;
    std::uint32_t type;
    std::int32_t length;
    std::uint8_t release;
  } want[] = {{1, 0, MPNOTE_ON, 1, 64},
              {1, 100, MPNOTE_ON, 1, 64},
              {2, 0, MPNOTE_OFF, 0, 0},
              {2, 100, MPNOTE_ON, 100, 0x22}};
  std::vector<SeenEvent> notes;
  for (const SeenEvent& e : SongEvents(doc))
    if (e.type == MPNOTE_ON || e.type == MPNOTE_OFF) notes.push_back(e);
  ASSERT_EQ(notes.size(), std::size(want));
  for (std::size_t i = 0; i < notes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i].track, want[i].track);
    EXPECT_EQ(notes[i].tick, want[i].tick);
    EXPECT_EQ(notes[i].type, want[i].type);
    if (want[i].type == MPNOTE_ON) {
      EXPECT_EQ(notes[i].length, want[i].length);
      EXPECT_EQ(notes[i].data[2], want[i].release);
    }
  }
}

TEST(SmfImport, HundredsOfWaitingNotesAreEachEndedByTheirOwnNoteOff) {
  // 200 note-ons, two on each of 100 keys, all waiting before the first note-off; then the
  // note-offs in the same order, each with a release velocity of its own.
  constexpr int kNotes = 200;
  constexpr int kKeys = 100;
  ByteVec track;
  for (int i = 0; i < kNotes; ++i)
    track.insert(track.end(), {std::uint8_t(i ? 1 : 0), 0x90, std::uint8_t(i % kKeys), 0x40});
  for (int i = 0; i < kNotes; ++i)
    track.insert(track.end(), {1, 0x80, std::uint8_t(i % kKeys), std::uint8_t(i % 127 + 1)});
  ImportNotesInBothFormats(track, [](const std::vector<SeenEvent>& notes) {
    ASSERT_EQ(notes.size(), std::size_t{kNotes});
    for (int i = 0; i < kNotes; ++i) {
      SCOPED_TRACE(i);
      // Note i starts at file tick i and ends at 200 + i: 10 song ticks to each at 96 a quarter.
      EXPECT_EQ(notes[i].tick, 10 * i);
      EXPECT_EQ(notes[i].data[0], i % kKeys);
      EXPECT_EQ(notes[i].length, 10 * kNotes);
      EXPECT_EQ(notes[i].data[2], i % 127 + 1);
    }
  });
}

TEST(SmfImport, EventsOfOneTickKeepTheFileOrderAndATrackWithoutChannelMessagesPlaysChannelZero) {
  // Channel messages and meta events on the same ticks, partly under running status.
  const ByteVec track = {0x00, 0xB4, 0x07, 0x64,        // controller
                         0x00, 0xFF, 0x06, 0x01, 'A',   // marker
                         0x00, 0xC4, 0x05,              // program change
                         0x00, 0x94, 0x3C, 0x40,        // note-on
                         0x00, 0xB4, 0x0A, 0x20,        // controller again
                         0x60, 0xE4, 0x00, 0x40,        // pitch bend a quarter later
                         0x00, 0x0B, 0x7F,              // its running status: one more bend
                         0x00, 0x84, 0x3C, 0x00,        // the note's note-off
                         0x00, 0xB4, 0x40, 0x00};       // a controller after it
  const ByteVec markersOnly = {0x00, 0xFF, 0x06, 0x01, 'B'};
  CVelmoDoc doc;
  ASSERT_TRUE(SmfImportImport(doc, SmfFile(1, 96, {{}, track, markersOnly})));
  ASSERT_EQ(doc.GetTrackCount(), 3u);
  EXPECT_EQ(doc.GetTrack(doc.FindTrackPosition(1))->Info().channel, 4);
  EXPECT_EQ(doc.GetTrack(doc.FindTrackPosition(2))->Info().channel, 0);
  std::vector<SeenEvent> first;
  for (const SeenEvent& e : SongEvents(doc))
    if (e.track == 1) first.push_back(e);
  const struct {
    std::int32_t tick;
    std::uint32_t type;
    std::uint8_t data1;
  } want[] = {{0, MPCNTRL_CHNG, 0x07},   {0, MPMETA, 0x06},       {0, MPPROG_CHNG, 0x05},
              {0, MPNOTE_ON, 0x3C},      {0, MPCNTRL_CHNG, 0x0A}, {960, MPPITCH_BEND, 0x00},
              {960, MPPITCH_BEND, 0x0B}, {960, MPCNTRL_CHNG, 0x40}};
  ASSERT_EQ(first.size(), std::size(want));
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first[i].tick, want[i].tick);
    EXPECT_EQ(first[i].type, want[i].type);
    EXPECT_EQ(static_cast<std::uint8_t>(first[i].type == MPMETA ? first[i].bytes[0] : first[i].data[0]),
              want[i].data1);
  }
  EXPECT_EQ(first[3].length, 960);
}

TEST(SmfImport, TheMergedMasterFlagFollowsWhatTheLastInstallPutIntoTheMaster) {
  // A format 0 song with a system-exclusive message, which lands on track 1.
  const ByteVec track = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xF0, 0x02, 0x41, 0xF7,
                         0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  const ByteVec file = SmfFile(0, 96, {track});
  struct Step {
    const char* what;
    bool merge;
    std::uint32_t flags;
    bool merged;
  } steps[] = {
      {"a song handed over without options: its master's blocks go to the song's", true, 0, true},
      {"a song opened whole", false, 0, false},
      {"a handed master whose tempo moves into the song's", true, kMergeMasterContent | kMergeMoveTempo, true},
      {"a handed master dropped", true, kMergeMasterContent, false},
  };
  CVelmoDoc doc;
  ASSERT_FALSE(doc.MergedMaster());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    CFileManager manager(&doc);
    const MergeOptions options{0, step.flags, 1};
    std::int32_t type = 0;
    std::uint32_t word = 0;
    std::uint32_t sub = 0;
    ASSERT_TRUE(manager.ImportSong(file, type, word, sub, step.merge, &options));
    EXPECT_EQ(doc.MergedMaster(), step.merged);
  }
}

TEST(SmfImport, BrokenFilesFailAndLeaveTheSongAlone) {
  const struct {
    const char* name;
    ByteVec file;
  } cases[] = {
      // a data byte before any status byte
      {"no running status", SmfFile(0, 480, {{0x00, 0x3C, 0x40}})},
      // a system common status byte inside the track
      {"song select", SmfFile(0, 480, {{0x00, 0xF3, 0x01}})},
      // the header announces a division of 0
      {"division 0", SmfFile(0, 0, {{0x00, 0xFF, 0x2F, 0x00}})},
      // only the header, cut short
      {"truncated header", ByteVec{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectImportFailsAndKeepsSong(c.file);
  }
}

TEST(SmfImport, TruncatedTrackIsReadUpToTheEnd) {
  ByteVec file = SmfFile(0, 480, {{0x00, 0x90, 0x3C, 0x40, 0x83, 0x60, 0x80, 0x3C, 0x40}});
  file.resize(file.size() - 4);  // cut inside the note-off: the chunk length now runs past the end
  CVelmoDoc doc;
  ASSERT_TRUE(SmfImportImport(doc, file));
  const auto notes = OfType(SongEvents(doc), MPNOTE_ON);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].length, 1);
}

TEST(SmfImport, KvChunksRestartTheirTimes) {
  ByteVec file = SmfFile(0, 960, {{0x87, 0x40, 0xC0, 0x01}});
  Append(file, Chunk("KvIH", {0x00, 0xFF, 0x01, 0x05, 'K', 'v', 'h', 'd', '1', 0x00, 0xFF, 0x2F, 0x00}));
  Append(file, Chunk("KvKM", {0x81, 0x00, 0xFF, 0x05, 0x01, 'x', 0x00, 0xFF, 0x2F, 0x00}));
  CVelmoDoc doc;
  ASSERT_TRUE(SmfImportImport(doc, file));
  const auto events = SongEvents(doc);
  const auto metas = OfType(events, MPMETA);
  const auto lyric = std::find_if(metas.begin(), metas.end(),
                                  [](const SeenEvent& e) { return e.bytes == std::string("\x05x"); });
  ASSERT_NE(lyric, metas.end());
  EXPECT_EQ(lyric->tick, 128);
  EXPECT_EQ(lyric->track, 1u);
  EXPECT_EQ(OfType(events, MPPROG_CHNG).at(0).tick, 960);
}

} // namespace
} // namespace songfiles
