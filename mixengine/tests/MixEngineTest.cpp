// Offline mixing through the engine: golden buffers, ramps, sends, stops and the engine's
// argument checks.
#include "mixengine/CMixEngine.h"
#include "mixengine/GainTables.h"
#include "mixengine/tests/EngineFixture.h"
#include "platform/rt/RealTimeScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using mixtest::Block;
using mixtest::Buffers;
using mixtest::MakeBus;
using mixtest::MakeEngine;
using mixtest::TrackToMaster;

namespace {

// The fader test depends on this size: a ramp of 1324 samples fills two blocks (1024) and ends 300
// samples into the third.
constexpr int kBlock = 512;

// Sample 0 is 0 at any amplitude, so it matches whatever the gain is; a check of the gain needs a
// later index.
std::vector<float> Sine(int n, float amplitude = 0.5f) {
  std::vector<float> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = amplitude * std::sin(0.05f * i);
  return v;
}

// A track bus sending at unity level into an effect bus whose direct output is output 2.
struct SendIntoEffect {
  // Everything is set before the first block, so the levels hold from its first sample instead of
  // ramping in. The effect bus is at unity, which makes output 2 read the track's send gain
  // directly.
  SendIntoEffect(DWORD post, DWORD fader) {
    EXPECT_EQ(effect->SetFader(101, FALSE), S_OK);
    EXPECT_EQ(effect->SetOutput(2, FALSE), S_OK);
    EXPECT_EQ(effect->SetDirectOut(TRUE, FALSE), S_OK);
    EXPECT_EQ(track->SetSendOn(effect.Get(), TRUE, FALSE), S_OK);
    EXPECT_EQ(track->SetSendPostFader(effect.Get(), post, FALSE), S_OK);
    EXPECT_EQ(track->SetSendLevel(effect.Get(), 101, FALSE), S_OK);
    EXPECT_EQ(track->SetFader(fader, FALSE), S_OK);
  }
  /// Plays one block of `input` on the track; the three outputs (unwritten samples read 5).
  Buffers Run(std::vector<float> input) {
    // The input came in by value because a bus may scale its track buffer in place; the caller's
    // copy stays as it was for the comparison.
    Buffers out(3, kBlock, 5.0f);
    Block block;
    block.SetTracks({input.data()});
    block.SetOutputs(out);
    EXPECT_EQ(engine->Process(&block.record), S_OK);
    return out;
  }
  // The engine has to stay declared ahead of the buses: members are initialised in this order,
  // before the constructor's body, and both buses are made from it. They are also released in
  // reverse, buses first.
  com::ComPtr<IMixEngine> engine = MakeEngine(44100, kBlock, 0, 3);
  com::ComPtr<IMixBus> track = MakeBus(engine.Get(), 0);
  com::ComPtr<IMixBus> effect = MakeBus(engine.Get(), 1);
};

} // namespace

// The same setup plays three times into the same output buffers. An engine that added to an output
// instead of overwriting it would fail at the first block on the 9 it starts with, and a gain that
// drifted from block to block would fail later.
TEST(MixEngine, MonoTrackIntoLinkedMasterGivesMinus3dBOnEachSide) {
  auto engine = MakeEngine(44100, kBlock);
  TrackToMaster mix(engine.Get());
  const std::vector<float> input = Sine(kBlock);
  Buffers out(2, kBlock, 9.0f);
  for (int blockIndex = 0; blockIndex < 3; ++blockIndex) {
    // A new copy for each block, so that nothing done to the track buffer in one block reaches the
    // next or the expected values.
    std::vector<float> track = input;
    Block block;
    block.SetTracks({track.data()});
    block.SetOutputs(out);
    ASSERT_EQ(engine->Process(&block.record), S_OK);
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < kBlock; ++i)
        ASSERT_FLOAT_EQ(out.data[side][i], 0.70794576f * input[i]) << "side " << side << " at " << i;
  }
}

