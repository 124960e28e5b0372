// Style markers through the real player: a block added in an edit step gets its marker in the
// master block; removing the block hides it, undo shows the same block, redo hides it again;
// moving the marker moves the block.
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/tests/ArrangerSong.h"
#include "plugins/arranger/tests/FakeBlockHost.h"

#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "pluginhost/NotifyForwarder.h"

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using arrangertest::ArrangerSong;

// Runs a CAutoAccompDocument against a real song and checks that style blocks and their markers in
// the master block stay in step. Blocks are added inside an edit step. Changes made in the song,
// by undo, redo or a direct edit, come back to the document through a forwarder registered as the
// song's observer. The marker's byte layout and the parsing of the melody marker are also tested
// without a song. The constant is one 4/4 measure at 960 ticks a beat.
constexpr DWORD kStyleMarkersBar = 3840;

TEST(StyleMarker, DataLayoutAndRecognition) {
  const auto data = StyleMarkerData(38, 8 * kStyleMarkersBar);
  // Four tag bytes are followed by the block id and the length, both 32-bit big-endian: 8 * 3840 =
  // 30720 = 0x7800.
  EXPECT_EQ(data, (std::array<BYTE, 12>{0x7F, 0x43, 0x00, 0x03, 0, 0, 0, 38, 0, 0, 0x78, 0x00}));
  tagMPEVENT event{};
  event.eStatus = MPMETA;
  event.dwSize = 12;
  BYTE bytes[12];
  std::copy(data.begin(), data.end(), bytes);
  // The event points at the local array, so the later change to bytes[3] alters the event without
  // setting it again.
  event.pData = bytes;
  std::uint32_t id = 0, length = 0;
  ASSERT_TRUE(ReadStyleMarker(event, &id, &length));
  EXPECT_EQ(id, 38u);
  EXPECT_EQ(length, 8 * kStyleMarkersBar);
  bytes[3] = 0x04; // other tag bytes: not a style marker
  EXPECT_FALSE(ReadStyleMarker(event, &id, &length));
}

