// The archive forms of a small song compared byte for byte with tests/data/*.golden (also the
// fuzzers' seeds). UPDATE_GOLDEN=1 rewrites the files for review in the diff.
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "song/CVelmoDoc.h"
#include "song/SongArchive.h"
#include "song/CSongTransfer.h"
#include "song/IClipboard.h"
#include "platform/storage/StorageApi.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace song;
using namespace song::test;

namespace {

void CompareGolden(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = std::string(SONG_GOLDEN_DIR) + "/" + name + ".golden";
  if (std::getenv("UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path << " (run with UPDATE_GOLDEN=1)";
  const std::vector<std::uint8_t> golden((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(FirstDifference(bytes, golden), -1) << name << ": first differing offset";
}

/// Track 1 with a normal block of a note, a SysEx and a text meta event; track 2 with a link
/// to it and an audio block's wave event on track 33.
struct SmallSong {
  CVelmoDoc doc;
  Position t1, t2, audio, block, link;

  SmallSong() {
    EXPECT_TRUE(doc.BeginUndo("Setup"));
    t1 = doc.FindTrackPosition(1);
    t2 = doc.FindTrackPosition(2);
    audio = doc.FindTrackPosition(33);
    SongBlockInfo info;
    info.start = 3840;
    info.end = 7680;
    info.name = "Verse";
    block = doc.InsertBlock(t1, info, true, 0);
    EventBuilder note = EventBuilder::Note(0, 60, 480);
    doc.InsertEvent(t1, block, note.Record(), true, 0);
    EventBuilder sysex = EventBuilder::Meta(960, {0x43, 0x10, 0x4C, 0x00, 0xF7});
    sysex.data.type = MPSYS_EX1;
    doc.InsertEvent(t1, block, sysex.Record(), true, 0);
    EventBuilder text = EventBuilder::Meta(1920, {0x01, 'H', 'i'});
    doc.InsertEvent(t1, block, text.Record(), true, 0);
    SongBlockInfo linkInfo;
    linkInfo.kind = kBlockKindLink;
    linkInfo.start = 7680;
    linkInfo.end = 11520;
    linkInfo.linkTrack = t1;
    linkInfo.linkBlock = block;
    link = doc.InsertBlock(t2, linkInfo, true, 0);
    SongBlockInfo clip;
    clip.end = 3840;
    const Position audioBlock = doc.InsertBlock(audio, clip, true, 0);
    SongWaveRecord wave{const_cast<OLECHAR*>(L"take1.wav"), 0, 20000000};
    SongEventData w;
    w.type = MPWAVE;
    w.longSize = sizeof wave;
    w.longData = reinterpret_cast<std::uint8_t*>(&wave);
    doc.InsertEvent(audio, audioBlock, w, true, 0);
    doc.EndUndo(true);
  }
};

} // namespace

TEST(SongGolden, ArchiveFormsMatchTheGoldenFiles) {
  SmallSong song;
  CVelmoDoc& doc = song.doc;
  std::vector<std::uint8_t> bytes;
  const CBlock* block = doc.GetBlock(song.t1, song.block);
  ASSERT_TRUE(StoreObject(*block->Events().GetAt(block->Events().GetHeadPosition()), bytes));
  CompareGolden("event-note", bytes);
  const CBlock* audioBlock = doc.GetBlock(song.audio, doc.FindBlockPosition(song.audio, 0));
  ASSERT_TRUE(StoreObject(*audioBlock->Events().GetAt(audioBlock->Events().GetHeadPosition()), bytes));
  CompareGolden("event-wave", bytes);
  ASSERT_TRUE(StoreObject(*block, bytes));
  CompareGolden("block-normal", bytes);
  ASSERT_TRUE(StoreObject(*doc.GetBlock(song.t2, song.link), bytes));
  CompareGolden("block-link", bytes);
  ASSERT_TRUE(StoreObject(*doc.GetTrack(song.t1), bytes));
  CompareGolden("track", bytes);
  CompareGolden("songlist", SongBytes(doc));

  CMidiPortMap ports;
  MidiPortSettings device;
  device.name = "Keyboard";
  device.portClsid = CLSID_DefaultMidiPortDriver;
  ports.AddPort(std::make_unique<CMidiPort>(device));
  MidiPortSettings virt;
  virt.type = kPortTypeVirtual;
  virt.name = "Virtual Port";
  virt.present = virt.open = 1;
  ports.AddPort(std::make_unique<CMidiPort>(virt));
  archive::MemorySink sink;
  ASSERT_TRUE(archive::Guard([&] {
    CArchive ar(sink);
    ports.Serialize(ar);
    ar.Close();
  }));
  CompareGolden("portmap", sink.Bytes());
}

TEST(SongGolden, GoldenSongLoadsBackUnchanged) {
  SmallSong song;
  const std::vector<std::uint8_t> bytes = SongBytes(song.doc);
  CVelmoDoc copy;
  ASSERT_TRUE(LoadTracks(copy, bytes));
  EXPECT_EQ(FirstDifference(SongBytes(copy), bytes), -1);
}

// The clipboard storage is a compound file whose bytes the storage layer decides; the stored
// one must keep loading (it also seeds the clipboard fuzzer).
TEST(SongGolden, StoredClipboardStorageLoads) {
  const std::string path = std::string(SONG_GOLDEN_DIR) + "/clipboard.golden";
  if (std::getenv("UPDATE_GOLDEN")) {
    SmallSong song;
    song.doc.SelectBlock(song.t1, song.block);
    song.doc.SelectBlock(song.t2, song.link);
    com::ComPtr<IStorage> root = CreateMemoryStorage();
    CSongTransfer copy(&song.doc);
    ASSERT_TRUE(copy.SaveBlocks(root.Get()));
    const CBlock* block = song.doc.GetBlock(song.t1, song.block);
    song.doc.SelectEvent(song.t1, song.block, block->Events().GetHeadPosition());
    CEventTransfer events(&song.doc, song.t1, song.block);
    ASSERT_TRUE(events.CopyEvents(root.Get(), 1));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(SUCCEEDED(storage::SaveStorageToBytes(root.Get(), bytes)));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  IStorage* raw = nullptr;
  ASSERT_TRUE(SUCCEEDED(storage::OpenStorageOnBytes(bytes, STGM_READ | STGM_SHARE_EXCLUSIVE, &raw)));
  com::ComPtr<IStorage> root = com::ComPtr<IStorage>::Attach(raw);
  CSongTransfer blocks(nullptr);
  ASSERT_TRUE(blocks.LoadBlocks(root.Get(), 0));
  ASSERT_EQ(blocks.Clips().size(), 2u);
  EXPECT_EQ(blocks.Clips()[0].name, "Verse");
  EXPECT_EQ(blocks.Clips()[1].relativeStart, 3840);
  EXPECT_EQ(blocks.Clips()[1].events.Events().size(), 3u);  // the link block's target events
  CEventTransfer events(nullptr, nullptr, nullptr);
  ASSERT_TRUE(events.Load(root.Get(), 0));
  EXPECT_EQ(events.Events().Events().size(), 1u);
}
