/*
 * Sends whole system exclusive messages and checks the state they leave in parts, drum setups,
 * effects and system settings. kit.Param builds native parameter changes; kit.SysEx passes any
 * other message byte by byte. Several tests pair a refused message with an accepted one, which
 * shows that the address or mode made the difference. Mode messages change what later ones do, so
 * their order counts.
 */
#include <gtest/gtest.h>

#include "synth/engine/tests/EngineTestKit.h"

namespace synth::testing {
namespace {

TEST(SysEx, MultiPartNumbersMapToParts) {
  EngineKit kit;
  kit.Param(0x08, 0x09, 0x0B, {0x50});
  EXPECT_EQ(kit.engine.Part(0).image[pp::kVolume], 0x50);
  kit.Param(0x08, 0x00, 0x0B, {0x51});
  EXPECT_EQ(kit.engine.Part(1).image[pp::kVolume], 0x51);
  kit.Param(0x08, 0x10, 0x0B, {0x52});
  for (int p = 0; p < 16; ++p) EXPECT_NE(kit.engine.Part(p).image[pp::kVolume], 0x52);
}

TEST(SysEx, ParameterChangeSetsOneParameterAndBulkRunsOn) {
  EngineKit kit;
  kit.Param(0x00, 0x00, 0x04, {0x50, 0x60});
  EXPECT_EQ(kit.engine.MasterVolume(), 0x50);
  // The second data byte, 60h, has no effect here: a parameter change does not run on to the next
  // addresses as the bulk dump below does.
  EXPECT_EQ(kit.engine.Transpose(), 64);
  // Bulk dump of 00 00 00 to 06: tune 0 4 1 0, volume 100, attenuation 0, transpose 70.
  kit.SysEx({0xF0, 0x43, 0x00, 0x4C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 100, 0, 70, 0x00, 0xF7});
  // The nibbles 0 4 1 0 make 0410h = 1040, which is 16 above 0400h = 1024.
  EXPECT_EQ(kit.engine.MasterTune(), 16);
  EXPECT_EQ(kit.engine.MasterVolume(), 100);
  EXPECT_EQ(kit.engine.Transpose(), 70);
  // Out of range values are clamped.
  kit.Param(0x00, 0x00, 0x06, {0x10});
  EXPECT_EQ(kit.engine.Transpose(), 40);
}

TEST(SysEx, RefusedAddressesChangeNothing) {
  EngineKit kit;
  const auto setup = kit.engine.DrumSetupOf(0);
  // Keys 12 and 92 lie one outside the drum setup's keys 13 to 91. Rows count from key 13, so key
  // 36 is row 23.
  kit.Param(0x30, 0x0C, 0x00, {10});
  kit.Param(0x30, 0x5C, 0x00, {10});
  EXPECT_EQ(kit.engine.DrumSetupOf(0), setup);
  kit.Param(0x30, 0x24, 0x00, {10});
  EXPECT_EQ(kit.engine.DrumSetupOf(0)[36 - 13][0], 10);
  // The middle of a two-byte parameter: refused.
  const auto image = kit.engine.Effects().Image();
  kit.Param(0x02, 0x01, 0x01, {0x03});
  EXPECT_EQ(kit.engine.Effects().Image(), image);
  // An invalid reverb type LSB becomes 0.
  kit.Param(0x02, 0x01, 0x00, {0x04, 0x03});
  EXPECT_EQ(kit.engine.Effects().Image()[0], 4);
  EXPECT_EQ(kit.engine.Effects().Image()[1], 0);
}

TEST(SysEx, ElementReservesNeverPass128) {
  EngineKit kit;
  for (int n = 0; n < 16; ++n) kit.Param(0x08, n, 0x00, {40});
  int sum = 0;
  for (int p = 0; p < 16; ++p) sum += kit.engine.Part(p).image[pp::kReserve];
  EXPECT_LE(sum, 128);
  EXPECT_EQ(kit.engine.Part(1).image[pp::kReserve], 40);
  // Three reserves of 40 make 120, still under 128, but the reserves of the other parts count in
  // the same sum, so part 3 ends at 2.
  EXPECT_EQ(kit.engine.Part(3).image[pp::kReserve], 2);
}

TEST(SysEx, DrumSetupResetRestoresNeutralOffsets) {
  EngineKit kit;
  kit.Param(0x31, 36, 0x00, {10});
  // The data byte picks the setup counted from zero: 2 leaves setup 1 alone, and 1 resets it.
  kit.Param(0x00, 0x00, 0x7D, {2});
  EXPECT_EQ(kit.engine.DrumSetupOf(1)[36 - 13][0], 10);
  kit.Param(0x00, 0x00, 0x7D, {1});
  for (int key = 13; key <= 91; ++key) {
    const auto& r = kit.engine.DrumSetupOf(1)[key - 13];
    for (int i : {0, 1, 11, 12, 13, 14, 15}) EXPECT_EQ(r[i], 64) << key;
  }
}

TEST(SysEx, CompatibilityMessages) {
  EngineKit kit;
  // 41h data sets end with a checksum byte.
  kit.SysEx({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x02, 0x18, 0xF7});
  EXPECT_EQ(kit.engine.Part(1).Mode(), 0);  // ignored in the native mode
  // Enters the mode in which 41h messages count. The message refused above is then repeated
  // unchanged and sets the part mode to 3.
  kit.SysEx({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
  EXPECT_EQ(kit.engine.SystemMode(), 0);
  kit.SysEx({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x11, 0x15, 0x02, 0x18, 0xF7});
  EXPECT_EQ(kit.engine.Part(1).Mode(), 3);
  kit.SysEx({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x3D, 60, 0x00, 0xF7});
  EXPECT_EQ(kit.engine.Effects().Image()[fx::kChorusParams], 127);
  // The value is converted, not copied: 60 became 127 above, and 30 becomes 80.
  kit.SysEx({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x01, 0x3D, 30, 0x00, 0xF7});
  EXPECT_EQ(kit.engine.Effects().Image()[fx::kChorusParams], 80);
}

TEST(SysEx, UniversalMessages) {
  EngineKit kit;
  kit.SysEx({0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, 0x7F, 0xF7});
  // Coarse tuning counts semitones from 64, so 7Fh asks for +63 and 00h for -64. Both stop at one
  // octave, 1200 cents.
  EXPECT_EQ(kit.engine.UniversalTuning(), 1200);
  kit.SysEx({0xF0, 0x7F, 0x7F, 0x04, 0x04, 0x00, 0x00, 0xF7});
  EXPECT_EQ(kit.engine.UniversalTuning(), -1200);
  kit.SysEx({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
  EXPECT_EQ(kit.engine.StandardLevel(), 1);
  kit.SysEx({0xF0, 0x7E, 0x7F, 0x09, 0x02, 0xF7});
  EXPECT_EQ(kit.engine.StandardLevel(), 0);
  // Key-based instrument control on a normal part: nothing changes.
  const auto setup = kit.engine.DrumSetupOf(0);
  kit.SysEx({0xF0, 0x7F, 0x7F, 0x0A, 0x01, 0x00, 36, 7, 10, 0xF7});
  EXPECT_EQ(kit.engine.DrumSetupOf(0), setup);
  // On the drum channel it sets the note's pan (0 becomes 1).
  kit.SysEx({0xF0, 0x7F, 0x7F, 0x0A, 0x01, 0x09, 36, 10, 0, 0xF7});
  EXPECT_EQ(kit.engine.DrumSetupOf(0)[36 - 13][4], 1);
}

TEST(SysEx, ByteStreamsOfAnyShapeAreSafe) {
  EngineKit kit;
  std::vector<uint8_t> bytes(300, 0x7F);
  bytes[0] = 0xF0;
  bytes[1] = 0x7E;
  kit.engine.PutEngineSysExBytes(bytes.data(), bytes.size());  // far beyond the 64-byte buffer
  bytes[1] = 0x43;
  bytes[2] = 0x00;  // bulk dump with a huge count
  kit.engine.PutEngineSysExBytes(bytes.data(), bytes.size());
  // Neither message above contains an F7. A note that still plays shows that the engine goes on
  // handling messages after them.
  kit.Short(0x90, 60, 100);
  EXPECT_EQ(kit.Sounding(1).size(), 1u);
}

}  // namespace
}  // namespace synth::testing
