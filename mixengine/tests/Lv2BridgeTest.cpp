// The LV2 bridge module: registration of the installed plug-ins as effect classes, and a
// plug-in from a Debian package (the simple amplifier of swh-lv2) running as an insert.
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/tests/EngineFixture.h"
#include "platform/dmo/EffectParameters.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/com/ComRuntime.h"
#include "platform/storage/MemoryStream.h"
#include "mixengine/tests/SystemLv2Bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using lv2bridge::testing::kAmpUri;

// A new insert of `clsid` on `bus`; `result` tells how it was made.
com::ComPtr<IMixInsert> AddInsert(IMixBus& bus, const CLSID& clsid, MixInsertResult& result) {
  // Operation and position keep the descriptor's defaults. A failed edit is recorded without
  // stopping the test, so callers check the returned pointer before using it.
  MixInsertDescriptor d;
  d.clsid = &clsid;
  d.results = &result;
  EXPECT_EQ(bus.EditInserts(&d), S_OK) << std::hex << result.status;
  return com::ComPtr<IMixInsert>::Attach(result.insert);
}

// The bridge module, loaded with the system plug-in folder as LV2_PATH.
class Lv2Bridge : public ::testing::Test {
 protected:
  // A skip or a fatal failure here keeps the test body from running, so the bodies can rely on a
  // loaded module. Loading does not register anything; each test calls Register itself.
  void SetUp() override {
    if (!lv2bridge::testing::HasSystemAmp()) GTEST_SKIP() << lv2bridge::testing::kNoSystemAmp;
    ASSERT_EQ(m_bridge.Load(), "");
  }

  // Declared before the bridge, so the test home exists before the module is loaded and outlasts
  // it.
  registry::testing::TestHome m_home;
  lv2bridge::testing::BridgeModule m_bridge;
};

} // namespace

// Calls ClassIdForUri directly, without the fixture or a loaded module. The literal pins the
// mapping: registry keys are built from this id, so a changed derivation would leave existing
// registrations under keys that nobody looks up.
TEST(Lv2ClassId, IsTheNameBasedUuidOfTheUri) {
  // uuid5(NAMESPACE_URL, uri), as Python's uuid module computes it.
  EXPECT_EQ(com::GuidToString(lv2bridge::ClassIdForUri(kAmpUri)),
            "{98FB3B8B-9AE9-5EE4-BE50-BC266EB177E7}");
}

TEST_F(Lv2Bridge, RegistersEachPluginAsAnEffectClassAndUnregistersThem) {
  ASSERT_EQ(m_bridge.Register(), S_OK);
  const std::string id = com::GuidToString(lv2bridge::ClassIdForUri(kAmpUri));
  // Registration writes to two places: the COM class under the current user and the effect's entry
  // under the local machine. Both are read here and both must be gone at the end.
  const std::string key = "Software\\Classes\\CLSID\\" + id;
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key + "\\InprocServer32", ""), m_bridge.Path());
  EXPECT_EQ(registry::ReadString(HKEY_CURRENT_USER, key, "LV2 URI"), kAmpUri);
  EXPECT_EQ(registry::ReadString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\FX\\" + id, ""),
            "Simple amplifier");
  ASSERT_EQ(m_bridge.Register(), S_OK) << "registering twice is fine";
  // One Unregister undoes two Register calls, so registrations are not counted.
  ASSERT_EQ(m_bridge.Unregister(), S_OK);
  EXPECT_FALSE(registry::KeyExists(HKEY_CURRENT_USER, key));
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Corvane\\FX\\" + id));
}

