// The stored mixer state: save and load give equal settings, unit counts are bounded, a
// stream of another kind and another audio device change what they should, and broken
// streams are refused.
#include "plugins/mixer/MixerStorage.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

#include <gtest/gtest.h>

using namespace mixer;
using mixertest::MixerRig;

namespace {

// The checks are EXPECT because gtest's ASSERT macros return without a value and cannot be used in
// a function that returns one.
com::ComPtr<IStorage> MixerStateNewRoot() {
  com::ComPtr<IStorage> root;
  com::ComPtr<IStream> stream;
  EXPECT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  EXPECT_EQ(storage::StgCreateDocfileOnStream(stream.Get(), kCreateMode, root.Put()), S_OK);
  return root;
}

// Settings are gathered in ForEachUnit's order, so entry i of two mixers describes the same unit
// as long as their unit counts agree.
std::vector<UnitSettings> MixerStateCollectAll(const CMixer& mixer) {
  std::vector<UnitSettings> all;
  mixer.ForEachUnit([&](CMixerUnit& unit) {
    all.emplace_back();
    unit.Collect(all.back());
  });
  return all;
}

void ChangeSomeUnits(CMixer& mixer) {
  // The link joins CH 2 and CH 3, away from CH 0, so the edits below are not copied to a partner.
  mixer.SetLink(kUnitCh, 2, true);
  CMixerUnit* ch0 = mixer.FindUnit(kUnitCh, 0);
  ch0->SetFader(80);
  ch0->SetPan(20);
  ch0->SetSendLevel(kUnitEff, 1, 55);
  ch0->SetSendPreFader(kUnitAux, 3, true);
  ch0->SetInput(5, 1, true);
  ch0->SetInputOn(true);
  ch0->SetMute(true, true);
  ch0->SetBusAssign(1, true);
  mixer.FindUnit(kUnitEff, 0)->SetGain(90);
  mixer.FindUnit(kUnitEff, 0)->SetPanRight(100);
  mixer.FindUnit(kUnitMaster, 0)->SetBalance(40);
  mixer.FindUnit(kUnitMaster, 0)->SetOutput(4);
  mixer.FindUnit(kUnitBus, 1)->SetOutput(6);
}

}  // namespace

TEST(CMixerState, SaveAndLoadGiveEqualSettings) {
  MixerRig saved;
  ChangeSomeUnits(saved.mixer);
  com::ComPtr<IStorage> root = MixerStateNewRoot();
  ASSERT_EQ(saved.mixer.SaveState(root.Get()), S_OK);

  // The rig starts with four CH units and the saved state has eight, so the load has to rebuild
  // the units and not just fill in values.
  MixerRig loaded(4);
  // Read before the load, so that the check below counts just the notice that LoadState causes.
  const int replacements = loaded.owner.replacements;
  ASSERT_EQ(loaded.mixer.LoadState(root.Get()), S_OK);
  EXPECT_EQ(loaded.owner.inputUnits, 8);
  EXPECT_EQ(loaded.owner.replacements, replacements + 1) << "told before the units go";
  // One set-up comes from building the rig and the second from the load.
  EXPECT_EQ(loaded.owner.setups, 2) << "maps rebuilt over the new units";
  const auto before = MixerStateCollectAll(saved.mixer);
  const auto after = MixerStateCollectAll(loaded.mixer);
  // An ASSERT, because the loop indexes both lists with the size of the first.
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(before[i] == after[i]);
  }
  // Fixed values are checked as well, since two equal lists would not show that the changes were
  // stored at all.
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitCh, 0)->GetFader(), 80);
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitMaster, 0)->GetOutput(), 4);
}

TEST(CMixerState, StoredChannelCountsAreBoundedByTheDocument) {
  // A stored 8 is cut to a maximum of 4, while 8 and 2 pass under 128. The last case also shows
  // that a load can shrink the mixer.
  struct Case { int saved, maximum, loaded; } cases[] = {{8, 4, 4}, {8, 128, 8}, {2, 128, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    MixerRig saved(c.saved);
    com::ComPtr<IStorage> root = MixerStateNewRoot();
    ASSERT_EQ(saved.mixer.SaveState(root.Get()), S_OK);
    MixerRig loaded;
    // The limit must be set before LoadState, which applies it while choosing the unit count.
    loaded.owner.maxInputUnits = c.maximum;
    ASSERT_EQ(loaded.mixer.LoadState(root.Get()), S_OK);
    EXPECT_EQ(loaded.mixer.GetUnitCount(kUnitCh), c.loaded);
  }
}

TEST(CMixerState, ConfigCountsOfOneOrOddBecomePairs) {
  // Counts are rounded down to even and never go below one pair: 7 becomes 6, while 1 and -5 both
  // become 2.
  for (std::int32_t stored : {1, 7, -5}) {
    SCOPED_TRACE(stored);
    com::ComPtr<IStorage> root = MixerStateNewRoot();
    com::ComPtr<IStorage> mixer = CreateChildStorage(root.Get(), "MIXER0");
    com::ComPtr<IStream> config = CreateChildStream(mixer.Get(), "MIXERCONFIG");
    ASSERT_EQ(StoreArchive(config.Get(), [&](CArchive& ar) { ar << stored << 4 << 4 << 4 << 1; }), S_OK);
    // The stream and then its storage are released, so that the load can open both afresh.
    config = nullptr;
    mixer = nullptr;
    MixerRig loaded;
    // The root holds nothing but MIXERCONFIG, so absent unit streams are no failure.
    ASSERT_EQ(loaded.mixer.LoadState(root.Get()), S_OK);
    EXPECT_EQ(loaded.mixer.GetUnitCount(kUnitCh), stored == 7 ? 6 : 2);
  }
}

TEST(CMixerState, AnotherAudioDeviceDropsStoredPorts) {
  MixerRig saved;
  ChangeSomeUnits(saved.mixer);
  com::ComPtr<IStorage> root = MixerStateNewRoot();
  ASSERT_EQ(saved.mixer.SaveState(root.Get()), S_OK);
  MixerRig loaded;
  loaded.owner.inputs.name = "Other In";
  loaded.owner.outputs.name = "Other Out";
  ASSERT_EQ(loaded.mixer.LoadState(root.Get()), S_OK);
  // The device names no longer match the saved ones, so the stored port numbers are not used:
  // input 5 becomes 0 and output 6 becomes -1.
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitCh, 0)->GetInput(), 0);
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitBus, 1)->GetOutput(), -1);
}

