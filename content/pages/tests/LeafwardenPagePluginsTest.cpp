// The manager with a fake navigation manager over a fixture catalogue, fake page plug-in
// classes and a recording host: the page information and page plug-in list the host reads,
// the page events, the tool and force-docked components with their menu items, the quick
// helps, the buttons, the page scan, the cart, the lock, print actions and menu states.
#include "content/pages/tests/LeafwardenFixture.h"

#include "content/pages/WindowWidgets.h"
#include "content/pages/tests/UrlRecorder.h"
#include "controls/host/PageControl.h"
#include "content/windows/ui/CWMAboutBox.h"
#include "content/windows/ui/CWMStatusBar.h"
#include "content/windows/ui/WindowEvents.h"
#include "platform/com/SinkConnection.h"

#include <QCoreApplication>
#include <QMenu>

namespace pages {
namespace {

using testing::LeafwardenTest;
using testing::RecordingHost;

// The first GUID group runs from A to F and matches the component entries below. E has no constant
// because that component is never installed; the tests refer to it by its text alone.
constexpr CLSID kZither = com::GuidLiteral("{0000000A-0001-0002-0003-000000000004}");
constexpr CLSID kBanjo = com::GuidLiteral("{0000000B-0001-0002-0003-000000000004}");
constexpr CLSID kTransport = com::GuidLiteral("{0000000C-0001-0002-0003-000000000004}");
constexpr CLSID kDrums = com::GuidLiteral("{0000000D-0001-0002-0003-000000000004}");
constexpr CLSID kUnconfigured = com::GuidLiteral("{0000000F-0001-0002-0003-000000000004}");

/// Two tools (listed Zither, Banjo), a force-docked transport, a force-docked component with a
/// refresh parameter, one that is not installed and one without a configuration.
constexpr char kComponents[] = R"(<Nerb:ComponentList xmlns:Nerb="urn:schemas-corvane:nerb">
  <Nerb:Component GUID="0000000A-0001-0002-0003-000000000004"><Nerb:Title>Zither</Nerb:Title>
    <Nerb:ImplementedComponentCategory ComponentCategoryCode="Tool"/>
    <Nerb:ComponentParameter ComponentParameterCode="frametitle">
      <Nerb:ComponentParameterValue Context="Floating" Required="True">Zither Frame</Nerb:ComponentParameterValue>
    </Nerb:ComponentParameter></Nerb:Component>
  <Nerb:Component GUID="0000000B-0001-0002-0003-000000000004"><Nerb:Title>Banjo</Nerb:Title></Nerb:Component>
  <Nerb:Component GUID="0000000C-0001-0002-0003-000000000004"><Nerb:Title>TRANSPORT</Nerb:Title>
    <Nerb:ComponentParameter ComponentParameterCode="forcedock">
      <Nerb:ComponentParameterValue Context="Floating" Required="True">1</Nerb:ComponentParameterValue>
    </Nerb:ComponentParameter></Nerb:Component>
  <Nerb:Component GUID="0000000D-0001-0002-0003-000000000004"><Nerb:Title>Drums</Nerb:Title>
    <Nerb:ComponentParameter ComponentParameterCode="forcedock">
      <Nerb:ComponentParameterValue Context="Floating" Required="True">1</Nerb:ComponentParameterValue>
    </Nerb:ComponentParameter>
    <Nerb:ComponentParameter ComponentParameterCode="RefreshParam"/></Nerb:Component>
  <Nerb:Component GUID="0000000E-0001-0002-0003-000000000004"><Nerb:Title>Absent</Nerb:Title></Nerb:Component>
  <Nerb:Component GUID="0000000F-0001-0002-0003-000000000004"><Nerb:Title>Unconfigured</Nerb:Title></Nerb:Component>
</Nerb:ComponentList>)";

// With an empty `actions` the result is still a complete configuration document, so a component
// given Configuration("") counts as configured but declares no action codes.
std::string Configuration(const std::string& actions) {
  return R"(<Nerb:ComponentConfiguration xmlns:Nerb="urn:schemas-corvane:nerb">)" + actions +
         "</Nerb:ComponentConfiguration>";
}

// SetUp fills the catalogue, the configurations and the installed plug-ins but doesn't create the
// manager. A test can therefore still change a configuration, the registry or the settings before
// it calls Create or StartWithMenu.
class PagePluginsTest : public LeafwardenTest {
 protected:
  void SetUp() override {
    LeafwardenTest::SetUp();
    navigation->SetComponentList(kComponents);
    for (const char* guid : {"0000000A-0001-0002-0003-000000000004", "0000000B-0001-0002-0003-000000000004",
                             "0000000C-0001-0002-0003-000000000004", "0000000D-0001-0002-0003-000000000004",
                             "0000000E-0001-0002-0003-000000000004"})
      navigation->SetConfiguration(guid, Configuration(""));
    // The fifth component of the list (Absent) is configured but never installed.
    for (const CLSID& clsid : {kZither, kBanjo, kTransport, kDrums, kUnconfigured}) InstallPagePlugin(clsid);
    // Called after the component list and configurations are in place, and before a test calls
    // Create and StartUp.
    UseNavigationManager();
  }