TEST_F(Lv2Bridge, AmplifierInsertScalesTheSignalAsItsGainSays) {
  ASSERT_EQ(m_bridge.Register(), S_OK);
  constexpr int kFrames = 256;
  auto engine = mixtest::MakeEngine(44100, kFrames);
  mixtest::TrackToMaster mix(engine.Get());
  ASSERT_EQ(mix.track->SetPan2(0), S_OK);  // all to the left side at unity
  MixInsertResult result;
  com::ComPtr<IMixInsert> insert = AddInsert(*mix.track, lv2bridge::ClassIdForUri(kAmpUri), result);
  ASSERT_TRUE(insert);
  EXPECT_EQ(result.status, 0) << "float mono, as the bus";
  com::ComPtr<IEffectParameters> params;
  // The parameters belong to the effect object inside the insert and are reached through it. A
  // change therefore acts on the running instance, with no need to insert it again.
  ASSERT_EQ(insert->QueryEffectInterface(IID_IEffectParameters, params.PutVoid()), S_OK);
  DWORD count = 0;
  ASSERT_EQ(params->GetParamCount(&count), S_OK);
  ASSERT_EQ(count, 1u);
  EffectParamInfo info{};
  ASSERT_EQ(params->GetParamInfo(0, &info), S_OK);
  EXPECT_EQ(info.minimum, -70.0f);
  EXPECT_EQ(info.maximum, 70.0f);

  struct Case {
    float gainDb;
  };
  // As factors these are 1, about 0.5, about 3.98 and about 0.0003. The last is the lowest gain
  // the effect allows.
  for (const Case c : {Case{0.0f}, Case{-6.0206f}, Case{12.0f}, Case{-70.0f}}) {
    SCOPED_TRACE(c.gainDb);
    ASSERT_EQ(params->SetParam(0, c.gainDb), S_OK);
    std::vector<float> track(kFrames);
    // An amplitude of 0.25 leaves room for the +12 dB case, whose peak is about 0.995.
    for (int i = 0; i < kFrames; ++i) track[i] = 0.25f * std::sin(0.07f * i);
    // The engine gets a writable pointer to `track`, so the comparison uses an untouched copy.
    const std::vector<float> input = track;
    mixtest::Buffers out(2, kFrames);
    mixtest::Block block;
    block.SetTracks({track.data()});
    block.SetOutputs(out);
    ASSERT_EQ(engine->Process(&block.record), S_OK);
    const float gain = std::pow(10.0f, c.gainDb / 20.0f);
    // Steps of 17 compare 16 frames, from 0 to the last one, 255. Frame 17 must already have the
    // full new gain, so a slow glide from the previous case's value would fail.
    for (int i = 0; i < kFrames; i += 17) ASSERT_NEAR(out.data[0][i], gain * input[i], 1e-5f) << i;
  }
}

