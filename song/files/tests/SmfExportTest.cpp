#include "song/files/CFileManager.h"

#include "platform/archive/tests/GoldenFile.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/EventKinds.h"
#include "song/files/tests/SongFileTestSupport.h"
#include "song/files/tests/TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace songfiles {
namespace {

using namespace songfiles::testing;
using namespace song;

bool Import(CVelmoDoc& doc, const ByteVec& file) {
  CFileManager manager(&doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  return manager.ImportSong(file, type, smpte, sub);
}

ByteVec Export(CVelmoDoc& doc, std::int32_t type, std::uint32_t smpte = 0) {
  CFileManager manager(&doc);
  manager.SetSmpte(smpte, 0);
  ByteVec out;
  EXPECT_TRUE(manager.BuildSmf(type, out)) << manager.LastError();
  return out;
}

// A song whose output map holds one open port, "Out", which the form with ports names.
struct SongWithOnePort {
  static CMidiPortMap* WithOutPort(CMidiPortMap& map) {
    MidiPortSettings port;
    port.name = "Out";
    port.present = port.open = 1;
    map.AddPort(std::make_unique<CMidiPort>(port));
    return &map;
  }
  CMidiPortMap ports;
  CVelmoDoc doc{nullptr, WithOutPort(ports)};
};

// Exports the song in each of the four forms and compares every file with its stored golden,
// "<prefix><form>.mid.golden".
void ExpectEveryFormMatchesItsGolden(CVelmoDoc& doc, const std::string& prefix, std::uint32_t smpte = 0) {
  const std::pair<std::int32_t, const char*> forms[] = {{kSaveSmf0, "smf0"},
                                                        {kSaveSmf1, "smf1"},
                                                        {kSaveSmfKv, "kv"},
                                                        {kSaveSmfPorts, "ports"}};
  for (const auto& [type, name] : forms) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(archivetest::MatchesGolden(ZOLM_TEST_DATA, prefix + name + ".mid.golden", Export(doc, type, smpte)));
  }
}

// A format 1 fixture: a conductor track with tempo, meter, key, marker and an SMPTE offset;
// a named piano track with a program change, controllers, pitch bend and notes; a lyric track;
// a drum track with a system-exclusive message. No zero-length or overlapping notes.
ByteVec Fixture() {
  const ByteVec conductor = {
      0x00, 0xFF, 0x54, 0x05, 0x01, 0x02, 0x03, 0x04, 0x00,  // SMPTE offset
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
      0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,
      0x00, 0xFF, 0x59, 0x02, 0x01, 0x00,
      0x83, 0x60, 0xFF, 0x06, 0x05, 'V', 'e', 'r', 's', 'e',
      0x83, 0x60, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80,
      0x00, 0xFF, 0x2F, 0x00};
  const ByteVec piano = {
      0x00, 0xFF, 0x03, 0x05, 'P', 'i', 'a', 'n', 'o',
      0x00, 0xFF, 0x05, 0x02, 'L', 'a',
      0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,
      0x00, 0xC0, 0x05, 0x00, 0xB0, 0x07, 0x64, 0x00, 0xE0, 0x00, 0x40,
      0x00, 0x90, 0x3C, 0x50, 0x83, 0x60, 0x80, 0x3C, 0x40,
      0x00, 0x90, 0x3E, 0x51, 0x81, 0x70, 0x80, 0x3E, 0x20,
      0x00, 0x90, 0x40, 0x52, 0x87, 0x40, 0x80, 0x40, 0x40,
      0x00, 0xFF, 0x2F, 0x00};
  const ByteVec voice = {
      0x00, 0xFF, 0x03, 0x03, 'M', 'e', 'l',
      0x00, 0x91, 0x48, 0x60, 0x8F, 0x00, 0x81, 0x48, 0x40,
      0x00, 0xFF, 0x2F, 0x00};
  const ByteVec drums = {
      0x00, 0x99, 0x24, 0x64, 0x60, 0x89, 0x24, 0x40,
      0x60, 0x99, 0x26, 0x64, 0x60, 0x89, 0x26, 0x40,
      0x00, 0xFF, 0x2F, 0x00};
  return SmfFile(1, 480, {conductor, piano, voice, drums});
}

TEST(SmfExport, SecondExportEqualsTheFirstForEveryForm) {
  for (const std::int32_t type : {kSaveSmf0, kSaveSmf1, kSaveSmfKv, kSaveSmfPorts}) {
    SCOPED_TRACE(type);
    CVelmoDoc first;
    ASSERT_TRUE(Import(first, Fixture()));
    const ByteVec exported = Export(first, type, 0x01020304);
    CVelmoDoc second;
    ASSERT_TRUE(Import(second, exported));
    const ByteVec again = Export(second, type, 0x01020304);
    ASSERT_EQ(again.size(), exported.size());
    const auto diff = std::mismatch(again.begin(), again.end(), exported.begin());
    EXPECT_EQ(diff.first, again.end()) << "first difference at offset " << (diff.first - again.begin());
  }
}

TEST(SmfExport, WritesNotesAsPairsAtTheSongResolution) {
  CVelmoDoc doc;
  ASSERT_TRUE(Import(doc, SmfFile(0, 960, {{0x00, 0x90, 0x3C, 0x50, 0x87, 0x40, 0x80, 0x3C, 0x30}})));
  const ByteVec out = Export(doc, kSaveSmf0);
  const ByteVec header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x03, 0xC0};
  ASSERT_GE(out.size(), header.size());
  EXPECT_TRUE(std::equal(header.begin(), header.end(), out.begin()));
  // The default tempo and meter come first (added at install), then the note pair.
  const ByteVec tail = {0x00, 0x90, 0x3C, 0x50, 0x87, 0x40, 0x80, 0x3C, 0x30, 0x00, 0xFF, 0x2F, 0x00};
  ASSERT_GE(out.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), out.end() - static_cast<std::ptrdiff_t>(tail.size())));
}

