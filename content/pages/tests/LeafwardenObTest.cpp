// The manager over the real window manager (registered in process) and a recording host:
// the main frame it makes, start-up without a navigation manager, the close request and the
// exit sequence, menus from a menu file and the program actions their entries run.
#include "content/pages/tests/LeafwardenFixture.h"
#include "content/pages/HostSongs.h"

#include "content/pages/WindowWidgets.h"
#include "platform/com/TaskMemory.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QWidget>

namespace pages {
namespace {

using testing::LeafwardenTest;
using testing::RecordingHost;

// Each side is the smaller of the screen's and the limit: 1920 by 1080 gives 1000 by 736, while
// 800 by 600 is below both limits and is filled whole.
TEST_F(LeafwardenTest, TheMainFrameIsCreatedHiddenAtMost1000By736) {
  const struct {
    int screenWidth, screenHeight, width, height;
  } cases[] = {{1920, 1080, 1000, 736}, {800, 600, 800, 600}};
  for (const auto& c : cases) {
    Create(c.screenWidth, c.screenHeight);
    const WMWindowInfo info = FrameInfo();
    EXPECT_EQ(info.right - info.left, c.width) << c.screenWidth;
    EXPECT_EQ(info.bottom - info.top, c.height) << c.screenWidth;
    QWidget* frame = MainFrameWidget(manager->MainWindow());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->isVisible());
    // Closes this round's manager before the next Create replaces it.
    manager->ShutDown();
  }
}

// No navigation manager class is registered here, so creating one fails. StartUp still succeeds
// and announces each step, including the one that failed; the lack of a browser shows only in
// GetLocationURL failing at the end.
TEST_F(LeafwardenTest, StartUpWithoutANavigationManagerSkipsTheBrowserAndShowsTheFrameLast) {
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  const std::vector<std::string> expected = {"Creating Navigation Manager", "Creating Download Manager",
                                             "Validating catalog", "Updating catalog", "Creating sidebar",
                                             "Creating Navigator", "Updating menus"};
  EXPECT_EQ(host->splash, expected);
  QWidget* frame = MainFrameWidget(manager->MainWindow());
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->isVisible());
  BSTR url = nullptr;
  EXPECT_EQ(manager->GetLocationURL(&url), E_FAIL);
}

TEST_F(LeafwardenTest, TheCloseRequestIsRefusedUntilTheHostAllowsItThenOnlyOnce) {
  Create();
  // The host would allow a third request, since an empty list answers TRUE. The third refusal must
  // therefore come from the manager itself, and the two recorded CanExit calls confirm that the
  // host was not asked again.
  host->exitAnswers = {FALSE, TRUE};
  EXPECT_EQ(manager->OnWMEvent(kEventCloseRequest, 0), E_FAIL) << "the host refused";
  EXPECT_EQ(manager->OnWMEvent(kEventCloseRequest, 0), S_OK) << "asked again, granted";
  EXPECT_EQ(manager->OnWMEvent(kEventCloseRequest, 0), E_FAIL) << "granted once";
  EXPECT_EQ(host->calls, (std::vector<std::string>{"CanExit", "CanExit"}));
  // The frame's destruction runs the whole exit: the host is told "Exit" last, and the window
  // manager is released, so GetWindowManager has nothing to hand out.
  EXPECT_EQ(manager->OnWMEvent(kEventMainFrameDestroyed, 0), S_OK);
  EXPECT_EQ(host->calls.back(), "Exit");
  IPaneward2* windowManager = nullptr;
  EXPECT_EQ(manager->GetWindowManager(&windowManager), E_FAIL) << "shut down";
  EXPECT_EQ(manager->ShutDown(), S_OK) << "a second shut-down finds nothing to do";
}

TEST_F(LeafwardenTest, ToolWindowEventsGoToTheHost) {
  Create();
  EXPECT_EQ(manager->OnWMEvent(kEventWindowDestroyed, 0), S_OK);
  EXPECT_EQ(manager->OnWMEvent(kEventActionButton, 0), S_OK);
  EXPECT_EQ(manager->OnWMEvent(kEventWindowMoved, 0), S_OK);
  // An event without a handler still answers S_OK but reaches nobody: four events leave three host
  // calls.
  EXPECT_EQ(manager->OnWMEvent(13, 0), S_OK);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"OnToolWindowClosed", "OnToolWindowAction", "OnToolWindowMoved"}));
}

