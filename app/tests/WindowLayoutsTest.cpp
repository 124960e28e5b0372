// Window layouts over a song's plug-in manager: what a capture records and what applying a
// layout moves, opens, closes and hides.
#include "app/WindowLayouts.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/PluginApplication.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <map>

namespace app {
namespace {

using pluginhost::CPluginTable;
using pluginpages::WindowPlacement;

/// The main frame's plug-in windows, recorded.
struct FakeWindows final : pluginhost::IPluginWindows {
  std::map<std::string, WindowPlacement> placed;
  std::vector<std::string> destroyed;
  bool ShowPluginWindow(pluginhost::CPluginManager&, CPluginTable&) override { return false; }
  // Keeps the class ids in call order with repeats, so the exact comparison at the end of the test
  // also catches a window closed twice.
  bool DestroyPluginWindow(CPluginTable& entry) override {
    destroyed.push_back(entry.GetClsidString());
    return true;
  }
  bool ActivatePluginWindow(CPluginTable&) override { return true; }
  // Reports the entry's window number as its left edge: an entry made with window 7 is captured
  // with left 7.
  bool GetPlacement(const CPluginTable& entry, WindowPlacement& p) override {
    p = {};
    p.left = static_cast<std::int32_t>(entry.Info().window);
    return true;
  }
  // Placing the same class id again overwrites the earlier placement, so the map's size counts
  // distinct ids, not calls.
  bool SetPlacement(CPluginTable& entry, const WindowPlacement& p) override {
    placed[entry.GetClsidString()] = p;
    return true;
  }
};

struct FakeApplication final : pluginhost::IPluginApplication {
  FakeWindows windows;
  pluginhost::CPluginList registered;
  pluginhost::CPluginList* Enumerator() override { return &registered; }
  pluginhost::IPluginWindows* MainFrame() override { return &windows; }
};

constexpr const char* kTool = "{11111111-0000-0000-0000-000000000001}";
constexpr const char* kBound = "{11111111-0000-0000-0000-000000000002}";
constexpr const char* kMixer = "{11111111-0000-0000-0000-000000000003}";
// Put in neither plug-in list, so the layout below names one plug-in that has no entry.
constexpr const char* kGone = "{11111111-0000-0000-0000-000000000004}";

// Adds an entry at the tail of `list`; `owner` is null for an entry that belongs to no song's
// manager.
CPluginTable* Entry(pluginhost::CPluginList& list, pluginhost::CPluginManager* owner, const char* clsid,
                    DWORD type, DWORD nativeType, std::uintptr_t window) {
  pluginhost::PluginTableInfo info;
  info.clsid = clsid;
  info.type = type;
  info.nativeType = nativeType;
  info.window = static_cast<pluginhost::PluginWindow>(window);
  auto* entry = new CPluginTable(owner);
  entry->SetInfo(info);
  list.AddTail(entry);
  return entry;
}

WindowPlacement At(std::int32_t left) {
  WindowPlacement p;
  p.left = left;
  p.right = left + 100;
  p.bottom = 100;
  return p;
}

TEST(WindowLayouts, ApplyingMovesNamedWindowsAndClosesOrHidesTheOthers) {
  pluginhost::ScopedManagerFactory managers;
  FakeApplication application;
  pluginhost::IPluginApplication* previous = pluginhost::SetPluginApplication(&application);
  {
    // The inner block destroys the song and its manager while the fake application is still alive
    // and installed.
    song::CVelmoDoc doc;
    pluginhost::CPluginManager& manager = *doc.PluginManager();
    Entry(manager.Plugins(), &manager, kTool, 0x2, 0, 7);
    Entry(manager.Plugins(), &manager, kBound, 0x2 | 0x10, 0, 8);
    Entry(manager.Plugins(), &manager, kMixer, 0x2, pluginhost::kNativeAudioMixer, 9);
    // The mixer is in both lists under one class id: in the song with window 9, and registered
    // with window 0.
    Entry(application.registered, nullptr, kMixer, 0x2, pluginhost::kNativeAudioMixer, 0);

    WindowPlacement mainPlacement;
    MainWindowPlacement main{[] { return At(5); }, [&](const WindowPlacement& p) { mainPlacement = p; }};
    CWindowLayoutList list;
    // The captured layout takes index 0, so the hand-built one below becomes index 1 and 5 is out
    // of range.
    list.layouts.push_back(std::make_unique<CWindowLayout>(
        CaptureLayout("All", main, &manager, &application.windows)));
    ASSERT_EQ(list.layouts[0]->windows.size(), 3u);
    EXPECT_EQ(list.layouts[0]->mainPlacement.left, 5);

    auto layout = std::make_unique<CWindowLayout>();
    layout->mainPlacement = At(50);
    // The first element fixes the pair type for the other two. Each id is dereferenced right after
    // parsing, so it must be a well-formed GUID string. kBound is the one open plug-in not named.
    for (auto [clsid, left] : {std::pair{kTool, 10}, {kMixer, 30}, {kGone, 40}})
      layout->windows.push_back({*com::ParseGuid(clsid), At(left)});
    list.layouts.push_back(std::move(layout));

    // A window closed by this call would stay in `destroyed` and break the exact comparison at the
    // end.
    ApplyLayout(list, 5, main, &manager, &application.registered, &application.windows);
    EXPECT_TRUE(application.windows.placed.empty()) << "no layout 5";
    ApplyLayout(list, 1, main, &manager, &application.registered, &application.windows);
    EXPECT_EQ(mainPlacement.left, 50);
    // Three ids are named but kGone has no entry, which leaves two. The count comes before the
    // lookups because operator[] would insert a missing id.
    EXPECT_EQ(application.windows.placed.size(), 2u);
    EXPECT_EQ(application.windows.placed[kTool].left, 10);
    EXPECT_EQ(application.windows.placed[kMixer].left, 30) << "the open mixer, not a second one";
    EXPECT_EQ(application.windows.destroyed, std::vector<std::string>{kBound})
        << "the window-bound plug-in the layout does not name is closed";
  }
  pluginhost::SetPluginApplication(previous);
}

} // namespace
} // namespace app
