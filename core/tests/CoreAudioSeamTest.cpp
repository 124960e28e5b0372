// The core object and its audio device: made through the factory, forwarded to, released with
// the core; without one every ICoreAudio call answers E_FAIL.
#include "core/CVelmoCoreMain.h"
#include "core/tests/FakeAudioDevice.h"

#include <gtest/gtest.h>

namespace {

using core::CVelmoCoreMain;
using core::testing::FakeAudioDevice;

TEST(CVelmoCoreMain, WithoutAudioDeviceEveryAudioCallFails) {
  com::ComPtr<CVelmoCoreMain> coreMain = com::MakeObject<CVelmoCoreMain>(core::CoreServices{});
  EXPECT_FALSE(coreMain->HasAudioDevice());
  // A value to recognise afterwards: a failing call must leave the caller's variable alone, so 7
  // has to survive.
  LONG count = 7;
  EXPECT_EQ(coreMain->GetDeviceCount(1, &count), E_FAIL);
  EXPECT_EQ(count, 7);
  core::CoreStreamPosition position;
  EXPECT_EQ(coreMain->GetStreamPosition(&position), E_FAIL);
  EXPECT_EQ(coreMain->FreeEffectList(), E_FAIL);
}

TEST(CVelmoCoreMain, FailedFactoryLeavesNoAudioDevice) {
  core::CoreServices services;
  services.audioDevice = [](ICoreAudio** device) -> HRESULT {
    *device = nullptr;
    return E_OUTOFMEMORY;
  };
  com::ComPtr<CVelmoCoreMain> coreMain = com::MakeObject<CVelmoCoreMain>(services);
  EXPECT_FALSE(coreMain->HasAudioDevice());
  // The factory's E_OUTOFMEMORY does not stop the core from being made. It shows up only here, as
  // the general E_FAIL of a core without a device.
  EXPECT_EQ(coreMain->Start(), E_FAIL);
}

TEST(CVelmoCoreMain, AudioCallsGoToTheDeviceWhichLivesAsLongAsTheCore) {
  // The fake keeps its state in statics, so it is reset first; otherwise an earlier test could
  // change the count of living devices.
  FakeAudioDevice::Reset();
  core::CoreServices services;
  services.audioDevice = &FakeAudioDevice::Create;
  com::ComPtr<CVelmoCoreMain> coreMain = com::MakeObject<CVelmoCoreMain>(services);
  ASSERT_TRUE(coreMain->HasAudioDevice());
  EXPECT_EQ(FakeAudioDevice::Alive(), 1);

  LONG count = 0;
  EXPECT_EQ(coreMain->GetDeviceCount(4, &count), S_OK);
  EXPECT_EQ(count, 4) << "the fake answers the list type as its count";
  // E_INVALIDARG differs from the E_FAIL of a core without a device, which proves that the call
  // got through and its result came back unchanged.
  EXPECT_EQ(coreMain->SetSampleRate(88200), E_INVALIDARG) << "the device's own result";

  com::ComPtr<ICoreAudio> audio;
  ASSERT_EQ(coreMain->QueryInterface(IID_ICoreAudio, audio.PutVoid()), S_OK);
  EXPECT_EQ(audio->GetDeviceCount(1, &count), S_OK);
  EXPECT_EQ(count, 1);
  com::ComPtr<ICoreMain> coreMainInterface;
  // Going from the audio interface back to ICoreMain must lead to the same object, not to the
  // device behind it.
  ASSERT_EQ(audio->QueryInterface(IID_ICoreMain, coreMainInterface.PutVoid()), S_OK);
  EXPECT_EQ(static_cast<ICoreMain*>(coreMain.Get()), coreMainInterface.Get());

  // Each of these pointers holds a reference to the core. All three have to go before the core,
  // and with it the device, can be destroyed.
  audio = nullptr;
  coreMainInterface = nullptr;
  coreMain = nullptr;
  EXPECT_EQ(FakeAudioDevice::Alive(), 0) << "the core released its device";
}

} // namespace
