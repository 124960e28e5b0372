/*
 * Copies selected blocks and events of a song into a memory storage, then pastes them and compares
 * the result with the source. The block test sends the storage through a fake clipboard into a
 * second song, with the test itself placing the loaded clips. The event test pastes into another
 * track of the same song, where the transfer does the placing. In both, edits sit between
 * BeginUndo and EndUndo, and the selection is made before the copy because it decides what is
 * copied.
 */
#include "song/CSongTransfer.h"
#include "song/IClipboard.h"
#include "song/MPEventArchive.h"
#include "song/tests/SongTestSupport.h"
#include "song/tests/TransferClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace song;
using namespace song::test;

namespace {

/// The system clipboard as a map from format to storage.
class FakeClipboard : public IClipboard {
 public:
  std::uint32_t RegisterFormat(std::string_view name) override {
    // The new id is worked out from the map's size before the insertion, so the first name gets
    // 0xC000 and the second 0xC001. A name that is already registered leaves the map unchanged and
    // gets its old id back.
    auto [it, added] = m_formats.emplace(std::string(name), 0xC000 + m_formats.size());
    return it->second;
  }
  bool SetStorage(std::uint32_t format, IStorage* storage) override {
    // Storing again under the same format replaces the earlier storage.
    m_data[format] = com::ComPtr<IStorage>(storage);
    return true;
  }
  com::ComPtr<IStorage> GetStorage(std::uint32_t format) override {
    auto it = m_data.find(format);
    return it == m_data.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, std::uint32_t> m_formats;
  std::map<std::uint32_t, com::ComPtr<IStorage>> m_data;
};

struct Copied {
  std::int32_t start;
  std::string name;
  std::vector<SongEventData> events;
};

// Inserts a block of 3840 ticks and fills it. Event times count from the block's start, so a note
// at 960 in a block at 7680 sounds at song tick 8640. The callers have an undo step open.
Position AddBlock(CVelmoDoc& doc, Position track, std::int32_t start, const std::string& name,
                  std::vector<EventBuilder> events) {
  SongBlockInfo info;
  info.start = start;
  info.end = start + 3840;
  info.name = name;
  const Position block = doc.InsertBlock(track, info, true, 0);
  for (EventBuilder& e : events) doc.InsertEvent(track, block, e.Record(), true, 0);
  return block;
}

} // namespace

TEST(Clipboard, BlocksOfTwoTracksPasteIntoAnotherSong) {
  FakeClipboard clipboard;
  CSongClipFormat format(clipboard);
  CVelmoDoc source;
  ASSERT_TRUE(source.BeginUndo("Setup"));
  const Position t3 = source.FindTrackPosition(3);
  const Position t5 = source.FindTrackPosition(5);
  EventBuilder sysex = EventBuilder::Meta(700, {0x43, 0x10, 0xF7});
  // Meta supplies the variable-length bytes, and replacing the type turns the event into a SysEx.
  // It gives the final comparison an event with long data beside the short notes.
  sysex.data.type = MPSYS_EX1;
  const Position a = AddBlock(source, t3, 7680, "Intro",
                              {EventBuilder::Note(0, 60, 480), sysex, EventBuilder::Note(960, 64, 240)});
  const Position b = AddBlock(source, t5, 3840, "Bass", {EventBuilder::Note(120, 36, 960)});
  // This block shares track 5 with a selected one, so the count of two clips shows that selection,
  // not track, decides what is copied.
  AddBlock(source, t5, 15360, "Not copied", {EventBuilder::Note(0, 40, 10)});
  source.EndUndo(true);
  source.SelectBlock(t3, a);
  source.SelectBlock(t5, b);

  com::ComPtr<IStorage> root = CreateMemoryStorage();
  ASSERT_TRUE(root);
  TransferClient sourceClient(source);
  CSongTransfer copy(&sourceClient.client);
  ASSERT_TRUE(copy.SaveBlocks(root.Get()));
  ASSERT_TRUE(format.CacheStorage(root.Get()));

  CVelmoDoc target;
  TransferClient targetClient(target);
  CSongTransfer paste(&targetClient.client);
  com::ComPtr<IStorage> offered = format.GetStorage();
  ASSERT_TRUE(offered);
  ASSERT_TRUE(paste.LoadBlocks(offered.Get(), 0));
  ASSERT_EQ(paste.Clips().size(), 2u);
  // Ordered by start: the bass block first; offsets count from it and from its track.
  EXPECT_EQ(paste.Clips()[0].name, "Bass");
  EXPECT_EQ(paste.Clips()[0].relativeStart, 0);
  EXPECT_EQ(paste.Clips()[0].trackOffset, 0);
  EXPECT_EQ(paste.Clips()[1].name, "Intro");
  // The intro starts at 7680 and the bass at 3840, which leaves 3840. Its track offset is 3 - 5 =
  // -2, so offsets can be negative and the base track must leave room below it.
  EXPECT_EQ(paste.Clips()[1].relativeStart, 3840);
  EXPECT_EQ(paste.Clips()[1].trackOffset, -2);
  EXPECT_EQ(paste.Clips()[1].clipLength, -1);

  // Place the clips at tick 960 with the base on track 10.
  ASSERT_TRUE(target.BeginUndo("Paste"));
  for (const CBlockClip& clip : paste.Clips()) {
    // The bass lands on track 10 + 0 = 10 and the intro on 10 - 2 = 8.
    const Position track = target.FindTrackPosition(10 + clip.trackOffset);
    SongBlockInfo info;
    // The intro starts at 960 + 3840 = 4800, which keeps its distance from the bass.
    info.start = 960 + clip.relativeStart;
    info.end = info.start + clip.length;
    info.name = clip.name;
    const Position block = target.InsertBlock(track, info, true, 0);
    for (const tagMPEVENT& e : clip.events.Events()) {
      // In a loaded clip rtTime holds the time inside the block, so it is used without adding the
      // block's start.
      std::unique_ptr<CSongEvent> event = FromMPEvent(e, static_cast<std::int32_t>(e.rtTime));
      ASSERT_TRUE(event);
      ASSERT_TRUE(target.InsertEvent(track, block, event->Data(), false, 0));
    }
  }
  target.EndUndo(true);
  struct Expect {
    std::int32_t sourceTrack, targetTrack, sourceStart, targetStart;
  } expects[] = {{5, 10, 3840, 960}, {3, 8, 7680, 4800}};
  for (const Expect& x : expects) {
    SCOPED_TRACE(x.targetTrack);
    const Position st = source.FindTrackPosition(x.sourceTrack);
    const Position tt = target.FindTrackPosition(x.targetTrack);
    // Index 0 on source track 5 is the bass block at 3840, not the uncopied one at 15360.
    const CBlock* from = source.GetBlock(st, source.FindBlockPosition(st, 0));
    const CBlock* to = target.GetBlock(tt, target.FindBlockPosition(tt, 0));
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(from->Info().start, x.sourceStart);
    EXPECT_EQ(to->Info().start, x.targetStart);
    EXPECT_EQ(to->Info().name, from->Info().name);
    // The counts must match before the loop below, which tests only p and would otherwise follow q
    // past the end of its list.
    ASSERT_EQ(to->Events().GetCount(), from->Events().GetCount());
    Position p = from->Events().GetHeadPosition();
    Position q = to->Events().GetHeadPosition();
    for (; p; p = p->next, q = q->next) {
      const SongEventData& x1 = from->Events().GetAt(p)->Data();
      const SongEventData& y1 = to->Events().GetAt(q)->Data();
      EXPECT_EQ(x1.time, y1.time);
      EXPECT_EQ(x1.type, y1.type);
      EXPECT_EQ(x1.length, y1.length);
      EXPECT_EQ(0, std::memcmp(x1.data, y1.data, 4));
      // Equal sizes are asserted first because memcmp reads x1.longSize bytes from both sides.
      ASSERT_EQ(x1.longSize, y1.longSize);
      if (x1.longSize) {
        EXPECT_EQ(0, std::memcmp(x1.longData, y1.longData, x1.longSize));
      }
    }
  }
}

// With no selection SaveBlocks reports false, and loading from that same storage fails as well.
TEST(Clipboard, NothingSelectedWritesNoBlocks) {
  CVelmoDoc doc;
  TransferClient client(doc);
  com::ComPtr<IStorage> root = CreateMemoryStorage();
  CSongTransfer copy(&client.client);
  EXPECT_FALSE(copy.SaveBlocks(root.Get()));
  CSongTransfer paste(&client.client);
  EXPECT_FALSE(paste.LoadBlocks(root.Get(), 0));
}

TEST(Clipboard, EventsPasteRelativeToTheEarliest) {
  CVelmoDoc doc;
  ASSERT_TRUE(doc.BeginUndo("Setup"));
  const Position t1 = doc.FindTrackPosition(1);
  const Position t2 = doc.FindTrackPosition(2);
  const Position from = AddBlock(doc, t1, 3840, "", {EventBuilder::Note(100, 60, 10),
                                                     EventBuilder::Note(500, 62, 10),
                                                     EventBuilder::Note(900, 64, 10)});
  const Position to = AddBlock(doc, t2, 7680, "", {});
  doc.EndUndo(true);
  const CBlock* block = doc.GetBlock(t1, from);
  doc.SelectEvent(t1, from, block->Events().GetHeadPosition());
  // Only the events at 100 and 900 are selected. The one at 500 must stay behind, which the count
  // of two after the paste confirms.
  doc.SelectEvent(t1, from, block->Events().GetTailPosition());
  TransferClient client(doc);
  com::ComPtr<IStorage> root = CreateMemoryStorage();
  CEventTransfer copy(&client.client, H(t1), H(from));
  ASSERT_TRUE(copy.CopyEvents(root.Get(), 1));

  CEventTransfer paste(&client.client, H(t2), H(to));
  ASSERT_TRUE(doc.BeginUndo("Paste"));
  {
    // The inner scope holds the exclusive song lock for the paste and releases it before EndUndo.
    SongLockHold hold(doc.Lock(), CSongLock::Exclusive);
    ASSERT_TRUE(paste.PasteEvents(root.Get(), 7680 + 20));
  }
  doc.EndUndo(true);
  // The base is a song time: block start 3840 plus the earliest copied event at 100.
  EXPECT_EQ(paste.BaseTime(), 3840 + 100);
  const CBlock* pasted = doc.GetBlock(t2, to);
  ASSERT_EQ(pasted->Events().GetCount(), 2u);
  EXPECT_EQ(pasted->Events().GetAt(pasted->Events().GetHeadPosition())->Data().time, 20);
  // The second event keeps its distance from the first: 20 + (900 - 100) = 820.
  EXPECT_EQ(pasted->Events().GetAt(pasted->Events().GetTailPosition())->Data().time, 820);

  // A paste before the block start clamps every event to block time 0.
  CEventTransfer early(&client.client, H(t2), H(to));
  ASSERT_TRUE(doc.BeginUndo("Paste"));
  {
    SongLockHold hold(doc.Lock(), CSongLock::Exclusive);
    // Song tick 0 lies 7680 ticks before this block, so the two events would fall at block times
    // -7680 and -6880.
    ASSERT_TRUE(early.PasteEvents(root.Get(), 0));
  }
  doc.EndUndo(true);
  EXPECT_EQ(pasted->Events().GetAt(pasted->Events().GetHeadPosition())->Data().time, 0);
  EXPECT_EQ(pasted->Events().GetCount(), 4u);

  // The master track's transfer has its own storage name: it finds nothing here.
  CSelectionTransfer master(&client.client);
  EXPECT_FALSE(master.Load(root.Get(), 1));
}