TEST_F(LeafwardenTest, ASongTheHostOpenedBringsThePlayerTabForwardWithItsFullTransportAndItsNameOnThePage) {
  UseNavigationManager();
  Create(1920, 1080, true);
  ASSERT_EQ(manager->StartUp(), S_OK);
  // Clears the records of StartUp, so that the lists below hold only what the two files caused.
  tabs->calls.clear();
  navigation->calls.clear();
  // Folder and last extension are cut off, whatever the extension's case, so "My Song & #2.v1.MID"
  // becomes "My Song & #2.v1" with its inner dot kept. The text file gets S_OK as well but adds no
  // call.
  EXPECT_EQ(manager->OpenFile(L"/songs/My Song & #2.v1.MID"), S_OK);
  EXPECT_EQ(manager->OpenFile(L"/songs/notes.txt"), S_OK);
  EXPECT_EQ(tabs->calls, (std::vector<std::string>{"ActivatePlayerTab", "ShowPlayControls on"}));
  // The name goes encoded into the fragment: no character of it can end the address early.
  EXPECT_EQ(navigation->calls,
            std::vector<std::string>{"Navigate x-nerblib://navigator/PlayerDefault.html#My%20Song%20%26%20%232.v1"});
}

/// A host that opens the song files it is handed, recorded.
class SongOpeningHost final : public com::ComObject<IHostSongs> {
 public:
  // Offers IHostSongs and none of the command interfaces, which is enough for the manager to hand
  // it a chosen song.
  std::vector<std::string> opened;
  HRESULT OpenSongFile(LPCOLESTR path) override { return opened.push_back(com::ToUtf8(path)), S_OK; }
};

TEST_F(LeafwardenTest, APageOpenedInThePlayerTabShowsTheLoadingPageFirst) {
  UseNavigationManager();
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  navigation->calls.clear();
  manager->NavigateViaLoadingPage("x-nerb://package.5A1D0C3E-7B24-4E6F-9A81-2C3D4E5F6A7B/index.htm");
  // When the call returns, only the command for the loading page has been recorded; the address of
  // the package page is not among the calls yet.
  EXPECT_EQ(navigation->calls, std::vector<std::string>{"ExecCommand 16384"}) << "the loading page, then the page";
}

TEST_F(LeafwardenTest, LoadMidiFileOpensTheMidiLoadPageWithTheChosenFileOrHandsItToTheHost) {
  home.Write("menu.xml", R"(<NERBMENUSCRIPT>
      <ACTION title="Load MIDI File..." menu="File"><PROGRAMACTION name="LoadMidi"/></ACTION>
    </NERBMENUSCRIPT>)");
  settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(home.PathOf("menu.xml")).c_str());
  UseNavigationManager();
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  // Other calls may be recorded on the way, so only the navigations are compared.
  const auto navigations = [this] {
    std::vector<std::string> found;
    for (const std::string& call : navigation->calls)
      if (call.starts_with("Navigate ")) found.push_back(call);
    return found;
  };
  // Writes the page setting before each command, which works because the manager reads it anew
  // when the action runs. The menu's single entry has the first command id, 0x1000.
  const auto choose = [this](const std::string& page, std::optional<std::string> file) {
    settings::WriteSetting(L"Installation", L"MIDILoadPage", com::FromUtf8(page).c_str());
    chosenMidiFile = std::move(file);
    navigation->calls.clear();
    manager->OnWMEvent(kEventCommand, 0x1000);
  };
  // The path is encoded whole: "/" becomes %2F, a space %20 and "#" %23. A bare "#" would start
  // the fragment and cut the file name off.
  choose("x-nerblib://navigator/MidiLoad.html?file=", "/songs/My song #1.mid");
  EXPECT_EQ(navigations(), std::vector<std::string>{"Navigate x-nerblib://navigator/MidiLoad.html?file=%2Fsongs%2FMy%20song%20%231.mid"})
      << "the path stays one value of the address";
  EXPECT_EQ(midiFileDialogs, 1);
  choose("x-nerblib://navigator/MidiLoad.html?file=", std::nullopt);
  EXPECT_TRUE(navigations().empty()) << "a cancelled dialog leaves the page";
  // The recording host cannot open songs, so with no page either there is nobody to take a file,
  // and the dialog count stays at 2.
  choose("", "/songs/a.mid");
  EXPECT_TRUE(navigations().empty());
  EXPECT_EQ(midiFileDialogs, 2) << "without the page no dialog shows";

  // A host that opens songs itself is handed the chosen file when no page is set.
  const com::ComPtr<SongOpeningHost> songs = com::MakeObject<SongOpeningHost>();
  // The host is exchanged on a manager that is already started, so the ability to open songs is
  // looked up for the current host.
  ASSERT_EQ(manager->SetPluginManager(static_cast<IHostSongs*>(songs.Get())), S_OK);
  choose("", "/songs/My song #1.mid");
  EXPECT_EQ(midiFileDialogs, 3);
  // The host gets the plain path; the encoding applies only to addresses.
  EXPECT_EQ(songs->opened, std::vector<std::string>{"/songs/My song #1.mid"});
  EXPECT_TRUE(navigations().empty());
  choose("", std::nullopt);
  EXPECT_EQ(songs->opened.size(), 1u) << "a cancelled dialog opens nothing";
}

