// The byte ring between a real-time producer and a consumer: writes are whole or refused,
// reads come back in order across the ring's end, and a producer in a real-time scope streams
// through a small ring to a consumer on another thread without allocating or waiting.
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/SpscByteRing.h"
#include "platform/rt/tests/RealTimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(SpscByteRing, WritesWholeOrNotAtAllAndReadsInOrderAcrossTheEnd) {
  rt::SpscByteRing ring(8);
  const std::uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_FALSE(ring.Write(bytes, 9)) << "more than the capacity";
  EXPECT_EQ(ring.Room(), 8u) << "a refused write leaves nothing";
  ASSERT_TRUE(ring.Write(bytes, 6));
  EXPECT_FALSE(ring.Write(bytes, 3)) << "two bytes of room";
  std::uint8_t out[16] = {};
  ASSERT_EQ(ring.Read(out, 4), 4u);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  // Six bytes of room, four of them past the end of the storage.
  ASSERT_TRUE(ring.Write(bytes + 3, 6));
  EXPECT_EQ(ring.Room(), 0u);
  ASSERT_EQ(ring.Read(out, sizeof out), 8u) << "a read takes at most what is there";
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), (std::vector<std::uint8_t>{5, 6, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(ring.Read(out, sizeof out), 0u);
  EXPECT_EQ(ring.Room(), 8u);
}

TEST(SpscByteRing, AProducerInARealTimeScopeStreamsToAConsumerWithoutAllocatingOrWaiting) {
  // Under a sanitizer the guard is not there: the bytes' order is still checked.
  const bool guarded = rt::test::Available();
  constexpr std::uint32_t kTotal = 200'000;
  // A capacity that no write size divides, so writes and reads split at the end in many ways.
  rt::SpscByteRing ring(997);
  std::atomic<bool> failed{false};
  std::thread consumer([&] {
    std::uint8_t chunk[300];
    for (std::uint32_t next = 0; next < kTotal && !failed.load();) {
      const std::size_t bytes = ring.Read(chunk, 1 + next % sizeof chunk);
      for (std::size_t i = 0; i < bytes; ++i, ++next)
        if (chunk[i] != static_cast<std::uint8_t>(next * 7)) failed.store(true);
      if (bytes == 0) std::this_thread::yield();
    }
  });
  if (guarded) rt::test::StartWatching();
  {
    rt::RealTimeScope scope;
    std::uint8_t block[256];
    for (std::uint32_t sent = 0; sent < kTotal && !failed.load();) {
      const std::uint32_t bytes = std::min<std::uint32_t>(1 + sent % 251, kTotal - sent);
      for (std::uint32_t i = 0; i < bytes; ++i) block[i] = static_cast<std::uint8_t>((sent + i) * 7);
      if (ring.Write(block, bytes)) sent += bytes;  // a full ring: try again
    }
  }
  const std::vector<std::string> violations = guarded ? rt::test::StopWatching() : std::vector<std::string>{};
  consumer.join();
  EXPECT_FALSE(failed.load()) << "the bytes arrived in the order written";
  EXPECT_TRUE(violations.empty()) << violations.front();
}

} // namespace
