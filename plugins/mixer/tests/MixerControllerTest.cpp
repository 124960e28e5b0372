// The controller: the mixer interface's input commands, pairing, exclusive device ports,
// processing against the bare engine, and the processing rule while the UI holds the lock.
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace mixer;
using mixertest::BlockBuffers;
using mixertest::MixerRig;

TEST(CMixer, CreatesTheUnitsOfEveryKind) {
  MixerRig rig(8);
  EXPECT_EQ(rig.mixer.GetUnitCount(kUnitMaster), 1);
  EXPECT_EQ(rig.mixer.GetUnitCount(kUnitAux), 4);
  EXPECT_EQ(rig.mixer.GetUnitCount(kUnitBus), 4);
  EXPECT_EQ(rig.mixer.GetUnitCount(kUnitEff), 4);
  EXPECT_EQ(rig.mixer.GetUnitCount(kUnitCh), 8);
  // Indexes count from 0, so 8 is one past the last of the eight CH units and finds nothing.
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 8), nullptr);
  EXPECT_EQ(rig.mixer.FindUnit(3, 0), nullptr) << "3 is no kind";
  EXPECT_EQ(rig.owner.setups, 1);
  EXPECT_FALSE(rig.owner.modified) << "set-up clears the modified flag";
}

TEST(CMixer, OddInputCountsAreRoundedDownToPairs) {
  MixerRig rig(7);
  // Units are linked as even and odd neighbours, so a seventh input would have no partner. It gets
  // no unit, and 7 becomes 6.
  EXPECT_EQ(rig.mixer.GetUnitCount(kUnitCh), 6);
}

TEST(CMixer, HostProcessingWithoutAnEngineIsNotImplemented) {
  mixertest::FakeMixerOwner owner;
  // Built directly instead of through the rig, this mixer has no engine. The calls below must
  // report that with E_NOTIMPL, which a host can tell from a failed start or a skipped block.
  CMixer mixer;
  MixEngineConfig config = mixertest::HostFormat();
  MixBlock block;
  EXPECT_EQ(mixer.InitializeEngine(&config), E_NOTIMPL);
  EXPECT_EQ(mixer.ProcessBlock(&block), E_NOTIMPL);
  EXPECT_EQ(mixer.StopSources(), E_NOTIMPL);
  EXPECT_EQ(mixer.StopEngine(), E_NOTIMPL);
}

TEST(CMixer, InputStateCommandsAndTheirErrors) {
  MixerRig rig;
  const DWORD assign[2] = {3, 1};
  // 99 is neither of the values expected later (2 and -1), so a call that forgot to write its
  // result would be noticed.
  LONG reported = 99;
  EXPECT_EQ(rig.mixer.SetInputState(2, kInputAssign, nullptr, &reported), E_POINTER);
  EXPECT_EQ(rig.mixer.SetInputState(8, kInputAssign, assign, &reported), E_INVALIDARG);
  EXPECT_EQ(rig.mixer.SetInputState(2, 8, assign, &reported), E_INVALIDARG);
  EXPECT_EQ(rig.mixer.SetInputState(2, kInputAssign, assign, &reported), S_OK);
  // An assignment touches only its own unit, so the index of that unit is reported.
  EXPECT_EQ(reported, 2);
  DWORD state[4] = {};
  ASSERT_EQ(rig.mixer.GetInputState(2, state), S_OK);
  EXPECT_EQ(state[0], 3u);
  EXPECT_EQ(state[1], 1u);
  EXPECT_EQ(rig.mixer.GetInputState(8, state), E_INVALIDARG);
  EXPECT_EQ(rig.mixer.GetInputState(2, nullptr), E_POINTER);

  const DWORD on[2] = {1, 0};
  // kInputNotifyHost is a flag combined with the command, not a command of its own, so the
  // dispatch has to separate the two.
  ASSERT_EQ(rig.mixer.SetInputState(2, kInputSwitch | kInputNotifyHost, on, &reported), S_OK);
  EXPECT_EQ(reported, -1) << "switching an input on changes other units too";
}

