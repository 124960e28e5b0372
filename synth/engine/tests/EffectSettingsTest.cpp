/*
 * Checks how parameter changes at address 02 01 xx turn into effect state and into controls on the
 * effect port. The tests send them through kit.Param, then read the state that Effects() reports,
 * the controls the recording port collected, or both. Message order matters: a type change reloads
 * parameters, and the connection (insertion or system) decides which algorithm and which writes
 * apply.
 */
#include <gtest/gtest.h>

#include "synth/engine/tests/EngineTestKit.h"

namespace synth::testing {
namespace {

TEST(EffectSettings, TypeNumbersMapToAlgorithms) {
  EngineKit kit;
  kit.Param(0x02, 0x01, 0x00, {18, 0});
  EXPECT_EQ(kit.engine.Effects().ReverbAlgorithm(), 0);
  kit.Param(0x02, 0x01, 0x00, {2, 5});
  EXPECT_EQ(kit.engine.Effects().ReverbAlgorithm(), 13);
  kit.Param(0x02, 0x01, 0x20, {64, 0});
  EXPECT_EQ(kit.engine.Effects().ChorusAlgorithm(), 0);
  kit.Param(0x02, 0x01, 0x20, {66, 1});
  EXPECT_EQ(kit.engine.Effects().ChorusAlgorithm(), 5);
  kit.Param(0x02, 0x01, 0x40, {30, 0});
  EXPECT_EQ(kit.engine.Effects().VariationAlgorithm(), 1);  // insertion
  kit.Param(0x02, 0x01, 0x5A, {1});
  EXPECT_EQ(kit.engine.Effects().VariationAlgorithm(), 0);  // system
  kit.Param(0x02, 0x01, 0x40, {73, 0});
  EXPECT_EQ(kit.engine.Effects().VariationClass(), 2);
  EXPECT_EQ(kit.engine.Effects().VariationAlgorithm(), 5);
}

TEST(EffectSettings, TypeChangeLoadsTheNewTypesDefaultParameters) {
  EngineKit kit;
  // Bound as a reference so that the reads below see each later change; a copy would keep the
  // values from before the messages.
  const auto& image = kit.engine.Effects().Image();
  // A variation parameter set by hand, then the distortion type (MSB 73): its own defaults.
  kit.Param(0x02, 0x01, 0x42, {0x05, 0x11});
  kit.Param(0x02, 0x01, 0x40, {73, 0});
  ASSERT_EQ(kit.engine.Effects().VariationClass(), 2);
  const int distortion[10] = {64, 20, 64, 56, 64, 0, 40, 64, 64, 64};
  // Parameters 1 to 10 take two 7-bit bytes each, high byte first: the hand-set 05 11 reads 5 *
  // 128 + 17 = 657 and has to give way to 64.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(image[fx::kVariationParams + 2 * i] * 128 + image[fx::kVariationParams + 2 * i + 1], distortion[i])
        << "variation parameter " << i + 1;
  }
  EXPECT_EQ(image[fx::kVariationParams11], 64);
  EXPECT_EQ(image[fx::kVariationParams11 + 1], 0);

  // The reverb: a parameter moved by hand goes back to the new type's default.
  kit.Param(0x02, 0x01, 0x02, {99});
  kit.Param(0x02, 0x01, 0x10, {77});
  kit.Param(0x02, 0x01, 0x00, {1, 0});
  EXPECT_EQ(image[fx::kReverbParams], 30);
  EXPECT_EQ(image[fx::kReverbParams11], 10);
  // The chorus: a phase type's parameter 14 is 64, a plain chorus type's 0.
  kit.Param(0x02, 0x01, 0x20, {67, 0});
  // Kept as a number because the next type change overwrites the byte. Offset 3 from parameter 11
  // is parameter 14.
  const int phase14 = image[fx::kChorusParams11 + 3];
  kit.Param(0x02, 0x01, 0x20, {65, 0});
  const int plain14 = image[fx::kChorusParams11 + 3];
  EXPECT_EQ(phase14, 64);
  EXPECT_EQ(plain14, 0);
}

TEST(EffectSettings, TypeChangeMutesSendsAndUnmutes) {
  EngineKit kit;
  kit.Param(0x02, 0x01, 0x20, {65, 2});
  const auto& e = kit.port.effects;
  ASSERT_GE(e.size(), 18u);
  EXPECT_EQ(e.front().address, 18u);  // mute first
  EXPECT_EQ(e.back().address, 19u);   // unmute last
  bool typeSent = false;
  for (const auto& w : e) typeSent |= w.address == 11 && w.value == (3u << 16);
  EXPECT_TRUE(typeSent);
}

TEST(EffectSettings, InsertionLevelsMoveBy8PerTick) {
  EngineKit kit;
  kit.Param(0x02, 0x01, 0x5B, {0x00});  // variation part: part 1 (insertion connection)
  kit.port.Clear();
  std::vector<int> dryLeft;
  for (int t = 0; t < 80; ++t) {
    kit.engine.EngineTick();
    for (const auto& w : kit.port.effects) {
      // The upper half of the value selects the level, here (560 - 512) / 2 = 24, and the low ten
      // bits carry it.
      if (w.address == 20 && (w.value >> 16) == (560 - 512) / 2) dryLeft.push_back(static_cast<int>(w.value & 0x3FF));
    }
    kit.port.Clear();
  }
  ASSERT_GE(dryLeft.size(), 2u);
  // Expects 8, 16, 24 and so on. The last value is left out because the final step may be shorter
  // than 8.
  for (size_t i = 0; i + 1 < dryLeft.size(); ++i) EXPECT_EQ(dryLeft[i], 8 * static_cast<int>(i + 1));
  EXPECT_LE(dryLeft.back() - dryLeft[dryLeft.size() - 2], 8);
  EXPECT_EQ(kit.engine.Effects().InsertionRegisters()[0], dryLeft.back());
}

TEST(EffectSettings, VariationParameter10WaitsForTheInsertionConnection) {
  EngineKit kit;
  kit.Param(0x02, 0x01, 0x5A, {1});  // system
  kit.port.Clear();
  kit.Param(0x02, 0x01, 0x54, {0x00, 0x55});
  // Index 9 is parameter 10 counted from zero. The value is not compared, so a write of any value
  // to it fails the test.
  for (const auto& w : kit.port.effects) EXPECT_FALSE(w.address == 16 && (w.value >> 16) == 9);
  kit.port.Clear();
  kit.Param(0x02, 0x01, 0x5A, {0});  // insertion: the saved value goes out
  bool sent = false;
  for (const auto& w : kit.port.effects) sent |= w.address == 16 && w.value == (9u << 16 | 0x55);
  EXPECT_TRUE(sent);
}

}  // namespace
}  // namespace synth::testing