class StyleMarkers : public testing::Test {
 protected:
  StyleMarkers() {
    DWORD flags = 0;
    // The document is connected before the observer is added, and the destructor undoes this in
    // reverse, so no notification arrives at a disconnected document.
    EXPECT_EQ(doc->MPConnect(song.manager.GetUnknown(), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
    song.doc.AddObserver(&forwarder);
  }
  ~StyleMarkers() override {
    song.doc.RemoveObserver(&forwarder);
    doc->MPDisconnect();
  }

  /// A "Main A" block of our 4/4 style over [top, top + measures) added in one edit step.
  CStyleBlk* AddMainA(DWORD top, DWORD measures) {
    CStyleFile file;
    EXPECT_TRUE(file.Load(std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx", 960));
    auto block = std::make_unique<CStyleBlk>(&host);
    EXPECT_TRUE(block->LoadSection(&file, 0, top, top + measures * kStyleMarkersBar, 960, nullptr, nullptr, 1.0));
    block->SetShown(true);
    // The plain pointer is taken before the block is moved into the document. It remains usable
    // because the document holds the block from then on.
    CStyleBlk* raw = block.get();
    EXPECT_TRUE(doc->BeginEdit(L"Style block new preparation"));
    EXPECT_GE(doc->AddStyle(top, std::move(block)), 0);
    doc->EndEdit();
    return raw;
  }

  // The order of the members matters. The forwarder takes the address of song.manager, so song
  // comes first. Blocks are built with a pointer to host, so host is declared before doc and
  // outlives its reference.
  ArrangerSong song;
  pluginhost::NotifyForwarder forwarder{&song.manager};
  arrangertest::FakeBlockHost host;
  com::ComPtr<CAutoAccompDocument> doc = com::MakeObject<CAutoAccompDocument>();
};

TEST_F(StyleMarkers, RemovalHidesUndoShowsRedoHides) {
  CStyleBlk* block = AddMainA(0, 8);
  tagMPEVENT marker{};
  DWORD markerId = 0;
  ASSERT_TRUE(doc->GetMarkers().FindMarker(block->GetBlockId(), &marker, &markerId));
  EXPECT_EQ(marker.rtTime, 0);
  ASSERT_EQ(doc->GetEditor().GetStyleBlocks().size(), 1u);
  EXPECT_EQ(doc->GetEditor().GetStyleBlocks()[0].end, 8 * kStyleMarkersBar);

  ASSERT_TRUE(doc->BeginEdit(L"Style block deletion"));
  EXPECT_TRUE(doc->RemoveAtStyle(block));
  doc->EndEdit();
  // The block is out of the list but still alive, as undo needs the same object back. That is why
  // the pointer can still be used here.
  EXPECT_FALSE(block->IsShown());
  EXPECT_EQ(doc->GetStyles().GetCountStyle(), 0);
  EXPECT_TRUE(doc->GetEditor().GetStyleBlocks().empty());

  // FALSE undoes the last step and TRUE redoes it.
  ASSERT_EQ(song.song->MPUndo(FALSE), S_OK);
  EXPECT_TRUE(block->IsShown());
  EXPECT_EQ(doc->GetStyles().At(0), block); // the same block, with its id and times
  EXPECT_EQ(block->GetTimeEnd(), 8 * kStyleMarkersBar);

  ASSERT_EQ(song.song->MPUndo(TRUE), S_OK);
  EXPECT_FALSE(block->IsShown());
}

TEST_F(StyleMarkers, MovingTheMarkerMovesTheBlockAndMovingTheBlockRewritesTheMarker) {
  CStyleBlk* block = AddMainA(0, 1);
  tagMPEVENT marker{};
  DWORD markerId = 0, track = 0, master = 0;
  ASSERT_TRUE(doc->GetMarkers().FindMarker(block->GetBlockId(), &marker, &markerId));
  ASSERT_TRUE(doc->GetEditor().GetMasterBlock(&track, &master));
  // The marker is moved in the song, not through the document, so the block can follow only by way
  // of the notification.
  ASSERT_TRUE(song.Edit([&] {
    tagMPID id{track, master, markerId};
    tagMPEVENT moved{};
    ASSERT_EQ(song.song->MPGet(&id, MPDATA_EVENT, &moved, 0), S_OK);
    moved.rtTime += 960;
    EXPECT_EQ(song.song->MPSet(&id, MPDATA_EVENT, &moved, 0), S_OK);
    // MPGet allocated the event data, which the caller has to free once MPSet is done with it.
    CoTaskMemFree(moved.pData);
  }));
  EXPECT_EQ(block->GetTimeTop(), 960u);
  // The length is kept: 0 to 3840 becomes 960 to 4800.
  EXPECT_EQ(block->GetTimeEnd(), 4800u);

  ASSERT_TRUE(doc->BeginEdit(L"Style block movement"));
  // The document's own move takes a new start and end, so the block also grows here from one
  // measure to two.
  EXPECT_TRUE(doc->StyleMove(block, 2 * kStyleMarkersBar, 4 * kStyleMarkersBar));
  doc->EndEdit();
  ASSERT_TRUE(doc->GetMarkers().FindMarker(block->GetBlockId(), &marker, &markerId));
  EXPECT_EQ(marker.rtTime, 2 * kStyleMarkersBar);
  EXPECT_EQ(block->GetTimeEnd(), 4 * kStyleMarkersBar);
}

TEST_F(StyleMarkers, NewIdsSkipIdsThatMarkersInTheSongCarry) {
  CStyleBlk* first = AddMainA(0, 1);
  EXPECT_EQ(first->GetBlockId(), 38u);
  // The block leaves the list but its marker stays in the song.
  const int index = doc->GetStyles().Find(first);
  // The returned owner keeps the block alive outside the list. With the list empty, the marker is
  // the only thing that still holds id 38, so an id other than 38 proves that the song was
  // searched.
  auto taken = doc->GetStyles().RemoveAt(index);
  EXPECT_EQ(doc->GetStyles().NewStyleId(), 7719u);
}

} // namespace

namespace {

std::vector<BYTE> CueText(const std::string& text) {
  std::vector<BYTE> bytes(text.size() + 1, 0x07); // the cue-point type, then the text
  std::copy(text.begin(), text.end(), bytes.begin() + 1);
  return bytes;
}

// The number in the text counts from 1 and the result from 0, so 16 gives 15. It must be closed by
// a colon and hold nothing but digits, while text behind that colon is ignored.
TEST(MelodyMarker, NamesAChannelFrom1To16) {
  const struct {
    const char* text;
    int channel; // -1: refused
  } cases[] = {{"$Lyrc:1:", 0},    {"$Lyrc:16:", 15}, {"$Lyrc:3:rest", 2}, {"$Lyrc:0:", -1},
               {"$Lyrc:17:", -1},  {"$Lyrc::", -1},   {"$Lyrc:3", -1},     {"$Lyrc:1a:", -1},
               {"$Lyrc:123:", -1}, {"$Lyrx:3:", -1}};
  for (const auto& c : cases) {
    std::vector<BYTE> bytes = CueText(c.text);
    tagMPEVENT event{};
    event.eStatus = MPMETA;
    event.dwSize = static_cast<DWORD>(bytes.size());
    event.pData = bytes.data();
    int channel = -1;
    EXPECT_EQ(ParseMelodyMarker(event, &channel), c.channel >= 0) << c.text;
    if (c.channel >= 0) {
      EXPECT_EQ(channel, c.channel) << c.text;
    }
  }
}

// The document learns of the marker and of its deletion through the observer alone. An event id of
// 0 stands for no melody marker.
TEST_F(StyleMarkers, TheMelodyMarkerIsKeptWhileItIsInTheMasterBlock) {
  ASSERT_TRUE(song.AddMeta(0, CueText("$Lyrc:4:")));
  const tagMPID kept = doc->GetMarkers().GetMelodyMarker();
  EXPECT_EQ(kept.dwTrackID, song.master.dwTrackID);
  ASSERT_NE(kept.dwEventID, 0u);

  ASSERT_TRUE(song.Edit([&] {
    // The kept id is const and MPDelete takes a pointer to a changeable one, so a copy is passed.
    tagMPID id = kept;
    ASSERT_EQ(song.song->MPDelete(MPDATA_EVENT, &id), S_OK);
  }));
  EXPECT_EQ(doc->GetMarkers().GetMelodyMarker().dwEventID, 0u);
}

} // namespace
