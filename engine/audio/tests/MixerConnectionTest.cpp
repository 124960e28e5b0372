// The song's mixer connection against a recording mixer plug-in.
#include "engine/audio/CAudioMixerConnection.h"
#include "engine/audio/tests/EngineRig.h"

#include <gtest/gtest.h>

#include <map>

namespace audioengine::testing {
namespace {

/// A mixer that records its format and the input states it is given.
class RecordingMixer final : public IAudioMixerProcess {
 public:
  // The initializers of the two vectors read the parameter, which hides the member of the same
  // name. Both vectors are sized once here, so a test that later raises the count must resize them
  // too. An input starts switched on and unlinked.
  explicit RecordingMixer(DWORD inputs) : inputs(inputs), linked(inputs, 0), on(inputs, 1) {}
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetVersion(DWORD version[3]) override {
    version[0] = 0x1000000;
    version[1] = 0xFFFFFFFF;
    version[2] = 0;
    return S_OK;
  }
  HRESULT GetInfo(AudioMixerInfo* info) override {
    *info = AudioMixerInfo{1, nullptr, 3, inputs};
    return S_OK;
  }
  // Keeps the first two words of the record beside the input and selector, so a test can compare
  // whole calls. Selector 2 also stores the on state, and selector 4 the link state, which
  // GetInputInfo then reports back to the connection.
  HRESULT SetInputState(DWORD input, DWORD selector, const DWORD* record) override {
    calls.push_back({input, selector, record[0], record[1]});
    if (selector == 2) on[input] = record[0];
    // The mask drops the top bit, so 0x80000004 and plain 4 both count as a link request.
    if ((selector & 0x7FFFFFFF) == 4) {
      linked[input] = 1;
      // Linking an even input marks its odd partner too: input 2 gives 2 | 1 = 3. An odd input
      // maps to itself, and with three inputs the missing partner of input 2 is skipped, which
      // keeps the write inside the vector.
      if ((input | 1) < inputs) linked[input | 1] = 1;
    }
    return S_OK;
  }
  HRESULT GetInputInfo(DWORD input, DWORD info[4]) override {
    if (input >= inputs) return E_INVALIDARG;
    info[0] = input;
    info[1] = 1;
    info[2] = on[input];
    info[3] = linked[input];
    return S_OK;
  }
  HRESULT SetInputValue(DWORD, DWORD) override { return S_OK; }
  HRESULT Activate() override {
    ++activations;
    return S_OK;
  }
  // Copies exactly 11 words, so the caller's block must be at least that long.
  HRESULT SetFormat(const DWORD* words) override {
    format.assign(words, words + 11);
    return S_OK;
  }
  HRESULT Process(void*) override { return S_OK; }
  HRESULT Start() override { return S_OK; }
  HRESULT Stop() override { return S_OK; }