// Every channel message keeps its status, its channel and its one or two data bytes.
TEST(SmfExport, WritesEachChannelMessageWithItsDataBytes) {
  const ByteVec messages = {0x00, 0xA2, 0x3C, 0x40,  // key pressure
                            0x00, 0xB2, 0x07, 0x64,  // controller
                            0x00, 0xC2, 0x05,        // program change
                            0x00, 0xD2, 0x30,        // channel pressure
                            0x00, 0xE2, 0x00, 0x40}; // pitch bend
  ByteVec track = messages;
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  CVelmoDoc doc;
  ASSERT_TRUE(Import(doc, SmfFile(0, 960, {track})));
  const ByteVec out = Export(doc, kSaveSmf0);
  EXPECT_NE(std::search(out.begin(), out.end(), messages.begin(), messages.end()), out.end());
}

TEST(SmfExport, ExpandsPatchesAndParameterNumbers) {
  CVelmoDoc doc;
  ASSERT_TRUE(Import(doc, SmfFile(0, 960, {{0x00, 0x90, 0x3C, 0x50, 0x87, 0x40, 0x80, 0x3C, 0x30}})));
  CBlock* block = doc.GetTrack(doc.FindTrackPosition(1))->Blocks().GetAt(
      doc.GetTrack(doc.FindTrackPosition(1))->Blocks().GetHeadPosition());
  const auto add = [&](std::uint32_t type, std::int32_t time, std::initializer_list<std::uint8_t> bytes) {
    SongEventData d;
    d.type = type;
    d.time = time;
    std::copy(bytes.begin(), bytes.end(), d.data);
    auto e = NewSongEvent();
    e->SetData(d, false);
    block->InsertEvent(std::move(e));
  };
  add(MPPATCH, 100, {1, 2, 3});
  add(MPRPN, 200, {0, 0, 12, 0});
  CVelmoDoc copy;
  ASSERT_TRUE(Import(copy, Export(doc, kSaveSmf1)));
  const auto events = SongEvents(copy);
  std::vector<std::tuple<std::int32_t, std::uint32_t, int, int>> seen;
  for (const auto& e : events)
    if (e.type == MPCNTRL_CHNG || e.type == MPPROG_CHNG) seen.emplace_back(e.tick, e.type, e.data[0], e.data[1]);
  const std::vector<std::tuple<std::int32_t, std::uint32_t, int, int>> expected = {
      {100, MPCNTRL_CHNG, 0, 1},   {105, MPCNTRL_CHNG, 32, 2},  {110, MPPROG_CHNG, 3, 0},
      {200, MPCNTRL_CHNG, 101, 0}, {200, MPCNTRL_CHNG, 100, 0}, {200, MPCNTRL_CHNG, 6, 12},
      {200, MPCNTRL_CHNG, 38, 0}};
  EXPECT_EQ(seen, expected);
}