TEST(CMixer, PairingActsOnTheLeftUnitAndAnUnchangedStateIsFalse) {
  MixerRig rig;
  const DWORD link[2] = {1, 1};
  LONG reported = 0;
  // Cleared here so that the check below can only see a change made by the pairing.
  rig.owner.modified = false;
  // The command names the right unit, 5, but the pair is 4 and 5, and both sides must end up
  // linked.
  ASSERT_EQ(rig.mixer.SetInputState(5, kInputPairing, link, &reported), S_OK);
  EXPECT_TRUE(rig.mixer.FindUnit(kUnitCh, 4)->IsLinked());
  EXPECT_TRUE(rig.mixer.FindUnit(kUnitCh, 5)->IsLinked());
  EXPECT_TRUE(rig.owner.modified);
  EXPECT_EQ(rig.mixer.GetLinkedPartnerIndex(kUnitCh, 5), 4);
  // S_FALSE is still a success code. A caller that wants to know whether anything changed must
  // compare with S_OK and not use SUCCEEDED.
  EXPECT_EQ(rig.mixer.SetInputState(4, kInputPairing, link, &reported), S_FALSE);
  const DWORD unlink[2] = {0, 0};
  EXPECT_EQ(rig.mixer.SetInputState(4, kInputPairing, unlink, &reported), S_OK);
  EXPECT_EQ(rig.mixer.GetLinkedPartnerIndex(kUnitCh, 5), -1);
}

TEST(CMixer, SwitchingAnInputOnTakesItFromOtherUnits) {
  MixerRig rig;
  const DWORD input0[2] = {0, 1};
  const DWORD on[2] = {1, 0};
  LONG reported = 0;
  // Two units may share an assignment. The input becomes exclusive only on switching on, where the
  // last one wins: 6 takes input 0 first, then 3 takes it away.
  for (DWORD unit : {3u, 6u}) rig.mixer.SetInputState(unit, kInputAssign, input0, &reported);
  rig.mixer.SetInputState(6, kInputSwitch, on, &reported);
  rig.mixer.SetInputState(3, kInputSwitch, on, &reported);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 3)->GetInputOn(), 1);
  EXPECT_EQ(rig.mixer.FindUnit(kUnitCh, 6)->GetInputOn(), 0);
}

TEST(CMixer, LockedLinksAreRefusedWithAMessage) {
  MixerRig rig;
  ASSERT_EQ(rig.mixer.SetUnitLocks(0, kLockLink, true), S_OK);
  // SetLink answers 0 for a refusal, and the owner gets the text to show. The lock was set for
  // unit 0 only.
  EXPECT_EQ(rig.mixer.SetLink(kUnitCh, 0, true), 0);
  ASSERT_EQ(rig.owner.messages.size(), 1u);
  EXPECT_EQ(rig.owner.messages[0], "This operation is locked.");
  EXPECT_EQ(rig.mixer.SetUnitLocks(99, kLockLink, true), E_INVALIDARG);
}

TEST(CMixer, ReleasingAnOutputOfTheMasterPairFreesTheMaster) {
  MixerRig rig;
  CMixerUnit* master = rig.mixer.FindUnit(kUnitMaster, 0);
  // The MASTER is a pair stored by its left output, so 2 stands for outputs 2 and 3. That is why
  // releasing 3 below frees it.
  master->SetOutput(2);
  ASSERT_EQ(master->GetOutput(), 2);
  EXPECT_EQ(rig.mixer.ReleaseOutput(3), 0);
  EXPECT_EQ(master->GetOutput(), -1);
  // An odd output is rounded down to the left one of its pair: 5 becomes 4. The master then holds
  // 4 and 5, so releasing 7 finds nothing to free and returns 1 instead of 0.
  rig.mixer.AssignMasterOutput(5);
  EXPECT_EQ(master->GetOutput(), 4);
  EXPECT_EQ(rig.mixer.ReleaseOutput(7), 1) << "the MASTER did not use output 7";
}