  DWORD inputs;
  std::vector<DWORD> linked, on;
  std::vector<std::vector<DWORD>> calls;
  std::vector<DWORD> format;
  int activations = 0;
};

// Hands out plain pointers to mixers that live in the test body. An empty current name means that
// no mixer is open, and CloseCurrent returns to that state without touching the registrations.
class Source final : public IMixerSource {
 public:
  std::map<std::string, RecordingMixer*> registered;
  std::string current;
  int closes = 0;
  IAudioMixerProcess* CurrentMixer() override { return current.empty() ? nullptr : registered[current]; }
  std::string CurrentClsid() override { return current; }
  // Takes the first key in map order, so "{A}" is the default when "{B}" is registered as well. At
  // least one mixer must be registered, because begin() of an empty map cannot be dereferenced.
  IAudioMixerProcess* OpenDefault() override {
    current = registered.begin()->first;
    return registered[current];
  }
  bool CloseCurrent() override {
    ++closes;
    current.clear();
    return true;
  }
  IAudioMixerProcess* Open(const std::string& clsid) override {
    // The lookup goes through count() because operator[] would add a null mixer under an unknown
    // name.
    if (!registered.count(clsid)) return nullptr;
    current = clsid;
    return registered[clsid];
  }
};

// The defaulted equality lets a test compare the whole list of posts, which checks their number
// and order along with their values.
struct Posted {
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  bool operator==(const Posted&) const = default;
};

TEST(AudioMixerConnection, ConnectSendsTheFormatAndLinksEveryInput) {
  RecordingMixer mixer(4);
  Source source;
  source.registered["{A}"] = &mixer;
  CAudioMixerConnection connection(source, nullptr);
  ASSERT_EQ(connection.Connect({48000, 512, 6, 2}), 1);
  // After the leading 31, each of the four Connect values is followed by a zero word; a further 2
  // and 0 complete the 11 words.
  EXPECT_EQ(mixer.format, (std::vector<DWORD>{31, 48000, 0, 512, 0, 6, 0, 2, 0, 2, 0}));
  EXPECT_EQ(mixer.activations, 1);
  ASSERT_EQ(mixer.calls.size(), 4u);
  // All four inputs are expected to get a call, although the mixer marks input 1 as linked as soon
  // as input 0 is. A connection that reread the link state between calls and skipped linked inputs
  // would fail here.
  for (DWORD i = 0; i < 4; ++i) EXPECT_EQ(mixer.calls[i], (std::vector<DWORD>{i, 0x80000004, 1, 1}));
  EXPECT_EQ(connection.InputCount(), 4u);
}

TEST(AudioMixerConnection, InputChangesPostAndReplaceTheEngineBuffers) {
  RecordingMixer mixer(4);
  Source source;
  source.registered["{A}"] = &mixer;
  std::vector<Posted> posted;
  CAudioMixerConnection connection(source, [&](auto m, auto w, auto l) { posted.push_back({m, w, l}); });
  ASSERT_EQ(connection.Connect({}), 1);
  EngineRig rig(2);
  // The mixer grows from 4 to 6 inputs behind the connection's back. GetInputInfo checks an index
  // only against this count, so both vectors must grow with it; the new inputs are on and
  // unlinked.
  mixer.inputs = 6;
  mixer.linked.resize(6);
  mixer.on.resize(6, 1);
  EXPECT_EQ(connection.OnAudioInputsChanged(1, 0, rig.engine.get()), S_OK);
  EXPECT_EQ(rig.engine->ChannelCount(), 6u);
  EXPECT_EQ(connection.OnAudioInputsChanged(2, 3, rig.engine.get()), S_OK);
  EXPECT_EQ(connection.RefreshAudioInput(6), E_FAIL) << "index not below the count";
  // Exactly two posts are expected, so this also shows that the refused refresh of input 6 posted
  // nothing.
  EXPECT_EQ(posted, (std::vector<Posted>{{1256, static_cast<std::uintptr_t>(-1), 0}, {1257, 1, 3}}));
}

TEST(AudioMixerConnection, SelectingAMixerPostsAndTheCurrentOneDoesNothing) {
  RecordingMixer first(2), second(2);
  Source source;
  source.registered["{A}"] = &first;
  source.registered["{B}"] = &second;
  std::vector<Posted> posted;
  CAudioMixerConnection connection(source, [&](auto m, auto w, auto l) { posted.push_back({m, w, l}); });
  ASSERT_EQ(connection.Connect({}), 1);
  EXPECT_EQ(connection.SelectAudioMixer("{A}", {}), 1);
  EXPECT_EQ(source.closes, 0);
  EXPECT_TRUE(posted.empty()) << "the current mixer: nothing happens";
  EXPECT_EQ(connection.SelectAudioMixer("{B}", {}), 1);
  EXPECT_EQ(connection.Mixer(), &second);
  EXPECT_EQ(second.activations, 1);
  EXPECT_EQ(posted, (std::vector<Posted>{{1258, 0, 0}}));
  EXPECT_EQ(connection.SelectAudioMixer("", {}), 0);
}

TEST(AudioMixerConnection, StereoWaveLinksItsInputPairMonoDoesNot) {
  RecordingMixer mixer(4);
  mixer.linked.assign(4, 1);  // Connect links nothing more
  Source source;
  source.registered["{A}"] = &mixer;
  CAudioMixerConnection connection(source, nullptr);
  ASSERT_EQ(connection.Connect({}), 1);
  // Clears the links and the recorded calls after Connect, so that whatever is recorded from here
  // on comes from LinkForWave.
  mixer.linked.assign(4, 0);
  mixer.calls.clear();
  EngineRig rig;  // for its folder
  WriteWave(rig.folder / "mono.wav", 1, 44100, std::vector<std::int16_t>(100, 1));
  // Samples are interleaved, so 200 of them in stereo last 100 frames, as long as the mono file.
  WriteWave(rig.folder / "stereo.wav", 2, 44100, std::vector<std::int16_t>(200, 1));
  EXPECT_EQ(connection.LinkForWave(rig.folder / "mono.wav", 4, 1, 3), 0);
  EXPECT_TRUE(mixer.calls.empty()) << "a mono wave never changes the links";
  EXPECT_EQ(connection.LinkForWave(rig.folder / "stereo.wav", 1, 1, 3), 0) << "not an audio track";
  EXPECT_EQ(connection.LinkForWave(rig.folder / "stereo.wav", 4, 1, 3), 1);
  // Input 3 belongs to the pair 2 and 3, so the call goes to input 2. The second record word is 4
  // here, where Connect sends 1.
  EXPECT_EQ(mixer.calls, (std::vector<std::vector<DWORD>>{{2, 0x80000004, 1, 4}})) << "the pair's even input";
}

TEST(AudioMixerConnection, InputsSwitchOffAroundAMixdownAndBack) {
  RecordingMixer mixer(3);
  // Input 1 is off from the start, so switching everything on afterwards would not pass: the
  // connection has to bring back the state each input had before the mixdown.
  mixer.on = {1, 0, 1};
  Source source;
  source.registered["{A}"] = &mixer;
  CAudioMixerConnection connection(source, nullptr);
  ASSERT_EQ(connection.Connect({}), 1);
  ASSERT_EQ(connection.EnableAudioInputs(false), 1);
  EXPECT_EQ(mixer.on, (std::vector<DWORD>{0, 0, 0}));
  ASSERT_EQ(connection.EnableAudioInputs(true), 1);
  EXPECT_EQ(mixer.on, (std::vector<DWORD>{1, 0, 1}));
}

} // namespace
} // namespace audioengine::testing
