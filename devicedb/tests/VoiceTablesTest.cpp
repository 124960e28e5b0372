// The lookups over the voice database's tables.
#include "devicedb/voicevault/VoiceLookups.h"
#include "devicedb/voicevault/VoiceTables.h"

#include <gtest/gtest.h>

namespace devicedb {
namespace {

TEST(VoiceLookups, VoiceNamesFollowTheBankFallbacks) {
  // A missing LSB falls back to LSB 0 and the caller's LSB is changed to match: 127/4/8 is named
  // as 127/0/8. If LSB 0 has no such program either, as for 64/3/2, the answer is "Silence" and
  // the LSB stays 3. Asked directly, 64/0/2 gives an empty name, as does the unknown MSB 10.
  struct Case {
    int msb, lsb, program;
    const char* name;
    int lsbAfter, programAfter;
  } cases[] = {
      {0, 0, 0, "GrandPno", 0, 0},     {0, 5, 0, "GrandPno", 0, 0},   // missing LSB: LSB 0
      {0, 96, 40, "Violin", 96, 40},   {64, 3, 0, "Cutting Noise", 0, 0},
      {64, 3, 2, "Silence", 3, 2},     {64, 0, 2, "", 0, 2},
      {10, 0, 0, "", 0, 0},            {127, 4, 8, "Room Kit", 0, 8},
      {127, 0, 2, "", 0, 2},           {126, 0, 1, "SFXKit 2", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.msb << "/" << c.lsb << "/" << c.program);
    // The lookup takes the LSB and program by reference and may rewrite them, so each case works
    // on its own copies.
    auto lsb = static_cast<std::uint8_t>(c.lsb);
    auto program = static_cast<std::uint8_t>(c.program);
    EXPECT_EQ(lookups::VoiceNameForPatch(static_cast<std::uint8_t>(c.msb), lsb, program), c.name);
    EXPECT_EQ(lsb, c.lsbAfter);
    EXPECT_EQ(program, c.programAfter);
  }
}

TEST(VoiceLookups, DrumKeysAndNamesBothWays) {
  std::uint8_t lsb = 0;
  EXPECT_EQ(lookups::DrumKeyName(127, lsb, 0, 36), "Kick");
  // Key 85 has no name in this kit, while 84 just below it has; key 12 is empty too.
  EXPECT_EQ(lookups::DrumKeyName(127, lsb, 0, 85), "");
  EXPECT_EQ(lookups::DrumKeyName(127, lsb, 0, 12), "");
  // The drum lookup corrects an unknown LSB in the same way: 3 becomes 0.
  lsb = 3;
  EXPECT_EQ(lookups::DrumKeyName(127, lsb, 0, 84), "Bell Tree");
  EXPECT_EQ(lsb, 0);

  // Case and spaces do not count: "grand pno" finds "GrandPno".
  const auto grand = lookups::PatchForVoiceName("grand pno");
  ASSERT_TRUE(grand);
  EXPECT_EQ(grand->msb, 0);
  EXPECT_EQ(grand->lsb, 0);
  EXPECT_EQ(grand->program, 0);
  // Drum kits are found by name as well as voices, here in bank 127.
  const auto kit2 = lookups::PatchForVoiceName("Std.Kit 2");
  ASSERT_TRUE(kit2);
  EXPECT_EQ(kit2->msb, 127);
  EXPECT_EQ(kit2->program, 1);
  EXPECT_FALSE(lookups::PatchForVoiceName("No Such Voice"));
  const auto snare = lookups::DrumKeyForName("snare");
  // The second value of the pair is the drum key.
  ASSERT_TRUE(snare);
  EXPECT_EQ(snare->second, 38);
}

TEST(VoiceLookups, ControllersBothWaysAndTheList) {
  using K = lookups::ControllerKind;
  EXPECT_EQ(lookups::ControllerName(K::ControlChange, 7, 0), "Main Volume");
  EXPECT_EQ(lookups::ControllerName(K::ControlChange, 3, 0), "");
  EXPECT_EQ(lookups::ControllerName(K::Rpn, 0, 1), "Fine Tuning");
  EXPECT_EQ(lookups::ControllerName(K::Nrpn, 26, 40), "Drum Instrument Level");
  EXPECT_EQ(lookups::ControllerName(K::Nrpn, 1, 8), "Vibrato Rate");
  const auto level = lookups::ControllerForName(K::Nrpn, "drum instrument level");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->first, 26);
  // This NRPN has one name for all drum keys, so the reverse lookup gives 255 in place of a single
  // key's LSB.
  EXPECT_EQ(level->second, 255);
  EXPECT_FALSE(lookups::ControllerForName(K::Rpn, "Main Volume"));

  const std::vector<lookups::ControllerInfo> list = lookups::ListControllers();
  ASSERT_EQ(list.size(), 50u);
  // A code packs the kind, MSB and LSB as kind, byte, byte. 0x10000 is RPN 0/0, the first entry
  // after 27 others; 0x21FFF is kind 2 with 0x1F = 31 and 0xFF = 255.
  EXPECT_EQ(list[27].code, 0x10000u);
  EXPECT_EQ(list[28].name, "Fine Tuning");
  EXPECT_TRUE(list[28].useDataLsb);
  // With the data LSB in use the value has 14 bits: 127 * 128 + 127 = 16383.
  EXPECT_EQ(list[28].maximum, 16383);
  EXPECT_EQ(list[49].code, 0x21FFFu);  // NRPN 31, LSB 255
  // The compared prefix is 26 plain characters and the single byte 0x83.
  EXPECT_EQ(list[49].name.substr(0, 27), "Drum Instrument Variation \x83");
}

TEST(VoiceTables, EveryKitKeyAndParameterRecordIsComplete) {
  for (const KitRecord& kit : tables::Kits()) {
    SCOPED_TRACE(kit.name);
    for (BYTE k = 0; k < kit.keyCount; ++k) {
      // Stops the test on a null name, because the next check reads its first character.
      ASSERT_NE(kit.keys[k].name, nullptr);
      // A key has setup data exactly when it has a name; unnamed keys hold an empty string and no
      // setup.
      EXPECT_EQ(kit.keys[k].setup != nullptr, *kit.keys[k].name != '\0');
    }
  }
  // Each block's count must cover only descriptions that have a name pointer.
  for (const ParameterBlock& block : tables::ParameterMap())
    for (BYTE i = 0; i < block.count; ++i) ASSERT_NE(block.descriptions[i].name, nullptr);
  EXPECT_EQ(tables::ParameterMap().size(), 13u);
  EXPECT_EQ(tables::EffectTypes(2).size(), 44u);
}

} // namespace
} // namespace devicedb
