// The Plug-in menu's commands on a song with the test plug-ins registered: Open, Unload, tool
// plug-ins, the mixer choice and the default window.
#include "app/ui/CommandDispatcher.h"
#include "app/ui/PluginCommands.h"
#include "app/ui/PluginMenus.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using namespace pluginhosttest;

constexpr char kPlugins[] = "Software\\Corvane\\Zolm\\Plugins";

// The song commands run against, with three plug-ins listed and recorders in place of the
// application's own reactions. Members are destroyed in reverse order, so the commands go first,
// then the songs, and only then the services whose address the songs were given. The callbacks
// capture this, so a rig must stay where it was built.
struct PluginRig {
  PluginHome home;
  pluginhost::ScopedManagerFactory managers;
  FakeApplication application;
  RecordingSongServices services;
  std::unique_ptr<song::CVelmoDoc> doc;
  /// Another open song (null until a test opens one).
  std::unique_ptr<song::CVelmoDoc> other;
  // Class ids handed to the mixer callback, in the order chosen; a repeated choice would show as a
  // second entry.
  std::vector<std::string> mixers;
  std::string defaultWindow;
  CommandDispatcher commands;

  PluginRig() {
    home.ListPlugin(kPlugins, ClsidText(kClsidPlainPlugin), 0x2, 0);  // a window to open
    home.ListPlugin(kPlugins, ClsidText(kClsidMixer), 0x2, 0x2);      // an audio mixer
    home.ListPlugin(kPlugins, ClsidText(kClsidFailingPlugin), 0x2, 0);  // connecting it fails
    // Made after the entries are listed, so they are in place whenever the enumerator reads them.
    application.enumerator = std::make_unique<pluginhost::CPluginEnumrater>();
    doc = std::make_unique<song::CVelmoDoc>(&services);
    // The callbacks read doc and other when they are called, not here. A test can therefore set
    // other later and the commands see it; until then the last callback's list has a null second
    // element.
    InstallPluginCommands(commands, {[this] { return doc.get(); }, [this] { return application.enumerator.get(); },
                                     // As the engine's choice does: the mixer is loaded in the song.
                                     [this](song::CVelmoDoc& song, const std::string& clsid) {
                                       // Recorded before the load is tried, so a choice counts
                                       // even when the mixer does not open.
                                       mixers.push_back(clsid);
                                       return song.PluginManager()->OpenPluginByClsid(clsid, false, false) != nullptr;
                                     },
                                     [this](const std::string& clsid) { defaultWindow = clsid; },
                                     [this] { return std::vector<song::CVelmoDoc*>{doc.get(), other.get()}; }});
  }
  // The position of clsid in the enumerator's list, which added to a range's first id gives the
  // command: index 2 in the Open range is kOpenPluginFirst + 2. The lookup result is used
  // unchecked, so clsid must be one the constructor listed.
  std::uint16_t IndexOf(REFCLSID clsid) {
    return static_cast<std::uint16_t>(application.enumerator->FindByClsid(ClsidText(clsid))->ListIndex());
  }
  // Counts the plug-ins of doc only; those of the other song are not included.
  int Loaded() { return doc->PluginManager()->Plugins().GetCount(); }
};

TEST(PluginCommands, OpenBringsALoadedPluginForwardAndUnloadClosesIt) {
  PluginRig rig;
  ASSERT_TRUE(rig.home.Registered());
  const std::uint16_t plain = rig.IndexOf(kClsidPlainPlugin);
  // The checks compare with this count, so they hold whatever the song has loaded from the start.
  const int before = rig.Loaded();
  EXPECT_TRUE(rig.commands.Dispatch(kOpenPluginFirst + plain));
  EXPECT_EQ(rig.Loaded(), before + 1);
  EXPECT_TRUE(rig.commands.Dispatch(kOpenPluginFirst + plain));
  EXPECT_EQ(rig.Loaded(), before + 1) << "a loaded plug-in is brought forward, not opened again";
  const std::string clsid = ClsidText(kClsidPlainPlugin);
  // One entry for each Open: the first showed a new window, the second activated it.
  EXPECT_EQ(rig.application.frame.calls, (std::vector<std::string>{"show " + clsid, "activate " + clsid}));
  EXPECT_TRUE(rig.commands.Dispatch(kUnloadPluginFirst + plain));
  EXPECT_EQ(rig.Loaded(), before);
  EXPECT_TRUE(rig.commands.Dispatch(kUnloadPluginFirst + plain)) << "nothing loaded: nothing happens";
  EXPECT_EQ(rig.Loaded(), before);
}

