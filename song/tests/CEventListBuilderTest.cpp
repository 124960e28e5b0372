/*
 * Checks the jump list that CEventListBuilder makes from marks in the master track, and the cursor
 * that walks it. Marks are written as eight-byte meta events through AddMasterMeta, and Build
 * turns a set of them into a finished item list. The first test compares whole lists, the other
 * two step through a list with PeekItem, TakeItem and NextItem. Items come in the order they are
 * played, so a later item may have an earlier tick.
 */
#include "song/CEventListBuilder.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace song;
using namespace song::test;

namespace {

// First tick of a measure counted from 1, at 3840 ticks per 4/4 measure: M(1) is 0 and M(3) is
// 7680.
constexpr std::int32_t M(std::int32_t measure) { return (measure - 1) * 3840; }

// A mark to place: kind and count become the fifth and seventh bytes of the meta event.
struct MarkAt {
  std::int32_t tick;
  std::uint8_t kind;
  std::uint8_t count;
};

/// Puts a meta event of `bytes` at `tick` into the master track's first block.
void AddMasterMeta(CVelmoDoc& doc, std::int32_t tick, std::vector<std::uint8_t> bytes) {
  EventBuilder meta = EventBuilder::Meta(tick, std::move(bytes));
  auto event = NewSongEvent();
  ASSERT_TRUE(event->SetData(meta.Record(), false));
  doc.GetMasterBlock()->InsertEventSorted(std::move(event));
}

/// The jump list of a 4/4 song with a note at tick 0 on track 1 and `marks` on the master.
std::vector<CEventListBuilder::Item> Build(const std::vector<MarkAt>& marks) {
  // Failures in this helper use EXPECT, because ASSERT needs a function that returns void.
  CVelmoDoc doc;
  EXPECT_TRUE(doc.BeginUndo("Setup"));
  const Position t1 = doc.FindTrackPosition(1);
  SongBlockInfo info;
  info.end = 3840;
  EventBuilder note = EventBuilder::Note(0, 60, 10);
  doc.InsertEvent(t1, doc.InsertBlock(t1, info, true, 0), note.Record(), true, 0);
  doc.EndUndo(true);
  for (const MarkAt& m : marks) AddMasterMeta(doc, m.tick, {0x7F, 0x43, 0x00, 0x02, m.kind, 0, m.count, 0});
  CEventListBuilder builder;
  EXPECT_TRUE(builder.Build(0, &doc));
  return builder.Items();
}

} // namespace

