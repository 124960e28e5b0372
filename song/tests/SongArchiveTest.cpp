/*
 * Checks the archive form of events, tracks, blocks and port maps. Some tests compare stored bytes
 * with bytes built by hand, others store an object, load it into a second one and compare fields
 * or bytes. StoreObject and LoadObject handle single objects, SongBytes and LoadTracks a song's
 * tracks, and AppendTrack adds one stored track to an existing song. Streams that cannot be read
 * must give a failed result and leave the song as it was.
 */
#include "song/SongArchive.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

using namespace song;
using namespace song::test;

namespace {

// Stands for an event's extension left at its defaults, 21 bytes in all: a word that loads as -1
// in ext.word0, five single bytes and three more words.
Bytes EventExtension() { return Bytes().u32(0xFFFFFFFF).u8(0).u8(0).u8(0).u8(0).u8(0).u32(0).u32(0).u32(0); }

std::vector<std::uint8_t> Cat(Bytes a, const Bytes& b) {
  a.v.insert(a.v.end(), b.v.begin(), b.v.end());
  return a.v;
}

} // namespace

TEST(SongArchive, EventFormIsByteExact) {
  CSongEvent note;
  EventBuilder b = EventBuilder::Note(480, 60, 240);
  b.data.channel = 3;
  ASSERT_TRUE(note.SetData(b.Record(), false));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(StoreObject(note, bytes));
  // After the class tag come time, type, channel, the four data bytes (60 is the key, 100 the
  // velocity the builder sets), the length and a long-data size of 0.
  const std::vector<std::uint8_t> expected =
      Cat(Bytes().newClass("CSongEvent").i32(480).u32(MPNOTE_ON).u32(3).u8(60).u8(100).u8(0).u8(0)
              .i32(240).u32(0),
          EventExtension());
  EXPECT_EQ(FirstDifference(bytes, expected), -1);

  std::unique_ptr<CSongEvent> back;
  ASSERT_TRUE(LoadObject(bytes, back));
  EXPECT_EQ(back->Data().time, 480);
  EXPECT_EQ(back->Data().length, 240);
  EXPECT_EQ(back->Data().ext.word0, -1);
}

TEST(SongArchive, WaveEventKeepsTheStoredRecordLayout) {
  SongWaveRecord wave{const_cast<OLECHAR*>(L"a.wav"), 10000000, 30000000};
  SongEventData w;
  w.type = MPWAVE;
  w.longSize = sizeof wave;
  w.longData = reinterpret_cast<std::uint8_t*>(&wave);
  CSongEvent event;
  ASSERT_TRUE(event.SetData(w, false));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(StoreObject(event, bytes));
  // The path pointer does not reach the stream. The 24 record bytes start with eight zero bytes,
  // followed by the two 64-bit clip times, and the path comes after them as an archive string.
  const std::vector<std::uint8_t> expected =
      Cat(Bytes().newClass("CSongEvent").i32(0).u32(MPWAVE).u32(0).u32(0).i32(0).u32(24)
              .u32(0).u32(0).i64(10000000).i64(30000000).str("a.wav"),
          EventExtension());
  EXPECT_EQ(FirstDifference(bytes, expected), -1);
  std::unique_ptr<CSongEvent> back;
  ASSERT_TRUE(LoadObject(bytes, back));
  ASSERT_NE(back->Wave(), nullptr);
  EXPECT_STREQ(back->Wave()->path, L"a.wav");
  EXPECT_EQ(back->Wave()->clipEnd, 30000000);
}

TEST(SongArchive, MidiTrackWithUnusablePortIsStoredWithPortZero) {
  CVelmoDoc doc;  // no application ports: no port is usable
  CTrack* track = doc.GetTrack(doc.FindTrackPosition(1));
  ASSERT_EQ(track->Info().kind, kTrackKindMidi);
  SongTrackInfo info = track->Info();
  info.port = 5;
  track->SetTrackInfo(info, false);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(StoreObject(*track, bytes));
  // Class tag (2 + 2 + 2 + 6 bytes), then kind and port.
  ASSERT_GE(bytes.size(), 20u);
  // Both fields are little-endian 32-bit words, so offsets 12 and 16 are the low bytes of kind and
  // port. The track holds port 5, yet 0 is written.
  EXPECT_EQ(bytes[12], 2);
  EXPECT_EQ(bytes[16], 0);
}