  /// The manager started with the menu file `menu` (entries inside NERBMENUSCRIPT).
  void StartWithMenu(const std::string& menu, bool withTabs = false) {
    // The menu file and the setting that points to it are both written before Create and StartUp,
    // so the manager finds them whichever of the two steps reads them.
    home.Write("menu.xml", "<NERBMENUSCRIPT>" + menu + "</NERBMENUSCRIPT>");
    settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(home.PathOf("menu.xml")).c_str());
    Create(1920, 1080, withTabs);
    // GoogleTest's ASSERT macros need a function that returns void, so this helper reports a
    // failed start through the macro and has no result.
    ASSERT_EQ(manager->StartUp(), S_OK);
  }
};

std::vector<std::string> Titles(const std::vector<ComponentRecord>& records) {
  std::vector<std::string> titles;
  // A record without a title gives an empty string instead of being skipped, so positions in the
  // result match positions in `records`.
  for (const ComponentRecord& record : records) titles.push_back(record.title.value_or(""));
  return titles;
}

/// The items of `menu` as "text" with " (checked)" and " (greyed)" marks.
std::vector<std::string> ItemTexts(HMENU menu) {
  std::vector<std::string> texts;
  // The marks come from the item's flags. An item that is both checked and greyed reads "text
  // (checked) (greyed)", with the marks in that fixed order.
  for (const sys::MenuItem& item : sys::GetMenuItems(menu))
    texts.push_back(item.text + ((item.flags & sys::MF_CHECKED) ? " (checked)" : "") +
                    ((item.flags & sys::MF_GRAYED) ? " (greyed)" : ""));
  return texts;
}

TEST_F(PagePluginsTest, ToolsAreTheInstalledConfiguredComponentsAndTheForceDockedOnesLoadAtStartUp) {
  // The single [toolsmenu] entry stands for the whole list: the popup shows the tools in its place
  // and no item with that text.
  StartWithMenu(R"(<ACTION title="[toolsmenu]" menu="Tools"/>)");
  // Of the six catalogue entries two remain, in catalogue order. The transport and Drums drop out
  // through their parameters, Absent because it is not installed, and Unconfigured because SetUp
  // gave it no configuration.
  EXPECT_EQ(Titles(manager->ToolComponents()), (std::vector<std::string>{"Zither", "Banjo"}))
      << "no transport, refresh-parameter, uninstalled or unconfigured component";
  // The category code "Tool" becomes an entry whose name and value are both "Category-Tool". The
  // frametitle comes from the parameter value and not from the title "Zither".
  const ParameterTable expected = {{"Category-Tool", "Category-Tool"}, {"frametitle", "Zither Frame"}};
  EXPECT_EQ(manager->ToolComponents()[0].parameters, expected) << "a Floating frametitle wins over the title";
  // Drums has the forcedock parameter as well, but its RefreshParam keeps it from being loaded,
  // which leaves one load.
  ASSERT_EQ(host->loads.size(), 1u) << "only the transport is force-docked and loadable";
  EXPECT_EQ(host->loads[0].clsid, kTransport);
  EXPECT_EQ(host->loads[0].frameTitle, "TRANSPORT") << "read through IPagePluginList during the load";
  // SetConfiguration was keyed with this spelling of the GUID, so a request in another spelling
  // would not match the key.
  EXPECT_EQ(navigation->askedConfigurations.front(), "0000000A-0001-0002-0003-000000000004")
      << "upper case, no braces, leading zeros kept";

  // The tools menu lists them alphabetically; a chosen item loads its component.
  ASSERT_EQ(manager->MenuPopups().size(), 1u);
  EXPECT_EQ(ItemTexts(manager->MenuPopups()[0]), (std::vector<std::string>{"Banjo", "Zither"}));
  // Command ids count from 0x50 in the order of ToolComponents, not in menu order. 0x50 is
  // therefore Zither, index 0, although Banjo stands first in the menu.
  EXPECT_EQ(manager->OnWMEvent(kEventCommand, 0x50), S_OK);
  ASSERT_EQ(host->loads.size(), 2u);
  EXPECT_EQ(host->loads[1].clsid, kZither);
  EXPECT_EQ(host->loads[1].frameTitle, "Zither Frame");
  // 0x52 means index 2, and the list holds only indexes 0 and 1. The event is still answered with
  // S_OK, but nothing is loaded.
  EXPECT_EQ(manager->OnWMEvent(kEventCommand, 0x52), S_OK) << "past the list: nothing";
  EXPECT_EQ(host->loads.size(), 2u);

  // A refresh keeps the order and checks what the host has open.
  host->open = {kZither};
  // The check mark follows what the host reports when the menu is rebuilt, so host->open has to be
  // set before this call.
  manager->RefreshToolsMenu();
  EXPECT_EQ(ItemTexts(manager->MenuPopups()[0]), (std::vector<std::string>{"Banjo", "Zither (checked)"}));
}

