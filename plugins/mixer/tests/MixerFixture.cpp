/*
 * Builds a working mixer, and the sample buffers it processes, for the mixer tests. A MixerRig
 * serves the engine class, creates an engine against its fake owner, hands it the host format and
 * then sets it up, in that order. BlockBuffers and HostBlock allocate their samples first and then
 * point raw records at them. A copy of either would therefore still refer to the original's
 * memory.
 */
#include "plugins/mixer/tests/MixerFixture.h"

#include "mixengine/CMixEngine.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mixertest {

int FakeMixerOwner::FindEffect(const GUID& classId) const {
  auto it = std::find(effects.begin(), effects.end(), classId);
  return it == effects.end() ? -1 : static_cast<int>(it - effects.begin());
}

EngineClassRegistration::EngineClassRegistration() {
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<mixengine::CMixEngine>();
  EXPECT_EQ(CoRegisterClassObject(CLSID_MixEngine, factory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &m_cookie),
            S_OK);
}

EngineClassRegistration::~EngineClassRegistration() { CoRevokeClassObject(m_cookie); }

MixEngineConfig HostFormat(DWORD inputs, DWORD outputs) {
  MixEngineConfig config;
  // One flag is set for each of the five values filled in below.
  config.mask = kMixConfigRate | kMixConfigBlockSize | kMixConfigInputs | kMixConfigOutputs |
                kMixConfigSources;
  config.sampleRate = kRate;
  config.blockSize = kFrames;
  config.inputCount = inputs;
  config.outputCount = outputs;
  config.sourceCount = 2;
  return config;
}

MixerRig::MixerRig(int chUnits) {
  // The unit count must be in the owner before CreateEngine receives it. The registration is the
  // rig's first member, so the class is served before the mixer exists and is revoked after the
  // mixer is gone.
  owner.inputUnits = chUnits;
  EXPECT_EQ(mixer.CreateEngine(owner), S_OK);
  MixEngineConfig config = HostFormat();
  EXPECT_EQ(mixer.InitializeEngine(&config), S_OK);
  EXPECT_EQ(mixer.Setup(), S_OK);
}

BlockBuffers::BlockBuffers()
    : inputs(8, std::vector<float>(kFrames, 0.0f)), outputs(8, std::vector<float>(kFrames, 0.0f)) {
  // push_back can move the pointer arrays, so the block takes their data() after both loops.
  for (auto& b : inputs) inputPointers.push_back(b.data());
  for (auto& b : outputs) outputPointers.push_back(b.data());
  block.inputCount = 8;
  block.inputs = inputPointers.data();
  block.outputCount = 8;
  block.outputs = outputPointers.data();
}

HostBlock::HostBlock(std::size_t channelCount, float level)
    : channels(channelCount, std::vector<float>(kFrames, level)), records(channelCount) {
  for (std::size_t i = 0; i < channelCount; ++i) records[i].buffer = channels[i].data();
  record.inputCount = buffers.inputPointers.size();
  record.inputs = buffers.inputPointers.data();
  record.outputCount = buffers.outputPointers.size();
  record.outputs = buffers.outputPointers.data();
  record.channelCount = records.size();
  record.channels = records.data();
}

}  // namespace mixertest
