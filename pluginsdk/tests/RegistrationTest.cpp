// Registration of a plug-in module's classes and plug-in keys, in a scratch settings home.
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginsdk/CExtDoc.h"
#include "pluginsdk/PluginRegistration.h"

#include <gtest/gtest.h>

namespace pluginsdktest {

namespace {

// Registers two classes and two plug-in entries with PluginRegisterServer, reads the written
// values back from the registry, and takes everything out again with PluginUnregisterServer. Both
// class entries create the same empty document type, because the tests look at registry contents
// and never create an object. Each test builds its own TestHome before the first registry call, so
// the keys land in scratch settings and nothing carries over between tests.
constexpr CLSID kMixerClass = com::GuidLiteral("{8E5B2C11-7D34-4A09-B1E6-3F2A9C0D4E21}");
constexpr CLSID kSynthClass = com::GuidLiteral("{8E5B2C11-7D34-4A09-B1E6-3F2A9C0D4E22}");

class RegistrationDoc final : public pluginsdk::CExtDoc {};

const com::ClassEntry kClasses[] = {
    {kMixerClass, nullptr, nullptr, "Apartment", "Test mixer", &com::CreateInstanceOf<RegistrationDoc>},
    {kSynthClass, nullptr, nullptr, "Apartment", "Test synth host", &com::CreateInstanceOf<RegistrationDoc>},
};
// The entries differ in both list and numbers, so a mix-up shows. 0x80000002 has the top bit set
// and must come back unsigned, and the 0 of the second entry must still be written as a value.
const pluginsdk::PluginEntry kPlugins[] = {
    {kMixerClass, pluginsdk::PluginList::Plugins, 322, 0x80000002},
    {kSynthClass, pluginsdk::PluginList::PluginsNative, 66, 0},
};

// Never called: its address lies inside this test binary and stands for the module being
// registered.
void Anchor() {}

} // namespace

TEST(PluginRegistration, ListsEachPluginUnderItsKeyAndRemovesItAgain) {
  registry::testing::TestHome home;
  ASSERT_EQ(pluginsdk::PluginRegisterServer(kClasses, kPlugins,
                                            reinterpret_cast<const void*>(&Anchor)),
            S_OK);
  const std::string mixerKey =
      "Software\\Corvane\\Zolm\\Plugins\\" + com::GuidToString(kMixerClass);
  const std::string synthKey =
      "Software\\Corvane\\Zolm\\PluginsNative\\" + com::GuidToString(kSynthClass);
  EXPECT_EQ(pluginsdk::PluginKeyOf(kPlugins[0]), mixerKey);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, mixerKey, "Type"), 322u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, mixerKey, "NativeType"), 0x80000002u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, synthKey, "Type"), 66u);
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, synthKey, "NativeType"), 0u);
  // The list of an entry selects a single key: the synth host is under PluginsNative and must not
  // appear under Plugins as well.
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Plugins\\" +
                                                           com::GuidToString(kSynthClass)));
  const std::string classKey = "CLSID\\" + com::GuidToString(kMixerClass);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, classKey, ""), "Test mixer");
  // Tests presence alone, since the module path depends on where the test binary was built.
  EXPECT_TRUE(registry::ReadString(HKEY_CLASSES_ROOT, classKey + "\\InprocServer32", ""));

  ASSERT_EQ(pluginsdk::PluginUnregisterServer(kClasses, kPlugins), S_OK);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, mixerKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, synthKey));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, classKey));
  EXPECT_EQ(pluginsdk::PluginUnregisterServer(kClasses, kPlugins), S_OK) << "gone keys are fine";
}

TEST(PluginRegistration, WritesNothingWhenTheModuleCannotBeFound) {
  registry::testing::TestHome home;
  // With a null address there is no module path to register, so the call must fail before either
  // the plug-in key or the class key exists.
  EXPECT_EQ(pluginsdk::PluginRegisterServer(kClasses, kPlugins, nullptr), SELFREG_E_CLASS);
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, pluginsdk::PluginKeyOf(kPlugins[0])));
  EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT,
                                   "CLSID\\" + com::GuidToString(kMixerClass)));
}

} // namespace pluginsdktest
