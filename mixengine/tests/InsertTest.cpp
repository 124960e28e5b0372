// Insert chains: creation and its failures, sample format agreement, block adaptation, rate
// changes that an effect refuses, switching, and effect tails after the sources stop.
#include "mixengine/CMixEngine.h"
#include "mixengine/tests/EngineFixture.h"
#include "mixengine/tests/TestEffects.h"

#include <gtest/gtest.h>

#include <cmath>

using mixtest::Block;
using mixtest::Buffers;
using mixtest::MakeBus;
using mixtest::MakeEngine;
using mixtest::TrackToMaster;

namespace {

// Records the client notifications with their insert positions.
class RecordingClient final : public com::ComObject<IMixEngineClient> {
 public:
  // For a joining insert `argument` is not read, so `positions` is shorter than `codes` by the
  // number of joinings. `veto` changes the answer to that code alone; the other notifications
  // still return S_OK.
  HRESULT Notify(DWORD code, std::uintptr_t argument, DWORD) override {
    codes.push_back(code);
    if (code != kClientInsertJoining)
      positions.push_back(reinterpret_cast<const MixInsertNotification*>(argument)->position);
    return veto && code == kClientInsertJoining ? E_FAIL : S_OK;
  }
  std::vector<DWORD> codes;
  std::vector<DWORD> positions;
  bool veto = false;
};

struct Inserted {
  HRESULT hr;
  MixInsertResult result;
  com::ComPtr<IMixInsert> insert;
};

// Zero-initialising `out` leaves status and pointer defined even if EditInserts writes nothing.
// Attach takes over the reference handed out in the result without adding one, so the caller's
// Inserted releases it.
Inserted AddInsert(IMixBus* bus, REFCLSID clsid, DWORD position, DWORD operation = kInsertCreate) {
  Inserted out{};
  MixInsertDescriptor d;
  d.operation = operation;
  d.clsid = &clsid;
  d.position = position;
  d.results = &out.result;
  out.hr = bus->EditInserts(&d);
  out.insert = com::ComPtr<IMixInsert>::Attach(out.result.insert);
  return out;
}

DWORD InsertCount(IMixBus* bus) {
  DWORD n = 0;
  EXPECT_EQ(bus->GetInsertCount(&n), S_OK);
  return n;
}

// Runs one block of `input` through `mix` and returns the left output.
std::vector<float> RunBlock(IMixEngine* engine, const std::vector<float>& input, int frames) {
  // The track record takes a writable pointer, so the engine gets a copy and the caller's samples
  // stay usable as the expected values.
  std::vector<float> track = input;
  Buffers out(2, frames);
  Block block;
  // An empty input skips SetTracks and leaves the record's track fields at their defaults.
  if (!track.empty()) block.SetTracks({track.data()});
  block.SetOutputs(out);
  EXPECT_TRUE(SUCCEEDED(engine->Process(&block.record)));
  return out.data[0];
}

} // namespace

// `classes` is declared first in these tests, so it is destroyed last, after the engine, buses and
// inserts made from its effects.
TEST(MixInsert, UnregisteredClassLeavesTheChainUnchanged) {
  mixtest::TestEffectClasses classes;
  auto engine = MakeEngine(44100, 256);
  auto bus = MakeBus(engine.Get(), 0);
  ASSERT_EQ(AddInsert(bus.Get(), mixtest::kClsidFloatRecorder, 0).hr, S_OK);
  // Position 1 is the end of a one-insert chain and therefore valid, which leaves the class as the
  // cause of this failure. Position 5 below tests the other cause with a class that does work.
  const Inserted missing = AddInsert(bus.Get(), mixtest::kClsidUnregistered, 1);
  EXPECT_EQ(missing.hr, E_FAIL);
  EXPECT_EQ(missing.result.status, kInsertNotRegistered);
  EXPECT_EQ(missing.insert, nullptr);
  EXPECT_EQ(InsertCount(bus.Get()), 1u);
  EXPECT_EQ(AddInsert(bus.Get(), mixtest::kClsidFloatRecorder, 5).hr, E_INVALIDARG)
      << "a position beyond the end";
}

