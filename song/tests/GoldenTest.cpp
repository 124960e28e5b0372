// The archive forms of a small song compared byte for byte with tests/data/*.golden (also the
// fuzzers' seeds). UPDATE_GOLDEN=1 rewrites the files for review in the diff.
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "song/CVelmoDoc.h"
#include "song/SongArchive.h"
#include "song/CSongTransfer.h"
#include "song/IClipboard.h"
#include "platform/com/WideText.h"
#include "platform/storage/StorageApi.h"
#include "song/tests/SongTestSupport.h"
#include "song/tests/TransferClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace song;
using namespace song::test;

namespace {

// Reports the offset of the first differing byte, where -1 means equal. A file that cannot be
// opened ends only this helper, because ASSERT returns from the function it stands in, so the
// calling test goes on to its next form. In update mode nothing is compared.
void CompareGolden(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = std::string(SONG_GOLDEN_DIR) + "/" + name + ".golden";
  if (std::getenv("UPDATE_GOLDEN")) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << path << " (run with UPDATE_GOLDEN=1)";
  // The empty braces stand for the end-of-stream iterator, so the whole file is read.
  const std::vector<std::uint8_t> golden((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(FirstDifference(bytes, golden), -1) << name << ": first differing offset";
}

/// Track 1 with a normal block of a note, a SysEx and a text meta event; track 2 with a link
/// to it and an audio block's wave event on track 33.
struct SmallSong {
  CVelmoDoc doc;
  // The first three are track positions. block belongs to t1 and link to t2; the audio block's
  // position is not kept, so tests look it up by index.
  Position t1, t2, audio, block, link;

  // The golden files depend on the values and the order used here, so a change to this song calls
  // for rewriting them. EXPECT is used because ASSERT needs a function that can return, which a
  // constructor does not allow.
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
    // A link names its target by track and block position, so the target block has to be inserted
    // before it.
    linkInfo.linkTrack = t1;
    linkInfo.linkBlock = block;
    link = doc.InsertBlock(t2, linkInfo, true, 0);
    SongBlockInfo clip;
    clip.end = 3840;
    const Position audioBlock = doc.InsertBlock(audio, clip, true, 0);
    // The record holds only a pointer to the file name, so longSize below covers the record and
    // not the text. The cast is there because the field is not const; the literal must not be
    // written to.
    SongWaveRecord wave{const_cast<OLECHAR*>(L"take1.wav"), 0, 20000000};
    SongEventData w;
    w.type = MPWAVE;
    w.longSize = sizeof wave;
    w.longData = reinterpret_cast<std::uint8_t*>(&wave);
    doc.InsertEvent(audio, audioBlock, w, true, 0);
    doc.EndUndo(true);
  }
};

/// The small song's two blocks (one a link) and its first event, copied through a player
/// client connected to the song, in a new memory storage.
com::ComPtr<IStorage> CopySmallSong() {
  // The song ends with this function, so the returned storage has to hold all that was copied.
  SmallSong song;
  song.doc.SelectBlock(song.t1, song.block);
  song.doc.SelectBlock(song.t2, song.link);
  const CBlock* block = song.doc.GetBlock(song.t1, song.block);
  // Only the note is selected, which is why the loaded event transfer is expected to hold one
  // event.
  song.doc.SelectEvent(song.t1, song.block, block->Events().GetHeadPosition());
  TransferClient client(song.doc);
  com::ComPtr<IStorage> root = CreateMemoryStorage();
  CSongTransfer copy(&client.client);
  CEventTransfer events(&client.client, H(song.t1), H(song.block));
  // Blocks and events go into the same root, each under its own sub-storage. Any failing step
  // gives a null result.
  if (!root || !copy.SaveBlocks(root.Get()) || !events.CopyEvents(root.Get(), 1)) return nullptr;
  return root;
}

com::ComPtr<IStorage> OpenClipboardGolden() {
  std::ifstream in(std::string(SONG_GOLDEN_DIR) + "/clipboard.golden", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  IStorage* raw = nullptr;
  if (FAILED(storage::OpenStorageOnBytes(bytes, STGM_READ | STGM_SHARE_EXCLUSIVE, &raw))) return nullptr;
  // Attach takes over the reference that the open call handed out.
  return com::ComPtr<IStorage>::Attach(raw);
}

/// The bytes of stream `name` in sub-storage `storage` of `root` (empty when missing).
std::vector<std::uint8_t> StreamBytes(IStorage* root, const wchar_t* storage, const wchar_t* name) {
  std::vector<std::uint8_t> bytes;
  IStorage* sub = nullptr;
  if (FAILED(root->OpenStorage(storage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub)))
    return bytes;
  // Holds the sub-storage until the function returns, so that it outlives the stream read from it.
  com::ComPtr<IStorage> held = com::ComPtr<IStorage>::Attach(sub);
  IStream* raw = nullptr;
  if (FAILED(sub->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &raw))) return bytes;
  com::ComPtr<IStream> stream = com::ComPtr<IStream>::Attach(raw);
  std::uint8_t chunk[4096];
  ULONG read = 0;
  // Reads until a call fails or yields nothing: 10000 bytes could arrive as 4096, 4096 and 1808. A
  // failure partway returns the bytes read so far.
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0)
    bytes.insert(bytes.end(), chunk, chunk + read);
  return bytes;
}

} // namespace

