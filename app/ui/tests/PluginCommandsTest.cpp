// The Plug-in menu's commands on a song with the test plug-ins registered: Open, Unload, tool
// plug-ins, the mixer choice and the default window.
#include "app/ui/CommandDispatcher.h"
#include "app/ui/PluginCommands.h"
#include "app/ui/PluginMenus.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace pluginhosttest;

constexpr char kPlugins[] = "Software\\Corvane\\Zolm\\Plugins";

struct PluginRig {
  PluginHome home;
  pluginhost::ScopedManagerFactory managers;
  FakeApplication application;
  RecordingSongServices services;
  std::unique_ptr<song::CVelmoDoc> doc;
  std::vector<std::string> mixers;
  std::string defaultWindow;
  CommandDispatcher commands;

  PluginRig() {
    home.ListPlugin(kPlugins, ClsidText(kClsidPlainPlugin), 0x2, 0);  // a window to open
    home.ListPlugin(kPlugins, ClsidText(kClsidMixer), 0x2, 0x2);      // an audio mixer
    application.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
    doc = std::make_unique<song::CVelmoDoc>(&services);
    InstallPluginCommands(commands, {[this] { return doc.get(); }, [this] { return application.enumerator.get(); },
                                     [this](song::CVelmoDoc&, const std::string& clsid) {
                                       mixers.push_back(clsid);
                                       return true;
                                     },
                                     [this](const std::string& clsid) { defaultWindow = clsid; }});
  }
  std::uint16_t IndexOf(REFCLSID clsid) {
    return static_cast<std::uint16_t>(application.enumerator->FindByClsid(ClsidText(clsid))->ListIndex());
  }
  int Loaded() { return doc->PluginManager()->Plugins().GetCount(); }
};

TEST(PluginCommands, OpenBringsALoadedPluginForwardAndUnloadClosesIt) {
  PluginRig rig;
  ASSERT_TRUE(rig.home.Registered());
  const std::uint16_t plain = rig.IndexOf(kClsidPlainPlugin);
  const int before = rig.Loaded();
  EXPECT_TRUE(rig.commands.Dispatch(kOpenPluginFirst + plain));
  EXPECT_EQ(rig.Loaded(), before + 1);
  EXPECT_TRUE(rig.commands.Dispatch(kOpenPluginFirst + plain));
  EXPECT_EQ(rig.Loaded(), before + 1) << "a loaded plug-in is brought forward, not opened again";
  const std::string clsid = ClsidText(kClsidPlainPlugin);
  EXPECT_EQ(rig.application.frame.calls, (std::vector<std::string>{"show " + clsid, "activate " + clsid}));
  EXPECT_TRUE(rig.commands.Dispatch(kUnloadPluginFirst + plain));
  EXPECT_EQ(rig.Loaded(), before);
  EXPECT_TRUE(rig.commands.Dispatch(kUnloadPluginFirst + plain)) << "nothing loaded: nothing happens";
  EXPECT_EQ(rig.Loaded(), before);
}

TEST(PluginCommands, OpenOnAMixerMakesItTheSongsMixer) {
  PluginRig rig;
  ASSERT_TRUE(rig.home.Registered());
  const int before = rig.Loaded();
  rig.commands.Dispatch(kOpenPluginFirst + rig.IndexOf(kClsidMixer));
  EXPECT_EQ(rig.mixers, std::vector<std::string>{ClsidText(kClsidMixer)});
  EXPECT_EQ(rig.Loaded(), before) << "the mixer is the engine's, not a window of the song";
}

TEST(PluginCommands, TheChosenDefaultWindowIsStoredAndChecked) {
  PluginRig rig;
  ASSERT_TRUE(rig.home.Registered());
  const std::uint16_t item = kDefaultWindowFirst + rig.IndexOf(kClsidPlainPlugin);
  EXPECT_FALSE(rig.commands.State(item).checked);
  rig.commands.Dispatch(item);
  EXPECT_EQ(rig.defaultWindow, ClsidText(kClsidPlainPlugin));
  EXPECT_TRUE(rig.commands.State(item).checked);
  EXPECT_FALSE(rig.commands.State(item + 1).checked);
  rig.commands.Dispatch(kDefaultWindowFirst + 120);  // no such entry
  EXPECT_TRUE(rig.commands.State(item).checked);
}

} // namespace
} // namespace app