// Two separate host lists shape the tools menu: the previous test's `open` puts a check mark on an
// item, while `loaded` here greys it as the menu opens.
TEST_F(PagePluginsTest, AMenuOpensWithLoadedToolsAndPrintItemsOutsideThePlayerTabGreyed) {
  StartWithMenu(R"(<ACTION title="[toolsmenu]" menu="Tools"/>
                   <ACTION title="Print" menu="Tools"><PROGRAMACTION name="printpage"/></ACTION>
                   <ACTION title="Open" menu="Tools"><PROGRAMACTION name="Load"/></ACTION>)",
                true);
  host->loaded = {kBanjo};
  std::vector<std::string> shown;
  const windows::MenuPresenter presenter = windows::PopupMenuPresenter();
  // The presenter is shared state outside the fixture. This replacement records the items instead
  // of showing a popup that would wait for a user, and it holds a reference to the local `shown`,
  // so the old presenter must be put back before the test ends.
  windows::PopupMenuPresenter() = [&](QMenu& menu, const QPoint&) {
    shown.clear();
    for (const QAction* action : menu.actions())
      shown.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (greyed)"));
    return 0;
  };
  // The menu is opened once for each tab with nothing else changed, so the difference in the Print
  // item can come from the active tab alone.
  for (const auto& [tab, print] : {std::pair{kLibraryTab, "Print (greyed)"}, std::pair{kPlayerTab, "Print"}}) {
    tabs->activeTab = tab;
    EXPECT_EQ(manager->OnWMEvent(kEventMenuButton, 0x1000), S_OK);
    // Tool items go in alphabetical position among the menu's items: "Zither" sorts last.
    EXPECT_EQ(shown, (std::vector<std::string>{"Banjo (greyed)", print, "Open", "Zither"})) << tab;
  }
  // Without this a later test that opens a menu would call a lambda whose captured `shown` no
  // longer exists.
  windows::PopupMenuPresenter() = presenter;
}

TEST_F(PagePluginsTest, PageInformationGivesTheDeclaredActionCodesInOrder) {
  // Replaces Zither's empty configuration before the manager starts. The second action sits inside
  // a Group element, so the expected {"Play", "Print"} also shows that nested actions are found,
  // in document order.
  navigation->SetConfiguration("0000000A-0001-0002-0003-000000000004",
                               Configuration(R"(<Nerb:SupportedAction ActionCode="Play"/><Nerb:Group>)"
                                             R"(<Nerb:SupportedAction ActionCode="Print"/></Nerb:Group>)"));
  Create();
  PageInfoList* block = nullptr;
  EXPECT_EQ(manager->GetPageInfo(kZither, &block), E_FAIL) << "no navigation manager before StartUp";
  EXPECT_EQ(block, nullptr);
  ASSERT_EQ(manager->StartUp(), S_OK);

  ASSERT_EQ(manager->GetPageInfo(kZither, &block), S_OK);
  std::vector<std::string> codes;
  // The block keeps its own read position: a successful call gives the next code, and the first
  // failure ends the loop. The block stays at its end afterwards, so the later call with `after`
  // fails too.
  for (navigation::OwnedBstr code; manager->GetInfoString(block, code.Out()) == S_OK;) codes.push_back(code.Text());
  EXPECT_EQ(codes, (std::vector<std::string>{"Play", "Print"}));
  // An out parameter is overwritten, not freed: the test keeps its own string to free.
  const BSTR stale = SysAllocString(L"x");
  BSTR after = stale;
  EXPECT_EQ(manager->GetInfoString(block, &after), E_FAIL);
  EXPECT_EQ(after, nullptr) << "the end gives null";
  SysFreeString(stale);
  // A block obtained from GetPageInfo is given back through FreePageInfo, and must not be read
  // after that.
  EXPECT_EQ(manager->FreePageInfo(block), S_OK);

  // A configuration without actions still succeeds and gives a block that has to be freed, whereas
  // a component without any configuration fails in GetPageInfo itself, as kUnconfigured does
  // below.
  ASSERT_EQ(manager->GetPageInfo(kBanjo, &block), S_OK) << "a configuration without action codes";
  BSTR none = nullptr;
  EXPECT_EQ(manager->GetInfoString(block, &none), E_FAIL);
  manager->FreePageInfo(block);
  EXPECT_EQ(manager->GetPageInfo(kUnconfigured, &block), E_FAIL);
  EXPECT_EQ(manager->FreePageInfo(nullptr), E_FAIL);
  EXPECT_EQ(manager->GetInfoString(nullptr, &none), E_FAIL);
}