// Goes from single events through blocks and a track to the whole song, so the first mismatch
// points at the smallest form that changed.
TEST(SongGolden, ArchiveFormsMatchTheGoldenFiles) {
  SmallSong song;
  CVelmoDoc& doc = song.doc;
  std::vector<std::uint8_t> bytes;
  const CBlock* block = doc.GetBlock(song.t1, song.block);
  ASSERT_TRUE(StoreObject(*block->Events().GetAt(block->Events().GetHeadPosition()), bytes));
  CompareGolden("event-note", bytes);
  // The audio track holds a single block, so index 0 finds it.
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
  // The second port is virtual and marked present and open, so the port map covers both kinds of
  // port.
  MidiPortSettings virt;
  virt.type = kPortTypeVirtual;
  virt.name = "Virtual Port";
  virt.present = virt.open = 1;
  ports.AddPort(std::make_unique<CMidiPort>(virt));
  archive::MemorySink sink;
  ASSERT_TRUE(archive::Guard([&] {
    CArchive ar(sink);
    ports.Serialize(ar);
    // Closing inside the guard puts a failure of the last write under the same check, before the
    // sink's bytes are read.
    ar.Close();
  }));
  CompareGolden("portmap", sink.Bytes());
}

// Saves, loads into a new song and saves again: equal bytes mean loading keeps all that the form
// stores. The input comes from a new SmallSong, and the test above ties those bytes to the
// songlist file.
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
  // Unlike CompareGolden, update mode does not stop here: the new file is loaded and checked below
  // as well.
  if (std::getenv("UPDATE_GOLDEN")) {
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(SUCCEEDED(storage::SaveStorageToBytes(CopySmallSong().Get(), bytes)));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  com::ComPtr<IStorage> root = OpenClipboardGolden();
  ASSERT_TRUE(root);
  // Loading works without a player client, so null is passed here and for the event transfer
  // below.
  CSongTransfer blocks(nullptr);
  ASSERT_TRUE(blocks.LoadBlocks(root.Get(), 0));
  ASSERT_EQ(blocks.Clips().size(), 2u);
  EXPECT_EQ(blocks.Clips()[0].name, "Verse");
  // The link starts at 7680 and the first block at 3840, a difference of 3840.
  EXPECT_EQ(blocks.Clips()[1].relativeStart, 3840);
  EXPECT_EQ(blocks.Clips()[1].events.Events().size(), 3u);  // the link block's target events
  CEventTransfer events(nullptr, 0, 0);
  ASSERT_TRUE(events.Load(root.Get(), 0));
  EXPECT_EQ(events.Events().Events().size(), 1u);
}

// A copy made now, through the player client, writes every stream of the stored clipboard
// storage byte for byte.
TEST(SongGolden, ClipboardStreamsMatchTheStoredOnes) {
  com::ComPtr<IStorage> golden = OpenClipboardGolden();
  ASSERT_TRUE(golden);
  com::ComPtr<IStorage> copy = CopySmallSong();
  ASSERT_TRUE(copy);
  // Each copied block has an Event, an Info and an Ext stream numbered by its clip index. A third
  // block in SmallSong would need its three streams listed here.
  const struct {
    const wchar_t* storage;
    std::vector<const wchar_t*> streams;
  } parts[] = {
      {L"VelmoBlock Transform File",
       {L"VelmoBlockHeader", L"VelmoBlockEvent0", L"VelmoBlockInfo0", L"VelmoBlockExt0",
        L"VelmoBlockEvent1", L"VelmoBlockInfo1", L"VelmoBlockExt1"}},
      {L"Velmo Event Transform", {L"Velmo Event"}},
  };
  for (const auto& part : parts) {
    for (const wchar_t* stream : part.streams) {
      SCOPED_TRACE(com::ToUtf8(stream));
      const std::vector<std::uint8_t> expected = StreamBytes(golden.Get(), part.storage, stream);
      // StreamBytes returns the same empty result for an absent stream and an empty one, so an
      // empty expectation is accepted for the Ext streams alone. For the others it would make the
      // comparison pointless.
      ASSERT_FALSE(expected.empty() && std::wstring(stream).find(L"Ext") == std::wstring::npos);
      EXPECT_EQ(FirstDifference(StreamBytes(copy.Get(), part.storage, stream), expected), -1);
    }
  }
}