TEST(MixInsert, SixteenBitEffectGetsSixteenBitSamplesBetweenFloatNeighbours) {
  mixtest::TestEffectClasses classes;
  // Logs are looked up by class id, not by instance, so they are emptied before this test counts
  // entries. The reserved room lets them take 16 entries without reallocating.
  for (CLSID c : {mixtest::kClsidInt16Effect, mixtest::kClsidFloatRecorder}) {
    mixtest::LogOf(c).Clear();
    mixtest::LogOf(c).processSizes.reserve(16);
  }
  constexpr int kFrames = 256;
  auto engine = MakeEngine(44100, kFrames);
  TrackToMaster mix(engine.Get());
  ASSERT_EQ(mix.track->SetPan2(0), S_OK);  // all to the left side at unity
  ASSERT_EQ(AddInsert(mix.track.Get(), mixtest::kClsidFloatRecorder, 0).hr, S_OK);
  const Inserted int16 = AddInsert(mix.track.Get(), mixtest::kClsidInt16Effect, 1);
  ASSERT_EQ(int16.hr, S_OK);
  EXPECT_EQ(int16.result.status, 1) << "the agreed format differs from the bus's";
  EXPECT_EQ(int16.result.formatFlags & kInsert16Bit, kInsert16Bit);
  ASSERT_EQ(AddInsert(mix.track.Get(), mixtest::kClsidFloatRecorder, 2).hr, S_OK);

  std::vector<float> input(kFrames);
  // The peak of 0.6 stays below full scale, so the 16-bit stage has nothing to clip.
  for (int i = 0; i < kFrames; ++i) input[i] = 0.6f * std::sin(0.1f * i);
  const std::vector<float> out = RunBlock(engine.Get(), input, kFrames);
  const auto& floats = mixtest::LogOf(mixtest::kClsidFloatRecorder).processSizes;
  const auto& shorts = mixtest::LogOf(mixtest::kClsidInt16Effect).processSizes;
  // Both float recorders write to the same log, one before and one after the 16-bit effect, so a
  // single block leaves two entries.
  ASSERT_EQ(floats.size(), 2u);
  // Sizes are in bytes: 256 mono frames are 1024 bytes as float and 512 as 16-bit samples.
  EXPECT_EQ(floats[0], 4u * kFrames);
  EXPECT_EQ(floats[1], 4u * kFrames);
  ASSERT_EQ(shorts.size(), 1u);
  EXPECT_EQ(shorts[0], 2u * kFrames);
  // The tolerance is one 16-bit step, about 0.00003, which the conversion to 16 bits and back may
  // cost.
  for (int i = 0; i < kFrames; ++i) ASSERT_NEAR(out[i], input[i], 1.0 / 32768) << i;
}

// The effect needs 4096 bytes, so four blocks of 1024 are gathered before it runs. The fourth
// block (b = 3) completes the first buffer, and block 0 comes out in that same call.
TEST(MixInsert, LargeBufferEffectRunsEveryFourthBlockThreeBlocksLate) {
  mixtest::TestEffectClasses classes;
  constexpr int kFrames = 256;  // 1024 bytes of mono float: a quarter of the effect's need
  auto engine = MakeEngine(44100, kFrames);
  TrackToMaster mix(engine.Get());
  ASSERT_EQ(mix.track->SetPan2(0), S_OK);
  ASSERT_EQ(AddInsert(mix.track.Get(), mixtest::kClsidBigBufferEffect, 0).hr, S_OK);
  std::vector<std::vector<float>> blocks;
  // Blocks carry the constants 0.1 to 0.6, so an output value tells which input block it came
  // from.
  for (int b = 0; b < 6; ++b) blocks.push_back(std::vector<float>(kFrames, 0.1f * (b + 1)));
  for (int b = 0; b < 6; ++b) {
    SCOPED_TRACE(b);
    const std::vector<float> out = RunBlock(engine.Get(), blocks[static_cast<std::size_t>(b)], kFrames);
    // The expected outputs are 0, 0, 0, 0.1, 0.2, 0.3. First and last frame are both compared, to
    // show that an output block is not pieced together from two input blocks.
    const float expected = b < 3 ? 0.0f : blocks[static_cast<std::size_t>(b - 3)][0];
    EXPECT_FLOAT_EQ(out[0], expected);
    EXPECT_FLOAT_EQ(out[kFrames - 1], expected);
  }
}