TEST_F(Lv2Bridge, EffectStateKeepsControlInputsByPortSymbol) {
  ASSERT_EQ(m_bridge.Register(), S_OK);
  const CLSID amp = lv2bridge::ClassIdForUri(kAmpUri);
  com::ComPtr<IPersistStream> state;
  // The effect is created through COM without an engine, so its state can be saved and loaded
  // outside an insert chain.
  ASSERT_EQ(CoCreateInstance(amp, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream, state.PutVoid()), S_OK);
  com::ComPtr<IEffectParameters> params;
  ASSERT_EQ(state->QueryInterface(IID_IEffectParameters, params.PutVoid()), S_OK);
  CLSID id{};
  ASSERT_EQ(state->GetClassID(&id), S_OK);
  EXPECT_EQ(id, amp);
  // S_FALSE means unchanged since creation or the last save; SetParam turns it to S_OK.
  EXPECT_EQ(state->IsDirty(), S_FALSE);
  ASSERT_EQ(params->SetParam(0, -12.5f), S_OK);
  EXPECT_EQ(state->IsDirty(), S_OK);

  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  // TRUE asks Save to clear the changed mark, which the next check relies on.
  ASSERT_EQ(state->Save(stream.Get(), TRUE), S_OK);
  EXPECT_EQ(state->IsDirty(), S_FALSE);
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(storage::ReadWholeStream(stream.Get(), bytes), S_OK);
  ULONGLONG size = 0;
  ASSERT_EQ(state->GetSizeMax(&size), S_OK);
  // The announced maximum is the exact size here, not just an upper bound.
  EXPECT_EQ(size, bytes.size());
  // count 1, the symbol "gain", the value.
  ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 4);
  // The symbol starts at byte 6, after the 4-byte count and its own 2-byte length, and ends before
  // byte 10, where the value begins.
  EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 10), "gain");

  // The two damaged states promise more than they hold: 200 entries in a stream of six bytes, and
  // a symbol of 65535 characters with one present. Load must fail on them without touching the
  // gain, while an unknown symbol is skipped along with its value and counts as success.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    HRESULT result;
    float gain;
  } cases[] = {
      {"the saved state", bytes, S_OK, -12.5f},
      {"an unknown symbol is passed over", {1, 0, 0, 0, 3, 0, 'x', 'y', 'z', 0, 0, 0x80, 0x3F}, S_OK, 0.0f},
      {"a count past the end", {200, 0, 0, 0, 4, 0}, E_FAIL, 0.0f},
      {"a symbol length past the end", {1, 0, 0, 0, 0xFF, 0xFF, 'g'}, E_FAIL, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the gain back to 0, or the -12.5 loaded by the first case would carry over into the
    // later ones, which expect 0 as proof that Load changed nothing.
    ASSERT_EQ(params->SetParam(0, 0.0f), S_OK);
    com::ComPtr<IStream> in;
    ASSERT_EQ(storage::CreateMemoryStream(c.bytes, in.Put()), S_OK);
    EXPECT_EQ(state->Load(in.Get()), c.result);
    // 99 lies outside the gain's range of -70 to 70, so it stands out if GetParam writes nothing.
    float gain = 99.0f;
    params->GetParam(0, &gain);
    EXPECT_FLOAT_EQ(gain, c.gain);
  }
}