// Each expected tuple is kind, tick of the jump, target tick. With first and second endings, play
// runs to M(7) and returns to M(1), then leaves at M(5) for M(7) to skip the first ending, so the
// item at M(7) precedes the one at M(5). Likewise the to-coda at M(4) is listed after the da capo
// at M(10), since it counts only on the second pass. For snapping, M(5) + 1920 is 17280 and moves
// up to M(6), 19200, while M(5) + 960 falls back to M(5), 15360.
TEST(CEventListBuilder, JumpLists) {
  using Items = std::vector<std::tuple<std::uint32_t, std::int32_t, std::int32_t>>;
  struct Case {
    const char* what;
    std::vector<MarkAt> marks;
    Items expected;
  } cases[] = {
      {"repeat end without start goes back to the song start", {{M(5), 1, 0}}, {{1, M(5), 0}}},
      {"repeat start count 1", {{M(3), 0, 1}, {M(7), 1, 0}}, {{1, M(7), M(3)}, {1, M(7), M(3)}}},
      {"first and second ending",
       {{M(1), 0, 0}, {M(5), 15, 1}, {M(7), 1, 0}, {M(7), 15, 2}},
       {{15, M(7), M(1)}, {15, M(5), M(7)}}},
      {"a first ending without pass 1 is ignored", {{M(1), 0, 0}, {M(5), 15, 2}}, {}},
      {"dal segno without segno", {{M(8), 3, 0}}, {}},
      {"dal segno to the segno", {{M(3), 4, 0}, {M(8), 3, 0}}, {{3, M(8), M(3)}}},
      {"to-coda only after da capo",
       {{M(4), 8, 0}, {M(10), 5, 0}, {M(12), 9, 0}},
       {{5, M(10), 0}, {8, M(4), M(12)}}},
      {"fine only after a jump", {{M(6), 6, 0}}, {}},
      {"beat 3 snaps to the next measure", {{M(5) + 1920, 1, 0}}, {{1, M(6), 0}}},
      {"beat 2 snaps to its own measure", {{M(5) + 960, 1, 0}}, {{1, M(5), 0}}},
      {"measure repeat twice", {{M(9), 13, 1}}, {{13, M(11), M(9)}, {13, M(11), M(9)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Items got;
    for (const auto& item : Build(c.marks)) got.emplace_back(item.kind, item.at, item.to);
    // Comparing the whole vector checks order and repeated items as well as the values.
    EXPECT_EQ(got, c.expected);
  }
}

TEST(CEventListBuilder, CursorStopsAtFine) {
  CVelmoDoc doc;
  // The fine lies at tick 10, before the da capo at 3840. Play passes it unheeded the first time
  // and stops there only after the jump has led back to the start.
  for (auto [tick, kind] : {std::pair{M(2), 5}, std::pair{M(1) + 10, 6}})
    AddMasterMeta(doc, tick, {0x7F, 0x43, 0x00, 0x02, std::uint8_t(kind), 0, 0, 0});
  CEventListBuilder builder;
  ASSERT_TRUE(builder.Build(0, &doc));
  CEventListBuilder::Item item;
  EXPECT_EQ(builder.PeekItem(M(2), item), 0);  // the da capo is not before the limit
  // Peeking does not advance the cursor, so the TakeItem below still gets this same jump. A result
  // of 1 is a jump, 2 is the fine and 0 is nothing.
  EXPECT_EQ(builder.PeekItem(M(3), item), 1);
  std::int32_t at = 0, to = 0;
  EXPECT_EQ(builder.TakeItem(at, to), 1);
  EXPECT_EQ(at, M(2));
  EXPECT_EQ(builder.PeekItem(M(9), item), 2);  // fine, after the jump
  EXPECT_EQ(builder.TakeItem(at, to), 2);
  EXPECT_EQ(builder.TakeItem(at, to), 2);       // fine does not advance
  EXPECT_FALSE(builder.Build(0, nullptr));
}

// What counts as a mark, and where the cursor's limit lies: a repeat end at measure 5 (a jump
// back to the song start) in the forms that are and are not internal parameter messages.
TEST(CEventListBuilder, MarksAndPeekLimits) {
  // A limit above any item's tick, so a result of 0 in those rows must come from the message
  // itself and not from the limit.
  constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    std::vector<std::uint8_t> message;  // empty: no message at all
    std::int32_t limit;
    int peek;
  } cases[] = {
      {"no message: an empty list, nothing to peek", {}, kNoLimit, 0},
      {"seven data bytes are no mark", {0x7F, 0x43, 0x00, 0x02, 1, 0, 0}, kNoLimit, 0},
      {"nine data bytes are no mark", {0x7F, 0x43, 0x00, 0x02, 1, 0, 0, 0, 0}, kNoLimit, 0},
      {"another message number is no mark", {0x7F, 0x43, 0x00, 0x01, 1, 0, 0, 0}, kNoLimit, 0},
      {"a limit equal to the item's time gives nothing", {0x7F, 0x43, 0x00, 0x02, 1, 0, 0, 0}, M(5), 0},
      {"a limit one tick later gives the jump", {0x7F, 0x43, 0x00, 0x02, 1, 0, 0, 0}, M(5) + 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVelmoDoc doc;
    if (!c.message.empty()) AddMasterMeta(doc, M(5), c.message);
    CEventListBuilder builder;
    ASSERT_TRUE(builder.Build(0, &doc));
    CEventListBuilder::Item item;
    EXPECT_EQ(builder.PeekItem(c.limit, item), c.peek);
    // The rest applies only to rows that yield the jump.
    if (c.peek == 0) continue;
    EXPECT_EQ(item.at, M(5));
    EXPECT_EQ(item.to, 0);
    EXPECT_EQ(builder.NextItem(), 0) << "past the only item";
    // Even the largest limit finds nothing now, which shows that the cursor has moved past the
    // item.
    EXPECT_EQ(builder.PeekItem(kNoLimit, item), 0) << "at the end of the list";
    std::int32_t at = 0, to = 0;
    EXPECT_EQ(builder.TakeItem(at, to), 0);
  }
}