TEST(SongArchive, TrackWithoutBlockListKeepsBlocksAndPort) {
  CVelmoDoc doc;
  CTrack* master = doc.GetMasterTrack();
  archive::MemorySink sink;
  ASSERT_TRUE(archive::Guard([&] {
    CArchive ar(sink);
    master->SerializeWithBlocks(ar, false);
    // Close comes before the sink's bytes are read and inside the guarded call, so anything it
    // still has to write is part of the checked result.
    ar.Close();
  }));
  CTrack target;
  target.AddMasterDefaults();
  SongTrackInfo info;
  info.port = 9;
  target.SetTrackInfo(info, true);
  archive::MemorySource source(sink.Bytes());
  ASSERT_TRUE(archive::Guard([&] {
    CArchive ar(source);
    target.SerializeWithBlocks(ar, true);
  }));
  EXPECT_EQ(target.Blocks().GetCount(), 1u);
  EXPECT_EQ(target.Info().port, 9);
}

TEST(SongArchive, LinkBlocksStoreTargetIndicesAndLoseMissingTargets) {
  CVelmoDoc doc;
  ASSERT_TRUE(doc.BeginUndo("Link Block"));
  const Position t1 = doc.FindTrackPosition(1);
  const Position t2 = doc.FindTrackPosition(2);
  SongBlockInfo normal;
  normal.start = 0;
  normal.end = 3840;
  const Position target = doc.InsertBlock(t1, normal, true, 0);
  SongBlockInfo link;
  link.kind = kBlockKindLink;
  link.start = 3840;
  link.end = 7680;
  // A link names its target by positions that belong to this document. The loaded copy must
  // therefore point at its own positions, which the checks on linkTrack and linkBlock compare.
  link.linkTrack = t1;
  link.linkBlock = target;
  const Position linkPos = doc.InsertBlock(t2, link, true, 0);
  ASSERT_NE(linkPos, nullptr);
  doc.EndUndo(true);

  std::vector<std::uint8_t> song = SongBytes(doc);
  CVelmoDoc copy;
  ASSERT_TRUE(LoadTracks(copy, song));
  const Position c1 = copy.FindTrackPosition(1);
  const CBlock* loadedLink = copy.GetBlock(copy.FindTrackPosition(2),
                                           copy.FindBlockPosition(copy.FindTrackPosition(2), 0));
  ASSERT_TRUE(loadedLink->IsLink());
  EXPECT_EQ(loadedLink->Info().linkTrack, c1);
  EXPECT_EQ(loadedLink->Info().linkBlock, copy.FindBlockPosition(c1, 0));
  EXPECT_EQ(SongBytes(copy), song);

  // The link block read alone, appended to a song whose track 1 has no blocks: normal block.
  std::vector<std::uint8_t> trackBytes;
  ASSERT_TRUE(StoreObject(*doc.GetTrack(t2), trackBytes));
  CVelmoDoc other;
  ASSERT_TRUE(AppendTrack(other, trackBytes));
  const Position last = other.GetLastTrackPosition();
  EXPECT_FALSE(other.GetBlock(last, other.FindBlockPosition(last, 0))->IsLink());
}

