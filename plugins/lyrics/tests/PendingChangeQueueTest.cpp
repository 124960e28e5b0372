// The lyrics document's queue of song changes: what a queued item covers, and what a drop
// takes with it.
#include "plugins/lyrics/PendingChangeQueue.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using lyrics::PendingChange;
using lyrics::PendingChangeQueue;

namespace {

PendingChange Track(DWORD t) { return {MPDATA_TRACK, t, 0, 0}; }
PendingChange Block(DWORD t, DWORD b) { return {MPDATA_BLOCK, t, b, 0}; }
PendingChange Event(DWORD t, DWORD b, DWORD e) { return {MPDATA_EVENT, t, b, e}; }

} // namespace

TEST(PendingChangeQueue, QueuesWhatNothingQueuedCoversAndDropsWhatLiesInside) {
  struct Case {
    const char* what;
    std::vector<PendingChange> queued;
    std::optional<PendingChange> drop;
    std::vector<PendingChange> expected;
  } cases[] = {
      {"an event of a queued block", {Block(1, 2), Event(1, 2, 3)}, std::nullopt, {Block(1, 2)}},
      {"a block of a queued track", {Track(1), Block(1, 2)}, std::nullopt, {Track(1)}},
      {"an event of a queued track", {Track(1), Event(1, 2, 3)}, std::nullopt, {Track(1)}},
      {"items of other tracks and blocks stay",
       {Track(1), Block(2, 2), Event(2, 3, 4)},
       std::nullopt,
       {Track(1), Block(2, 2), Event(2, 3, 4)}},
      {"a track takes its blocks and events", {Block(1, 2), Event(1, 3, 4), Block(2, 2)}, Track(1), {Block(2, 2)}},
      {"a block takes its events, not another block's", {Event(1, 2, 3), Event(1, 4, 5)}, Block(1, 2),
       {Event(1, 4, 5)}},
      {"a block id 0 takes every block of the track", {Block(1, 2), Event(1, 3, 4), Track(1), Block(2, 2)},
       Block(1, 0), {Track(1), Block(2, 2)}},
      {"an event id 0 takes every event of the block", {Event(1, 2, 3), Event(1, 2, 4), Event(1, 5, 6)},
       Event(1, 2, 0), {Event(1, 5, 6)}},
      {"a track id 0 takes every track", {Track(1), Track(2)}, Track(0), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PendingChangeQueue queue;
    for (const PendingChange& change : c.queued) queue.Queue(change);
    if (c.drop) queue.DropAtOrBelow(*c.drop);
    EXPECT_EQ(queue.Entries(), c.expected);
  }
}
