// The song's user part exchanged with a plug-in through a storage of the plug-in's.
#include "project/ProjectExchange.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "project/StorageIo.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

namespace {

using namespace project;
using song::Position;

// EXPECT is used because ASSERT needs a function that returns void.
com::ComPtr<IStorage> MemoryStorage() {
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  com::ComPtr<IStorage> storage;
  EXPECT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), STGM_CREATE | STGM_READWRITE |
                                                                STGM_SHARE_EXCLUSIVE,
                                              storage.Put()),
            S_OK);
  return storage;
}

// A missing stream and an empty one both give 0, so a test for 0 cannot tell them apart.
ULONGLONG StreamSize(IStorage* storage, const wchar_t* name) {
  com::ComPtr<IStream> stream = OpenChildStream(storage, name);
  STATSTG stat{};
  if (!stream || FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return 0;
  return stat.cbSize;
}

/// Track 1 gets index 48, track 2 index 49; each a block at `start`.
void PrepareUserTracks(song::CVelmoDoc& doc, std::int32_t start) {
  // The blocks are inserted inside an undo step. A failing ASSERT leaves only this helper, not the
  // test that called it.
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  for (std::int32_t t = 1; t <= 2; ++t) {
    song::SongBlockInfo info;
    info.start = start;
    info.end = start + 480;
    ASSERT_NE(doc.InsertBlock(doc.FindTrackPosition(t), info, true, 0), nullptr);
  }
  doc.EndUndo(true);
  doc.GetTrack(doc.FindTrackPosition(1))->SetIndex(48);
  doc.GetTrack(doc.FindTrackPosition(2))->SetIndex(49);
}

// Saves a prepared song, then loads the storage into a fresh document. Of the two user tracks,
// only the one with index 49 brings its block along.
TEST(ProjectExchange, UserTracksTravelWithTheirBlocksOthersWithout) {
  song::CVelmoDoc doc;
  PrepareUserTracks(doc, 960);
  doc.SetMasterTranspose(5);
  com::ComPtr<IStorage> storage = MemoryStorage();
  ASSERT_EQ(TransferProjectStorage(doc, storage.Get(), true, true, {}), S_OK);
  const ULONGLONG withoutBlocks = StreamSize(storage.Get(), L"NerbTrackInfo-1");
  const ULONGLONG withBlocks = StreamSize(storage.Get(), L"NerbTrackInfo-2");
  EXPECT_GT(withoutBlocks, 0u);
  EXPECT_GT(withBlocks, withoutBlocks) << "index 49 carries its block, 48 does not";
  // Four 32-bit words: the version and the three settings.
  EXPECT_EQ(StreamSize(storage.Get(), L"ThruSettings"), 16u);
  EXPECT_EQ(StreamSize(storage.Get(), L"NerbTrackInfo-0"), 0u) << "the master track stays";

  song::CVelmoDoc other;
  // Counted before the load, because track 1 travels without blocks and must keep the ones the new
  // document already has.
  const std::size_t blocksOfTrack1 = other.GetTrackBlockCount(other.FindTrackPosition(1));
  // The third argument chooses the direction: true above saved, false here loads.
  ASSERT_EQ(TransferProjectStorage(other, storage.Get(), false, true, {}), S_OK);
  EXPECT_EQ(other.MasterTranspose(), 5);
  const Position user = other.FindTrackPosition(2);
  ASSERT_EQ(other.GetTrackBlockCount(user), 1u);
  // PrepareUserTracks placed the block at 960..1440, so its start must come back as 960.
  EXPECT_EQ(other.GetTrack(user)->Blocks().GetAt(other.GetTrack(user)->Blocks().GetHeadPosition())
                ->Info().start,
            960);
  EXPECT_EQ(other.GetTrackBlockCount(other.FindTrackPosition(1)), blocksOfTrack1);
}

// With only the first track left there is no user track to write. The save reports failure, yet
// the thru settings are already in the storage.
TEST(ProjectExchange, MasterOnlySongFailsTheTrackStep) {
  song::CVelmoDoc doc;
  while (doc.GetTrackCount() > 1) doc.Tracks().RemoveAt(doc.GetLastTrackPosition());
  com::ComPtr<IStorage> storage = MemoryStorage();
  EXPECT_EQ(SaveToProjectStorage(doc, storage.Get(), true, {}), E_FAIL);
  EXPECT_EQ(StreamSize(storage.Get(), L"NerbTrackInfo-1"), 0u);
  EXPECT_EQ(StreamSize(storage.Get(), L"ThruSettings"), 16u) << "written whatever came before";
}

// Each case writes raw bytes as the stream and checks the result, the document's thru words and
// the application's default. The last two must match: both take the new words or both keep the old
// ones.
TEST(ProjectExchange, ThruSettingsStream) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    HRESULT expected;
    std::array<std::uint32_t, 3> after;
  };
  // Also the words a new document starts with, since the rejected cases expect to find them there
  // unchanged.
  const std::array<std::uint32_t, 3> initial{1, 16, 0};
  // The words are little-endian: in the second case 1 is the version, followed by 0, 3 and 2. The
  // last case ends after nine bytes, one byte into the second setting.
  const Case cases[] = {
      {"empty: accepted, nothing changes", {}, S_OK, initial},
      {"version 1 and three words", {1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}, S_OK, {0, 3, 2}},
      {"another version", {2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0}, E_FAIL, initial},
      {"words cut short", {1, 0, 0, 0, 0, 0, 0, 0, 3}, E_FAIL, initial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    song::CVelmoDoc doc;
    com::ComPtr<IStorage> storage = MemoryStorage();
    // The temporary stream pointer is released at the end of this statement, before
    // LoadThruSettings opens the same element.
    ASSERT_TRUE(WriteAll(CreateChildStream(storage.Get(), L"ThruSettings").Get(), c.bytes));
    std::array<std::uint32_t, 3> appDefault = initial;
    ExchangeContext ctx;
    ctx.appDefaultThru = &appDefault;
    EXPECT_EQ(LoadThruSettings(doc, storage.Get(), ctx), c.expected);
    const std::uint32_t* thru = doc.Player().thru.words;
    EXPECT_EQ((std::array<std::uint32_t, 3>{thru[0], thru[1], thru[2]}), c.after);
    EXPECT_EQ(appDefault, c.after);
  }
}

} // namespace
