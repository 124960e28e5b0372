// Capture through the fake backend: slots are filled in the order they were queued, at the
// clock's pace, and Reset hands every queued slot back.
#include "platform/audio/FakePcmBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

// Polls for some two seconds at the least, then reads the flag once more, so a stuck capture
// thread fails the test instead of hanging it.
bool WaitFor(const std::atomic<bool>& flag) {
  for (int i = 0; i < 2000 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag.load();
}

} // namespace

TEST(FakeCapture, FillsQueuedSlotsInOrderAtTheClocksPace) {
  audio::DrivenClock clock;
  audio::FakePcmBackend backend(clock);
  backend.SetDevices(audio::PcmDirection::Capture, {"Mic"});
  auto capture = backend.CreateCapture("Mic");
  ASSERT_NE(capture, nullptr);
  constexpr std::uint32_t kFrames = 32;
  std::vector<std::int16_t> memory(3 * kFrames * 2);
  audio::CaptureSlot slots[3];
  for (int i = 0; i < 3; ++i) slots[i].data = reinterpret_cast<std::uint8_t*>(memory.data() + i * kFrames * 2);
  ASSERT_TRUE(capture->Open({44100, 2, 2}, kFrames, slots, 3));
  for (std::uint32_t i = 0; i < 3; ++i) capture->Queue(i);
  ASSERT_TRUE(capture->Start());
  // Gives the capture thread time to run. The clock stands still, so no slot may complete however
  // long this takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(slots[0].done.load()) << "no frame has arrived yet";
  // These 64 frames are enough for slots 0 and 1, while slot 2 stays queued. Slots fill in order,
  // so waiting for slot 1 covers slot 0 too.
  clock.AdvanceFrames(2 * kFrames, 44100);
  ASSERT_TRUE(WaitFor(slots[1].done));
  EXPECT_TRUE(slots[0].done.load());
  EXPECT_FALSE(slots[2].done.load());
  // 64 frames of two channels are 128 samples, running across both slots without a break.
  for (std::uint32_t i = 0; i < 2 * kFrames * 2; ++i)
    ASSERT_EQ(memory[i], audio::FakeCaptureSample(i)) << i;
  // Slot 2 is still ahead of slot 0 in the ring, so the next 64 frames fill slot 2 and then slot
  // 0. That fourth block starts after 3 * 32 * 2 = 192 samples.
  capture->Queue(0);
  clock.AdvanceFrames(2 * kFrames, 44100);
  ASSERT_TRUE(WaitFor(slots[0].done));
  EXPECT_EQ(memory[0], audio::FakeCaptureSample(3 * kFrames * 2)) << "the fourth block went into slot 0";
  EXPECT_EQ(capture->PositionFrames(), 4 * kFrames);
  capture->Reset();
  capture->Close();
}

TEST(FakeCapture, ResetHandsBackQueuedSlots) {
  audio::DrivenClock clock;
  audio::FakePcmBackend backend(clock);
  backend.SetDevices(audio::PcmDirection::Capture, {"Mic"});
  auto capture = backend.CreateCapture("Mic");
  std::vector<std::uint8_t> memory(2 * 64);
  audio::CaptureSlot slots[2];
  slots[0].data = memory.data();
  slots[1].data = memory.data() + 64;
  ASSERT_TRUE(capture->Open({44100, 1, 2}, 32, slots, 2));
  capture->Queue(0);
  capture->Queue(1);
  ASSERT_TRUE(capture->Start());
  // The clock has not moved, so neither block can have been filled and both done flags must come
  // from Reset.
  capture->Reset();
  EXPECT_TRUE(slots[0].done.load());
  EXPECT_TRUE(slots[1].done.load());
  capture->Close();
}

TEST(FakePcmBackend, DevicesComeAndGoAndFormatsCanBeLimited) {
  audio::DrivenClock clock;
  audio::FakePcmBackend backend(clock);
  backend.SetDevices(audio::PcmDirection::Playback, {"A", "B"});
  EXPECT_EQ(backend.DeviceNames(audio::PcmDirection::Playback).size(), 2u);
  EXPECT_TRUE(backend.Supports(audio::PcmDirection::Playback, "A", {96000, 2, 2}));
  EXPECT_FALSE(backend.Supports(audio::PcmDirection::Playback, "A", {88200, 2, 2}));
  backend.SetFormats("A", {{44100, 2, 2}});
  EXPECT_FALSE(backend.Supports(audio::PcmDirection::Playback, "A", {96000, 2, 2}));
  backend.SetDevices(audio::PcmDirection::Playback, {"B"});
  // This is the one format that SetFormats allowed for A, so the refusal must come from A leaving
  // the device list.
  EXPECT_FALSE(backend.Supports(audio::PcmDirection::Playback, "A", {44100, 2, 2}));
  EXPECT_EQ(backend.CreatePlayback("A"), nullptr);
  EXPECT_NE(backend.CreatePlayback("B"), nullptr);
}