// Reverbs from Debian's LV2 packages as the insert of the stereo master: what comes out is what
// an outside LV2 host (lv2apply of lilv-utils) makes of the same signal. The plate reverb has
// one input and two outputs (it hears the mean of the master's sides, equal here); the other
// reverb has connection-optional event ports, which stay unconnected. Each plug-in this machine
// lacks is passed over with a message.
TEST(Lv2Reverb, AsTheMastersInsertSoundsAsThroughAnOutsideLv2Host) {
  if (!audiofiles::testing::HaveTool("lv2apply")) GTEST_SKIP() << "lv2apply (lilv-utils) is not installed";
  AUDIOFILES_REQUIRE_TOOL("sox");
  struct Case {
    const char* uri;
    const char* bundle;
    const char* package;
  } cases[] = {
      {"http://plugin.org.uk/swh-plugins/plate", "plate-swh.lv2", "swh-lv2"},
      {"http://calf.sourceforge.net/plugins/Reverb", "calf.lv2", "calf-plugins"},
  };
  constexpr int kFrames = 512;
  constexpr int kBlocks = 44;
  // Counts the plug-ins found, so that a run in which none was compared ends as skipped rather
  // than passed.
  int tried = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    if (!std::filesystem::exists(std::string(lv2bridge::testing::kSystemLv2) + "/" + c.bundle)) {
      std::printf("%s is not installed: %s is not tried\n", c.package, c.uri);
      continue;
    }
    ++tried;
    // Fresh for each plug-in, and in this order: the bridge registers into the test home and is
    // destroyed before it.
    registry::testing::TestHome home;
    lv2bridge::testing::BridgeModule bridge;
    ASSERT_EQ(bridge.LoadAndRegister(), "");
    // Half a second: a quarter of a 440 Hz tone, then the silence the reverb fills, as the
    // 16-bit file both hosts read holds it.
    std::vector<float> tone = audiofiles::testing::Sine(kFrames * kBlocks / 2, 440, 44100);
    // 44 blocks of 512 make 22528 frames; the tone fills the first half at most and zeros the
    // rest.
    tone.resize(kFrames * kBlocks, 0.0f);
    const std::filesystem::path source = home.PathOf("tone.wav");
    audiofiles::testing::WriteTestWave(source, audiofiles::MakeWaveFormat(1, 1, 44100, 16), tone);
    // Read back from the file, so that our engine starts from the same rounded 16-bit samples as
    // the outside host.
    const std::vector<float> input = audiofiles::testing::SoxFloats(source);
    ASSERT_EQ(input.size(), tone.size());
    const std::filesystem::path reference = home.PathOf("reference.wav");
    ASSERT_EQ(audiofiles::testing::RunCommand("lv2apply -i " + audiofiles::testing::Quote(source) + " -o " +
                                              audiofiles::testing::Quote(reference) + " " + c.uri),
              0);
    const std::vector<float> theirs = audiofiles::testing::SoxFloats(reference);
    ASSERT_EQ(theirs.size(), 2 * input.size()) << "stereo out";

    auto engine = mixtest::MakeEngine(44100, kFrames);
    mixtest::TrackToMaster mix(engine.Get());
    // The track's share of each master side, measured before the reverb goes in.
    std::vector<float> ones(kFrames, 1.0f);
    // A constant 1.0 goes through the routing, so the output value is directly the gain from the
    // track to a master side.
    mixtest::Buffers probe(2, kFrames);
    mixtest::Block block;
    block.SetTracks({ones.data()});
    block.SetOutputs(probe);
    ASSERT_EQ(engine->Process(&block.record), S_OK);
    const float share = probe.data[0][kFrames - 1];
    ASSERT_NEAR(probe.data[1][kFrames - 1], share, 1e-6f) << "the track sits in the centre";

    MixInsertResult result;
    // Added to the left master after the pair was linked, so one insert serves both sides. The
    // stereo flags are expected even for the plate reverb, which has a single input.
    com::ComPtr<IMixInsert> insert = AddInsert(*mix.masterLeft, lv2bridge::ClassIdForUri(c.uri), result);
    ASSERT_TRUE(insert);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.formatFlags & (kInsertStereoIn | kInsertStereoOut), kInsertStereoIn | kInsertStereoOut);

    std::vector<float> ours;
    for (int b = 0; b < kBlocks; ++b) {
      std::vector<float> track(input.begin() + b * kFrames, input.begin() + (b + 1) * kFrames);
      // `out` lasts for one pass, so the block record must be pointed at the new buffers before
      // Process runs.
      mixtest::Buffers out(2, kFrames);
      block.SetTracks({track.data()});
      block.SetOutputs(out);
      ASSERT_EQ(engine->Process(&block.record), S_OK);
      // Dividing by the share undoes the routing's gain and brings the result to the reference's
      // level. That is valid as long as the effect is linear, so that scaling before it equals
      // scaling after it. Left and right are interleaved as in the reference.
      for (int i = 0; i < kFrames; ++i) ours.insert(ours.end(), {out.data[0][i] / share, out.data[1][i] / share});
    }
    double residual = 0.0;
    double signal = 0.0;
    double dry = 0.0;
    for (std::size_t i = 0; i < theirs.size(); ++i) {
      residual += std::pow(ours[i] - theirs[i], 2);
      signal += std::pow(theirs[i], 2);
      // The input is mono and the reference interleaved stereo, so samples 6 and 7 both compare
      // with input frame 3.
      dry += std::pow(input[i / 2] - theirs[i], 2);
    }
    // -50 dB is a difference of about 0.3 percent in amplitude. An exact match gives minus
    // infinity and passes; a silent reference divides by zero and fails.
    EXPECT_LT(10.0 * std::log10(residual / signal), -50.0) << "dB";
    // Guards the check above: if the reference were nearly the dry input, agreeing with it would
    // say nothing about the reverb. The difference must exceed 1 percent of the reference's
    // energy.
    EXPECT_GT(10.0 * std::log10(dry / signal), -20.0) << "the reverb changed the signal";
  }
  if (tried == 0) GTEST_SKIP() << "neither swh-lv2 nor calf-plugins is installed";
}