// A note whose length went negative ends at its own tick, right after it starts, instead of
// before it (which would leave the note sounding to the end of the song).
TEST(SmfExport, NoteOfNegativeLengthEndsWhereItStarts) {
  CVelmoDoc doc;
  ASSERT_TRUE(Import(doc, SmfFile(0, 960, {{0x00, 0x90, 0x3C, 0x50, 0x87, 0x40, 0x80, 0x3C, 0x30}})));
  CBlock* block = doc.GetTrack(doc.FindTrackPosition(1))->Blocks().GetAt(
      doc.GetTrack(doc.FindTrackPosition(1))->Blocks().GetHeadPosition());
  SongEventData d;
  d.type = MPNOTE_ON;
  d.time = 100;
  d.length = -40;
  d.data[0] = 0x41;
  d.data[1] = 0x55;
  d.data[2] = 0x22;
  auto e = NewSongEvent();
  e->SetData(d, false);
  block->InsertEvent(std::move(e));
  const ByteVec out = Export(doc, kSaveSmf0);
  const ByteVec pair = {0x90, 0x41, 0x55, 0x00, 0x80, 0x41, 0x22};
  EXPECT_NE(std::search(out.begin(), out.end(), pair.begin(), pair.end()), out.end());
}

// The fixture with every expansion at work and their generated events meeting: long sequencer
// events (a note and a SysEx, one of them transposed), patches, RPN and NRPN, notes of no and of
// negative length, and events of several expansions falling on one tick. Each form must keep
// its exact bytes.
TEST(SmfExport, VariedSongKeepsItsBytesInEveryForm) {
  SongWithOnePort song;
  CVelmoDoc& doc = song.doc;
  ASSERT_TRUE(Import(doc, Fixture()));
  const auto blockOf = [&](int track) {
    CTrack* t = doc.GetTrack(doc.FindTrackPosition(track));
    return t->Blocks().GetAt(t->Blocks().GetHeadPosition());
  };
  const auto add = [&](int track, std::uint32_t type, std::int32_t time, std::initializer_list<std::uint8_t> bytes,
                       std::int32_t length = 0, std::vector<std::uint8_t> longData = {}) {
    SongEventData d;
    d.type = type;
    d.time = time;
    d.length = length;
    std::copy(bytes.begin(), bytes.end(), d.data);
    d.longSize = static_cast<std::uint32_t>(longData.size());
    d.longData = longData.empty() ? nullptr : longData.data();
    auto e = NewSongEvent();
    e->SetData(d, false);
    blockOf(track)->InsertEvent(std::move(e));
  };
  // A long sequencer event: note 0x3C velocity 0x50, off velocity 0x20, 200 ticks, SysEx after.
  const std::vector<std::uint8_t> longNote = {0, 0x3C, 0x50, 0x20, 200, 0, 0, 0, 0x43, 0x10, 0x4C, 0x00};
  for (int track : {1, 2}) {
    add(track, MPSEQLONG, 0, {}, 0, longNote);
    add(track, MPSEQLONG, 95, {}, 0, longNote);
    add(track, MPPATCH, 90, {1, 2, 3});
    add(track, MPPATCH, 95, {4, 5, 6});
    add(track, MPRPN, 100, {0, 0, 12, 0});
    add(track, MPNRPN, 100, {1, 2, 3, 4});
    add(track, MPNOTE_ON, 100, {0x41, 0x55, 0x22}, 0);
    add(track, MPNOTE_ON, 105, {0x42, 0x56, 0x23}, -7);
    add(track, MPNOTE_ON, 90, {0x43, 0x57, 0x24}, 15);
    add(track, MPCNTRL_CHNG, 105, {7, 90});
  }
  SongTrackInfo info = doc.GetTrack(doc.FindTrackPosition(2))->Info();
  info.transposeEnabled = 1;
  info.transpose = 3;
  ASSERT_TRUE(doc.GetTrack(doc.FindTrackPosition(2))->SetTrackInfo(info, true));
  ExpectEveryFormMatchesItsGolden(doc, "varied-", 0x01020304);
}

