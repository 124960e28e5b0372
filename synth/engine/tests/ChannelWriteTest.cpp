#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "synth/engine/tests/EngineTestKit.h"

namespace synth::testing {
namespace {

// The pan nibble tables as runs of (value, last index).
int Nibble(const std::vector<std::pair<int, int>>& runs, int index) {
  for (const auto& [value, last] : runs) {
    if (index <= last) return value;
  }
  return 15;
}
const std::vector<std::pair<int, int>> kL = {{0, 33},   {1, 56},   {2, 70},   {3, 80},   {4, 88},   {5, 95},
                                             {6, 100},  {7, 104},  {8, 108},  {9, 111},  {10, 113}, {11, 115},
                                             {12, 117}, {13, 121}, {14, 125}, {15, 127}};
const std::vector<std::pair<int, int>> kL2 = {{0, 67},   {1, 68},   {2, 76},   {4, 82},   {5, 89},
                                              {6, 94},   {7, 100},  {8, 103},  {10, 107}, {11, 110},
                                              {12, 113}, {13, 116}, {14, 126}, {15, 127}};

TEST(ChannelWrite, NoteOnWritesTheWholeChannelInOrder) {
  EngineKit kit;
  kit.Short(0x90, 67, 100);  // part 1, voice A (root key 60), centre pan
  const auto voices = kit.Sounding(1);
  ASSERT_EQ(voices.size(), 1u);
  const int c = voices[0];
  auto regs = kit.port.RegistersOf(c);
  const auto first = std::find(regs.begin(), regs.end(), 1152u);
  ASSERT_NE(first, regs.end());
  const std::vector<uint32_t> expected = {1152, 1024, 1088, 1089, 1344, 1345, 1408, 1409,
                                          1472, 1473, 1216, 1217, 1280, 1281, 1664, 256,
                                          320,  1728, 1536, 1600, 1152, 1153};
  EXPECT_EQ(std::vector<uint32_t>(first, regs.end()), expected);

  // Pan: part pan 64, element pan mode 7 (position 64) gives the note pan 64.
  const int partPan = 64, e2 = 64;
  const int pan = std::min(15, Nibble(kL, partPan) + Nibble(kL2, e2)) * 16 +
                  std::min(15, Nibble(kL, 127 - partPan) + Nibble(kL2, 127 - e2));
  EXPECT_EQ(kit.port.LastValue(1473, c), pan);
  // Attack rate 63 with the neutral offset: code 255, a start at full level.
  EXPECT_EQ(kit.port.LastValue(1216, c), 255 & 0x7F);
  EXPECT_EQ(kit.port.LastValue(1217, c), 0);
  // Pitch: 700 cents above the root: octave 1, mantissa M[1200 - 700].
  const int mantissa = static_cast<int>(std::lround(2048.0 * std::pow(2.0, -500.0 / 1200.0)));
  EXPECT_EQ(kit.port.LastValue(1664, c), (1 << 12) | mantissa);
  EXPECT_EQ(kit.port.LastValue(256, c), 0x8000);
  EXPECT_EQ(kit.port.LastValue(1728, c), voicedata::fixture::kWaveAPeriod);
  // The key-on mask of the voice's bank follows the channel write.
  const auto& last = kit.port.writes.back();
  EXPECT_EQ(last.address, BankAddress(8, static_cast<uint32_t>(c / 32)));
  EXPECT_EQ(last.value, 1u << (c % 32));
}

TEST(ChannelWrite, SilentLevelsGiveLevelCode254) {
  for (const auto& [cc, value] : std::vector<std::pair<int, int>>{{7, 0}, {11, 0}}) {
    EngineKit kit;
    kit.Short(0xB0, cc, value);
    kit.Short(0x90, 60, 100);
    const auto voices = kit.Sounding(1);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(kit.port.LastValue(1472, voices[0]), 254) << "controller " << cc;
  }
  EngineKit kit;
  kit.SysEx({0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x00, 0xF7});  // master volume 0
  kit.Short(0x90, 60, 100);
  EXPECT_EQ(kit.port.LastValue(1472, kit.Sounding(1).at(0)), 254);
}

// The chorus send code a note of `program` gets on a part whose chorus send is `send`.
int64_t ChorusCode(int program, int send) {
  EngineKit kit;
  kit.Short(0xC0, program);
  kit.Short(0xB0, 93, send);
  kit.Short(0x90, 60, 100);
  const auto voices = kit.Sounding(1);
  return voices.size() == 1 ? kit.port.LastValue(1408, voices[0]) : -2;
}

TEST(ChannelWrite, AZoneChorusSendAddsToThePartsChorusSend) {
  using voicedata::fixture::kVoiceCChorusSend;
  // Voice C (program 2) sends to the chorus on its own; voice A (program 0) does not.
  struct Case {
    int partSend, sameAsVoiceA;
  };
  const Case cases[] = {
      {0, kVoiceCChorusSend},        // the zone's send alone, at the part's power-on send
      {30, 30 + kVoiceCChorusSend},  // both
      {100, 127},                    // their sum beyond a full send: a full send
  };
  EXPECT_EQ(ChorusCode(0, 0), 255);  // no send: the chorus is not mixed
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "part send " << c.partSend);
    EXPECT_EQ(ChorusCode(2, c.partSend), ChorusCode(0, c.sameAsVoiceA));
  }
}

}  // namespace
}  // namespace synth::testing

namespace synth::testing {
namespace {

bool KeyedOn(const RecordingPort& port, int voice) {
  for (const auto& w : port.writes) {
    if (w.address == BankAddress(8, static_cast<uint32_t>(voice / 32)) && (w.value & (1u << (voice % 32))) != 0) {
      return true;
    }
  }
  return false;
}

TEST(ChannelWrite, DelayedKeyOnWaitsForTheTickAndCanBeCancelled) {
  EngineKit kit;
  kit.Short(0xC0, 3);
  kit.Short(0x90, 60, 100);
  const int v = kit.Sounding(1).at(0);
  EXPECT_FALSE(KeyedOn(kit.port, v));
  // The slowest attack rate gives code 8: a linear attack from full attenuation.
  EXPECT_EQ(kit.port.LastValue(1216, v), 8 | 0x80);
  EXPECT_EQ(kit.port.LastValue(1217, v), 255);
  kit.engine.EngineTick();
  EXPECT_TRUE(KeyedOn(kit.port, v));

  EngineKit cancelled;
  cancelled.Short(0xC0, 3);
  cancelled.Short(0x90, 60, 100);
  const int c = cancelled.Sounding(1).at(0);
  cancelled.Short(0x80, 60, 0);
  EXPECT_EQ(cancelled.engine.Voice(c).state, vs::kDelayCancelled);
  cancelled.Ticks(10);
  EXPECT_FALSE(KeyedOn(cancelled.port, c));
  EXPECT_EQ(cancelled.engine.Voice(c).state, vs::kFree);  // freed by the envelope poll
}

TEST(ChannelWrite, PartMetersReadZeroWithoutHeldVoices) {
  EngineKit kit;
  kit.Short(0x90, 60, 100);
  kit.Ticks(8);
  uint8_t meters[16];
  kit.engine.PartLevelMeters(meters);
  EXPECT_GT(meters[0], 0);  // channel 1 is part 1
  kit.Short(0x80, 60, 0);
  kit.Ticks(8);
  kit.engine.PartLevelMeters(meters);
  EXPECT_EQ(meters[0], 0);
}

}  // namespace
}  // namespace synth::testing
