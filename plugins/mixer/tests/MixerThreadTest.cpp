// The controller under two threads: the host's audio thread processes blocks while the UI
// thread moves faders, links and unlinks pairs, swaps an LV2 insert and reads meters. Run
// under ThreadSanitizer in the tsan build.
#include "plugins/mixer/tests/MixerFixture.h"

#include "mixengine/lv2/Lv2Catalog.h"
#include "platform/registry/tests/TestHome.h"
#include "mixengine/tests/SystemLv2Bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace mixer;
using namespace mixertest;

TEST(MixerThreads, ProcessRunsWhileTheUiChangesTheMixer) {
  registry::testing::TestHome home;
  const bool withLv2 = lv2bridge::testing::HasSystemAmp();
  lv2bridge::testing::BridgeModule bridge;
  if (withLv2) {
    ASSERT_EQ(bridge.LoadAndRegister(), "");
  }
  const CLSID amp = lv2bridge::ClassIdForUri(lv2bridge::testing::kAmpUri);
  {
    MixerRig rig(8);
    rig.owner.effects = {amp};
    CMixer& mixer = rig.mixer;
    CMixerUnit* ch0 = mixer.FindUnit(kUnitCh, 0);
    ch0->SetInput(0, 1, true);
    ch0->SetInputOn(true);
    mixer.SetMeterTypes(kAllUnitKinds);

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<int> failures{0};
    std::thread audio([&] {
      BlockBuffers buffers;
      while (!stop.load()) {
        for (int i = 0; i < kFrames; ++i) buffers.inputs[0][i] = 0.2f * std::sin(0.03f * i);
        if (FAILED(mixer.ProcessBlock(&buffers.block))) failures.fetch_add(1);
        blocks.fetch_add(1);
      }
    });
    int segment = 0, held = 0;
    // At least 200 rounds, and on until the audio thread has run a few blocks beside them
    // (a loaded machine may start it late); a few seconds at the most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int round = 0; round < 200 || (blocks.load() < 20 && std::chrono::steady_clock::now() < deadline);
         ++round) {
      ch0->SetFader(round % 128);
      mixer.SetLink(kUnitCh, 2, round % 2 == 0);
      if (withLv2 && round % 20 == 0)
        ch0->SetInsert(1, round % 40 == 0 ? InsertSlotDescriptor{1, 0, amp} : InsertSlotDescriptor{});
      mixer.GetChannelMeter(0, segment, held);
      int l = 0, r = 0, lh = 0, rh = 0;
      mixer.GetMasterMeter(l, r, lh, rh);
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GE(segment, 0);
  }
}

TEST(MixerSoloThreads, SoloAndMuteFromTheUiAndThePlayerThreadAgree) {
  // The UI thread switches CH 0's solo button while the player thread plays a remote
  // controller that switches CH 1's solo and automation that switches CH 2's mute. After
  // each trial the count of soloed units and the channels that sound follow the last state.
  MixerRig rig(8);
  CMixer& mixer = rig.mixer;
  CMixerUnit* ui = mixer.FindUnit(kUnitCh, 0);
  CMixerUnit* remote = mixer.FindUnit(kUnitCh, 1);
  CMixerUnit* automated = mixer.FindUnit(kUnitCh, 2);
  auto sounds = [&](int index) {
    BOOL on = FALSE;
    mixer.FindUnit(kUnitCh, index)->Bus()->GetEnabled(&on);
    return on != 0;
  };
  auto muteEvent = [&](bool on) {
    tagMPEVENT event{};
    event.eStatus = MPCNTRL_CHNG;
    event.byPost1 = 83;
    event.byPost2 = on ? 127 : 0;
    return event;
  };
  int right = 0;
  const int trials = 40;
  for (int trial = 0; trial < trials; ++trial) {
    // Trials end alternately with both solos on and with both off; CH 2 ends muted.
    const bool end = trial % 2 == 0;
    const int flips = 51;
    std::atomic<int> ready{0};
    auto startTogether = [&] {
      ready.fetch_add(1);
      while (ready.load() < 2) std::this_thread::yield();
    };
    std::thread player([&] {
      startTogether();
      for (int i = 0; i < flips; ++i) {
        remote->SetSolo(((i % 2 == 0) == end), true);
        automated->ApplyEvent(muteEvent(i % 2 == 0));
      }
    });
    startTogether();
    for (int i = 0; i < flips; ++i) ui->SetSolo(((i % 2 == 0) == end), true);
    player.join();

    bool ok = ui->GetSolo() == (end ? 1 : 0) && remote->GetSolo() == (end ? 1 : 0) &&
              mixer.IsSoloActive() == end && automated->GetMute() == 1;
    for (int index = 0; index < 8; ++index) {
      const bool expected = end ? index < 2 : index != 2;
      ok = ok && sounds(index) == expected;
    }
    right += ok ? 1 : 0;
  }
  EXPECT_EQ(right, trials);

  // The count is the number of soloed units, not a sum of switches that lost their race.
  ui->SetSolo(false, true);
  remote->SetSolo(false, true);
  EXPECT_FALSE(mixer.IsSoloActive());
  remote->SetSolo(true, true);
  EXPECT_TRUE(mixer.IsSoloActive());
  remote->SetSolo(false, true);
  EXPECT_FALSE(mixer.IsSoloActive());
}