// A song of notes, controllers and meta events alone, the common kind that no patch, parameter
// number or long sequencer event needs expanding in: notes of one key overlapping, notes of
// other keys held across them, notes of no length, a note ending where the next starts, running
// status in the file read, a SysEx, text, tempo and the song's own sequencer-specific event
// (which stays inside the program). Each form must keep its exact bytes.
TEST(SmfExport, SongOfNotesAndMetaEventsKeepsItsBytesInEveryForm) {
  const ByteVec conductor = {
      0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
      0x00, 0xFF, 0x7F, 0x04, 0x43, 0x00, 0x01, 0x00,  // the song's own: stays inside
      0x60, 0xFF, 0x01, 0x04, 'i', 'n', 't', 'r',
      0x60, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80,
      0x00, 0xFF, 0x2F, 0x00};
  const ByteVec lead = {
      0x00, 0x90, 0x3C, 0x50,        // C held over what follows
      0x10, 0x3C, 0x51,              // running status: C again, overlapping the first
      0x00, 0x40, 0x52,              // E at the same tick
      0x20, 0x80, 0x3C, 0x10,        // one C ends
      0x00, 0x90, 0x43, 0x53, 0x00, 0x80, 0x43, 0x11,  // G of no length
      0x10, 0xB0, 0x07, 0x64, 0x00, 0x0A, 0x20,        // controllers, running status
      0x00, 0x80, 0x40, 0x12,        // E ends where the next E starts
      0x00, 0x90, 0x40, 0x54,
      0x30, 0x80, 0x3C, 0x13, 0x00, 0x40, 0x14,        // running status note-offs
      0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7,
      0x00, 0xFF, 0x2F, 0x00};
  const ByteVec bass = {
      0x00, 0xC1, 0x21, 0x00, 0xE1, 0x00, 0x40, 0x00, 0xD1, 0x30,
      0x05, 0x91, 0x24, 0x60, 0x83, 0x60, 0x81, 0x24, 0x40,
      0x00, 0x91, 0x28, 0x60, 0x00, 0x28, 0x00,        // a note-on of velocity 0 ends it
      0x00, 0xFF, 0x2F, 0x00};
  SongWithOnePort song;
  CVelmoDoc& doc = song.doc;
  ASSERT_TRUE(Import(doc, SmfFile(1, 480, {conductor, lead, bass})));
  ExpectEveryFormMatchesItsGolden(doc, "notes-");
}

TEST(SmfExport, FailedSaveKeepsTheOldFile) {
  const sys::test::TestFolder scratch;
  const std::filesystem::path folder = scratch.Path();
  const auto path = folder / "song.mid";
  { std::ofstream(path) << "old content"; }
  CVelmoDoc doc;
  ASSERT_TRUE(Import(doc, Fixture()));
  CFileManager manager(&doc);
  EXPECT_FALSE(manager.ExportSong(path, 4, 0, 0));  // not a writer form: no file
  {
    sys::FakeMessageBoxService boxes;
    sys::ScopedMessageBoxService scope(boxes);
    EXPECT_FALSE(manager.ExportSong(folder / "missing" / "song.mid", kSaveSmf1, 0, 0));
    EXPECT_EQ(boxes.Shown().size(), 1u);
  }
  std::stringstream kept;
  kept << std::ifstream(path).rdbuf();
  EXPECT_EQ(kept.str(), "old content");
  EXPECT_TRUE(manager.ExportSong(path, kSaveSmf1, 0, 0));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
}