TEST(SongArchive, BadStreamsAreRefusedAndLeaveTheSongUnchanged) {
  CVelmoDoc source;
  ASSERT_TRUE(source.BeginUndo("Insert Block"));
  const Position t1 = source.FindTrackPosition(1);
  SongBlockInfo info;
  info.end = 3840;
  const Position block = source.InsertBlock(t1, info, true, 0);
  EventBuilder note = EventBuilder::Note(10, 64, 100);
  ASSERT_NE(source.InsertEvent(t1, block, note.Record(), true, 0), nullptr);
  source.EndUndo(true);
  std::vector<std::uint8_t> track;
  ASSERT_TRUE(StoreObject(*source.GetTrack(t1), track));
  const std::vector<std::uint8_t> song = SongBytes(source);

  auto truncated = [](std::vector<std::uint8_t> b, std::size_t cut) {
    b.resize(b.size() - cut);
    return b;
  };
  auto withByte = [](std::vector<std::uint8_t> b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
  };
  // Offset of the block count: the class tag (12 bytes), eight words, the empty name, the
  // extension (4 + 20 + 1 + 4 + 16 + 4 + 4 + 4 bytes).
  const std::size_t countAt = 12 + 32 + 1 + 57;
  // The offset adds up to 102. This assertion stops the test if the layout shifts, before a case
  // overwrites some other byte.
  ASSERT_EQ(track[countAt], 1);
  // Cutting all but 12 bytes leaves just the class tag. A count byte of 0x7F claims 127 blocks
  // where one follows, and offset 8 is the third letter of the class name, so CTrack becomes
  // CTXack.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"track stream cut inside the event", truncated(track, 5)},
      {"track stream cut after the class tag", truncated(track, track.size() - 12)},
      {"block count runs past the end", withByte(track, countAt, 0x7F)},
      {"unknown class", withByte(track, 8, 'X')},
      {"empty stream", {}},
      {"song list cut short", truncated(song, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVelmoDoc doc;
    const std::vector<std::uint8_t> before = SongBytes(doc);
    // Each stream goes through both entry points, so track bytes are also offered as a song list
    // and song bytes as a track. Both calls have to fail.
    const archive::Result appended = AppendTrack(doc, c.bytes);
    EXPECT_FALSE(appended);
    EXPECT_FALSE(appended.message.empty());
    EXPECT_FALSE(LoadTracks(doc, c.bytes));
    EXPECT_EQ(SongBytes(doc), before);
  }
}

TEST(SongArchive, PortMapRoundTripMarksDevicePortsAbsent) {
  CMidiPortMap map;
  MidiPortSettings device;
  device.name = "Synth In";
  // These flags and the tone map entry are set so that their loss shows: the device port comes
  // back with them cleared, while the virtual port, copied from the same settings, is still
  // present.
  device.present = device.open = 1;
  device.portClsid = CLSID_DefaultMidiPortDriver;
  device.channelToneMap[3] = CLSID_DefaultMidiPortDriver;
  MidiPortSettings virt = device;
  virt.type = kPortTypeVirtual;
  virt.name = std::string(300, 'v');  // the 0xFF escape with a 16-bit length
  map.AddPort(std::make_unique<CMidiPort>(device));
  map.AddPort(std::make_unique<CMidiPort>(virt));
  archive::MemorySink sink;
  ASSERT_TRUE(archive::Guard([&] {
    CArchive ar(sink);
    map.Serialize(ar);
    ar.Close();
  }));
  CMidiPortMap back;
  archive::MemorySource source(sink.Bytes());
  ASSERT_TRUE(archive::Guard([&] {
    CArchive ar(source);
    back.Serialize(ar);
  }));
  MidiPortSettings d, v;
  // Ids count from 1 in the order the ports were added: 1 is the device port, 2 the virtual one.
  ASSERT_TRUE(back.GetPortInfo(1, d));
  ASSERT_TRUE(back.GetPortInfo(2, v));
  EXPECT_EQ(d.present, 0u);
  EXPECT_EQ(d.open, 0u);
  EXPECT_EQ(d.portClsid, CLSID_DefaultMidiPortDriver);
  EXPECT_EQ(d.channelToneMap[3], GUID_NULL);
  EXPECT_FALSE(back.IsPortUsable(1, 3));
  EXPECT_EQ(v.present, 1u);
  EXPECT_EQ(v.name.size(), 300u);
  // The second port refers to the class entered first.
  const auto& bytes = sink.Bytes();
  EXPECT_EQ(bytes[2], 1);  // first id
}