TEST(PluginCommands, OpenOnAMixerMakesItTheSongsMixerAndShowsItsWindow) {
  PluginRig rig;
  ASSERT_TRUE(rig.home.Registered());
  sys::FakeMessageBoxService boxes;
  // Installed before the first command, so that any message raised along the way is recorded for
  // the check at the end.
  sys::ScopedMessageBoxService useBoxes(boxes);
  const std::uint16_t open = kOpenPluginFirst + rig.IndexOf(kClsidMixer);
  rig.commands.Dispatch(open);
  EXPECT_EQ(rig.mixers, std::vector<std::string>{ClsidText(kClsidMixer)});
  const std::string clsid = ClsidText(kClsidMixer);
  EXPECT_EQ(rig.application.frame.calls, std::vector<std::string>{"show " + clsid});
  EXPECT_TRUE(rig.commands.State(open).checked) << "the song's mixer is checked";
  EXPECT_FALSE(rig.commands.State(kOpenPluginFirst + rig.IndexOf(kClsidPlainPlugin)).checked);
  // Chosen again, the song's mixer is brought forward and not chosen twice.
  rig.commands.Dispatch(open);
  EXPECT_EQ(rig.mixers.size(), 1u);
  EXPECT_EQ(rig.application.frame.calls.back(), "activate " + clsid);
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(PluginCommands, APluginThatDoesNotOpenIsNamedInAMessage) {
  struct Case {
    const char* what;
    CLSID clsid;
    bool windowShows;
  };
  // In the first case windows may show, which leaves the connection as the only cause of failure;
  // in the other two the window is refused.
  const Case cases[] = {
      {"connecting fails", kClsidFailingPlugin, true},
      {"its window cannot show", kClsidPlainPlugin, false},
      {"the mixer's window cannot show", kClsidMixer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new rig for each case: a plug-in left loaded by an earlier one would be brought forward
    // instead of opened.
    PluginRig rig;
    ASSERT_TRUE(rig.home.Registered());
    rig.application.frame.canShow = c.windowShows;
    sys::FakeMessageBoxService boxes;
    sys::ScopedMessageBoxService useBoxes(boxes);
    const pluginhost::CPluginTable* entry = rig.application.enumerator->FindByClsid(ClsidText(c.clsid));
    ASSERT_NE(entry, nullptr);
    rig.commands.Dispatch(kOpenPluginFirst + entry->ListIndex());
    const std::vector<sys::MessageBoxRequest> shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    // The whole text is compared. No other song is open here, so nothing follows the name.
    EXPECT_EQ(shown[0].text, "Failed to Open " + entry->Info().displayName);
  }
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
  // An index without an entry leaves the earlier choice checked.
  EXPECT_TRUE(rig.commands.State(item).checked);
}

TEST(PluginCommands, APluginThatDoesNotOpenWhileAnotherSongHasItSaysSo) {
  PluginRig rig;
  ASSERT_TRUE(rig.home.Registered());
  const std::string clsid = ClsidText(kClsidPlainPlugin);
  const pluginhost::CPluginTable* entry = rig.application.enumerator->FindByClsid(clsid);
  ASSERT_NE(entry, nullptr);
  rig.other = std::make_unique<song::CVelmoDoc>(&rig.services);
  // Opened straight through the other song's manager, so the tested song does not have the plug-in
  // and the command below must try to open it.
  ASSERT_NE(rig.other->PluginManager()->OpenPluginByClsid(clsid, false, false), nullptr);
  // Refused only now, after the other song has its plug-in, so the refusal applies to the
  // command's own attempt.
  rig.application.frame.canShow = false;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService useBoxes(boxes);
  rig.commands.Dispatch(kOpenPluginFirst + entry->ListIndex());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  // The same failure as with a single song, but the text now goes on to give the other song as the
  // reason.
  EXPECT_EQ(boxes.Shown()[0].text, "Failed to Open " + entry->Info().displayName + ": it is open for another song.");
}

} // namespace
} // namespace app