TEST(CMixerState, AStreamOfAnotherKindChangesNothing) {
  MixerRig saved;
  saved.mixer.FindUnit(kUnitCh, 0)->SetFader(12);
  com::ComPtr<IStorage> root = MixerStateNewRoot();
  ASSERT_EQ(saved.mixer.SaveState(root.Get()), S_OK);
  {
    // Put CH1's stream (kind 16) where EFF1's belongs.
    com::ComPtr<IStorage> mixer = OpenChildStorage(root.Get(), "MIXER0");
    ASSERT_TRUE(mixer);
    // Stream names count from 1 and FindUnit from 0, so EFF1 and CH1 are the units at index 0.
    ASSERT_EQ(mixer->DestroyElement(L"EFF1"), S_OK);
    com::ComPtr<IStream> ch = OpenChildStream(mixer.Get(), "CH1");
    com::ComPtr<IStream> eff = CreateChildStream(mixer.Get(), "EFF1");
    // The huge count makes CopyTo run to the end of the source stream.
    ASSERT_EQ(ch->CopyTo(eff.Get(), ~0ull, nullptr, nullptr), S_OK);
  }
  MixerRig loaded;
  ASSERT_EQ(loaded.mixer.LoadState(root.Get()), S_OK);
  // The wrong kind costs one unit alone: the load still succeeds and CH1's own stream is applied.
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitCh, 0)->GetFader(), 12);
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitEff, 0)->GetFader(), 101) << "EFF1 keeps its defaults";
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitEff, 0)->GetGain(), 101);
}

TEST(CMixerState, UnitStreamsAreReadWithinTheirBytes) {
  // The first case ends after the four-byte kind, 16 for a CH unit. The second has seven complete
  // 32-bit numbers and then a count of 0x7FFFFFFF, or 2147483647, with no bytes behind it, so the
  // reader has to check the count against what is left.
  struct Case { const char* what; std::vector<std::uint8_t> bytes; } cases[] = {
      {"kind alone, fields missing", {16, 0, 0, 0}},
      {"insert count runs past the end",
       {16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0xFF, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    com::ComPtr<IStorage> root = MixerStateNewRoot();
    com::ComPtr<IStorage> mixer = CreateChildStorage(root.Get(), "MIXER0");
    com::ComPtr<IStream> unit = CreateChildStream(mixer.Get(), "CH1");
    ASSERT_EQ(unit->Write(c.bytes.data(), static_cast<ULONG>(c.bytes.size()), nullptr), S_OK);
    unit = nullptr;
    mixer = nullptr;
    MixerRig loaded;
    // Unlike a stream of another kind, a stream that ends too early fails the whole load.
    EXPECT_EQ(loaded.mixer.LoadState(root.Get()), E_FAIL);
    EXPECT_EQ(loaded.mixer.FindUnit(kUnitCh, 0)->GetFader(), 101) << "the unit keeps its defaults";
  }
}

TEST(CMixerState, ALongNameKeepsThirtyOneCharacters) {
  MixerRig saved;
  com::ComPtr<IStorage> root = MixerStateNewRoot();
  ASSERT_EQ(saved.mixer.SaveState(root.Get()), S_OK);
  {
    com::ComPtr<IStorage> mixer = OpenChildStorage(root.Get(), "MIXER0");
    // This stream takes the place of the AUX1 that SaveState wrote, since a name this long has to
    // be written by hand.
    com::ComPtr<IStream> stream = CreateChildStream(mixer.Get(), "AUX1");
    ASSERT_EQ(StoreArchive(stream.Get(), [](CArchive& ar) {
                // The writes follow the stored field order, so none can be moved or dropped. The
                // explicit types fix each number at four bytes.
                ar << std::int32_t{kUnitAux};
                for (int i = 0; i < 6; ++i) ar << std::int32_t{0};
                ar << DWORD{0} << DWORD{0} << DWORD{0};
                // The sixth of these numbers is the fader. The 77 is checked after the load to
                // show that the fields before the name were read in step.
                for (int i = 0; i < 6; ++i) ar << std::int32_t{i == 5 ? 77 : 0};
                ar << DWORD{0} << std::int32_t{0} << std::int32_t{0} << DWORD{40};
                // The name is stored as a 32-bit length and raw characters without a terminator.
                // All 40 bytes must be consumed even though 31 are kept, or the fields after it
                // would be read from the middle of the name.
                ar.Write(std::string(40, 'n').data(), 40);
                ar << std::string() << std::int32_t{-1} << std::string() << std::int32_t{-1}
                   << std::string();
              }),
              S_OK);
  }
  MixerRig loaded;
  ASSERT_EQ(loaded.mixer.LoadState(root.Get()), S_OK);
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitAux, 0)->Name(), std::string(31, 'n'));
  EXPECT_EQ(loaded.mixer.FindUnit(kUnitAux, 0)->GetFader(), 77);
}