TEST(SmfExport, AGapLongerThanADeltaTimeCanSayIsRefusedAndKeepsTheOldFile) {
  const sys::test::TestFolder scratch;
  const auto path = std::filesystem::path(scratch.Path()) / "song.mid";
  { std::ofstream(path) << "old content"; }
  // At 96 per quarter a delta of 0x2000000 is ten times as many song ticks: 0x14000000, more
  // than the 0x0FFFFFFF a delta can hold (an event 97 hours in at 120 bpm).
  const ByteVec far = {0x00, 0x90, 0x3C, 0x64, 0x90, 0x80, 0x80, 0x00, 0x80, 0x3C, 0x40};
  // (The per-port form writes no track without a port to send it to.)
  for (const std::int32_t type : {kSaveSmf0, kSaveSmf1, kSaveSmfKv}) {
    SCOPED_TRACE(type);
    CVelmoDoc doc;
    ASSERT_TRUE(Import(doc, SmfFile(0, 96, {far})));
    CFileManager manager(&doc);
    ByteVec out;
    EXPECT_FALSE(manager.BuildSmf(type, out));
    EXPECT_NE(manager.LastError().find("more than a MIDI file can hold"), std::string::npos)
        << manager.LastError();
    EXPECT_FALSE(manager.ExportSong(path, type, 0, 0));
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), "old content");
  }
}

// Only events that go into the file have delta times: one that stays inside the program (the
// song's own sequencer-specific meta event) lies any distance after the one before it and the
// file comes out as without it.
TEST(SmfExport, AFarEventThatStaysInsideTheProgramNeedsNoDeltaTime) {
  CVelmoDoc doc;
  ASSERT_TRUE(Import(doc, SmfFile(0, 960, {{0x00, 0x90, 0x3C, 0x50, 0x87, 0x40, 0x80, 0x3C, 0x30}})));
  const ByteVec without = Export(doc, kSaveSmf0);
  CBlock* block = doc.GetTrack(doc.FindTrackPosition(1))->Blocks().GetAt(
      doc.GetTrack(doc.FindTrackPosition(1))->Blocks().GetHeadPosition());
  std::uint8_t own[] = {0x7F, 0x43, 0x00, 0x01, 0x00};
  SongEventData d;
  d.type = MPMETA;
  d.time = 0x14000000;
  d.longData = own;
  d.longSize = sizeof own;
  auto e = NewSongEvent();
  e->SetData(d, false);
  block->InsertEvent(std::move(e));
  EXPECT_EQ(Export(doc, kSaveSmf0), without);
}

} // namespace
} // namespace songfiles

namespace songfiles {
namespace {

// What the independent reader sees in `bytes`; empty when it cannot run.
std::string Summary(const ByteVec& bytes, const std::string& name) {
  const sys::test::TestFolder scratch;
  const auto path = std::filesystem::path(scratch.Path()) / (name + ".mid");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bool ok = false;
  const std::string out = RunCommand("/usr/bin/python3 " + std::string(ZOLM_TEST_DATA) + "/midi_summary.py " +
                                         path.string() + " 2>&1", ok);
  EXPECT_TRUE(ok) << out;
  return out;
}

bool SmfExportHaveMido() {
  bool ok = false;
  RunCommand("/usr/bin/python3 -c 'import mido' 2>/dev/null", ok);
  return ok;
}

TEST(SmfExport, IndependentReaderSeesTheSameSong) {
  if (!SmfExportHaveMido()) GTEST_SKIP() << "python3-mido is not installed";
  const std::string original = Summary(Fixture(), "original");
  ASSERT_NE(original.find("note 0 960 ch0 60 v80"), std::string::npos) << original;
  // One usable output port, so that the per-port form has tracks to write.
  CMidiPortMap ports;
  MidiPortSettings port;
  port.name = "Out";
  port.present = port.open = 1;
  ports.AddPort(std::make_unique<CMidiPort>(port));
  for (const std::int32_t type : {kSaveSmf0, kSaveSmf1, kSaveSmfKv, kSaveSmfPorts}) {
    SCOPED_TRACE(type);
    CVelmoDoc doc(nullptr, &ports);
    ASSERT_TRUE(Import(doc, Fixture()));
    std::string expected = original;
    if (type != kSaveSmf1) {  // only the per-track form carries track names
      expected = expected.substr(0, expected.find("names")) + "names []\n";
    }
    if (type == kSaveSmfKv) {  // the lyric moved to the karaoke chunk, which the reader skips
      const auto lyric = expected.find("meta 0 MetaMessage('lyrics'");
      expected.erase(lyric, expected.find('\n', lyric) + 1 - lyric);
    }
    EXPECT_EQ(Summary(Export(doc, type, 0x01020304), "export"), expected);
  }
}

} // namespace
} // namespace songfiles
