// The message ring: messages come out whole and in order across the end of the storage; one
// that does not fit is refused and one longer than the reader's room is dropped.
#include "platform/midi/internal/FrameRing.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FrameRing, MessagesWrapAroundTheStorageWhole) {
  midi::FrameRing ring(40);
  BYTE out[16];
  DWORD time = 0;
  for (int round = 0; round < 20; ++round) {
    const BYTE message[] = {0x90, static_cast<BYTE>(round), 0x40, 0x11, 0x22};
    ASSERT_TRUE(ring.Write(static_cast<DWORD>(round), message, sizeof message));
    ASSERT_EQ(ring.Read(time, out, sizeof out), sizeof message);
    EXPECT_EQ(time, static_cast<DWORD>(round));
    EXPECT_EQ(std::vector<BYTE>(out, out + 5), std::vector<BYTE>(message, message + 5));
  }
  EXPECT_TRUE(ring.Empty());
}

TEST(FrameRing, RefusesWhatDoesNotFitAndDropsWhatIsTooLongToRead) {
  midi::FrameRing ring(32);
  const std::vector<BYTE> big(20, 0x55);
  ASSERT_TRUE(ring.Write(1, big.data(), big.size()));
  EXPECT_FALSE(ring.Write(2, big.data(), big.size())) << "no room for a second one";
  BYTE small[8];
  DWORD time = 0;
  EXPECT_EQ(ring.Read(time, small, sizeof small), 0u) << "longer than the reader's room";
  EXPECT_TRUE(ring.Empty()) << "and gone";
}