// Action names match without regard to case, as "togglenavigator" and "MIDISETUP" show, but not
// with a space added: "Toggle Navigator" gets a command id and does nothing.
TEST_F(LeafwardenTest, MenuEntriesRunTheirProgramActions) {
  home.Write("menu.xml", R"(<NERBMENUSCRIPT>
      <ACTION title="Navigator" menu="View"><PROGRAMACTION name="togglenavigator"/></ACTION>
      <ACTION title="MIDI" menu="Tools"><PROGRAMACTION name="MIDISETUP"/></ACTION>
      <ACTION title="[Separator]" menu="View"/>
      <ACTION title="Nothing" menu="View"><PROGRAMACTION name="Toggle Navigator"/></ACTION>
      <ACTION title="[windowsmenu]" menu="Window"/>
    </NERBMENUSCRIPT>)");
  settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(home.PathOf("menu.xml")).c_str());
  Create();
  manager->BuildMenus();
  const auto& entries = manager->MenuScript().Entries();
  ASSERT_EQ(entries.size(), 5u);
  // Ids count up from 0x1000 in file order and skip the separator, so the fourth entry has the
  // third id, 0x1002.
  EXPECT_EQ(entries[0].commandId, 0x1000u);
  EXPECT_EQ(entries[1].commandId, 0x1001u);
  EXPECT_EQ(entries[2].commandId, 0u) << "a separator has no command";
  EXPECT_EQ(entries[3].commandId, 0x1002u);
  // Entries are grouped by menu name in order of first appearance, so View collects its three
  // although the Tools entry stands between them. The window menu has no popup of its own here,
  // yet it holds a place in the list and in the menu bar.
  ASSERT_EQ(manager->MenuPopups().size(), 3u) << "View, Tools, Window";
  EXPECT_EQ(sys::GetMenuItemCount(manager->MenuPopups()[0]), 3) << "View: two items and a separator";
  EXPECT_EQ(manager->MenuPopups()[2], nullptr) << "the window menu";
  com::ComPtr<IWMMenuBar> menuBar;
  ASSERT_EQ(manager->MainWindow()->QueryInterface(IWMMenuBar::kIid, menuBar.PutVoid()), S_OK);
  int menus = 0;
  menuBar->GetMenuCount(&menus);
  EXPECT_EQ(menus, 3);

  com::ComPtr<IWMSideBars> bars;
  ASSERT_EQ(manager->MainWindow()->QueryInterface(IWMSideBars::kIid, bars.PutVoid()), S_OK);
  bars->SetSideBarWidth(1, 180);
  // The state is compared with what it was, so the test does not depend on how the bar starts out.
  const BOOL before = LeftBarExpanded();
  EXPECT_EQ(manager->OnWMEvent(kEventCommand, 0x1000), S_OK);
  EXPECT_NE(LeftBarExpanded(), before) << "togglenavigator toggles the left bar";
  EXPECT_EQ(manager->OnWMEvent(2, 0x1000), S_OK);
  EXPECT_EQ(LeftBarExpanded(), before) << "the same id as event 2 does the same";
  manager->OnWMEvent(kEventCommand, 0x1002);
  EXPECT_EQ(LeftBarExpanded(), before) << "an unknown name does nothing";
  manager->OnWMEvent(kEventCommand, 0x1001);
  // A single host call: toggling the bar is done by the manager itself and is not passed on.
  EXPECT_EQ(host->calls, std::vector<std::string>{"ShowMidiSetup"});

  // Had the rebuild added to the old menus, the bar would now count 6.
  manager->BuildMenus();
  menuBar->GetMenuCount(&menus);
  EXPECT_EQ(menus, 3) << "a rebuild replaces the menus";
}