TEST(MixInsert, EffectTailsRunOnAfterStopSources) {
  mixtest::TestEffectClasses classes;
  constexpr int kFrames = 256;
  auto engine = MakeEngine(44100, kFrames);
  TrackToMaster mix(engine.Get());
  ASSERT_EQ(mix.track->SetPan2(0), S_OK);
  ASSERT_EQ(AddInsert(mix.track.Get(), mixtest::kClsidBigBufferEffect, 0).hr, S_OK);
  // This block fills a quarter of the effect's buffer and nothing of it has come out when the
  // sources stop.
  RunBlock(engine.Get(), std::vector<float>(kFrames, 0.5f), kFrames);
  ASSERT_EQ(engine->StopSources(), S_OK);
  std::vector<float> last;
  // Three more blocks complete the buffer of four, so the last one returns the 0.5 held since the
  // first. The tracks now carry 0.9, a value that could not be mistaken for it.
  for (int b = 0; b < 3; ++b) last = RunBlock(engine.Get(), std::vector<float>(kFrames, 0.9f), kFrames);
  EXPECT_FLOAT_EQ(last[10], 0.5f) << "the held block comes out; the new track signal does not";
}

TEST(MixInsert, RefusedRateFailsTheInsertUntilAnAcceptedRate) {
  mixtest::TestEffectClasses classes;
  // The refusal is set before the effect exists; the engine starts at 44100, so the insert is
  // accepted and fails at the later change.
  mixtest::LogOf(mixtest::kClsidRateEffect).refusedRate = 48000;
  auto engine = MakeEngine(44100, 256);
  auto client = com::MakeObject<RecordingClient>();
  // The client is set before the first insert, so both joinings are recorded.
  ASSERT_EQ(engine->SetClient(client.Get()), S_OK);
  auto bus = MakeBus(engine.Get(), 0);
  ASSERT_EQ(AddInsert(bus.Get(), mixtest::kClsidFloatRecorder, 0).hr, S_OK);
  const Inserted rate = AddInsert(bus.Get(), mixtest::kClsidRateEffect, 1);
  ASSERT_EQ(rate.hr, S_OK);
  auto setRate = [&](int hz) {
    MixEngineConfig config;
    // The mask names the rate alone, so the block size and the counts given by MakeEngine are not
    // part of this call.
    config.mask = kMixConfigRate;
    config.sampleRate = hz;
    EXPECT_EQ(engine->Initialize(&config), S_OK);
    return config.rateResult;
  };
  DWORD state = 99;
  // Initialize itself still returns S_OK when an insert refuses the rate; the trouble shows in
  // rateResult, where 1 is a success code rather than an error.
  EXPECT_EQ(setRate(48000), 1) << "some insert failed";
  ASSERT_EQ(bus->GetInsertState(rate.insert.Get(), &state, nullptr), S_OK);
  EXPECT_EQ(state, kInsertFailed);
  EXPECT_EQ(rate.insert->SetEnabled(TRUE), E_FAIL) << "a failed insert cannot be switched on";
  EXPECT_EQ(setRate(44100), S_OK);
  ASSERT_EQ(bus->GetInsertState(rate.insert.Get(), &state, nullptr), S_OK);
  // The accepted rate clears the failure but leaves the insert off, so it has to be switched on
  // again.
  EXPECT_EQ(state, kInsertOff);
  // Two joinings (0, 0), then one code for the refused rate and one for the accepted rate. The
  // last two carry a position, and both name the rate effect at 1; the recorder at 0 reports
  // nothing.
  EXPECT_EQ(client->codes, (std::vector<DWORD>{0, 0, 1, 2}));
  EXPECT_EQ(client->positions, (std::vector<DWORD>{1, 1}));
  // Locals are destroyed in reverse order, the client pointer before the engine, so the engine is
  // told to let go of the client first.
  EXPECT_EQ(engine->SetClient(nullptr), S_OK);
}

TEST(MixInsert, ClientVetoAndSwitchingKeepTheChainOrder) {
  mixtest::TestEffectClasses classes;
  auto engine = MakeEngine(44100, 256);
  auto client = com::MakeObject<RecordingClient>();
  ASSERT_EQ(engine->SetClient(client.Get()), S_OK);
  auto bus = MakeBus(engine.Get(), 0);
  const Inserted first = AddInsert(bus.Get(), mixtest::kClsidFloatRecorder, 0);
  const Inserted second = AddInsert(bus.Get(), mixtest::kClsidInt16Effect, 1);
  // Set after two inserts have joined, so the third is refused and the count must stay at 2.
  client->veto = true;
  EXPECT_EQ(AddInsert(bus.Get(), mixtest::kClsidFloatRecorder, 0).hr, E_FAIL);
  EXPECT_EQ(InsertCount(bus.Get()), 2u);
  ASSERT_EQ(first.insert->SetEnabled(FALSE), S_OK);
  ASSERT_EQ(first.insert->SetEnabled(TRUE), S_OK);
  DWORD state = 9;
  ASSERT_EQ(first.insert->GetState(&state, nullptr), S_OK);
  EXPECT_EQ(state, kInsertOn);
  ASSERT_EQ(bus->SetInsertState(first.insert.Get(), kInsertRemove), S_OK);
  EXPECT_EQ(InsertCount(bus.Get()), 1u);
  // `first.insert` still holds a reference, so the object can be called after its removal; it
  // answers with a failure. The other insert must keep working, as the next check shows.
  EXPECT_EQ(first.insert->GetState(&state, nullptr), E_FAIL) << "a removed insert is detached";
  ASSERT_EQ(second.insert->GetState(&state, nullptr), S_OK);
  EXPECT_EQ(engine->SetClient(nullptr), S_OK);
}

