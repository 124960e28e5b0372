// The song's audio channels over a mixer plug-in: each input read as a channel, and a state
// set on an input read back at once.
#include "app/MixerChannels.h"
#include "engine/audio/CAudioMixerConnection.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace app {
namespace {

/// A mixer whose inputs are a table of four words each; an assignment (code 1 in the low bits)
/// moves the input, a pairing (code 4) sets its stereo link.
class TableMixer final : public IAudioMixerProcess {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetVersion(DWORD version[3]) override {
    version[0] = 0x1000000;
    version[1] = static_cast<DWORD>(-1);
    version[2] = 0;
    return S_OK;
  }
  HRESULT GetInfo(AudioMixerInfo* info) override {
    *info = {1, nullptr, 3, static_cast<DWORD>(inputs.size())};
    return S_OK;
  }
  HRESULT SetInputState(DWORD input, DWORD selector, const DWORD record[2]) override {
    if (input >= inputs.size()) return E_INVALIDARG;
    if ((selector & 0xFF) == 1) inputs[input][0] = record[0], inputs[input][1] = record[1];
    if ((selector & 0xFF) == 4) inputs[input][3] = record[0];
    return S_OK;
  }
  HRESULT GetInputInfo(DWORD input, DWORD info[4]) override {
    if (input >= inputs.size()) return E_INVALIDARG;
    for (int w = 0; w < 4; ++w) info[w] = inputs[input][w];
    return S_OK;
  }
  HRESULT SetInputValue(DWORD, DWORD) override { return S_OK; }
  HRESULT Activate() override { return S_OK; }
  HRESULT SetFormat(const DWORD*) override { return S_OK; }
  HRESULT Process(void*) override { return S_OK; }
  HRESULT Start() override { return S_OK; }
  HRESULT Stop() override { return S_OK; }

  std::vector<std::array<DWORD, 4>> inputs;
};

class OneMixer final : public audioengine::IMixerSource {
 public:
  explicit OneMixer(IAudioMixerProcess* mixer) : m_mixer(mixer) {}
  IAudioMixerProcess* CurrentMixer() override { return m_mixer; }
  std::string CurrentClsid() override { return {}; }
  IAudioMixerProcess* OpenDefault() override { return m_mixer; }
  bool CloseCurrent() override { return true; }
  IAudioMixerProcess* Open(const std::string&) override { return m_mixer; }

 private:
  IAudioMixerProcess* m_mixer;
};

TEST(MixerChannels, EachInputIsAChannelAndAStateSetIsReadBackAtOnce) {
  TableMixer mixer;
  // Input 0 records alone from physical input 2, input 1 from the pair 0/1; both are linked to
  // stereo, as connecting links every input.
  mixer.inputs = {{2, 1, 1, 1}, {0, 2, 1, 1}};
  OneMixer source(&mixer);
  audioengine::CAudioMixerConnection connection(source, {});
  ASSERT_EQ(connection.Connect({}), 1);
  const std::vector<views::AudioSetupChannel> expected = {{2, 0, 1}, {0, views::kAudioInputInPair, 1}};
  EXPECT_EQ(MixerChannels(connection), expected);

  EXPECT_TRUE(SetMixerInputState(connection, 0, views::kAudioInputAssign, 4, 2));
  EXPECT_TRUE(SetMixerInputState(connection, 0, views::kAudioInputMode, 0, 4));
  const views::AudioSetupChannel moved{4, views::kAudioInputInPair, 0};
  EXPECT_EQ(MixerChannels(connection).front(), moved);
  EXPECT_FALSE(SetMixerInputState(connection, 5, views::kAudioInputAssign, 0, 1)) << "no such input";
}

TEST(MixerChannels, WithoutAMixerThereAreNoChannelsAndNothingIsSet) {
  OneMixer source(nullptr);
  audioengine::CAudioMixerConnection connection(source, {});
  EXPECT_TRUE(MixerChannels(connection).empty());
  EXPECT_FALSE(SetMixerInputState(connection, 0, views::kAudioInputAssign, 0, 1));
}

} // namespace
} // namespace app
