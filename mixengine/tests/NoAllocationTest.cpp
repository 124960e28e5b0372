// Block processing allocates nothing: this binary counts every operator new while a few
// hundred blocks run through buses with sends, ramps, meters, extra sources, a linked master
// and insert effects (in place, 16-bit and block-adapting).
#include "platform/sys/tests/CountingNew.h"
#include "mixengine/tests/EngineFixture.h"
#include "mixengine/tests/TestEffects.h"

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

TEST(MixEngineRealTime, BlocksAllocateNothing) {
  mixtest::TestEffectClasses classes;
  constexpr int kFrames = 256;
  auto engine = mixtest::MakeEngine(44100, kFrames, 2, 3, 1);
  mixtest::TrackToMaster mix(engine.Get());
  auto second = mixtest::MakeBus(engine.Get(), 0);
  auto effect = mixtest::MakeBus(engine.Get(), 1);
  ASSERT_EQ(second->SetFader(90, FALSE), S_OK);
  ASSERT_EQ(second->SetSend(mix.masterLeft.Get(), mix.masterRight.Get(), TRUE, FALSE), S_OK);
  ASSERT_EQ(second->SetSendOn(effect.Get(), TRUE, FALSE), S_OK);
  ASSERT_EQ(second->SetSendLevel(effect.Get(), 80, FALSE), S_OK);
  ASSERT_EQ(effect->SetFader(101, FALSE), S_OK);
  ASSERT_EQ(effect->SetSend(mix.masterLeft.Get(), mix.masterRight.Get(), TRUE, FALSE), S_OK);
  ASSERT_EQ(mix.track->SetMetering(TRUE, FALSE), S_OK);
  for (CLSID clsid : {mixtest::kClsidFloatRecorder, mixtest::kClsidInt16Effect,
                      mixtest::kClsidBigBufferEffect}) {
    MixInsertResult result;
    MixInsertDescriptor d;
    d.clsid = &clsid;
    d.results = &result;
    ASSERT_EQ(mix.track->EditInserts(&d), S_OK);
    result.insert->Release();
  }
  mixtest::Buffers tracks(2, kFrames);
  mixtest::Buffers out(3, kFrames);
  std::vector<float> extraLeft(kFrames, 0.1f);
  MixExtraSource extra{1, extraLeft.data(), nullptr, 100};
  mixtest::Block block;
  block.SetTracks(tracks.pointers);
  block.SetOutputs(out);
  block.record.extraCount = 1;
  block.record.extras = &extra;

  g_counting = true;
  for (int b = 0; b < 300; ++b) {
    for (auto& t : tracks.data) std::fill(t.begin(), t.end(), 0.01f * (b % 7));
    if (b == 100) {
      // Parameter changes while running start ramps; they allocate nothing either.
      g_counting = false;
      ASSERT_EQ(mix.track->SetFader(60, FALSE), S_OK);
      ASSERT_EQ(mix.track->SetPan2(20), S_OK);
      ASSERT_EQ(second->SetSendLevel(effect.Get(), 127, FALSE), S_OK);
      extra.volume = 10;
      g_counting = true;
    }
    ASSERT_TRUE(SUCCEEDED(engine->Process(&block.record)));
  }
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
}