TEST(MixInsert, LinkingMakesOneStereoChainAndUnlinkingTwoMonoOnes) {
  mixtest::TestEffectClasses classes;
  auto& log = mixtest::LogOf(mixtest::kClsidFloatRecorder);
  log.Clear();
  log.processSizes.reserve(8);
  constexpr int kFrames = 128;
  auto engine = MakeEngine(44100, kFrames);
  auto left = MakeBus(engine.Get(), 0);
  auto right = MakeBus(engine.Get(), 0);
  ASSERT_EQ(AddInsert(left.Get(), mixtest::kClsidFloatRecorder, 0).hr, S_OK);
  MixInsertResult stereo;
  // The left bus has one insert and the right has none. A count of 2 is refused and leaves the
  // pair unlinked, so the call with 1 can still succeed.
  EXPECT_EQ(left->Link(right.Get(), 0, 2, &stereo, nullptr), E_INVALIDARG) << "wrong insert count";
  ASSERT_EQ(left->Link(right.Get(), 0, 1, &stereo, nullptr), S_OK);
  com::ComPtr<IMixInsert> stereoInsert = com::ComPtr<IMixInsert>::Attach(stereo.insert);
  EXPECT_EQ(stereo.formatFlags & (kInsertStereoIn | kInsertStereoOut), kInsertStereoIn | kInsertStereoOut);
  for (auto& bus : {left, right}) ASSERT_EQ(bus->SetFader(101, FALSE), S_OK);
  // Output and direct out are set on the left bus alone; the right signal is still expected on
  // output 1 through the link.
  ASSERT_EQ(left->SetOutput(0, TRUE), S_OK);
  ASSERT_EQ(left->SetDirectOut(TRUE, TRUE), S_OK);
  std::vector<float> a(kFrames, 0.5f);
  std::vector<float> b(kFrames, -0.5f);
  Buffers out(2, kFrames);
  Block block;
  block.SetTracks({a.data(), b.data()});
  block.SetOutputs(out);
  ASSERT_EQ(engine->Process(&block.record), S_OK);
  ASSERT_EQ(log.processSizes.size(), 1u) << "the pair runs its chain once";
  // 128 frames of two 4-byte samples make 1024 bytes.
  EXPECT_EQ(log.processSizes[0], 8u * kFrames) << "interleaved stereo float";
  // Opposite signs make crosstalk visible: swapped sides would flip the signs, and a mix of both
  // would give 0.
  EXPECT_FLOAT_EQ(out.data[0][3], 0.5f);
  EXPECT_FLOAT_EQ(out.data[1][3], -0.5f);

  MixInsertResult mine;
  MixInsertResult theirs;
  // A null partner unlinks. The call is made on the right bus, although the link was made from the
  // left, and fills one result for each bus.
  ASSERT_EQ(right->Link(nullptr, 0, 1, &mine, &theirs), S_OK) << "the secondary forwards";
  // Both results carry a reference that has to be adopted, even though the inserts are not used
  // further.
  com::ComPtr<IMixInsert> a1 = com::ComPtr<IMixInsert>::Attach(mine.insert);
  com::ComPtr<IMixInsert> b1 = com::ComPtr<IMixInsert>::Attach(theirs.insert);
  EXPECT_EQ(InsertCount(left.Get()), 1u);
  EXPECT_EQ(InsertCount(right.Get()), 1u);
  EXPECT_EQ(mine.formatFlags & kInsertStereoIn, 0u);
  MixLinkInfo info;
  EXPECT_EQ(left->GetLink(&info, nullptr), E_FAIL);
}
