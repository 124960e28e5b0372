// The application settings: the limits each stored value passes through, the wave editor
// list, the audio driver values and the recording folder's clean-ups.
#include "app/CommandLine.h"
#include "app/settings/AppSettings.h"
#include "app/settings/AudioDriverSettings.h"
#include "app/settings/TempFolder.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FileInside.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/CMidiPortMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace app {
namespace {

namespace fs = std::filesystem;

// First-run answers: the low-latency family, the wave devices, and the wave devices counting
// how often they were asked.
LONG AnswerLowLatency() { return 0; }
LONG AnswerWaveDevices() { return 1; }
// A global, because the callback takes no arguments and has no other place to keep the count. It
// outlives a test, so a test that reads it resets it first.
int g_firstRunQuestions = 0;
LONG CountedWaveDevices() {
  ++g_firstRunQuestions;
  return 1;
}

// `value` is 64 bits wide but is narrowed to INT when written, so the negative cases are stored as
// large DWORDs: -1 becomes 0xFFFFFFFF.
struct StoredValue {
  const char* section;
  const char* key;
  std::int64_t value;  ///< stored as a DWORD
};

TEST(AppSettings, StoredValuesPassTheirLimits) {
  // Out-of-range values meet two kinds of treatment. Some are moved to the nearest limit: "WDM
  // Buffers" 1 becomes 2 and 99 becomes 40. Others are replaced by a fixed value: sample rate
  // 12345 becomes 44100 and "Rec Type" 4 becomes 0. "Out Buffer" shows both, with 100 raised to
  // 512 but -5 replaced by 8192. "Disk Sample" also drops to a step, 10000 to 8192 and 20000 to
  // 16384.
  struct Case {
    StoredValue stored;
    // Takes both settings objects, so one table can cover values that end up in either; a case
    // leaves the parameter it does not need unnamed.
    std::function<std::int64_t(const AppSettings&, const audioengine::CAudioDevSettings&)> read;
    std::int64_t expected;
  } cases[] = {
      {{"SysEx", "In Buffer", 4096}, [](auto& s, auto&) { return s.sysExInBuffer; }, 8192},
      {{"SysEx", "In Buffer", -1}, [](auto& s, auto&) { return s.sysExInBuffer; }, 8192},
      {{"SysEx", "Out Buffer", 100}, [](auto& s, auto&) { return s.sysExOutBuffer; }, 512},
      {{"SysEx", "Out Buffer", -5}, [](auto& s, auto&) { return s.sysExOutBuffer; }, 8192},
      {{"SysEx", "Interval", 0}, [](auto& s, auto&) { return s.sysExInterval; }, 0},
      {{"Audio Setup", "Disk Sample", 10000}, [](auto& s, auto&) { return s.diskSample; }, 8192},
      {{"Audio Setup", "Disk Sample", 20000}, [](auto& s, auto&) { return s.diskSample; }, 16384},
      {{"Audio Setup", "Disk Sample", 1000}, [](auto& s, auto&) { return s.diskSample; }, 8192},
      {{"Audio Setup", "Disk Buffers", 0}, [](auto& s, auto&) { return s.diskBuffers; }, 2},
      {{"Audio Setup", "Sample Rate", 12345}, [](auto& s, auto&) { return s.sampleRate; }, 44100},
      {{"RecPlay", "Rec Type", 4}, [](auto& s, auto&) { return s.recPlay.type; }, 0},
      {{"RecPlay", "Rec Mode", 2}, [](auto& s, auto&) { return s.recPlay.mode; }, 0},
      {{"Sync", "MTC Frame", 7}, [](auto& s, auto&) { return s.mtcFrame; }, 3},
      {{"Audio Setup", "MME PreOutSample", 100}, [](auto&, auto& d) { return d.preOutputSamples; }, 448},
      {{"Audio Setup", "MME PreOutSample", 9000}, [](auto&, auto& d) { return d.preOutputSamples; }, 4096},
      {{"Audio Setup", "WDM Buffers", 1}, [](auto&, auto& d) { return d.wdmBuffers; }, 2},
      {{"Audio Setup", "WDM Buffers", 99}, [](auto&, auto& d) { return d.wdmBuffers; }, 40},
      {{"Audio Setup", "WDM Frames In Buffer", 0}, [](auto&, auto& d) { return d.wdmFramesInBuffer; }, 1},
      {{"Audio Setup", "WDM Frames In Buffer", 11}, [](auto&, auto& d) { return d.wdmFramesInBuffer; }, 10},
      {{"Audio Setup", "I/O Mode", 5}, [](auto&, auto& d) { return d.mode; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored.key) + " = " + std::to_string(c.stored.value));
    // A new home and profile for each case, so that a value stored by one case cannot affect the
    // next.
    registry::testing::TestHome home;
    registry::Profile profile;
    ASSERT_TRUE(profile.WriteProfileInt(c.stored.section, c.stored.key, static_cast<INT>(c.stored.value)));
    AppSettings settings;
    // Every loader runs for each case, whichever of them reads the value, and startup settings are
    // read before the rest.
    ReadStartupSettings(profile, settings);
    LoadSettings(profile, settings, nullptr, nullptr, "/tmp/atemp");
    const audioengine::CAudioDevSettings driver = LoadAudioDriverSettings(profile, &AnswerLowLatency);
    EXPECT_EQ(c.read(settings, driver), c.expected);
  }
}

TEST(AppSettings, DefaultsOnAnEmptyProfile) {
  registry::testing::TestHome home;
  registry::Profile profile;
  AppSettings s;
  LoadSettings(profile, s, nullptr, nullptr, "/tmp/atemp");
  EXPECT_EQ(s.metronome.channel, 9u);
  EXPECT_EQ(s.metronome.hiNote, 22);
  EXPECT_EQ(s.recPlay.playDuringPrecount, 4u);
  EXPECT_EQ(s.recPlay.folder, "/tmp/atemp") << "the recording folder is the temporary folder";
  // Both port maps are null here, so there is nothing to find a name in, and -1 stands for no
  // port.
  EXPECT_EQ(s.sync.syncInPort, -1) << "no port has the stored name";
  EXPECT_EQ(s.remote.assignments,
            (std::vector<std::uint16_t>{0x7FFF, 0x7FFF, 0x7FFF, 0x7F72, 0x7F73, 0x7F77, 0x7F76,
                                        0x7F75, 0x7F74, 0x7FFF, 0x7FFF, 0x7FFF}));
  EXPECT_EQ(s.defaultAudioMixer, kDefaultAudioMixerClsid);
  // The two calls share one profile and still give different modes, 0 and then 1. Loading
  // therefore does not store the answer; the question comes back until a mode is written.
  EXPECT_EQ(LoadAudioDriverSettings(profile, &AnswerLowLatency).mode, 0) << "first run: the mode asked for";
  EXPECT_EQ(LoadAudioDriverSettings(profile, &AnswerWaveDevices).mode, 1);
}

TEST(AppSettings, TheFirstRunAudioModeIsAskedOnlyWithoutAStoredMode) {
  registry::testing::TestHome home;
  registry::Profile profile;
  g_firstRunQuestions = 0;
  LoadAudioDriverSettings(profile, &CountedWaveDevices);
  EXPECT_EQ(g_firstRunQuestions, 1);
  // The stored 0 differs from the callback's answer of 1, so the result shows which one was used.
  // It also shows that a stored 0 counts as a mode and not as a missing value.
  ASSERT_TRUE(profile.WriteProfileInt("Audio Setup", "I/O Mode", 0));
  EXPECT_EQ(LoadAudioDriverSettings(profile, &CountedWaveDevices).mode, 0) << "the stored mode";
  EXPECT_EQ(g_firstRunQuestions, 1) << "no question once a mode is stored";
}

TEST(AppSettings, TheChosenDefaultAudioMixerIsKept) {
  registry::testing::TestHome home;
  registry::Profile profile;
  const std::string chosen = "{0A1B2C3D-0000-4000-8000-00000000ABCD}";
  ASSERT_TRUE(profile.WriteProfileString("Settings", "Default Audio Mixer", chosen.c_str()));
  AppSettings s;
  LoadSettings(profile, s, nullptr, nullptr, {});
  EXPECT_EQ(s.defaultAudioMixer, chosen);
  // Saving writes the loaded id, so a load followed by a save must not fall back to the built-in
  // default.
  SaveMidiSettings(profile, s, nullptr, nullptr);
  EXPECT_EQ(profile.GetProfileString("Settings", "Default Audio Mixer"), chosen) << "written back";
}

TEST(AppSettings, SyncPortsAreStoredByNameAndReadAsDeviceNumbers) {
  registry::testing::TestHome home;
  registry::Profile profile;
  song::CMidiPortMap inputs;
  song::MidiPortSettings port;
  port.name = "Keys";
  // The device number differs from the port's position in the map, 0, so the check below can tell
  // which of the two was returned.
  port.deviceIndex = 3;
  inputs.AddPort(std::make_unique<song::CMidiPort>(port));
  profile.WriteProfileString("Sync", "In Drv", "KEYS");
  AppSettings s;
  LoadSettings(profile, s, &inputs, nullptr, {});
  EXPECT_EQ(s.sync.syncInPort, 3) << "names compare without regard to case";
  // The name is looked up again from device number 3 and written in the port's own spelling, which
  // replaces the stored "KEYS" with "Keys".
  SaveMidiSettings(profile, s, &inputs, nullptr);
  EXPECT_EQ(profile.GetProfileString("Sync", "In Drv"), "Keys");
}

TEST(AppSettings, RemovedWaveEditorsAreDeletedFromTheProfile) {
  registry::testing::TestHome home;
  registry::Profile profile;
  AppSettings s;
  s.waveEditors = {"/a", "/b", "/c"};
  // The editors are stored under their positions: "0", "1" and "2". The shorter list saved next
  // has to remove "2" as well as write the first two, or "/c" would come back on the next load.
  SaveMidiSettings(profile, s, nullptr, nullptr);
  s.waveEditors.pop_back();
  SaveMidiSettings(profile, s, nullptr, nullptr);
  EXPECT_EQ(profile.GetProfileString("Wave Editor", "1"), "/b");
  EXPECT_EQ(profile.GetProfileString("Wave Editor", "2"), "");
  AppSettings read;
  LoadSettings(profile, read, nullptr, nullptr, {});
  EXPECT_EQ(read.waveEditors, (std::vector<std::string>{"/a", "/b"}));
}

TEST(AppSettings, FortyAsioChannelsUseTwoMaskWords) {
  registry::testing::TestHome home;
  registry::Profile profile;
  profile.WriteProfileInt("Audio Setup", "Asio In Ch Num", 40);
  // A mask word holds 32 channels, so 40 channels need two. Bit 7 of word 1 is channel 32 + 7 =
  // 39, the last of the forty counting from 0.
  profile.WriteProfileInt("Audio Setup", "Asio In ActiveCh1", 0x80);
  audioengine::CAudioDevSettings d = LoadAudioDriverSettings(profile, &AnswerWaveDevices);
  ASSERT_EQ(d.inMask.size(), 2u);
  EXPECT_EQ(d.inMask[1], 0x80u);
  d.inMask[0] = 5;
  SaveAudioDriverSettings(profile, d);
  EXPECT_EQ(profile.GetProfileInt("Audio Setup", "Asio In ActiveCh0", 0), 5u);
  // 99 is the fallback passed in, so getting it back means that saving wrote no such key.
  EXPECT_EQ(profile.GetProfileInt("Audio Setup", "Asio In ActiveCh2", 99), 99u) << "no third word";
}

TEST(TempFolder, CleanUpsDeleteOnlyRegularFilesInsideTheFolder) {
  sys::test::TestFolder base;
  const std::string folder = base.Path() + "/atemp";
  fs::create_directory(folder);
  const std::string outside = base.Path() + "/outside.wav";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next step uses it.
  std::ofstream(outside) << "keep";
  std::ofstream(folder + "/take.wav") << "copy";
  std::ofstream(folder + "/old.tmp") << "old";
  // Both links lead to a file that must survive. Later checks on them use is_symlink(), because
  // exists() follows a link and would report on its target.
  fs::create_symlink(outside, folder + "/link.wav");
  fs::create_symlink(outside, folder + "/link.tmp");
  fs::create_directory(base.Path() + "/elsewhere");
  std::ofstream(base.Path() + "/elsewhere/x.wav") << "keep";
  fs::create_directory_symlink(base.Path() + "/elsewhere", folder + "/dir");

  // Checked before the clean-ups, while take.wav still exists. The three refusals name files that
  // can be reached through the path but are not regular files of the folder itself.
  EXPECT_TRUE(sys::IsRegularFileInside(folder + "/take.wav", folder));
  EXPECT_FALSE(sys::IsRegularFileInside(folder + "/../outside.wav", folder)) << "out through ..";
  EXPECT_FALSE(sys::IsRegularFileInside(folder + "/link.wav", folder)) << "a link";
  EXPECT_FALSE(sys::IsRegularFileInside(folder + "/dir/x.wav", folder)) << "out through a linked folder";

  DeleteTempFiles(folder);
  EXPECT_FALSE(fs::exists(folder + "/old.tmp"));
  EXPECT_TRUE(fs::is_symlink(folder + "/link.tmp")) << "links stay";

  std::vector<std::map<std::string, std::string>> maps(1);
  for (const char* recorded : {"/take.wav", "/../outside.wav", "/link.wav", "/dir/x.wav"})
    maps[0][folder + recorded] = "copy";
  // The list is emptied even though only take.wav is deleted: entries that fail the folder check
  // are dropped, not kept for a later attempt.
  RemoveRegisteredTempFiles(maps, folder);
  EXPECT_TRUE(maps.empty());
  EXPECT_FALSE(fs::exists(folder + "/take.wav"));
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::is_symlink(folder + "/link.wav"));
  EXPECT_TRUE(fs::exists(base.Path() + "/elsewhere/x.wav"));
}

