#include "platform/rt/SlabPool.h"
#include "song/CSongEvent.h"
#include "song/EventKinds.h"
#include "song/PosList.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace song {
namespace {

// More events than a slab holds, so that several slabs are in play: more slabs than the pool
// keeps empty.
constexpr std::size_t kManyBlocks = 400'000;
// The empty slabs the pool may keep of the two classes (events, slots).
constexpr std::size_t kKeptSlabs = 2 * rt::kEmptySlabsKeptPerClass;

TEST(SlabPool, SongEventsAndListSlotsComeFromThePoolOutsideAddressSanitizer) {
  const std::size_t before = rt::PooledSlabCount();
  {
    PosList<CSongEvent> events;
    for (std::size_t i = 0; i < kManyBlocks; ++i) events.AddTail(NewSongEvent());
    EXPECT_EQ(events.GetCount(), kManyBlocks);
    if (rt::kPoolEnabled)
      EXPECT_GT(rt::PooledSlabCount(), before + kKeptSlabs)
          << "25.6 MB of events and 19.2 MB of slots";
    else
      EXPECT_EQ(rt::PooledSlabCount(), before) << "under AddressSanitizer events use the heap";
  }
  EXPECT_LE(rt::PooledSlabCount(), before + kKeptSlabs)
      << "a deleted list gives its slabs back";
}

TEST(SlabPool, ListSlotsFromAStockGoBackWithTheListAndTheStock) {
  const std::size_t before = rt::PooledSlabCount();
  {
    PosList<CSongEvent>::SlotStock slotStock;
    SongEventStock eventStock;
    PosList<CSongEvent> events;
    for (std::size_t i = 0; i < kManyBlocks; ++i)
      events.AddTail(NewShortSongEvent({static_cast<std::int32_t>(i), MPNOTE_ON, 1, 60, 100}, eventStock),
                     slotStock);
    ASSERT_EQ(events.GetCount(), kManyBlocks);
    EXPECT_EQ(events.GetAt(events.GetTailPosition())->Data().time, static_cast<std::int32_t>(kManyBlocks - 1));

    // A slot the list freed is taken again before one from the stock.
    const Position second = events.GetHeadPosition()->next;
    events.RemoveAt(second);
    EXPECT_EQ(events.AddTail(NewSongEvent(), slotStock), second);
    EXPECT_EQ(events.GetTailPosition(), second);
    EXPECT_EQ(events.GetCount(), kManyBlocks);
    // The stocks still hold blocks they did not hand out: those go back with them.
  }
  EXPECT_LE(rt::PooledSlabCount(), before + kKeptSlabs)
      << "the list's slots, its events and the stocks' untaken blocks all went back";
}

} // namespace
} // namespace song