// These calls mix two conventions: creating, destroying and reading strings answer with an
// HRESULT, while the walking and searching calls answer 0 for success and 1 for the end or no
// match. The Is...Done questions give 1 when finished.
TEST_F(PagePluginsTest, ThePagePluginListWalksRecordsAndTablesAndRefusesForeignCursors) {
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  CPagePluginIterator* iterator = nullptr;
  ASSERT_EQ(manager->CreateIterator(&iterator), S_OK);
  EXPECT_EQ(manager->IsDone(&iterator), 1) << "nothing fills the page's components";
  EXPECT_EQ(manager->GetCurrent(&iterator, nullptr, nullptr, nullptr, nullptr), 1);
  // This cursor was not handed out by the iterator. It is reported as done and is not advanced, so
  // a caller's loop over it ends at once.
  ParameterCursor foreign;
  EXPECT_EQ(manager->IsCursorDone(&iterator, &foreign), 1);
  ParameterCursor* foreignHandle = &foreign;
  EXPECT_EQ(manager->NextEntry(&iterator, &foreignHandle), 1);
  EXPECT_EQ(manager->DestroyIterator(&iterator), S_OK);

  // An iterator over the tool components, as a load hands it over.
  CPagePluginIterator tools(manager->ToolComponents());
  // The iterator is a local object reached through a handle, so it is walked like one from
  // CreateIterator but is not passed to DestroyIterator.
  CPagePluginIterator* handle = &tools;
  // The value 1 is a marker that is never dereferenced. Starting from something other than null
  // shows that GetCurrent really writes null to both pointers.
  IUnknown* first = reinterpret_cast<IUnknown*>(1);
  IUnknown* second = reinterpret_cast<IUnknown*>(1);
  ParameterCursor* cursor1 = nullptr;
  ParameterCursor* cursor2 = nullptr;
  // The order of the last two arguments matters: the cursor of the second table comes before the
  // cursor of the first. Swapped, the loop below would start on the empty table.
  ASSERT_EQ(manager->GetCurrent(&handle, &first, &second, &cursor2, &cursor1), 0);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  std::vector<std::string> entries;
  // The body runs before the first NextEntry because GetCurrent already places the cursor on the
  // first entry. For Zither, NextEntry answers 0 once, giving frametitle, and then 1.
  do {
    navigation::OwnedBstr name, value;
    ASSERT_EQ(manager->GetEntryStrings(&handle, &cursor1, name.Out(), value.Out()), S_OK);
    entries.push_back(name.Text() + "=" + value.Text());
  } while (manager->NextEntry(&handle, &cursor1) == 0);
  EXPECT_EQ(entries, (std::vector<std::string>{"Category-Tool=Category-Tool", "frametitle=Zither Frame"}))
      << "name order";
  EXPECT_EQ(manager->IsCursorDone(&handle, cursor1), 1);
  navigation::OwnedBstr name, value;
  EXPECT_EQ(manager->GetEntryStrings(&handle, &cursor1, name.Out(), value.Out()), E_FAIL) << "past the end";
  EXPECT_EQ(manager->IsCursorDone(&handle, cursor2), 1) << "the second table is empty";
  // The name exists in the first table of this record, so a miss here shows that the two tables
  // are searched separately.
  EXPECT_EQ(manager->FindSecondName(&handle, L"frametitle", value.Out()), 1);
  // Moves from Zither to Banjo. Banjo declares no frametitle parameter, so the lookup that follows
  // gives its title "Banjo" instead.
  EXPECT_EQ(manager->MoveNext(&handle), 0);
  EXPECT_EQ(manager->FindFirstName(&handle, L"frametitle", value.Out()), 0);
  EXPECT_EQ(value.Text(), "Banjo");
  EXPECT_EQ(manager->FindFirstName(&handle, L"FrameTitle", value.Out()), 1) << "names are exact";
  // Banjo is the last of the two records, so this step reports 1 and leaves the iterator done.
  EXPECT_EQ(manager->MoveNext(&handle), 1);
  EXPECT_EQ(manager->IsDone(&handle), 1);
}

// The answer is fixed when the sink is made, and the code is recorded before the answer is
// returned, so a refusing sink still shows what it heard.
class PageEventSink final : public com::ComObject<IPagePluginListEventSink> {
 public:
  explicit PageEventSink(HRESULT answer) : m_answer(answer) {}
  std::vector<int> codes;
  HRESULT OnPagePluginListEvent(int code) override { return codes.push_back(code), m_answer; }

 private:
  HRESULT m_answer;
};