TEST_F(LeafwardenTest, TheSkinsMenuListsTheInstalledSkinsAndAChoiceSwitchesSkinAndMenus) {
  // Lays out a skin as a folder under Skins with skin.xml and menu.xml side by side; choosing the
  // skin later points both settings into that folder.
  const auto skin = [&](const std::string& name, const std::string& menu) {
    std::filesystem::create_directories(home.PathOf("Skins/" + name));
    std::filesystem::copy_file(ZOLM_SKIN_FILE, home.PathOf("Skins/" + name + "/skin.xml"));
    home.Write("Skins/" + name + "/menu.xml", menu);
  };
  skin("First", R"(<NERBMENUSCRIPT><ACTION title="[Skins]Skins" menu="Skins"/></NERBMENUSCRIPT>)");
  skin("Second", R"(<NERBMENUSCRIPT><ACTION title="[Skins]Looks" menu="Skins"/>)"
                 R"(<ACTION title="Exit" menu="File"><PROGRAMACTION name="Exit"/></ACTION></NERBMENUSCRIPT>)");
  settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(home.PathOf("Skins/First/menu.xml")).c_str());
  Create();
  manager->BuildMenus();
  ASSERT_EQ(manager->MenuPopups().size(), 1u);
  // The skins sit one level down: the menu's only item opens a popup with one item for each skin
  // folder.
  const std::vector<sys::MenuItem> items = sys::GetMenuItems(manager->MenuPopups()[0]);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].flags & sys::MF_GRAYED, 0u) << "two skins to choose from";
  const std::vector<sys::MenuItem> skins = sys::GetMenuItems(items[0].popup);
  ASSERT_EQ(skins.size(), 2u);

  // The skin listed second is chosen.
  const UINT second = skins[1].id;
  const std::string name = skins[1].text;
  EXPECT_EQ(manager->OnWMEvent(kEventCommand, static_cast<long>(second)), S_OK);
  EXPECT_EQ(settings::ReadSettingText(L"Installation", L"Skin", ""), home.PathOf("Skins/" + name + "/skin.xml"));
  EXPECT_EQ(settings::ReadSettingText(L"Installation", L"Menu", ""), home.PathOf("Skins/" + name + "/menu.xml"));
  EXPECT_EQ(manager->MenuPopups().size(), name == "Second" ? 2u : 1u) << "the menus come from the skin's menu file";
}

TEST_F(LeafwardenTest, ThePlayerViewsNavigationsAreRoutedByScheme) {
  Create();
  // Result and cancel flag vary independently. A download is taken over, so it succeeds and is
  // cancelled in the view; the website address is cancelled too but fails. In the third case
  // "http:" occurs only in the query, so the scheme has to be read from the start of the address.
  const struct {
    const wchar_t* url;
    HRESULT result;
    BOOL cancel;
  } cases[] = {
      {L"https://shop.example/", E_FAIL, TRUE},  // no website tab to take it
      {L"download://PKG-17", S_OK, TRUE},
      {L"x-nerb://package/page.html?next=http://shop.example/", S_OK, FALSE},
      {L"x-nerblib://navigator/PlayerDefault.html", E_FAIL, FALSE},
  };
  for (const auto& c : cases) {
    // A BSTR carries its length in front of the text, so a plain wide literal will not do. It is
    // freed only after both calls have used it.
    BSTR url = SysAllocString(c.url);
    BOOL cancel = FALSE;
    EXPECT_EQ(manager->OnBeforeNavigate(url, &cancel), c.result) << com::ToUtf8(c.url);
    EXPECT_EQ(cancel, c.cancel) << com::ToUtf8(c.url);
    EXPECT_EQ(manager->OnBeforeNavigate(url, nullptr), E_POINTER);
    SysFreeString(url);
  }
}

TEST_F(LeafwardenTest, OpenFileAnswersSOkForEveryPath) {
  Create();
  // Covers lower and upper case, a name without extension and an empty path, all before StartUp.
  // S_OK therefore says nothing about whether a file was opened; callers cannot learn that from
  // the result.
  for (const wchar_t* path : {L"/a.zolm", L"/a.dcf", L"/a.dpk", L"/a.DPK", L"/a", L""})
    EXPECT_EQ(manager->OpenFile(path), S_OK);
  EXPECT_EQ(manager->OpenFile(nullptr), S_OK);
}

} // namespace
} // namespace pages
