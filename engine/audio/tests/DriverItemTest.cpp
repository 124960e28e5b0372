// The driver choice on a device core whose lists and probes the test sets, and on the real
// device core with the offline device.
#include "engine/audio/CAudioDriverItem.h"

#include "engine/audio/tests/ListedAudio.h"

#include "core/audio/tests/DeviceFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace audioengine {
namespace {

using testing::ListedAudio;

TEST(NormalizeSampleRate, KeepsTheEightRatesOnly) {
  for (std::uint32_t rate : {11025u, 22050u, 44100u, 88200u, 32000u, 48000u, 64000u, 96000u})
    EXPECT_EQ(NormalizeSampleRate(rate), rate);
  // 44101 shows that a near miss is not matched to its neighbour by distance: whatever is not in
  // the list becomes 44100.
  for (std::uint32_t rate : {0u, 8000u, 44101u, 192000u}) EXPECT_EQ(NormalizeSampleRate(rate), 44100u);
}

TEST(CAudioDevSettings, MasksStartWithTheFirstPair) {
  CAudioDevSettings s;
  s.asioInChannels = 1;
  s.asioOutChannels = 40;
  s.ResetMasks();
  // A single channel makes no pair, so its one mask word stays 0.
  EXPECT_EQ(s.inMask, std::vector<DWORD>({0}));
  // Forty channels need two 32-bit words. The value 3 sets bits 0 and 1, the first pair, and the
  // second word stays 0.
  EXPECT_EQ(s.outMask, std::vector<DWORD>({3, 0}));
  s.FreeChannelBuffers();
  EXPECT_TRUE(s.outMask.empty());
  EXPECT_EQ(s.outWordCount, 2u) << "counts stay";
}

TEST(CAudioDriverItem, MissingAsioDriverFallsToTheFirstThatAnswers) {
  auto audio = com::MakeObject<ListedAudio>();
  // The saved name is in neither entry, and Broken does not answer its probe, so the search ends
  // at index 1.
  audio->lists[0] = {{"Broken", false}, {"Second", true, 0, 4, 8}};
  CAudioDevSettings saved;
  saved.mode = 0;
  saved.asioDevice = "Uninstalled";
  CAudioDriverItem item(audio.Get(), &saved);
  ASSERT_EQ(item.OpenDevice(true), 1);
  EXPECT_EQ(item.Settings().mode, 0);
  EXPECT_EQ(item.Settings().asioDevice, "Second");
  EXPECT_EQ(item.Settings().asioOutChannels, 8);
  EXPECT_EQ(item.Settings().outMask, std::vector<DWORD>({3}));
  // Applying selects the device first, then sets its parameter, and switches the mode last.
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"select 0 1 2", "param 0 1", "mode 0"}));
}

TEST(CAudioDriverItem, SavedNamesAreFoundIgnoringCaseAndAnInputWithoutSharedRateIsDropped) {
  auto audio = com::MakeObject<ListedAudio>();
  // The last number of each entry is a set of rate bits. Speakers has 4 and Mic has 32; 4 & 32 is
  // 0, so the two share no rate.
  audio->lists[4] = {{"Quiet", true, 0}, {"Speakers", true, 4}};
  audio->lists[1] = {{"Mic", true, 32}};
  CAudioDevSettings saved;
  saved.mmeOutDevice = "SPEAKERS";
  saved.mmeInDevice = "mic";
  CAudioDriverItem item(audio.Get(), &saved);
  ASSERT_EQ(item.OpenDevice(true), 1);
  EXPECT_EQ(item.OutputIndex(), 1);
  EXPECT_EQ(item.InputIndex(), -1) << "48 kHz only against a 44.1 kHz output";
  EXPECT_FALSE(item.Settings().waveInEnabled);
  // The dropped input is still passed on, as index -1, so the core is told that there is none.
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"select 4 1 2", "select 1 -1 0", "param 1 1", "mode 1"}));
}

TEST(CAudioDriverItem, MmeFallsToWdmThenAsio) {
  auto audio = com::MakeObject<ListedAudio>();
  // The wave lists stay empty, so the only device to be found is in list 0, and the mode ends as
  // 0.
  audio->lists[0] = {{"Low latency", true, 0, 2, 2}};
  CAudioDriverItem item(audio.Get());
  // With false the item only chooses; the empty call list shows that the core was not touched.
  ASSERT_EQ(item.OpenDevice(false), 1);
  EXPECT_EQ(item.Settings().mode, 0);
  EXPECT_TRUE(audio->calls.empty()) << "nothing applied";
}

TEST(CAudioDriverItem, NoWorkingDeviceInAnyFamilyGivesZeroAndNoDevice) {
  auto audio = com::MakeObject<ListedAudio>();
  audio->lists[0] = {{"Dead", false}};
  // Mute answers its probe but offers no rate at all, which rules it out just as a failed probe
  // rules out Dead.
  audio->lists[4] = {{"Mute", true, 0}};
  CAudioDriverItem item(audio.Get());
  EXPECT_EQ(item.OpenDevice(true), 0);
  EXPECT_FALSE(item.DeviceAvailable());
  EXPECT_EQ(item.OpenDevice(true), 0) << "stays without a device";
}

class RealCoreDriverItem : public core::audio::testing::DeviceFixture {};

TEST_F(RealCoreDriverItem, OpensTheOfflineDeviceWithApply) {
  CAudioDevSettings saved;
  saved.mmeOutDevice = ::audio::kOfflineDeviceName;
  saved.waveInEnabled = false;
  // A value set here and read back from the core below, which shows that applying hands over the
  // buffer settings as well as the device.
  saved.preOutputSamples = 2240;
  CAudioDriverItem item(m_device.Get(), &saved);
  ASSERT_EQ(item.OpenDevice(true), 1);
  EXPECT_EQ(item.Settings().mode, 1);
  EXPECT_EQ(item.Settings().mmeOutDevice, ::audio::kOfflineDeviceName);
  core::CoreWaveBufferSettings buffers;
  ASSERT_EQ(m_device->GetDeviceParam(1, 0, &buffers, 0), S_OK);
  EXPECT_EQ(buffers.preOutputSamples, 2240);
  Connect();
  core::CoreOpenFormat format;
  EXPECT_EQ(m_device->Open(&format), S_OK) << "the chosen configuration opens";
}

} // namespace
} // namespace audioengine
