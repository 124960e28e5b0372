// The style block list: order by time, shown and hidden blocks, ids, moves and divisions, and
// the playback passes over a window sequence.
#include "plugins/arranger/styles/CStyleFile.h"
#include "plugins/arranger/styles/StyleBlockList.h"
#include "plugins/arranger/tests/FakeBlockHost.h"
#include "plugins/arranger/tests/RecordingEventList.h"

#include <set>

#include <gtest/gtest.h>

namespace {

using namespace arranger;
using namespace arrangertest;

// Blocks are built on a fake host and moved into the list, which owns them from then on, so the
// tests reach them through raw pointers or the list itself. Adding gives a block its place and its
// id. Playback follows a fixed order, a start, a run of adjoining windows and a stop, with the
// events gathered in a recording sink.
std::unique_ptr<CStyleBlk> Block(FakeBlockHost* host, DWORD top, DWORD end, bool shown = true) {
  auto block = std::make_unique<CStyleBlk>(host);
  block->SetTime(top, end);
  block->SetShown(shown);
  return block;
}

TEST(StyleBlockList, KeepsStartOrderAndTheOrderOfEqualStarts) {
  FakeBlockHost host;
  StyleBlockList list;
  auto a = Block(&host, 3840, 7680), b = Block(&host, 0, 3840), c = Block(&host, 3840, 7680);
  // Taken before the moves below, which leave a, b and c empty.
  const CStyleBlk *pa = a.get(), *pb = b.get(), *pc = c.get();
  list.AddStyle(3840, std::move(a), true);
  list.AddStyle(0, std::move(b), true);
  list.AddStyle(3840, std::move(c), true);
  // The block at 0 goes ahead although it was added second; the two at 3840 stay in the order they
  // were added.
  EXPECT_EQ(list.At(0), pb);
  EXPECT_EQ(list.At(1), pa);
  EXPECT_EQ(list.At(2), pc);
  EXPECT_EQ(list.FirstBlock(), pb);
}

TEST(StyleBlockList, HiddenBlocksAreNotCountedButKeepTheirPlaceAndId) {
  FakeBlockHost host;
  StyleBlockList list;
  list.AddStyle(0, Block(&host, 0, 3840, false), true); // to the head: shown anyway
  list.AddStyle(3840, Block(&host, 3840, 7680, false), true);
  EXPECT_TRUE(list.At(0)->IsShown());
  EXPECT_EQ(list.GetCountStyle(), 1);
  const std::uint32_t hiddenId = list.At(1)->GetBlockId();
  // Hiding the head is possible once it is in the list. With no block shown, the count and the
  // style end are both 0, yet the hidden blocks can still be found by id.
  EXPECT_TRUE(list.SetShownById(list.At(0)->GetBlockId(), false));
  EXPECT_EQ(list.GetCountStyle(), 0);
  EXPECT_EQ(list.GetStyleEnd(), 0);
  EXPECT_EQ(list.FindById(hiddenId), list.At(1));
  EXPECT_NE(list.NewStyleId(), hiddenId);
}

TEST(StyleBlockList, IdsFollowTheSequenceAndSkipIdsOfMarkers) {
  EXPECT_EQ(StyleIdSequence(1), 38u);
  EXPECT_EQ(StyleIdSequence(2), 7719u);
  FakeBlockHost host;
  StyleBlockList list;
  // Asking for an id does not use it up: 38 comes back until a block in the list carries it, and
  // only then does 7719 follow.
  EXPECT_EQ(list.NewStyleId(), 38u);
  EXPECT_EQ(list.NewStyleId(), 38u);
  list.AddStyle(0, Block(&host, 0, 3840), true);
  EXPECT_EQ(list.At(0)->GetBlockId(), 38u);
  EXPECT_EQ(list.NewStyleId(), 7719u);
  std::set<std::uint32_t> markers{7719u};
  // The list asks this function about each candidate. With 7719 reserved, the third id in the
  // sequence is next.
  list.SetReservedIds([&](std::uint32_t id) { return markers.contains(id); });
  EXPECT_EQ(list.NewStyleId(), StyleIdSequence(3));
}

TEST(StyleBlockList, MoveRefusesAnEmptySpanAndDivideSplitsAtTheTime) {
  FakeBlockHost host;
  StyleBlockList list;
  list.AddStyle(0, Block(&host, 0, 4 * 3840), true);
  CStyleBlk* block = list.At(0);
  // An empty span is refused and leaves the block's times as they were.
  EXPECT_FALSE(list.StyleMove(block, 3840, 3840));
  EXPECT_EQ(block->GetTimeEnd(), 4u * 3840);
  // The original keeps 0 to 3840, and the new block takes 3840 to 15360 with an id of its own,
  // right behind it in the list.
  CStyleBlk* second = list.DivideStyle(block, 3840);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(block->GetTimeEnd(), 3840u);
  EXPECT_EQ(second->GetTimeTop(), 3840u);
  EXPECT_EQ(second->GetTimeEnd(), 4u * 3840);
  EXPECT_EQ(list.At(1), second);
  EXPECT_NE(second->GetBlockId(), block->GetBlockId());
  // The block now ends at 3840, so a division at 19200 lies outside it and gives null.
  EXPECT_EQ(list.DivideStyle(block, 5 * 3840), nullptr);
}

TEST(StyleBlockList, WindowsPlayEachBlockOverItsSpanOnly) {
  FakeBlockHost host;
  host.chords = {{0, 0x7F7F}};
  CStyleFile file;
  ASSERT_TRUE(file.Load(std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx", 960));
  DWORD tracks[16] = {};
  DWORD ports[16] = {};
  StyleBlockList list;
  // The blocks fill measures 2 and 4, leaving silent bars before, between and after them where a
  // stray note would show.
  for (const DWORD top : {3840u, 3u * 3840}) {
    auto block = std::make_unique<CStyleBlk>(&host);
    ASSERT_TRUE(block->LoadSection(&file, 0, top, top + 3840, 960, tracks, ports, 1.0));
    block->SetShown(true);
    list.AddStyle(top, std::move(block), true);
  }
  // Set only once the list is filled, since the host needs the first block that is really in it.
  host.firstBlock = list.FirstBlock();
  RecordingEventList sink;
  list.StartStyles(0, &sink, true, false);
  // The end of a window is inclusive here: 0 to 479 is followed by 480 to 959, so no tick is
  // played twice or left out. The windows run one bar past the last block.
  for (DWORD from = 0; from < 5 * 3840; from += 480) list.RunStyles(from, from + 479, &sink);
  list.StopStyles(&sink);
  // Goes up for each note on and down for each note off, so 0 at the end means as many ends as
  // starts.
  int sounding = 0;
  for (const RecordedEvent& e : sink.events) {
    if (e.event.eStatus == MPNOTE_ON) {
      // Spans are half open: a note starting at 7680 would already be outside the first block.
      const bool inBlock = (e.event.rtTime >= 3840 && e.event.rtTime < 7680) ||
                           (e.event.rtTime >= 3 * 3840 && e.event.rtTime < 4 * 3840);
      EXPECT_TRUE(inBlock) << e.event.rtTime;
      ++sounding;
    }
    if (e.event.eStatus == MPNOTE_OFF) --sounding;
  }
  // Guards against an empty pass, in which the other checks would hold with no notes at all.
  EXPECT_GT(sink.NoteOns().size(), 40u);
  EXPECT_EQ(sounding, 0); // every note ended
}

} // namespace
