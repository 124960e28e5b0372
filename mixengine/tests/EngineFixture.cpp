/*
 * Builds a configured engine and a ready-made routing for the engine tests. The checks are
 * non-fatal, because gtest's fatal ones cannot be used in a constructor or in a function that
 * returns a value; a failed step is recorded and the code carries on.
 */
#include "mixengine/tests/EngineFixture.h"

#include <gtest/gtest.h>

namespace mixtest {

com::ComPtr<IMixEngine> MakeEngine(int rate, int blockSize, int inputs, int outputs, int sources) {
  auto engine = com::MakeObject<mixengine::CMixEngine>();
  MixEngineConfig config;
  config.mask = kMixConfigRate | kMixConfigBlockSize | kMixConfigInputs | kMixConfigOutputs |
                kMixConfigSources | kMixConfigRampTime;
  config.sampleRate = rate;
  config.blockSize = static_cast<DWORD>(blockSize);
  config.inputCount = static_cast<DWORD>(inputs);
  config.outputCount = static_cast<DWORD>(outputs);
  config.sourceCount = static_cast<DWORD>(sources);
  config.rampTime = 331;
  EXPECT_EQ(engine->Initialize(&config), S_OK);
  // Rate and block size report their own results in the config, apart from what Initialize
  // returns.
  EXPECT_EQ(config.rateResult, S_OK);
  EXPECT_EQ(config.blockSizeResult, S_OK);
  return com::ComPtr<IMixEngine>(engine.Get());
}

com::ComPtr<IMixBus> MakeBus(IMixEngine* engine, DWORD type) {
  com::ComPtr<IMixBus> bus;
  EXPECT_EQ(engine->CreateBus(type, bus.Put()), S_OK);
  return bus;
}

TrackToMaster::TrackToMaster(IMixEngine* engine)
    : track(MakeBus(engine, 0)), masterLeft(MakeBus(engine, 4)), masterRight(MakeBus(engine, 4)) {
  // After the link, masterLeft alone is configured; masterRight gets no fader, pan or output call
  // here.
  EXPECT_EQ(masterLeft->Link(masterRight.Get(), 0, 0, nullptr, nullptr), S_OK);
  EXPECT_EQ(masterLeft->SetFader(101, TRUE), S_OK);
  EXPECT_EQ(masterLeft->SetPan(63), S_OK);
  EXPECT_EQ(masterLeft->SetOutput(0, TRUE), S_OK);
  EXPECT_EQ(masterLeft->SetDirectOut(TRUE, TRUE), S_OK);
  EXPECT_EQ(track->SetFader(101, FALSE), S_OK);
  EXPECT_EQ(track->SetPan2(63), S_OK);
  EXPECT_EQ(track->SetSend(masterLeft.Get(), masterRight.Get(), TRUE, FALSE), S_OK);
}

} // namespace mixtest