namespace {

// The bare engine with the same settings as a CH unit with device input 0 switched on: a
// track bus at unity and centre pan sent to a linked master pair on outputs 0 and 1.
std::vector<float> BareEngineOutput(const std::vector<float>& input) {
  // Declared first so that it outlives the engine and the buses, since locals are destroyed in
  // reverse order.
  mixertest::EngineClassRegistration registration;
  com::ComPtr<IMixEngine> engine;
  EXPECT_EQ(com::CreateInstance(CLSID_MixEngine, engine), S_OK);
  MixEngineConfig config = mixertest::HostFormat();
  engine->Initialize(&config);
  com::ComPtr<IMixBus> ch, left, right;
  engine->CreateBus(0, ch.Put());
  engine->CreateBus(4, left.Put());
  engine->CreateBus(4, right.Put());
  left->Link(right.Get(), 1, 0, nullptr, nullptr);
  left->SetFader(101, TRUE);
  // 63 is centre on this scale, so 0 and 126 put the two master buses hard left and hard right.
  left->SetPan2(0);
  right->SetPan2(126);
  left->SetOutput(0, TRUE);
  left->SetDirectOut(TRUE, TRUE);
  ch->SetFader(101, FALSE);
  ch->SetPan2(63);
  ch->SetSend(left.Get(), right.Get(), TRUE, FALSE);
  ch->SetInput(0, FALSE, FALSE);
  ch->SetInputOn(TRUE, FALSE);
  BlockBuffers buffers;
  buffers.inputs[0] = input;
  std::vector<float> out;
  // The test below also runs 20 blocks, so anything the engine carries from block to block has
  // advanced equally on both sides. Only the last block is returned.
  for (int block = 0; block < 20; ++block) engine->Process(&buffers.block);
  out = buffers.outputs[0];
  // The right output follows the left one in a single vector, so frame i of a side is at side *
  // kFrames + i.
  out.insert(out.end(), buffers.outputs[1].begin(), buffers.outputs[1].end());
  return out;
}

}  // namespace

TEST(CMixer, ChannelInputReachesTheMasterOutputsAtTheBareEngineLevel) {
  std::vector<float> input(mixertest::kFrames);
  // A sine with a period of about 63 frames also shows a block that is shifted in time, which a
  // constant input would hide.
  for (int i = 0; i < mixertest::kFrames; ++i) input[i] = 0.5f * std::sin(0.1f * i);
  const std::vector<float> expected = BareEngineOutput(input);

  MixerRig rig;
  const DWORD input0[2] = {0, 1};
  const DWORD on[2] = {1, 0};
  LONG reported = 0;
  ASSERT_EQ(rig.mixer.SetInputState(0, kInputAssign, input0, &reported), S_OK);
  ASSERT_EQ(rig.mixer.SetInputState(0, kInputSwitch, on, &reported), S_OK);
  BlockBuffers buffers;
  buffers.inputs[0] = input;
  for (int block = 0; block < 20; ++block) ASSERT_EQ(rig.mixer.ProcessBlock(&buffers.block), S_OK);

  // Two silent results would match each other as well, so the energy proves that a signal got
  // through.
  double energy = 0;
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < mixertest::kFrames; ++i) {
      const float got = buffers.outputs[side][i];
      EXPECT_NEAR(got, expected[side * mixertest::kFrames + i], 1e-5f) << side << "/" << i;
      energy += got * got;
    }
  EXPECT_GT(energy, 0.1) << "the input is heard";
  for (int side = 2; side < 8; ++side) EXPECT_EQ(buffers.outputs[side][5], 0.0f);
}

TEST(CMixer, ABlockWhileTheLockIsHeldIsSilentAndCounted) {
  MixerRig rig;
  BlockBuffers buffers;
  // The outputs start at 0.7, so zeros afterwards must have been written by the skipped block and
  // were not just left over.
  for (auto& out : buffers.outputs) out.assign(out.size(), 0.7f);
  {
    std::unique_lock held = rig.mixer.HoldLock();
    // The block runs on a second thread because the owner of a lock cannot compete with itself.
    // The join comes before the lock is released, so the attempt surely meets a held lock, and a
    // ProcessBlock that waited for it would hang here.
    std::thread audio([&] { EXPECT_EQ(rig.mixer.ProcessBlock(&buffers.block), S_FALSE); });
    audio.join();
  }
  EXPECT_EQ(rig.mixer.SkippedBlocks(), 1u);
  for (const auto& out : buffers.outputs) EXPECT_EQ(out[mixertest::kFrames - 1], 0.0f);
  EXPECT_EQ(rig.mixer.ProcessBlock(&buffers.block), S_OK) << "the next block mixes again";
  EXPECT_EQ(rig.mixer.SkippedBlocks(), 1u);
}