TEST_F(PagePluginsTest, EverySinkHearsPageEventsAndOneRefusalCancelsTheNavigation) {
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  EXPECT_EQ(manager->OnNavEvent(kNavEventAboutToNavigate), S_OK) << "no sink";
  com::ComPtr<PageEventSink> agrees = com::MakeObject<PageEventSink>(S_OK);
  com::ComPtr<PageEventSink> refuses = com::MakeObject<PageEventSink>(E_FAIL);
  DWORD first = 0, second = 0;
  // AdviseSink writes a cookie to `first`, and UnadviseSink needs that cookie to remove this sink
  // and not the other one.
  ASSERT_EQ(com::AdviseSink(static_cast<ILeafwarden*>(manager.Get()), IPagePluginListEventSink::kIid, agrees.Get(), &first), S_OK);
  ASSERT_EQ(com::AdviseSink(static_cast<ILeafwarden*>(manager.Get()), IPagePluginListEventSink::kIid, refuses.Get(), &second), S_OK);
  EXPECT_EQ(manager->OnNavEvent(kNavEventAboutToNavigate), E_FAIL);
  // The refusing sink answers E_FAIL here as well, but the manager still returns S_OK: for a
  // finished page the sinks are told and their answers do not count.
  EXPECT_EQ(manager->OnNavEvent(kNavEventComplete), S_OK);
  // Code 0 is the navigation about to start and 2 the completed one. Both sinks list both codes,
  // so the refusal did not keep an event from either of them.
  EXPECT_EQ(agrees->codes, (std::vector<int>{0, 2}));
  EXPECT_EQ(refuses->codes, (std::vector<int>{0, 2}));
  com::UnadviseSink(static_cast<ILeafwarden*>(manager.Get()), IPagePluginListEventSink::kIid, second);
  // With the refusing sink gone the same event succeeds, since the remaining sink answers S_OK.
  EXPECT_EQ(manager->OnNavEvent(kNavEventAboutToNavigate), S_OK);
  EXPECT_EQ(manager->OnWMEvent(kEventCloseRequest, 0), S_OK);
  EXPECT_EQ(agrees->codes.back(), 1) << "the closing main window";
  com::UnadviseSink(static_cast<ILeafwarden*>(manager.Get()), IPagePluginListEventSink::kIid, first);
}

TEST_F(PagePluginsTest, QuickHelpsListCataloguedComponentsAndTheNavigatorLast) {
  // The registry names its values by GUID in braces while the catalogue writes them without. The
  // entries must exist before the manager starts.
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\QuickHelps",
                        "{0000000A-0001-0002-0003-000000000004}", "\\Fadeboard.chm");
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\QuickHelps",
                        "{99999999-0001-0002-0003-000000000004}", "\\Unknown.chm");
  // The text after the keyword becomes the title of a submenu: "[QuickHelp]Quick Help" gives
  // "Quick Help". With nothing after the keyword no submenu is made.
  StartWithMenu(R"(<ACTION title="[QuickHelp]Quick Help" menu="Help"/><ACTION title="[QuickHelp]" menu="Help"/>)");
  ASSERT_EQ(manager->QuickHelpList().size(), 2u) << "a component the catalogue does not define gets none";
  EXPECT_EQ(manager->QuickHelpList()[0].title, "Zither");
  EXPECT_EQ(manager->QuickHelpList()[0].helpFile, "\\Fadeboard.chm");
  EXPECT_EQ(manager->QuickHelpList()[1].title, "Navigator");
  EXPECT_EQ(manager->QuickHelpList()[1].helpFile, "\\zolmnavigator.chm");
  const std::vector<sys::MenuItem> items = sys::GetMenuItems(manager->MenuPopups().at(0));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "Quick Help");
  // The submenu is sorted by title, so Navigator comes first here although it is last in
  // QuickHelpList.
  EXPECT_EQ(ItemTexts(items[0].popup), (std::vector<std::string>{"Navigator", "Zither"}));
  EXPECT_EQ(items[1].text, "[QuickHelp]") << "the bare keyword is an ordinary item";
}

