/*
 * Starts devices on fixture voice data in a test folder and checks which data Initialize accepts,
 * how long loaded tables live and which setting values are kept. Each test has its own fixture
 * object, which points ZOLM_HOME at the folder before the body runs. A test writes its table or
 * ini first, because Initialize is what looks for them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/sys/tests/TestFolder.h"
#include "synth/engine/ToneGeneratorDevice.h"
#include "synth/voicedata/VoiceTableLayout.h"
#include "synth/voicedata/VoiceTableWriter.h"
#include "synth/voicedata/tests/FixtureTable.h"

namespace synth {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void WriteIni(const std::string& text) {
    std::ofstream(folder.Path() + "/sonarchvst.ini") << text;
  }
  // Status, key and velocity are packed from the low byte up: 0x90, 60 and 100 make 0x643C90. The
  // peak covers eight blocks, 1024 frames, of the left channel.
  float PeakOfNote(ToneGeneratorDevice& device) {
    device.PutShortMessage(0x90 | 60 << 8 | 100 << 16);
    std::vector<float> left(128), right(128);
    float* pair[2] = {left.data(), right.data()};
    float peak = 0;
    for (int block = 0; block < 8; ++block) {
      device.Render(pair, true);
      for (float x : left) peak = std::max(peak, std::fabs(x));
    }
    return peak;
  }
  // Must stay declared before `home`, whose initializer reads this folder's path; members are
  // built in declaration order.
  sys::test::TestFolder folder;
  sys::test::ScopedEnv home{"ZOLM_HOME", folder.Path()};
};

TEST_F(DeviceTest, RefusesMissingAndBrokenVoiceData) {
  {
    ToneGeneratorDevice device;
    EXPECT_FALSE(device.Initialize(folder.Path()));
  }
  voicedata::fixture::Options options;
  auto files = voicedata::fixture::Build(options);
  // The table is one byte short while the wave file is whole, so the refusal comes from the table
  // alone.
  files.table.resize(files.table.size() - 1);
  ASSERT_TRUE(voicedata::WriteFileAtomically(folder.Path() + "/sonarchbinp1.tbl", files.table));
  ASSERT_TRUE(voicedata::WriteFileAtomically(folder.Path() + "/" + options.waveName, files.waves));
  {
    ToneGeneratorDevice device;
    EXPECT_FALSE(device.Initialize(folder.Path()));
    EXPECT_NE(device.InitError(), "");
  }
  files = voicedata::fixture::Build(options);
  files.table[voicedata::kWaveNameOffset] = '/';  // a wave name with a folder
  ASSERT_TRUE(voicedata::WriteFileAtomically(folder.Path() + "/sonarchbinp1.tbl", files.table));
  ToneGeneratorDevice device;
  EXPECT_FALSE(device.Initialize(folder.Path()));
}

TEST_F(DeviceTest, IniNamesTheVoiceTable) {
  ASSERT_TRUE(voicedata::fixture::Write(folder.Path(), "other.tbl"));
  WriteIni("[debug]\nvoice=other.tbl\n");
  {
    ToneGeneratorDevice device;
    EXPECT_TRUE(device.Initialize(folder.Path()));
  }
  WriteIni("[debug]\nvoice=\n");
  // The earlier device ended with its block, so this one has no live device to share tables with.
  ToneGeneratorDevice device;
  EXPECT_FALSE(device.Initialize(folder.Path()));
}

TEST_F(DeviceTest, ASecondDeviceSharesTheLoadedTables) {
  ASSERT_TRUE(voicedata::fixture::Write(folder.Path(), "sonarchbinp1.tbl"));
  auto first = std::make_unique<ToneGeneratorDevice>();
  ASSERT_TRUE(first->Initialize(folder.Path()));
  // Deleted while `first` is alive: from here on the table exists only in memory.
  unlink((folder.Path() + "/sonarchbinp1.tbl").c_str());
  ToneGeneratorDevice second;
  ASSERT_TRUE(second.Initialize(folder.Path()));  // no file read
  // The device that loaded the tables goes before the note is played, so sound from `second` shows
  // that the tables outlive their loader.
  first.reset();
  EXPECT_GT(PeakOfNote(second), 0.0f);
}

TEST_F(DeviceTest, SettingsKeepTheirRangesAndStates) {
  ASSERT_TRUE(voicedata::fixture::Write(folder.Path(), "sonarchbinp1.tbl"));
  ToneGeneratorDevice device;
  ASSERT_TRUE(device.Initialize(folder.Path()));
  uint8_t settings[5];
  ASSERT_TRUE(device.GetState(0, settings));
  EXPECT_EQ(std::vector<uint8_t>(settings, settings + 5), (std::vector<uint8_t>{64, 1, 1, 1, 101}));
  // 129, 2 and 128 are not taken over: those fields read back as 64, 1 and 101, not clamped to a
  // limit. Only the fourth field changes, and SetState still returns true.
  const uint8_t request[5] = {129, 1, 2, 0, 128};
  ASSERT_TRUE(device.SetState(0, request));
  device.GetState(0, settings);
  EXPECT_EQ(std::vector<uint8_t>(settings, settings + 5), (std::vector<uint8_t>{64, 1, 1, 0, 101}));
  uint32_t compat = 7;
  device.GetState(1, &compat);
  EXPECT_EQ(compat, 0u);
  EXPECT_FALSE(device.GetState(9, settings));
  EXPECT_FLOAT_EQ(OutputLevelGain(101), 1.0f);
  // Checked as a plain gain, since the logarithm of 0 is not finite. The levels below are not on
  // one straight line in dB: 1 to 14 climbs 32 dB, 14 to 101 climbs 40 dB.
  EXPECT_EQ(OutputLevelGain(0), 0.0f);
  EXPECT_NEAR(20 * std::log10(OutputLevelGain(1)), -72.0, 1e-3);
  EXPECT_NEAR(20 * std::log10(OutputLevelGain(127)), 6.0, 1e-3);
  EXPECT_NEAR(20 * std::log10(OutputLevelGain(14)), -40.0, 1e-3);
}

}  // namespace
}  // namespace synth
