// ALSA PCM without hardware: the "null" PCM opens, plays its ring with a moving position and
// captures blocks; sound cards, where present, are listed.
#include "platform/audio/AlsaPcmBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(AlsaPcm, NullPcmPlaysWithAMovingPosition) {
  audio::AlsaPcmBackend backend;
  if (!backend.Supports(audio::PcmDirection::Playback, "null", {44100, 2, 2}))
    GTEST_SKIP() << "this ALSA library has no null PCM";
  for (const std::string& name : backend.DeviceNames(audio::PcmDirection::Playback))
    EXPECT_NE(name, "null") << "the null PCM is not listed";
  auto device = backend.CreatePlayback("null");
  ASSERT_TRUE(device->Open({44100, 2, 2}, 4096 * 4));
  std::vector<std::int16_t> block(1024, 1000);
  device->Write(0, block.data(), 2048);
  ASSERT_TRUE(device->Play());
  std::uint32_t first = 0;
  ASSERT_TRUE(device->PlayPosition(&first));
  // Short looks: a busy machine can hold the feeding thread back for a while, and a long sleep
  // could see the position come round the ring to where it was.
  std::uint32_t second = first;
  for (int i = 0; i < 400 && second == first; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(device->PlayPosition(&second));
  }
  EXPECT_NE(first, second) << "the position moves while playing";
  EXPECT_EQ(second % 4, 0u);
  device->Halt();
  device->Close();
}

TEST(AlsaPcm, NullPcmCapturesBlocks) {
  audio::AlsaPcmBackend backend;
  if (!backend.Supports(audio::PcmDirection::Capture, "null", {44100, 2, 2}))
    GTEST_SKIP() << "this ALSA library has no null PCM";
  auto capture = backend.CreateCapture("null");
  std::vector<std::uint8_t> memory(2 * 256 * 4, 0x55);
  audio::CaptureSlot slots[2];
  slots[0].data = memory.data();
  slots[1].data = memory.data() + 256 * 4;
  ASSERT_TRUE(capture->Open({44100, 2, 2}, 256, slots, 2));
  capture->Queue(0);
  capture->Queue(1);
  ASSERT_TRUE(capture->Start());
  for (int i = 0; i < 1000 && !slots[1].done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(slots[1].done.load());
  capture->Reset();
  capture->Close();
}

TEST(AlsaPcm, WithoutSoundCardsNoHardwareIsListed) {
  if (audio::AlsaHasSoundCard()) GTEST_SKIP() << "this machine has a sound card";
  audio::AlsaPcmBackend backend;
  for (const std::string& name : backend.DeviceNames(audio::PcmDirection::Playback))
    EXPECT_NE(name.rfind("hw:", 0), 0u) << name;
}
