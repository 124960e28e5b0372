// The input stages of channel messages allocate nothing: nodes come from the preallocated pool
// and move between the lists.
#include "engine/midi/InputDispatch.h"
#include "platform/sys/tests/CountingNew.h"

#include <gtest/gtest.h>

namespace {

// Sends 100 rounds of 64 notes through each input stage while a global counter watches for
// allocations. Every round adds, prepares, records, dispatches and sends its own 64-tick window.
TEST(InputDispatchRealTime, ChannelInputPassesTheStagesWithoutAllocating) {
  hostmidi::InputDispatch dispatch(nullptr, 256);
  int echoed = 0;
  // Counting starts after the dispatch object is built and stops before the checks, so neither
  // set-up nor gtest's own work is counted.
  sys::test::g_allocationCount = 0;
  sys::test::g_countAllocations = true;
  for (LONGLONG now = 0; now < 100 * 64; now += 64) {
    for (BYTE note = 0; note < 64; ++note) {
      tagMPEVENT e{};
      e.eStatus = note & 1 ? MPNOTE_OFF : MPNOTE_ON;
      e.byPost1 = note;
      e.byPost2 = 100;
      dispatch.AddPlayed(e, now, static_cast<std::int32_t>(now));
    }
    dispatch.PrepareAdded(now - 63, now, 16, 0, 3);
    dispatch.ForEachRecorded([](tagMPEVENT&) {});
    dispatch.EndAdded(true);
    dispatch.Dispatch(nullptr, now - 63, now);
    // Only echoes that carry channel 3, the last argument of PrepareAdded, are counted.
    dispatch.SendDue(now, [&](const tagMPEVENT& e) { echoed += e.dwCh == 3; });
  }
  sys::test::g_countAllocations = false;
  EXPECT_EQ(sys::test::g_allocationCount.load(), 0);
  EXPECT_EQ(echoed, 100 * 64);
  EXPECT_EQ(dispatch.Drops(), 0u) << "every node went back to the pool";
}

} // namespace
