// Insert slots with a plug-in from a Debian package (swh-lv2's simple amplifier served by the
// LV2 bridge): chain positions, the effect's gain in the mix, its state in the stored mixer
// state, and its presets file.
#include "plugins/mixer/MixerStorage.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "mixengine/lv2/Lv2Catalog.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "mixengine/tests/SystemLv2Bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

using namespace mixer;
using namespace mixertest;

namespace {

using lv2bridge::testing::kAmpUri;

// Gives each test its own home folder and a freshly loaded bridge. Where the system amplifier is
// not installed, SetUp skips the test before its body runs.
class MixerInserts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!lv2bridge::testing::HasSystemAmp()) GTEST_SKIP() << lv2bridge::testing::kNoSystemAmp;
    ASSERT_EQ(m_bridge.LoadAndRegister(), "");
  }

  std::unique_ptr<MixerRig> NewRig() {
    auto rig = std::make_unique<MixerRig>();
    // The list holds just the amplifier, so the owner's FindEffect returns 0 for it and -1 for
    // another class.
    rig->owner.effects = {m_amp};
    rig->owner.folder = m_home.Folder() + "/";
    return rig;
  }
  InsertSlotDescriptor Amp() const { return {1, 0, m_amp}; }

  // RMS of output 0 over a few blocks with CH1 taking device input 0. The engine runs the
  // inserts in place on the input, so each block gets a fresh input.
  static double OutputLevel(MixerRig& rig) {
    // The level is taken from what output 0 holds after the 30th block. At 64 frames and 48000 Hz
    // that is 1920 frames, or 40 ms, so a gain change has 29 blocks to settle. The sine restarts
    // at phase 0 in each block, which makes levels from separate calls comparable.
    BlockBuffers buffers;
    for (int n = 0; n < 30; ++n) {
      for (int i = 0; i < kFrames; ++i) buffers.inputs[0][i] = 0.5f * std::sin(0.05f * i);
      rig.mixer.ProcessBlock(&buffers.block);
    }
    double sum = 0;
    for (float v : buffers.outputs[0]) sum += double(v) * v;
    return std::sqrt(sum / kFrames);
  }

  registry::testing::TestHome m_home;
  lv2bridge::testing::BridgeModule m_bridge;
  CLSID m_amp = lv2bridge::ClassIdForUri(kAmpUri);
};

// Reads parameter 0 of the slot's effect. An empty slot, or one without parameters, gives -1000,
// far from the gains used here, so a lost effect fails a comparison instead of crashing the test.
float Gain(CInsertSlot* slot) {
  float value = -1000;
  if (slot && slot->Parameters()) slot->Parameters()->GetParam(0, &value);
  return value;
}

// Lists the streams of a compound file with a reader independent of the mixer's own storage code,
// one slash-separated path per line. The result is empty when the command prints nothing, which
// the caller takes to mean that olefile is not installed.
std::string MixerInsertOlefileTree(const std::string& path) {
  const std::string command =
      "/usr/bin/python3 -c \"import olefile,sys; o=olefile.OleFileIO(sys.argv[1]); "
      "print('\\n'.join('/'.join(e) for e in o.listdir(streams=True, storages=False)))\" " + path;
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

}  // namespace

TEST_F(MixerInserts, ASlotSitsAfterTheOccupiedSlotsBelowItAndFollowsItsGain) {
  auto rig = NewRig();
  CMixerUnit* ch = rig->mixer.FindUnit(kUnitCh, 0);
  // The unit needs an input that is switched on before the dry level is measured. With silence,
  // dry would be 0 and the later comparisons would hold for a mixer that passes no sound.
  ch->SetInput(0, 1, true);
  ch->SetInputOn(true);
  const double dry = OutputLevel(*rig);
  ch->SetInsert(1, Amp());
  ch->SetInsert(2, Amp());
  ASSERT_NE(ch->GetInsert(1), nullptr);
  ASSERT_NE(ch->GetInsert(2), nullptr);
  // The position counts the occupied slots below: slot 1 is the one below slot 2, which gives 1.
  // Clearing slot 1 further down brings slot 2 to position 0.
  EXPECT_EQ(ch->InsertPosition(2), 1) << "slot 0 is empty";
  DWORD chain = 0;
  ASSERT_EQ(ch->Bus()->GetInsertCount(&chain), S_OK);
  EXPECT_EQ(chain, 2u);
  EXPECT_NEAR(OutputLevel(*rig), dry, dry * 1e-3) << "two amplifiers at 0 dB";

  // A gain of -6.0206 dB is 10^(-6.0206 / 20) = 0.5. The other amplifier stays at 0 dB, so the
  // whole chain halves the level.
  ASSERT_EQ(ch->GetInsert(2)->Parameters()->SetParam(0, -6.0206f), S_OK);
  EXPECT_NEAR(OutputLevel(*rig), dry * 0.5, dry * 1e-3);

  UnitSettings settings;
  ch->Collect(settings);
  EXPECT_EQ(settings.inserts[0].effectIndex, -1);
  EXPECT_EQ(settings.inserts[2], Amp());
  // A default descriptor empties the slot.
  ch->SetInsert(1, InsertSlotDescriptor{});
  EXPECT_EQ(ch->GetInsert(1), nullptr);
  EXPECT_EQ(ch->InsertPosition(2), 0);
}