// Another thread holds the engine, as the mixer's window does while it changes buses: a
// real-time block does not wait and is silent, the next one mixes again; a block outside real
// time (an offline render) waits for the lock and loses nothing.
TEST(MixEngine, ABlockWhileTheLockIsHeldIsSilentInRealTimeAndWaitsOutsideIt) {
  auto engine = MakeEngine(44100, kBlock);
  TrackToMaster mix(engine.Get());
  std::vector<float> track = Sine(kBlock);
  Buffers out(2, kBlock, 9.0f);
  Block block;
  block.SetTracks({track.data()});
  block.SetOutputs(out);
  // This thread keeps the lock, so the blocks that must find it taken run on threads of their own.
  ASSERT_EQ(engine->Lock(TRUE), S_OK);
  std::thread([&] {
    // The scope is what separates this call from the offline one below: with it Process returns at
    // once with S_FALSE, which is still a success code, and overwrites the 9s with zeros.
    rt::RealTimeScope realTime;
    EXPECT_EQ(engine->Process(&block.record), S_FALSE);
  }).join();
  for (int side = 0; side < 2; ++side) EXPECT_EQ(out.data[side][kBlock - 1], 0.0f) << "silent, side " << side;

  std::atomic<bool> mixed{false};
  std::thread offline([&] {
    EXPECT_EQ(engine->Process(&block.record), S_OK);
    mixed.store(true);
  });
  // Gives the offline thread time to reach the lock. On a slow machine it may not have got there
  // yet, and then the check below passes without showing much; the delay can't make it fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(mixed.load()) << "an offline block waits for the lock";
  // The unlock must come before the join, since the offline thread can't finish while the lock is
  // held.
  ASSERT_EQ(engine->Lock(FALSE), S_OK);
  offline.join();
  // Index 1 and not 0, as the sine starts at 0.
  EXPECT_FLOAT_EQ(out.data[0][1], 0.70794576f * track[1]) << "and mixes once it is free";

  std::thread([&] {
    rt::RealTimeScope realTime;
    EXPECT_EQ(engine->Process(&block.record), S_OK) << "the next real-time block mixes again";
  }).join();
  EXPECT_FLOAT_EQ(out.data[1][1], 0.70794576f * track[1]);
}

// The track is a constant 1.0, so each output sample is the gain itself. From 0.708 to 0.224 in
// 1324 steps is about 0.00037 a sample: the first block ends near 0.521, the second near 0.333,
// and the third reaches the target.
TEST(MixEngine, FaderChangeWhileRunningEndsInTheThirdBlock) {
  auto engine = MakeEngine(44100, kBlock);
  TrackToMaster mix(engine.Get());
  Buffers out(2, kBlock);
  auto run = [&] {
    std::vector<float> track(kBlock, 1.0f);
    Block block;
    block.SetTracks({track.data()});
    block.SetOutputs(out);
    ASSERT_EQ(engine->Process(&block.record), S_OK);
  };
  // One block at the old level first, so that the fader moves on a running bus and has to ramp.
  run();
  ASSERT_EQ(mix.track->SetFader(57, FALSE), S_OK);  // -10 dB, ramped over 1324 samples
  const float start = 0.70794576f;
  const float target = mixengine::LevelTable()[57] * 0.70794576f;
  run();
  // The first sample is already below the old gain: the ramp takes its first step there.
  EXPECT_LT(out.data[0][0], start);
  EXPECT_GT(out.data[0][kBlock - 1], target + 0.01f);
  run();
  EXPECT_GT(out.data[0][kBlock - 1], target + 0.01f);
  run();
  // 1324 - 1024 = 300, so index 299 holds the target and index 298 is still one step above it.
  // That step of 0.00037 is well over the 1e-5 margin.
  const int end = 1324 - 2 * kBlock;  // the ramp's last sample in the third block
  EXPECT_GT(out.data[0][end - 2], target + 1e-5f);
  EXPECT_NEAR(out.data[0][end - 1], target, 1e-6f);
  EXPECT_FLOAT_EQ(out.data[0][kBlock - 1], target);
  // The ramp is linear: equal steps from sample to sample.
  const float step = out.data[0][10] - out.data[0][9];
  // The buffer holds the third block by now, and both pairs lie before index 299, where the ramp
  // is still running.
  EXPECT_NEAR(out.data[0][101] - out.data[0][100], step, 1e-6f);
}

