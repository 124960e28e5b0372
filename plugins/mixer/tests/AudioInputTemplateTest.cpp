// Audio input templates in temporary folders: the default template, pairing, in-place key
// updates, the version check, the names, hostile names, the replacement of a broken template
// and the default list.
#include "plugins/mixer/AudioInputTemplates.h"
#include "plugins/mixer/tests/TemplateFolders.h"


#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace mixer;
using mixertest::TemplateFolders;
namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

AudioInputDevice Device(const std::string& name, int channels) {
  return BuildAudioInputDevice(name, channels, std::vector<DWORD>(static_cast<std::size_t>(channels), 1));
}

const char* kHeader =
    "[Zolm Mixer Wave Device Template]\nversion=1000\n\n[Parameter]\nInput Monitor=1\nDevice=Line In\nChannels=4\n";

}  // namespace

TEST(AudioInputTemplates, DefaultTemplatesPairTheChannels) {
  AudioInputTemplate t;
  MakeDefaultTemplate(t, Device("Line In", 3));
  ASSERT_EQ(t.channels.size(), 3u);
  EXPECT_EQ(t.channels[0].partName, "Mic/Line 1");
  EXPECT_EQ(t.channels[0].stereo + t.channels[1].stereo, 2);
  EXPECT_EQ(t.channels[2].partName, "Mic/Line 2");
  EXPECT_EQ(t.channels[2].stereo, 0);

  // A channel the device cannot pair loses its pair; one it lacks, its use.
  AudioInputDevice device = BuildAudioInputDevice("Line In", 4, {1, 1, 1, 0});
  MakeDefaultTemplate(t, device);
  ApplyDeviceChannels(t, device);
  EXPECT_EQ(t.channels[2].stereo, 0);
  EXPECT_EQ(t.channels[3].used, 0);
  t.channels[2].partName.clear();
  EXPECT_EQ(FindBlankPartName(t), 2);
  FillBlankPartNames(t);
  EXPECT_EQ(t.channels[2].partName, "Mic/Line 2");
}

TEST(AudioInputTemplates, ChannelsReadPairByPair) {
  const std::string text = std::string(kHeader) +
                           "[Channel 1]\nPart name=Guitar ; a comment\nPair=1\nUse=0\n"
                           "[Channel 2]\nPart name=ignored\nPair=0\nUse=0\n"
                           "[Channel 3]\nPair=0\nUse=0\n[Channel 4]\nUse=1\n";
  AudioInputTemplate t;
  TemplateText parsed(text);
  ASSERT_EQ(ReadTemplateHeader(t, parsed), 4);
  EXPECT_EQ(t.monitor, 1);
  ReadTemplateChannels(t, parsed, 5);
  ASSERT_EQ(t.channels.size(), 5u);
  EXPECT_EQ(t.channels[0].partName, "Guitar");
  EXPECT_EQ(t.channels[0].used, 1);    // a pair is always used
  EXPECT_EQ(t.channels[1].stereo, 1);  // the second follows the first's pair
  EXPECT_EQ(t.channels[1].used, 1);    // and its Use is not read while paired
  EXPECT_EQ(t.channels[2].used, 0);
  EXPECT_EQ(t.channels[3].stereo, 0);
  EXPECT_EQ(t.channels[4].used, 1);  // a missing section gives the defaults

  for (const char* broken : {"[Zolm Mixer Wave Device Template]\nversion=999\n[Parameter]\nInput Monitor=0\nDevice=x\nChannels=2\n",
                             "[Zolm Mixer Wave Device Template]\nversion=1000\n[Parameter]\nDevice=x\nChannels=2\n",
                             "[Zolm Mixer Wave Device Template]\nversion=1000\n[Parameter]\nInput Monitor=0\nDevice=x\nChannels=-1\n"})
    EXPECT_EQ(ReadTemplateHeader(t, TemplateText(broken)), -1) << broken;

  // A header claiming a huge count reads a bounded number of channels.
  ReadTemplateChannels(t, parsed, 2000000000L);
  EXPECT_LE(t.channels.size(), 256u);
}

TEST(AudioInputTemplates, KeysAreUpdatedInPlace) {
  TemplateText text("[A]\nkey = old ; keep\n\nother=1\n[B]\nx=1\n");
  text.SetKey("a", "KEY", "new");
  text.SetKey("A", "added", 5);
  text.SetKey("B", "y", "2");
  text.SetKey("C", "z", "3");
  EXPECT_EQ(text.Text(), "[A]\nkey = new ; keep\nadded=5\n\nother=1\n[B]\nx=1\ny=2\n\n[C]\nz=3\n");
  EXPECT_EQ(text.Value("b", "X"), "1");
  EXPECT_EQ(text.Value("A", "other"), "1");
  EXPECT_FALSE(text.Value("A", "missing"));
}

