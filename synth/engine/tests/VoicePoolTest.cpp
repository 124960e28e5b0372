/*
 * Drives the engine with short MIDI messages and checks which voices remain: stealing under full
 * load, a lowered polyphony limit, mono playing, alternate groups, pedals and element key ranges.
 * Tests read the result straight from the voices and part counters, without rendering audio.
 * Channel 0 plays part 1, channel 1 part 2, and channel 9 part 0.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "synth/engine/tests/EngineTestKit.h"

namespace synth::testing {
namespace {

bool PlaysKey(const EngineKit& kit, int part, int key) {
  for (int v : kit.Sounding(part)) {
    if (kit.engine.Voice(v).key == key) return true;
  }
  return false;
}

TEST(VoicePool, FullLoadStealsTheQuietestChainOfTheHighestPartOverItsReserve) {
  EngineKit kit;
  for (int i = 0; i < 32; ++i) kit.Short(0x90, 30 + i, 100);
  // Velocities rise with the key, from 60 at key 30 to 91 at key 61. Together with part 1's 32
  // notes this uses up all 64 voices.
  for (int i = 0; i < 32; ++i) kit.Short(0x91, 30 + i, 60 + i);  // part 2, quietest at its lowest key
  ASSERT_EQ(kit.engine.FreeVoices(), 0);
  kit.Short(0x90, 100, 100);
  EXPECT_TRUE(PlaysKey(kit, 1, 100));
  EXPECT_TRUE(PlaysKey(kit, 2, 30));   // the lowest key is spared
  EXPECT_FALSE(PlaysKey(kit, 2, 31));  // the next quietest chain went
  EXPECT_EQ(kit.Sounding(1).size(), 33u);
}

TEST(VoicePool, LowerPolyphonyStealsAtTheNextTickThenWithholds) {
  EngineKit kit;
  for (int i = 0; i < 40; ++i) kit.Short(0x90, 20 + i, 100);
  ASSERT_EQ(kit.Sounding(1).size(), 40u);
  kit.engine.SetPolyphonyRequest(32);
  // The request alone changes nothing; the limit moves from 64 to 32 at the next EngineTick, which
  // also ends 8 of the 40 notes.
  EXPECT_EQ(kit.engine.PolyphonyLimit(), 64);
  kit.engine.EngineTick();
  EXPECT_EQ(kit.engine.PolyphonyLimit(), 32);
  EXPECT_EQ(kit.Sounding(1).size(), 32u);
  // Only 32 voices sound, yet none counts as free: the rest are withheld, so the next note must
  // steal.
  EXPECT_EQ(kit.engine.FreeVoices(), 0);
  kit.Short(0x90, 100, 100);  // no free voice: another chain is stolen
  EXPECT_EQ(kit.Sounding(1).size(), 32u);
}

TEST(VoicePool, MonoLegatoReturnsToTheHeldKey) {
  EngineKit kit;
  kit.Short(0xB0, 126, 0);
  kit.Short(0x90, 60, 100);
  kit.Short(0x90, 64, 80);
  kit.Short(0x80, 64, 0);
  const auto& part = kit.engine.Part(1);
  ASSERT_EQ(part.heldCount, 1);
  // Searches for the voice with `keyHeld` set, because a released voice may still be in the
  // sounding list.
  int held = -1;
  for (int v : kit.Sounding(1)) {
    if (kit.engine.Voice(v).keyHeld) held = v;
  }
  ASSERT_GE(held, 0);
  EXPECT_EQ(kit.engine.Voice(held).key, 60);
  // Going back to key 60 keeps the velocity of the last key struck, 80, not the 100 that key 60
  // was first played with.
  EXPECT_EQ(kit.engine.Voice(held).velocity, 80);
  kit.Short(0x80, 60, 0);
  EXPECT_EQ(part.heldCount, 0);
}

TEST(VoicePool, AlternateGroupReleasesTheOtherNote) {
  EngineKit kit;
  kit.Short(0x99, 42, 100);
  kit.Short(0x99, 44, 100);
  EXPECT_FALSE(PlaysKey(kit, 0, 42));
  EXPECT_TRUE(PlaysKey(kit, 0, 44));
  kit.Short(0x99, 36, 100);  // no group: both stay
  EXPECT_TRUE(PlaysKey(kit, 0, 44));
  EXPECT_TRUE(PlaysKey(kit, 0, 36));
}

TEST(VoicePool, PedalsHoldReleasedKeys) {
  EngineKit kit;
  kit.Short(0xB0, 64, 127);
  kit.Short(0x90, 60, 100);
  kit.Short(0x80, 60, 0);
  // The key is up, but the pedal keeps it counted as held until controller 64 falls to 0.
  EXPECT_EQ(kit.engine.Part(1).heldCount, 1);
  kit.Short(0xB0, 64, 0);
  EXPECT_EQ(kit.engine.Part(1).heldCount, 0);

  EngineKit sostenuto;
  sostenuto.Short(0x90, 60, 100);
  // Sostenuto comes after the key-on so that it catches the note. Sustain then goes down before
  // the key is released, so lifting sostenuto leaves the note to sustain, and only lifting sustain
  // ends it.
  sostenuto.Short(0xB0, 66, 127);
  sostenuto.Short(0xB0, 64, 127);
  sostenuto.Short(0x80, 60, 0);
  sostenuto.Short(0xB0, 66, 0);
  const int v = sostenuto.Sounding(1).at(0);
  EXPECT_TRUE(sostenuto.engine.Voice(v).keyHeld);
  EXPECT_TRUE(sostenuto.engine.Voice(v).heldBySustain);
  sostenuto.Short(0xB0, 64, 0);
  EXPECT_FALSE(sostenuto.engine.Voice(v).keyHeld);
}

TEST(VoicePool, ElementRangesDecideWhichElementsSound) {
  EngineKit kit;
  kit.Short(0xC0, 1);  // voice B: elements on keys 0-63 and 60-127
  kit.Short(0x90, 40, 100);
  kit.Short(0x90, 62, 100);
  kit.Short(0x90, 90, 100);
  int at40 = 0, at62 = 0, at90 = 0;
  for (int v : kit.Sounding(1)) {
    const int key = kit.engine.Voice(v).key;
    at40 += key == 40;
    at62 += key == 62;
    at90 += key == 90;
  }
  EXPECT_EQ(at40, 1);
  // Key 62 lies in both ranges, which overlap on 60-63, so one key-on takes two voices.
  EXPECT_EQ(at62, 2);
  EXPECT_EQ(at90, 1);
  kit.Short(0xC0, 2);  // voice C: keys 40-80 only
  // Key 30 was not played on voice B, so a match here could only come from voice C.
  kit.Short(0x90, 30, 100);
  EXPECT_FALSE(PlaysKey(kit, 1, 30));
}

}  // namespace
}  // namespace synth::testing