TEST_F(PagePluginsTest, HelpOpensTheHelpSiteTopicsOrTheLocalHelpPages) {
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\QuickHelps",
                        "{0000000A-0001-0002-0003-000000000004}", "\\Fadeboard.chm");
  // Only the base name of this value counts: "\..\banjo.chm" becomes "banjo.html" in the help
  // folder, and the parent step in the path has no effect.
  registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\QuickHelps",
                        "{0000000B-0001-0002-0003-000000000004}", "\\..\\banjo.chm");
  StartWithMenu(R"(<ACTION title="[QuickHelp]Quick Help" menu="Help"/>)"
                R"(<ACTION title="Help" menu="Help"><PROGRAMACTION name="Help"/></ACTION>)");
  // Zither and Banjo from the registry, plus the Navigator entry that is added at the end.
  ASSERT_EQ(manager->QuickHelpList().size(), 3u);
  // Takes over these URL schemes, so the help pages are recorded and not opened in a browser.
  testing::UrlRecorder opened({"file", "http", "https"});
  const QString help = QUrl::fromLocalFile(QString::fromStdString(home.Folder() + "/help/")).toString();
  // Quick help commands count from 0x600 in the order of QuickHelpList, not of the sorted submenu:
  // 0x600 is index 0, Zither, and 0x601 is index 1, Banjo.
  manager->OnWMEvent(kEventCommand, 0x600);  // Zither's help file has a topic on the help site
  manager->OnWMEvent(kEventCommand, 0x601);  // Banjo's opens the local page of its base name
  manager->OnWMEvent(kEventCommand, 0x1000);  // "Help"
  EXPECT_EQ(opened.opened, (QStringList{help + "Zolm.html?5.0_tools.html#5.9", help + "banjo.html", help + "Zolm.html"}));

  // On line the help site's address comes from the catalogue; without one the local pages
  // serve as off line.
  opened.opened.clear();
  web::SetInternetOnlineCheck([] { return true; });
  manager->OnWMEvent(kEventCommand, 0x600);
  manager->OnWMEvent(kEventCommand, 0x1000);
  EXPECT_EQ(opened.opened, (QStringList{help + "Zolm.html?5.0_tools.html#5.9", help + "Zolm.html"}));
}

// A button is up only while it names a tool that could still be loaded. Zither starts up and goes
// down once the host has it loaded.
TEST_F(PagePluginsTest, AButtonShowsPressedWhileItsPagePluginIsLoadedOrIsNoTool) {
  const std::string zither = R"(<LOADPLUGIN GUID="0000000A-0001-0002-0003-000000000004"/>)";
  const std::string transport = R"(<LOADPLUGIN GUID="0000000C-0001-0002-0003-000000000004"/>)";
  StartWithMenu(R"(<ACTION title="Z" menu="[button]">)" + zither + R"(</ACTION>)" +
                R"(<ACTION title="T" menu="[button]">)" + transport + R"(</ACTION>)" +
                R"(<ACTION title="None" menu="[button]"/>)");
  const auto& entries = manager->MenuScript().Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(manager->IsButtonPressed(entries[0])) << "a tool that can be loaded";
  host->loaded = {kZither};
  EXPECT_TRUE(manager->IsButtonPressed(entries[0]));
  // The transport is not in host->loaded. Its button is pressed because a force-docked component
  // is left out of ToolComponents, so there is no tool to load.
  EXPECT_TRUE(manager->IsButtonPressed(entries[1])) << "force-docked";
  EXPECT_FALSE(manager->IsButtonPressed(entries[2])) << "no page plug-ins";
}

TEST_F(PagePluginsTest, ThePageScanAsksBeforeDownloadingAnInstalledTitleAgain) {
  // A question needs a package code, a time and an installed title that needs no update. Each of
  // the cases without a question breaks one of these conditions.
  const struct {
    const char* metas;
    bool updateNeeded;
    std::size_t questions;
  } cases[] = {
      {R"([{"name":"GETPACKAGE","content":"PKG-1","time":null}])", false, 0},  // no time: no question
      {R"([{"name":"getPackage","content":"PKG-1","time":"2020-01-01"}])", false, 1},
      {R"([{"name":"getPackage","content":"PKG-1","time":"2020-01-01"}])", true, 0},
      {R"([{"name":"getPackage","content":"","time":"2020-01-01"}])", false, 0},
  };
  // On line, so that the download asks no question of its own.
  web::SetInternetOnlineCheck([] { return true; });
  Create();
  ASSERT_EQ(manager->StartUp(), S_OK);
  for (const auto& c : cases) {
    questions.clear();
    navigation->pageMetas = c.metas;
    navigation->updateNeeded = c.updateNeeded;
    EXPECT_EQ(manager->OnNavEvent(kNavEventComplete), S_OK);
    // The page scan runs from the event loop, after OnNavEvent has returned. Without this call the
    // questions would be counted before the scan had asked them.
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.size(), c.questions) << c.metas;
  }
  // The last case asks nothing, so the list is empty here and the comparison of the full question
  // text below sees just the final scan.
  ASSERT_EQ(questions.size(), 0u);
  // "t" is not a date, yet the question is asked: the time has to be present, but its content does
  // not decide.
  navigation->pageMetas = R"([{"name":"getPackage","content":"PKG-1","time":"t"}])";
  navigation->updateNeeded = false;
  manager->OnNavEvent(kNavEventComplete);
  QCoreApplication::processEvents();
  EXPECT_EQ(questions, std::vector<std::string>{"Title Already Installed: This title is already installed, are you "
                                                "sure you want to download it again?"});
}