TEST(AudioInputTemplates, SavedFilesUseCrLfAndReadBack) {
  TemplateFolders folders;
  AudioInputTemplate t;
  MakeDefaultTemplate(t, Device("Line In", 2));
  t.monitor = 1;
  ASSERT_TRUE(SaveTemplateFile(t, "Studio"));
  const std::string written = FileText(folders.User() / "Studio");
  EXPECT_EQ(written.substr(0, 42), "[Zolm Mixer Wave Device Template]\r\nversion");
  EXPECT_EQ(written.find("\n\n"), std::string::npos);

  // A file edited with plain line ends reads the same; saving again keeps its comment.
  std::string edited = written;
  for (std::size_t at; (at = edited.find('\r')) != std::string::npos;) edited.erase(at, 1);
  edited.insert(0, ";mine\n");
  WriteFile(folders.User() / "Studio", edited);
  fs::path path;
  ASSERT_EQ(LocateTemplateFile("Studio", path), TemplateStatus::Writable);
  AudioInputTemplate back;
  ASSERT_TRUE(LoadTemplateFile(back, path));
  EXPECT_FALSE(TemplatesDiffer(t, back));
  back.channels[0].partName = "Vocal";
  ASSERT_TRUE(SaveTemplateFile(back, "Studio"));
  EXPECT_EQ(FileText(path).substr(0, 7), ";mine\r\n");
  ASSERT_TRUE(LoadTemplateFile(t, path));
  EXPECT_EQ(t.channels[0].partName, "Vocal");

  // A preset of the shared folder is protected and wins over a user file of its name.
  WriteFile(folders.Shared() / "Studio", written);
  EXPECT_EQ(LocateTemplateFile("Studio", path), TemplateStatus::Protected);
  EXPECT_FALSE(SaveTemplateFile(t, "Studio"));
}

TEST(AudioInputTemplates, NamesAndHostileNames) {
  TemplateFolders folders;
  const AudioInputDevice device = Device("Line In", 2);
  EXPECT_EQ(MakeTemplateName(false, device, 0), "Line In(2ch)");
  EXPECT_EQ(MakeTemplateName(false, device, 1), "Line In(2ch)(1)");
  EXPECT_EQ(MakeTemplateName(true, device, 0), "MySetting Line In(2ch)");
  EXPECT_EQ(MakeTemplateName(true, device, 1), "MySetting (1) Line In(2ch)");
  EXPECT_EQ(MakeTemplateName(false, Device("a/b:c*?\"<>|'\\d", 1), 0), "abcd(1ch)");

  AudioInputTemplate t;
  MakeDefaultTemplate(t, device);
  ASSERT_TRUE(WriteNewTemplateFile(t, MakeUniqueTemplateName(false, device)));
  EXPECT_EQ(MakeUniqueTemplateName(false, device), "Line In(2ch)(1)");

  const fs::path outside = fs::path(folders.home.Folder()) / "escaped";
  for (const std::string& name : {std::string("../../escaped"), std::string("a/b"), std::string(".."),
                                  std::string("_DeviceList_"), std::string(), std::string("x\0y", 3)}) {
    fs::path path;
    EXPECT_FALSE(IsSafeTemplateName(name)) << name;
    EXPECT_EQ(LocateTemplateFile(name, path), TemplateStatus::NotFound);
    EXPECT_FALSE(SaveTemplateFile(t, name));
    EXPECT_FALSE(RenameTemplateFile("Line In(2ch)", name));
    DeleteTemplateFile(name);
  }
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(folders.User() / "Line In(2ch)"));
}