TEST_F(MixerInserts, AnEffectsStateReturnsWithTheStoredMixer) {
  auto saved = NewRig();
  CMixerUnit* ch = saved->mixer.FindUnit(kUnitCh, 0);
  ch->SetInsert(1, Amp());
  ch->SetInsert(2, Amp());
  // Only slot 2 moves away from 0 dB, so states restored to the wrong slots would show up in the
  // two gains checked at the end.
  ASSERT_EQ(ch->GetInsert(2)->Parameters()->SetParam(0, 9.5f), S_OK);
  com::ComPtr<IStream> stream;
  com::ComPtr<IStorage> root;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), kCreateMode, root.Put()), S_OK);
  ASSERT_EQ(saved->mixer.SaveState(root.Get()), S_OK);
  com::ComPtr<IStorage> mixer = OpenChildStorage(root.Get(), "MIXER0");
  com::ComPtr<IStorage> effects = OpenChildStorage(mixer.Get(), "CH1FX");
  ASSERT_TRUE(effects);
  // The stream's number is the slot index, not the chain position, which would be 1 here.
  EXPECT_TRUE(OpenChildStream(effects.Get(), "FX2"));
  // Structured storage opens child elements exclusively, so both are released, the inner one
  // first, before LoadState opens them again.
  effects = nullptr;
  mixer = nullptr;

  auto loaded = NewRig();
  ASSERT_EQ(loaded->mixer.LoadState(root.Get()), S_OK);
  CMixerUnit* back = loaded->mixer.FindUnit(kUnitCh, 0);
  EXPECT_FLOAT_EQ(Gain(back->GetInsert(2)), 9.5f);
  EXPECT_FLOAT_EQ(Gain(back->GetInsert(1)), 0.0f);
  EXPECT_EQ(back->GetInsert(0), nullptr);
}

TEST_F(MixerInserts, PresetsAreSavedReplacedAndDeletedInOrder) {
  auto rig = NewRig();
  CMixerUnit* ch = rig->mixer.FindUnit(kUnitCh, 0);
  ch->SetInsert(0, Amp());
  CInsertSlot* slot = ch->GetInsert(0);
  ASSERT_NE(slot, nullptr);
  IEffectParameters* params = slot->Parameters();
  params->SetParam(0, -12.0f);
  // A pair with false stores the slot's current parameters under the name, and a pair with true
  // deletes that name. The edits run in list order. Here Soft keeps -12 and Loud first keeps 6;
  // the third call removes Soft and overwrites Loud with 3.
  EXPECT_EQ(slot->EditPresets({{false, "Soft"}}), "Soft");
  params->SetParam(0, 6.0f);
  EXPECT_EQ(slot->EditPresets({{false, "Loud"}}), "Loud");
  params->SetParam(0, 3.0f);
  EXPECT_EQ(slot->EditPresets({{true, "Soft"}, {false, "Loud"}}), "Loud") << "replaces Loud";

  // EnumPresets replaces the list's contents, so the entry put in beforehand must be gone.
  std::vector<std::string> names{"untouched"};
  slot->EnumPresets(names);
  EXPECT_EQ(names, std::vector<std::string>{"Loud"});
  // Moves the gain away from 3, so that reading 3 below proves that the preset was loaded.
  params->SetParam(0, 0.0f);
  EXPECT_FALSE(slot->LoadPreset("Soft"));
  ASSERT_TRUE(slot->LoadPreset("Loud"));
  EXPECT_FLOAT_EQ(Gain(slot), 3.0f);

  const std::string path = slot->GetPresetFilePath();
  EXPECT_EQ(path, m_home.Folder() + "/amixfx.stg");
  EXPECT_FALSE(std::filesystem::exists(path + ".compact"));
  const std::string tree = MixerInsertOlefileTree(path);
  if (tree.empty()) GTEST_SKIP() << "python3-olefile is missing";
  std::string plain;
  ASSERT_TRUE(slot->GetClassIdString(plain, true));
  // The class id's text is split after 16 characters into two nested storages, with one stream per
  // preset inside. Loud as the sole line shows that Soft has left the file as well as the list.
  EXPECT_EQ(tree, plain.substr(0, 16) + "/" + plain.substr(16) + "/Loud\n");
}
