/*
 * Fills event records field by field, copies them to raw bytes and checks where the values landed;
 * offsets of some further fields are compared directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/vst2/Vst2Types.h"

namespace {

// The records cross a module border, so their bytes must sit where a host expects them.
TEST(Vst2Layout, MidiEventBytesAtPublishedOffsets) {
  vst2::VstMidiEvent e{};
  e.type = vst2::kMidiType;
  e.byteSize = sizeof(e);
  // Four different bytes make the order visible: little-endian storage puts 0x04 at offset 8 and
  // 0x01 at offset 11.
  e.deltaFrames = 0x01020304;
  e.midiData[0] = static_cast<char>(0x90);
  e.midiData[1] = 60;
  e.midiData[2] = 100;
  unsigned char bytes[32];
  std::memcpy(bytes, &e, sizeof(bytes));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[4], 32);
  EXPECT_EQ(bytes[8], 0x04);
  EXPECT_EQ(bytes[11], 0x01);
  EXPECT_EQ(bytes[24], 0x90);
  EXPECT_EQ(bytes[25], 60);
  EXPECT_EQ(bytes[26], 100);
}

TEST(Vst2Layout, SysexEventAndListOffsets) {
  char dump[3] = {static_cast<char>(0xF0), 0x7E, static_cast<char>(0xF7)};
  vst2::VstMidiSysexEvent s{};
  s.type = vst2::kSysExType;
  s.dumpBytes = 3;
  s.sysexDump = dump;
  unsigned char bytes[48];
  std::memcpy(bytes, &s, sizeof(bytes));
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(bytes[16], 3);
  // dumpBytes ends at 20, padding moves resvd1 to 24, and its 8 bytes put the pointer at 32.
  char* stored = nullptr;
  std::memcpy(&stored, bytes + 32, sizeof(stored));
  EXPECT_EQ(stored, dump);
  EXPECT_EQ(offsetof(vst2::VstEvents, events), 16u);
  EXPECT_EQ(offsetof(vst2::VstTimeInfo, timeSigNumerator), 64u);
  EXPECT_EQ(offsetof(vst2::VstPinProperties, flags), 64u);
  EXPECT_EQ(offsetof(vst2::AEffect, processDoubleReplacing), 128u);
}

}  // namespace
