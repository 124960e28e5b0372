// Discovery of the plug-ins registered on the machine, with the test module registered by
// zolm-regsvr into a scratch home.
#include "platform/com/tests/TestProcess.h"
#include "platform/registry/Registry.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/tests/PluginTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

using namespace pluginhost;
using namespace pluginhosttest;

namespace {

const char kNative[] = "Software\\Corvane\\Zolm\\PluginsNative";
const char kPlugins[] = "Software\\Corvane\\Zolm\\Plugins";
const char kMidi[] = "Software\\MIDI Plugins";

const char kLocalOnly[] = "{00000000-1111-2222-3333-000000000001}";
const char kHelpDir[] = "{00000000-1111-2222-3333-000000000002}";
// Registered with a name but no server or help subkey; it is listed below yet missing from the
// expected entries.
const char kNoFolder[] = "{00000000-1111-2222-3333-000000000003}";
// Listed as a plug-in but never registered as a class, so it is left out too.
const char kNoClass[] = "{00000000-1111-2222-3333-000000000004}";

// Writes the display name as the default value of the class key and `value` as the default of
// `subkey`. With a null `subkey` the class has just its name and `value` is not used.
void RegisterClass(const std::string& clsid, const char* name, const char* subkey,
                   const char* value) {
  const std::string key = "Software\\Classes\\CLSID\\" + clsid;
  registry::WriteString(HKEY_CURRENT_USER, key, "", name);
  if (subkey) registry::WriteString(HKEY_CURRENT_USER, key + "\\" + subkey, "", value);
}

/// The folder of the test plug-in module.
std::string ModuleFolder() {
  char resolved[PATH_MAX];
  // Resolves symbolic links so the text can equal the folder found through the registry; realpath
  // returns null on failure, and the unresolved path is used then.
  return realpath(comtest::TestModuleDir().c_str(), resolved) ? resolved : comtest::TestModuleDir();
}

} // namespace

TEST(CPluginEnumrater, ReadsTheThreeKeysIntoOneIndexedList) {
  PluginHome home;
  ASSERT_TRUE(home.Registered());
  RegisterClass(kLocalOnly, "Local server", "LocalServer32", "/usr/lib/zolm/server");
  RegisterClass(kHelpDir, "With help", "HelpDir", "/usr/share/doc/zolm/help.txt");
  // This class has both a HelpDir and an in-process server. The expected folder shows that HelpDir
  // wins and is taken whole, while the LocalServer32 path loses its file name.
  registry::WriteString(HKEY_CURRENT_USER,
                        std::string("Software\\Classes\\CLSID\\") + kHelpDir + "\\InprocServer32",
                        "", "/usr/lib/zolm/ignored.so");
  RegisterClass(kNoFolder, "No folder", nullptr, nullptr);

  home.ListPlugin(kNative, ClsidText(kClsidFullPlugin), 66, 0);
  home.ListPlugin(kPlugins, kLocalOnly, 18, 0);
  home.ListPlugin(kPlugins, kNoFolder, 18, 0);
  home.ListPlugin(kPlugins, kNoClass, 18, 0);
  home.ListPlugin(kPlugins, ClsidText(kClsidFullPlugin), 322, 0x80000002);
  // Creates the key with an unrelated value and no type, so the entry is still listed, with type
  // and native type 0.
  registry::WriteDword(HKEY_LOCAL_MACHINE, std::string(kMidi) + "\\" + kHelpDir, "Other", 1);
  home.ListPlugin(kMidi, ClsidText(kClsidPlainPlugin), 2, 0);
  // The bytes 00 00 00 10 in big-endian order are 0x10, the value expected below; read low byte
  // first they would give 0x10000000.
  registry::WriteBinary(HKEY_LOCAL_MACHINE,
                        std::string(kMidi) + "\\" + ClsidText(kClsidPlainPlugin), "NativeType",
                        {0x00, 0x00, 0x00, 0x10}, REG_DWORD_BIG_ENDIAN);

  // Built after all the registry writes, since the list is already complete when GetCount is
  // called next.
  CPluginEnumrater plugins;
  struct Expected {
    std::string clsid, name, folder;
    DWORD type, nativeType;
  } expected[] = {
      {ClsidText(kClsidFullPlugin), "Full test plug-in", ModuleFolder(), 66, 0},
      // Subkeys of one key come in the registry's order; duplicates across keys stay.
      {kLocalOnly, "Local server", "/usr/lib/zolm", 18, 0},
      {ClsidText(kClsidFullPlugin), "Full test plug-in", ModuleFolder(), 322, 0x80000002},
      {kHelpDir, "With help", "/usr/share/doc/zolm/help.txt", 0, 0},
      {ClsidText(kClsidPlainPlugin), "Plain test plug-in", ModuleFolder(), 2, 0x10},
  };
  // Seven listings give five entries: the class without a folder and the unregistered one drop
  // out.
  ASSERT_EQ(plugins.GetCount(), static_cast<int>(std::size(expected)));
  POSITION p = plugins.GetHeadPosition();
  for (DWORD i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const CPluginTable* entry = plugins.GetNext(p);
    // The index runs on across the three keys and leaves no gap for a dropped listing: the entry
    // after the two skipped ones has index 2.
    EXPECT_EQ(entry->ListIndex(), i);
    EXPECT_EQ(entry->GetClsidString(), expected[i].clsid);
    EXPECT_EQ(entry->Info().displayName, expected[i].name);
    EXPECT_EQ(entry->Info().folder, expected[i].folder);
    EXPECT_EQ(entry->Type(), expected[i].type);
    EXPECT_EQ(entry->NativeType(), expected[i].nativeType);
    EXPECT_EQ(entry->TimeFormat(), 2u);
    EXPECT_EQ(entry->Owner(), nullptr);
    // Discovery fills in the description alone; no plug-in object exists yet.
    EXPECT_EQ(entry->Plugin(), nullptr);
  }
}

// With an empty list, opening by index or by class ID gives null, and both bulk loads report
// E_FAIL rather than success with nothing done.
TEST(CPluginEnumrater, WithoutKeysIsEmptyAndOpeningFails) {
  registry::testing::TestHome home;
  FakeApplication app;
  app.enumerator = std::make_unique<CPluginEnumrater>();
  EXPECT_TRUE(app.enumerator->IsEmpty());
  CPluginManager manager;
  EXPECT_EQ(manager.OpenPlugin(0, false), nullptr);
  EXPECT_EQ(manager.OpenPluginByClsid(ClsidText(kClsidFullPlugin), false, false), nullptr);
  EXPECT_EQ(manager.LoadNativePlugins(), E_FAIL);
  EXPECT_EQ(manager.AttachAudioPlugins(), E_FAIL);
}