// The effect bus and the send level are at unity, so the expected gain is 1 before the fader and
// the fader's own level after it: position 57 gives about 0.316.
TEST(MixEngine, PreFaderSendsIgnoreTheFaderAndPostFaderSendsFollowIt) {
  struct Case {
    const char* what;
    DWORD post;
    DWORD fader;
    float expected;  // gain of the effect bus's direct output over the input
  };
  const Case cases[] = {
      {"pre-fader send, fader down", 0, 0, 1.0f},
      {"post-fader send, fader down", 1, 0, 0.0f},
      {"post-fader send, fader at unity", 1, 101, 1.0f},
      {"pre-fader send, fader at -10 dB", 0, 57, 1.0f},
      {"post-fader send, fader at -10 dB", 1, 57, mixengine::LevelTable()[57]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each case; a fader moved on a running one would ramp, and the first block
    // would not show the final gain.
    SendIntoEffect mix(c.post, c.fader);
    const std::vector<float> input = Sine(kBlock);
    const Buffers out = mix.Run(input);
    for (int i = 0; i < kBlock; i += 37) EXPECT_FLOAT_EQ(out.data[2][i], c.expected * input[i]);
    EXPECT_EQ(out.data[0][0], 0.0f) << "an output without a bus reads silence";
  }
}

// The left side takes the pan table at 126 - pan2 and the right side at pan2. A pan of 40
// therefore gives entries 86 and 40, and the hard positions give 1 and 0.
TEST(MixEngine, ASendIntoALinkedEffectPairFollowsTheTracksPan) {
  const float m3 = 0.70794576f;
  const struct {
    const char* what;
    DWORD pan2;
    float left;  // gains of the pair's outputs over the track's signal
    float right;
  } cases[] = {
      {"centre", 63, m3, m3},
      {"pan hard left", 0, 1.0f, 0.0f},
      {"pan hard right", 126, 0.0f, 1.0f},
      {"pan a third to the left", 40, mixengine::PanTable()[86], mixengine::PanTable()[40]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = MakeEngine(44100, kBlock, 0, 4);
    com::ComPtr<IMixBus> track = MakeBus(engine.Get(), 0);
    com::ComPtr<IMixBus> effectLeft = MakeBus(engine.Get(), 1);
    com::ComPtr<IMixBus> effectRight = MakeBus(engine.Get(), 1);
    // Linking comes first: SetPan fails on a bus without a partner, and the calls below with TRUE
    // as last argument are made on the left bus alone yet have to set up both. Output 2 for the
    // left puts the right on output 3.
    ASSERT_EQ(effectLeft->Link(effectRight.Get(), 0, 0, nullptr, nullptr), S_OK);
    ASSERT_EQ(effectLeft->SetFader(101, TRUE), S_OK);
    ASSERT_EQ(effectLeft->SetPan(63), S_OK);
    ASSERT_EQ(effectLeft->SetOutput(2, TRUE), S_OK);
    ASSERT_EQ(effectLeft->SetDirectOut(TRUE, TRUE), S_OK);
    ASSERT_EQ(track->SetFader(101, FALSE), S_OK);
    ASSERT_EQ(track->SetPan2(c.pan2), S_OK);
    // The send names only the left bus of the pair, but the signal must arrive on both, shared out
    // by the track's pan.
    ASSERT_EQ(track->SetSendOn(effectLeft.Get(), TRUE, FALSE), S_OK);
    ASSERT_EQ(track->SetSendPostFader(effectLeft.Get(), 1, FALSE), S_OK);
    ASSERT_EQ(track->SetSendLevel(effectLeft.Get(), 101, FALSE), S_OK);
    const std::vector<float> input = Sine(kBlock);
    // The second block must repeat the first, so the pan gains may neither ramp nor change once
    // playing.
    for (int blockIndex = 0; blockIndex < 2; ++blockIndex) {
      std::vector<float> signal = input;
      Buffers out(4, kBlock, 5.0f);
      Block block;
      block.SetTracks({signal.data()});
      block.SetOutputs(out);
      ASSERT_EQ(engine->Process(&block.record), S_OK);
      for (int i = 0; i < kBlock; i += 29) {
        EXPECT_FLOAT_EQ(out.data[2][i], c.left * input[i]) << "block " << blockIndex << " at " << i;
        EXPECT_FLOAT_EQ(out.data[3][i], c.right * input[i]) << "block " << blockIndex << " at " << i;
      }
    }
  }
}

TEST(MixEngine, EverySoundingAuxiliarySendReachesItsBus) {
  // Levels of a track's sends into effect buses that each play on an output of their own; 0
  // switches the send off. The constant sends add in passes of up to four sums, and past four
  // sounding sends the block walks the whole send list.
  const struct {
    const char* what;
    std::vector<DWORD> levels;
  } cases[] = {
      {"one send", {90}},
      {"two sends", {90, 80}},
      {"three sends", {101, 90, 80}},
      {"four sends", {101, 90, 80, 70}},
      {"five sends", {101, 90, 80, 70, 60}},
      {"six sends, the second off", {101, 0, 80, 70, 60, 50}},
      {"four sounding among six", {0, 90, 80, 0, 60, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int count = static_cast<int>(c.levels.size());
    auto engine = MakeEngine(44100, kBlock, 0, count);
    com::ComPtr<IMixBus> track = MakeBus(engine.Get(), 0);
    // At a unity fader a send carries the same signal before and after the fader, so the position
    // can stay at its default and the send level is the whole gain.
    ASSERT_EQ(track->SetFader(101, FALSE), S_OK);
    std::vector<com::ComPtr<IMixBus>> effects;
    for (int e = 0; e < count; ++e) {
      effects.push_back(MakeBus(engine.Get(), 1));
      IMixBus* effect = effects.back().Get();
      ASSERT_EQ(effect->SetFader(101, FALSE), S_OK);
      // Each effect has an output to itself, so a send that is dropped, doubled or added to the
      // wrong bus shows on its own output.
      ASSERT_EQ(effect->SetOutput(e, FALSE), S_OK);
      ASSERT_EQ(effect->SetDirectOut(TRUE, FALSE), S_OK);
      // Level 0 passes FALSE here. With {101, 0, 80, 70, 60, 50} six sends are set up and five
      // sound, and output 1 must read exactly 0 over its prefilled 5.
      ASSERT_EQ(track->SetSendOn(effect, c.levels[static_cast<std::size_t>(e)] != 0, FALSE), S_OK);
      ASSERT_EQ(track->SetSendLevel(effect, c.levels[static_cast<std::size_t>(e)], FALSE), S_OK);
    }
    const std::vector<float> input = Sine(kBlock);
    for (int blockIndex = 0; blockIndex < 2; ++blockIndex) {
      std::vector<float> signal = input;
      Buffers out(count, kBlock, 5.0f);
      Block block;
      block.SetTracks({signal.data()});
      block.SetOutputs(out);
      ASSERT_EQ(engine->Process(&block.record), S_OK);
      for (int e = 0; e < count; ++e) {
        const DWORD level = c.levels[static_cast<std::size_t>(e)];
        const float gain = level ? mixengine::LevelTable()[level] : 0.0f;
        // The comparison is exact: every other stage is at unity, so a sample is one product of
        // gain and input with no sum to round.
        for (int i = 0; i < kBlock; i += 31)
          ASSERT_EQ(out.data[static_cast<std::size_t>(e)][static_cast<std::size_t>(i)], gain * input[static_cast<std::size_t>(i)])
              << "block " << blockIndex << " effect " << e << " at " << i;
      }
    }
  }
}

TEST(MixEngine, ASendOfATrackBufferThatTheNextBusScalesTakesItUnscaled) {
  // Two track buses play one track buffer into an effect bus on output 0: the first through a
  // pre-fader send (its faded signal is another buffer), the second scales the buffer itself
  // with its gain stage before it sends.
  auto engine = MakeEngine(44100, kBlock, 0, 1);
  com::ComPtr<IMixBus> first = MakeBus(engine.Get(), 0);
  com::ComPtr<IMixBus> second = MakeBus(engine.Get(), 0);
  com::ComPtr<IMixBus> effect = MakeBus(engine.Get(), 1);
  ASSERT_EQ(effect->SetFader(101, FALSE), S_OK);
  ASSERT_EQ(effect->SetOutput(0, FALSE), S_OK);
  ASSERT_EQ(effect->SetDirectOut(TRUE, FALSE), S_OK);
  for (IMixBus* bus : {first.Get(), second.Get()}) {
    ASSERT_EQ(bus->SetSendOn(effect.Get(), TRUE, FALSE), S_OK);
    ASSERT_EQ(bus->SetSendLevel(effect.Get(), 101, FALSE), S_OK);
  }
  // Below unity on purpose: if the first bus's send followed this fader, its share would no longer
  // be 1.
  ASSERT_EQ(first->SetFader(90, FALSE), S_OK);
  ASSERT_EQ(first->SetSendPostFader(effect.Get(), 0, FALSE), S_OK);
  ASSERT_EQ(second->SetFader(101, FALSE), S_OK);
  ASSERT_EQ(second->SetGainIndex(80, FALSE), S_OK);
  const std::vector<float> input = Sine(kBlock);
  std::vector<float> track = input;
  Buffers out(1, kBlock, 5.0f);
  Block block;
  // Both buses get the same pointer, so the second bus's gain stage changes the samples the first
  // one sends from. The first send has to be added before that happens.
  block.SetTracks({track.data(), track.data()});
  block.SetOutputs(out);
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  // The expected sum is 1 from the first send plus the gain from the second. Had the first send
  // read the buffer after the scaling, the result would be twice the gain.
  const float gain = mixengine::LevelTable()[80];
  for (int i = 0; i < kBlock; i += 23)
    EXPECT_NEAR(out.data[0][static_cast<std::size_t>(i)], input[static_cast<std::size_t>(i)] * (1.0f + gain), 1e-6f) << i;
}

TEST(MixEngine, SwitchingASendBetweenPreAndPostFaderWhilePlayingDoesNotClick) {
  // A steady signal through a send at unity with the fader at -10 dB: the pre-fader level is
  // 1.0, the post-fader one 0.316. Each switch fades out and back in; no two samples of the
  // effect bus differ by more than -40 dB.
  struct Case {
    const char* what;
    std::vector<DWORD> switches;  // positions set one block after another
    float end;
  };
  const float post = mixengine::LevelTable()[57];
  const Case cases[] = {
      {"pre to post", {1}, post},
      {"post to pre", {0}, 1.0f},
      {"pre to post and back during the fade", {1, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts in the position opposite to the first switch, so that this switch is a real change.
    SendIntoEffect mix(c.switches[0] == 0 ? 1 : 0, 57);
    std::vector<float> played;
    // The blocks are joined end to end, so a jump at a block boundary counts as much as one inside
    // a block.
    auto run = [&] {
      const Buffers out = mix.Run(std::vector<float>(kBlock, 1.0f));
      played.insert(played.end(), out.data[2].begin(), out.data[2].end());
    };
    run();
    for (DWORD position : c.switches) {
      ASSERT_EQ(mix.track->SetSendPostFader(mix.effect.Get(), position, FALSE), S_OK);
      // Starts at 9, which is neither position, to show that the call writes it. The new position
      // is reported at once, before any block has played the fade.
      DWORD reported = 9;
      ASSERT_EQ(mix.track->GetSendPostFader(mix.effect.Get(), &reported), S_OK);
      EXPECT_EQ(reported, position);
      run();
    }
    // Eight blocks are 4096 samples, room for a fade out and a fade in of 1324 samples each (2648)
    // before the last sample is compared.
    for (int i = 0; i < 8; ++i) run();
    float largest = 0.0f;
    for (std::size_t i = 1; i < played.size(); ++i)
      largest = std::max(largest, std::fabs(played[i] - played[i - 1]));
    // A switch without a fade would jump by 1 - 0.316 = 0.684 in one sample, far over the limit.
    EXPECT_LT(largest, 0.01f);
    EXPECT_NEAR(played.back(), c.end, 1e-5f);
  }
}

// No block runs between the switch and the stop, so the fade has not begun. Stop has to put the
// new position in force, or the next block would start near the old 0.316 instead of 1.
TEST(MixEngine, AStopCompletesAPendingSendSwitch) {
  SendIntoEffect mix(1, 57);
  mix.Run(std::vector<float>(kBlock, 1.0f));
  ASSERT_EQ(mix.track->SetSendPostFader(mix.effect.Get(), 0, FALSE), S_OK);
  ASSERT_EQ(mix.engine->Stop(), S_OK);
  const Buffers out = mix.Run(std::vector<float>(kBlock, 1.0f));
  EXPECT_FLOAT_EQ(out.data[2][0], 1.0f) << "the pre-fader level from the first sample";
  EXPECT_FLOAT_EQ(out.data[2][kBlock - 1], 1.0f);
}

TEST(MixEngine, StopSourcesEndsTrackSignalButSummingBusesPassWhatReachesThem) {
  auto engine = MakeEngine(44100, kBlock, 1, 3);
  TrackToMaster mix(engine.Get());
  auto inputBus = MakeBus(engine.Get(), 1);  // a summing bus fed by another summing bus
  ASSERT_EQ(mix.track->SetMetering(TRUE, FALSE), S_OK);
  Buffers out(3, kBlock);
  std::vector<float> track(kBlock, 0.25f);
  Block block;
  block.SetTracks({track.data()});
  block.SetOutputs(out);
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  EXPECT_FLOAT_EQ(out.data[0][5], 0.25f * 0.70794576f);
  // The output buffers still hold the last block's signal, so the zeros read below must have been
  // written by the next one. Sample 5 is already 0: the sources end without a fade.
  ASSERT_EQ(engine->StopSources(), S_OK);
  // Filled again so that the silence can't come from an input that was silent itself.
  std::fill(track.begin(), track.end(), 0.25f);
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  EXPECT_EQ(out.data[0][5], 0.0f);
  EXPECT_EQ(out.data[1][kBlock - 1], 0.0f);
  ASSERT_EQ(engine->Stop(), S_OK);
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  EXPECT_FLOAT_EQ(out.data[0][5], 0.25f * 0.70794576f) << "after Stop the engine runs again";
}

TEST(MixEngine, RejectsBlocksAndBusesItCannotTake) {
  auto idle = com::MakeObject<mixengine::CMixEngine>();
  MixBlock block;
  EXPECT_EQ(idle->Process(&block), E_FAIL) << "no block size yet";
  auto engine = MakeEngine(44100, kBlock);
  EXPECT_EQ(engine->Process(nullptr), E_POINTER);
  // A bad pointer that is not null and is never followed: it shows that CreateBus clears the
  // result even when it refuses the type.
  IMixBus* bus = reinterpret_cast<IMixBus*>(1);
  EXPECT_EQ(engine->CreateBus(5, &bus), E_INVALIDARG);
  EXPECT_EQ(bus, nullptr);
  auto summing = MakeBus(engine.Get(), 1);
  EXPECT_EQ(engine->SoloBus(summing.Get()), E_INVALIDARG);
  DWORD max = 0;
  EXPECT_EQ(engine->GetMaxBuses(&max), S_OK);
  EXPECT_EQ(max, 256u);
  EXPECT_EQ(summing->HandleCommand(9, 0, nullptr), E_NOTIMPL);
}

// The lengths fit 30 ms rounded down plus one sample: 44100 * 0.03 = 1323 gives 1324, and 11025 *
// 0.03 = 330.75 gives 331.
TEST(MixEngine, RampLengthFollowsTheRate) {
  struct Case {
    int rate;
    std::uint32_t samples;
  };
  for (const Case c : {Case{44100, 1324}, Case{48000, 1441}, Case{11025, 331}}) {
    SCOPED_TRACE(c.rate);
    auto engine = com::MakeObject<mixengine::CMixEngine>();
    MixEngineConfig config;
    // The mask names the two fields filled in here.
    config.mask = kMixConfigRate | kMixConfigBlockSize;
    config.sampleRate = c.rate;
    config.blockSize = 64;
    ASSERT_EQ(engine->Initialize(&config), S_OK);
    EXPECT_EQ(engine->RampLength(), c.samples);
  }
}

TEST(MixBus, RangeChecksAndStartValues) {
  auto engine = MakeEngine(44100, kBlock);
  auto bus = MakeBus(engine.Get(), 0);
  auto other = MakeBus(engine.Get(), 1);
  EXPECT_EQ(bus->SetGainIndex(128, FALSE), E_INVALIDARG);
  EXPECT_EQ(bus->SetGainIndex(101, FALSE), S_OK);
  EXPECT_EQ(bus->SetFader(128, FALSE), E_INVALIDARG);
  // 63 is the centre and valid for a pair, so the failure comes from the missing partner, not from
  // the value.
  EXPECT_EQ(bus->SetPan(63), E_FAIL) << "balance needs a linked pair";
  EXPECT_EQ(bus->SetPan2(127), E_INVALIDARG);
  EXPECT_EQ(bus->Link(other.Get(), 0, 0, nullptr, nullptr), E_INVALIDARG) << "another type";
  // Preset to 99 to show that the call writes it. The 0 also shows that the refused 128 above left
  // the fader alone.
  DWORD fader = 99;
  EXPECT_EQ(bus->GetFader(&fader), S_OK);
  EXPECT_EQ(fader, 0u) << "a new bus is silent until its fader is raised";
  float level = 1.0f;
  // Metering was not switched on for this bus; the call fails but still sets the level to 0.
  EXPECT_EQ(bus->ReadMeter(&level), E_FAIL);
  EXPECT_EQ(level, 0.0f);
  EXPECT_EQ(bus->Reserved1(0, 0, 0), E_NOTIMPL);
}

TEST(MixBus, PanAndBalanceShareTheSignalBetweenSides) {
  struct Case {
    const char* what;
    DWORD pan2;     // of the track bus
    DWORD balance;  // of the master pair
    DWORD fader;    // of the track bus, set before the first block (no ramp)
    float left;     // gains over the input, before the fader's
    float right;
  };
  const float m3 = 0.70794576f;
  // Balance to one side raises that side by 3 dB and silences the other: 0.708 * 1.413 brings the
  // right side back to 1.
  const float p3 = std::pow(10.0f, 3.0f / 20.0f);
  const Case cases[] = {
      {"centre", 63, 63, 101, m3, m3},
      {"pan hard left", 0, 63, 101, 1.0f, 0.0f},
      {"pan hard right", 126, 63, 101, 0.0f, 1.0f},
      {"balance right", 63, 126, 101, 0.0f, m3 * p3},
      {"centre, fader at -10 dB", 63, 63, 57, m3, m3},
      {"pan hard right, fader at -10 dB", 126, 63, 57, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto engine = MakeEngine(44100, kBlock);
    TrackToMaster mix(engine.Get());
    ASSERT_EQ(mix.track->SetPan2(c.pan2), S_OK);
    ASSERT_EQ(mix.masterLeft->SetPan(c.balance), S_OK);
    ASSERT_EQ(mix.track->SetFader(c.fader, FALSE), S_OK);
    ASSERT_EQ(mix.track->SetMetering(TRUE, FALSE), S_OK);
    const float fader = mixengine::LevelTable()[c.fader];
    std::vector<float> track(kBlock, 0.5f);
    Buffers out(2, kBlock);
    Block block;
    block.SetTracks({track.data()});
    block.SetOutputs(out);
    ASSERT_EQ(engine->Process(&block.record), S_OK);
    // For the centre at -10 dB that is 0.5 * 0.316 * 0.708, about 0.112 on each side.
    EXPECT_NEAR(out.data[0][7], 0.5f * fader * c.left, 1e-6f);
    EXPECT_NEAR(out.data[1][7], 0.5f * fader * c.right, 1e-6f);
    // The track's meter reads after its fader.
    float level = 0.0f;
    // The pan does not count: at a unity fader the meter reads 0.5 both at the centre, where each
    // side gets 0.354, and at hard left.
    ASSERT_EQ(mix.track->ReadMeter(&level), S_OK);
    EXPECT_NEAR(level, 0.5f * fader, 1e-6f);
  }
}

TEST(MixBus, MeterHoldsThePeakUntilRead) {
  auto engine = MakeEngine(44100, kBlock);
  TrackToMaster mix(engine.Get());
  ASSERT_EQ(mix.track->SetMetering(TRUE, FALSE), S_OK);
  std::vector<float> track(kBlock, 0.1f);
  // The loudest sample is negative, so the meter must hold its magnitude.
  track[100] = -0.75f;
  Block block;
  block.SetTracks({track.data()});
  Buffers out(2, kBlock);
  block.SetOutputs(out);
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  float level = 0.0f;
  ASSERT_EQ(mix.track->ReadMeter(&level), S_OK);
  EXPECT_FLOAT_EQ(level, 0.75f);
  // Reading took the peak and reset it; with no block in between the second read gives 0.
  ASSERT_EQ(mix.track->ReadMeter(&level), S_OK);
  EXPECT_EQ(level, 0.0f);

  // The second held peak is its own: reading one leaves the other, over several blocks.
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  // The quieter block comes last, so a meter that kept just the latest block's peak would read
  // 0.25 here.
  track[100] = 0.25f;
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  ASSERT_EQ(mix.track->ReadMeter(&level), S_OK);
  EXPECT_FLOAT_EQ(level, 0.75f);
  ASSERT_EQ(mix.track->ReadPeak(&level), S_OK);
  EXPECT_FLOAT_EQ(level, 0.75f);
  ASSERT_EQ(mix.track->ReadPeak(&level), S_OK);
  EXPECT_EQ(level, 0.0f);
  // Switching metering off makes the reads fail again, as on a bus that never had it on.
  ASSERT_EQ(mix.track->SetMetering(FALSE, FALSE), S_OK);
  EXPECT_EQ(mix.track->ReadPeak(&level), E_FAIL);
}

// No track buffers are set, so the extra source is all that the outputs carry.
TEST(MixBus, ExtraSourcesMixIntoTheMasterAndFadeOut) {
  auto engine = MakeEngine(44100, kBlock, 0, 2, 1);
  TrackToMaster mix(engine.Get());
  std::vector<float> left(kBlock, 0.5f);
  std::vector<float> right(kBlock, -0.25f);
  MixExtraSource extra{0, left.data(), right.data(), 127};
  Buffers out(2, kBlock);
  Block block;
  block.SetOutputs(out);
  block.record.extraCount = 1;
  // The record points at the local variable, so the volume changed below reaches the next block
  // with no further call.
  block.record.extras = &extra;
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  EXPECT_FLOAT_EQ(out.data[0][3], 0.5f) << "volume 127 mixes at unity";
  EXPECT_FLOAT_EQ(out.data[1][3], -0.25f);
  extra.volume = 0;
  // Three blocks are 1536 samples, enough for a fade of 1324 to end before the last sample.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(engine->Process(&block.record), S_OK);
  EXPECT_EQ(out.data[0][kBlock - 1], 0.0f) << "volume 0 fades to silence";
}