TEST(TempFolder, LiesInTheUsersPrivateTemporaryFolder) {
  sys::test::TestFolder base;
  sys::test::ScopedEnv tmp("TMPDIR", base.Path());
  const std::string folder = GetTempFolder();
  ASSERT_FALSE(folder.empty());
  // rfind() with position 0 can only match at the start, so this is a prefix test; the rest of the
  // name is left open.
  EXPECT_EQ(folder.rfind(base.Path() + "/zolm-", 0), 0u) << folder;
  // The mask keeps only the group and others bits, so the owner's rights do not matter here.
  EXPECT_EQ(fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

TEST(CommandLine, RelativePathsBecomeAbsoluteAndBlanksAreQuoted) {
  // An argument starting with a dash and an absolute path stay as they are. The last one is joined
  // to the folder, loses its "sub/..", and is quoted because its name contains a blank.
  EXPECT_EQ(JoinCommandLine({"song.mid", "-x", "/abs/a.mid", "sub/../my song.mid"}, "/home/u"),
            "/home/u/song.mid -x /abs/a.mid \"/home/u/my song.mid\"");
  EXPECT_EQ(JoinCommandLine({}, "/home/u"), "");
  // The reverse step: quotes keep "/b c.mid" together and are removed, and the two blanks before
  // -x do not produce an empty argument.
  EXPECT_EQ(SplitCommandLine("/a.mid \"/b c.mid\"  -x"),
            (std::vector<std::string>{"/a.mid", "/b c.mid", "-x"}));
}

} // namespace
} // namespace app