TEST(AudioInputTemplates, ABrokenTemplateIsReplacedAndListed) {
  TemplateFolders folders;
  const AudioInputDevice device = Device("Line In", 2);
  WriteFile(folders.User() / "Broken", "[Parameter]\nDevice=Line In\n");
  TemplateDefaultList list{{"Line In", "Broken"}};
  ASSERT_TRUE(WriteTemplateDefaults(list));

  AudioInputTemplate t;
  std::string name;
  SelectDeviceTemplate(t, name, device);
  EXPECT_EQ(name, "Line In(2ch)");
  EXPECT_EQ(t.channels.size(), 2u);
  EXPECT_EQ(FileText(folders.User() / name).substr(0, 24), ";Audio Input setting \"Br");
  TemplateDefaultList reread;
  ASSERT_TRUE(ReadTemplateDefaults(reread));
  EXPECT_EQ(reread, (TemplateDefaultList{{"Line In", "Line In(2ch)"}}));

  // The named template loads as it is; a preset of the device replaces a missing one.
  LoadNamedTemplate(t, name, device);
  EXPECT_EQ(name, "Line In(2ch)");
  fs::copy_file(folders.User() / name, folders.Shared() / "Preset");
  std::string missing = "Missing";
  EXPECT_FALSE(LoadOrMakeTemplate(t, missing, device));
  EXPECT_EQ(missing, "Preset");

  EXPECT_EQ(GetDefaultTemplate(reread, "Other"), "");
  EXPECT_EQ(reread.size(), 2u);
  EXPECT_TRUE(ReplaceDefaultTemplate(reread, "line in(2ch)", "New"));
  EXPECT_TRUE(IsDefaultTemplate(reread, "NEW"));
}

namespace {

/// Sets the legacy code page for one test.
struct CodePageSetting {
  std::string old = std::getenv("ZOLM_CODEPAGE") ? std::getenv("ZOLM_CODEPAGE") : "";
  explicit CodePageSetting(const char* codePage) { setenv("ZOLM_CODEPAGE", codePage, 1); }
  ~CodePageSetting() { setenv("ZOLM_CODEPAGE", old.c_str(), 1); }
};

}  // namespace

// Double-byte characters whose trail byte is an ASCII value: "\x81\x5d" ends in "]",
// "\x89\x41" and "\x89\x61" differ only in a trail byte that looks like "A" and "a",
// "\x95\x5c" ends in "\", "\x81\x7c" in "|".
TEST(AudioInputTemplates, DoubleByteTrailBytesAreNotReadAsAscii) {
  const CodePageChars cp932("CP932");
  ASSERT_TRUE(cp932.IsLeadByte(0x81));
  EXPECT_FALSE(CodePageChars("CP1252").IsLeadByte(0x81));

  const TemplateText text(
      "[\x81\x5d\n"                  // no closing bracket: the name is the whole character
      "key=1\n"
      "[\x89\x41]\n"
      "Part=\x81\x5b\x95\x5c ; comment\n"
      "[\x89\x61]\n"
      "Part=other\n",
      cp932);
  EXPECT_EQ(text.Value("\x81\x5d", "key"), "1");
  EXPECT_EQ(text.Value("\x89\x41", "part"), "\x81\x5b\x95\x5c");
  EXPECT_EQ(text.Value("\x89\x61", "Part"), "other");
  // Letters still compare without regard to case.
  EXPECT_EQ(TemplateText("[Zolm]\nKEY=2\n", cp932).Integer("zolm", "key"), 2);

  CodePageSetting setting("CP932");
  EXPECT_TRUE(IsSafeTemplateName("\x95\x5c"));
  EXPECT_FALSE(IsSafeTemplateName("a\\b"));
  AudioInputDevice device = BuildAudioInputDevice("\x81\x7c|Mic", 2, {0, 0});
  EXPECT_EQ(MakeTemplateName(false, device, 0), "\x81\x7cMic(2ch)");
}

TEST(AudioInputTemplates, AnotherDevicesTemplateIsCarriedOverPairByPair) {
  AudioInputTemplate source;
  source.monitor = 1;
  source.deviceName = "Old";
  source.channels = {{1, 1, "Keys"}, {1, 1, ""}, {0, 1, "Voice"}};
  const struct {
    int channels;
    std::vector<std::string> names;  ///< part names, channel by channel
    std::vector<int> stereo;
  } cases[] = {
      {2, {"Keys", ""}, {1, 1}},
      {3, {"Keys", "", "Voice"}, {1, 1, 0}},
      {4, {"Keys", "", "Voice", ""}, {1, 1, 0, 0}},  // the pair's second entry is missing
      {6, {"Keys", "", "Voice", "", "Mic/Line 3", ""}, {1, 1, 0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    AudioInputTemplate t;
    AdaptTemplate(t, Device("Line In", c.channels), source);
    EXPECT_EQ(t.monitor, 0);
    EXPECT_EQ(t.deviceName, "Line In");
    ASSERT_EQ(t.channels.size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
      EXPECT_EQ(t.channels[i].partName, c.names[i]) << i;
      EXPECT_EQ(t.channels[i].stereo, c.stereo[i]) << i;
      EXPECT_EQ(t.channels[i].used, 1) << i;
    }
  }
}