TEST_F(PagePluginsTest, NavigationEventsDriveTheCartTheLockAndTheHomePage) {
  Create(1920, 1080, true);
  ASSERT_EQ(manager->StartUp(), S_OK);
  // Drops whatever the start recorded, so that the expected list holds the calls of the five
  // events alone.
  tabs->calls.clear();
  navigation->packageCode = "PKG-9";
  manager->OnNavEvent(kNavEventAddToCart);
  // Event 6 has the same effect as kNavEventAddToCart, which is why the tab selection and the
  // addToCart script appear twice in the expected calls.
  manager->OnNavEvent(6);
  manager->OnNavEvent(kNavEventSecure);
  manager->OnNavEvent(kNavEventNotSecure);
  manager->OnNavEvent(kNavEventPageDataArrived);
  // Without a catalogue the server addresses are empty: the cart gets the package code alone.
  EXPECT_EQ(tabs->calls, (std::vector<std::string>{"SelectTab 1", "CallScript 1 addToCart PKG-9", "SelectTab 1",
                                                   "CallScript 1 addToCart PKG-9", "SetPlayerLockState 1",
                                                   "SetPlayerLockState 0", "PostToPrimary 0 13316"}));
}

TEST_F(PagePluginsTest, PrintingUsesWhatTheNavigationManagerOffers) {
  StartWithMenu(R"(<ACTION title="Print" menu="File"><PROGRAMACTION name="PrintPackage"/></ACTION>
                   <ACTION title="Preview" menu="File"><PROGRAMACTION name="PrintPreview"/></ACTION>
                   <ACTION title="Setup" menu="File"><PROGRAMACTION name="PrintSetup"/></ACTION>)");
  // Both menu commands are sent for each state. With 0x200 | 0x800 the page wins over the package
  // although the action is named PrintPackage, and preview does nothing without 0x400. With state
  // 0 neither command reaches the navigation manager.
  const struct {
    int state;
    std::vector<std::string> calls;
  } cases[] = {
      {0x200 | 0x800, {"PrintPage"}},
      {0x800, {"PrintPackage"}},
      {0x400, {"PrintPreviewPage"}},
      {0, {}},
  };
  for (const auto& c : cases) {
    navigation->calls.clear();
    navigation->commandState = c.state;
    manager->OnWMEvent(kEventCommand, 0x1000);
    manager->OnWMEvent(kEventCommand, 0x1001);
    EXPECT_EQ(navigation->calls, c.calls) << c.state;
  }
  navigation->calls.clear();
  // The state is still 0 from the last case, so the print setup is called without any state bit
  // being set.
  manager->OnWMEvent(kEventCommand, 0x1002);
  EXPECT_EQ(navigation->calls, std::vector<std::string>{"PrintSetup"});
}

/// A page control that prints: it records what it is asked under its name, and fails the
/// question when `refuses`.
class PrintingControl final : public com::ComObject<IPageControlPrint> {
 public:
  // The log is held by reference and shared between controls, which makes their order relative to
  // one another visible. It must outlive every control that writes to it.
  PrintingControl(std::vector<std::string>& log, std::string name, bool refuses)
      : m_log(log), m_name(std::move(name)), m_refuses(refuses) {}
  HRESULT Reserved3() override { return S_OK; }
  // The command is reported as enabled even when the control refuses, so it is the failed result
  // alone that stops the printing.
  HRESULT QueryCommand(LONG command, VARIANT_BOOL* enabled) override {
    m_log.push_back(m_name + " query " + std::to_string(command));
    *enabled = VARIANT_TRUE;
    return m_refuses ? E_FAIL : S_OK;
  }
  HRESULT Reserved5() override { return S_OK; }
  HRESULT RunCommand(LONG command, LONG* result) override {
    m_log.push_back(m_name + " run " + std::to_string(command));
    *result = 0;
    return S_OK;
  }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
  bool m_refuses;
};

/// A page control that does not print.
class SilentControl final : public com::ComObject<IPageControl> {
 public:
  HRESULT SetSite(const pagehost::PageControlSite*) override { return S_OK; }
  QWidget* GetWidget() override { return nullptr; }
};

