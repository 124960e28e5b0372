// The queue operations of the audio and MIDI threads allocate nothing: a few hundred blocks
// of collection, flushes, re-pitching, merging and thru run under a counting operator new.
#include "platform/sys/tests/CountingNew.h"
#include "pluginhost/CMPQueueList.h"
#include "pluginhost/tests/QueueTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
// The replacements below pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<bool>& g_counting = sys::test::g_countAllocations;
std::atomic<long>& g_allocations = sys::test::g_allocationCount;
} // namespace

using namespace pluginhost;
using namespace pluginhosttest;

TEST(QueueRealTime, AudioThreadOperationsAllocateNothing) {
  QueueSong s;
  CMPEventQueue scheduled(&s.doc, 0, s.pool);
  CMPEventQueue block(&s.doc, 0, s.pool);
  CMPEventQueue merged(&s.doc, 0, s.pool);
  CMPQueueList thru(&s.doc, 0, s.pool);
  CMPEventQueue input(&s.doc, 0, s.pool);
  std::uint32_t states[] = {TrackState(false), TrackState(false, 3), TrackState(true)};
  scheduled.SetPortMap(3, states);
  thru.SetPortMap(3, states);
  const DWORD tracks[] = {s.Track(0), s.Track(1), s.Track(2)};

  g_counting = true;
  constexpr LONGLONG kBlock = 512;
  for (int b = 0; b < 400; ++b) {
    const LONGLONG start = b * kBlock;
    for (int i = 0; i < 4; ++i) {
      const DWORD track = tracks[(b + i) % 3];
      s.Add(scheduled, MPNOTE_ON, static_cast<BYTE>(40 + (b + i) % 80), 90, start + i * 100,
            track, 1 + i % 2, (i % 3) * 700);
      s.Add(scheduled, MPNOTE_OFF, static_cast<BYTE>(40 + (b + i + 7) % 80), 0, start + i * 100,
            track);
      CMPEventNode* live = s.Add(input, MPNOTE_ON, static_cast<BYTE>(50 + i), 80, 0, track);
      live->event.lLength = 300;
    }
    scheduled.CollectDue(start, start + kBlock, block);
    scheduled.Sounding().ScheduleInto(start, start + kBlock, &block);
    if (b % 50 == 49) scheduled.Sounding().StampAll(start + kBlock + 10);
    if (b % 20 == 10) {
      std::swap(states[1], states[2]);
      // Rewriting the states of a table that is large enough reuses it.
      scheduled.SetPortMap(3, states);
      scheduled.DispatchFrom(block);
    }
    block.MergeInto(merged);
    if (b % 30 == 0) merged.FlushNoteOffs(block);
    thru.DispatchThru(input);
    thru.TakeDueNoteOffs(100);
    merged.AppendFrom(block);
    merged.RemoveAll();
    thru.RemoveAll();
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(scheduled.Drops(), 0u) << "the pools were large enough for this load";
}