TEST_F(PagePluginsTest, WithoutPrintingByTheNavigationManagerThePagesControlsPrintUntilOneFails) {
  StartWithMenu(R"(<ACTION title="Print" menu="File"><PROGRAMACTION name="PrintPage"/></ACTION>)");
  std::vector<std::string> log;
  // An empty list of metas keeps the scan from asking about a download, leaving the collection of
  // controls as its effect here.
  navigation->pageMetas = "[]";
  navigation->pageControls = {com::ComPtr<IUnknown>(com::MakeObject<PrintingControl>(log, "a", false).Get()),
                              com::ComPtr<IUnknown>(com::MakeObject<SilentControl>().Get()),
                              com::ComPtr<IUnknown>(com::MakeObject<PrintingControl>(log, "b", true).Get()),
                              com::ComPtr<IUnknown>(com::MakeObject<PrintingControl>(log, "c", false).Get())};
  // The scan after this event picks up the page's controls. The print command later works from
  // that result, so the controls must be set first and the event loop run.
  manager->OnNavEvent(kNavEventComplete);
  QCoreApplication::processEvents();

  // With this bit the navigation manager prints the page itself and the controls are not asked.
  // Clearing it below makes the same command turn to them.
  navigation->commandState = 0x200;
  manager->OnWMEvent(kEventCommand, 0x1000);
  EXPECT_TRUE(log.empty()) << "the navigation manager prints the page itself";
  navigation->commandState = 0;
  manager->OnWMEvent(kEventCommand, 0x1000);
  // Control a is asked and then run, the silent one is passed over, and b is asked and fails. That
  // ends the round, so c is not even queried.
  EXPECT_EQ(log, (std::vector<std::string>{"a query 10", "a run 10", "b query 10"}));

  // The next page's scan finds no control: nothing prints.
  log.clear();
  // A new scan replaces the earlier controls. Without the event that follows, the manager would
  // not yet have looked at the empty list.
  navigation->pageControls.clear();
  manager->OnNavEvent(kNavEventComplete);
  QCoreApplication::processEvents();
  manager->OnWMEvent(kEventCommand, 0x1000);
  EXPECT_TRUE(log.empty());
}

TEST_F(PagePluginsTest, TheBusyIndicatorShowsTheWebsiteTabsProgressOnly) {
  Create(1920, 1080, true);
  auto* busy = dynamic_cast<windows::CWMBusyIndicator*>(
      MainFrameWidget(manager->MainWindow())->findChild<QWidget*>("Progress Ctrl"));
  ASSERT_TRUE(busy);
  // 50 of 200 gives 25 percent, and 300 of 200 is held at 100. Progress -1 counts as finished and
  // gives 100, a maximum of 0 gives 0 without a division, and any tab but the website's shows 0,
  // tried here with the player tab.
  const struct {
    int tab;
    LONG progress, progressMax;
    int percent;
  } cases[] = {
      {kWebsiteTab, 50, 200, 25}, {kWebsiteTab, -1, 200, 100}, {kWebsiteTab, 5, 0, 0},
      {kWebsiteTab, 300, 200, 100}, {kPlayerTab, 50, 200, 0},
  };
  for (const auto& c : cases) {
    tabs->activeTab = c.tab;
    // Starts from 7, a value no case expects, so that a result of 0 proves the indicator was set
    // and not just left alone.
    busy->SetBusy(7);
    EXPECT_EQ(manager->OnProgressChange(c.progress, c.progressMax), S_OK);
    EXPECT_EQ(busy->Percent(), c.percent) << c.tab << " " << c.progress << "/" << c.progressMax;
  }
}

// The presenter lambda below captures nothing, so it hands the text of the box to the test through
// this variable.
QString g_aboutText;

TEST_F(PagePluginsTest, AboutShowsTheCurrentPageAndPackageAndTheCatalogueSize) {
  StartWithMenu(R"(<ACTION title="About" menu="Help"><PROGRAMACTION name="About"/></ACTION>)");
  const windows::AboutPresenter shown = windows::AboutBoxPresenter();
  // Stands in for showing the box, so the command returns without waiting for a user. The former
  // presenter is put back at the end of the test.
  windows::AboutBoxPresenter() = [](windows::CWMAboutBox& box) { g_aboutText = box.ComponentText(); };
  navigation->locationUrl = "x-nerblib://navigator/home/Home.html";
  manager->OnWMEvent(kEventCommand, 0x1000);
  // Only the end of the text is compared, because what comes before it is not set up by this test.
  // Without a package the URL is followed directly by the catalogue size.
  EXPECT_TRUE(g_aboutText.endsWith("\r\nCurrent URL: x-nerblib://navigator/home/Home.html\r\nCatalog size: 0"))
      << g_aboutText.toStdString() << " (a built-in page; no catalogue here)";

  navigation->locationUrl = "x-nerb://PKG-3/page1.html";
  navigation->packageGuid = "{01234567-89AB-CDEF-0123-456789ABCDEF}";
  navigation->packageCode = "PKG-3";
  navigation->packageTitle = "Minuet";
  navigation->publicDomain = true;
  // The same command builds the text afresh from the navigation manager's current state. The
  // package lines now stand between the URL and the catalogue size, with "Public Domain" as the
  // last of them.
  manager->OnWMEvent(kEventCommand, 0x1000);
  EXPECT_TRUE(g_aboutText.endsWith("Current URL: x-nerb://PKG-3/page1.html\r\nCurrent Package GUID: "
                                   "{01234567-89AB-CDEF-0123-456789ABCDEF}\r\nPackage Code: PKG-3\r\nTitle: Minuet"
                                   "\r\nPublic Domain\r\nCatalog size: 0"))
      << g_aboutText.toStdString();
  windows::AboutBoxPresenter() = shown;
}

} // namespace
} // namespace pages
