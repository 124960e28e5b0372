// The master-track section with a test master-track plug-in: loading by name, the item and
// entry lists and menus, toggling rows, the host interface, and the label pane's colours.
#include "pluginhost/ui/CMasterTrackSection.h"
#include "pluginhost/ui/CPageHostDlg.h"
#include "pluginhost/ui/CParamPaneWnd.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/qtwindow/tests/QuietPropertyPage.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/tests/TestPages.h"
#include "pluginhost/ui/tests/TestMasterTrackOwner.h"
#include "song/IClipboard.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <cstring>

namespace pluginui {
namespace {

constexpr CLSID kMasterPlugin = com::GuidLiteral("{5A0E3000-0000-4000-8000-000000000001}");
constexpr CLSID kMasterPage = com::GuidLiteral("{5A0E3000-0000-4000-8000-000000000002}");
// Must spell the same id as kMasterPlugin: the registry lists the plug-in by this text, while the
// class object is registered under the binary id.
const std::string kMasterPluginText = "{5A0E3000-0000-4000-8000-000000000001}";

// Shared through globals because a class factory makes the page and the tests hold no pointer to
// it. SetUp fills in the settings page id and empties the call record before each test.
CLSID g_settingsPage{};
std::vector<std::string> g_pageCalls;

// Copies a text into COM task memory, as strings returned through COM out parameters are released
// with CoTaskMemFree. The size includes the terminator: "Chord" takes 5 + 1 characters.
LPOLESTR TaskCopy(const wchar_t* text) {
  const std::size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  std::memcpy(copy, text, bytes);
  return copy;
}

// The test plug-in's page: two rows and one settings entry.
class MasterPage final : public qtwindow::testing::QuietPropertyPage<IMasterTrackPage> {
 public:
  HRESULT Activate(HWND parent, const RECT*, BOOL) override {
    // In this environment a window handle is a QWidget pointer. The page widget becomes a child of
    // the given parent.
    m_widget = new QWidget(reinterpret_cast<QWidget*>(parent));
    return S_OK;
  }
  HRESULT Deactivate() override {
    delete m_widget;
    // Cleared so that the destructor, which also deletes the widget, does not delete it twice.
    m_widget = nullptr;
    return S_OK;
  }
  HRESULT GetPageInfo(PROPPAGEINFO* info) override {
    info->size = SIZE{400, 10};
    return S_OK;
  }

  // Reports how much the strip grows: 20 for item 7 and 16 for item 9. DeactivateItem answers the
  // same amounts negated, so switching an item on and off adds up to zero.
  HRESULT ActivateItem(DWORD id, LONG* height) override {
    g_pageCalls.push_back("activate " + std::to_string(id));
    *height = id == 7 ? 20 : 16;
    return S_OK;
  }
  HRESULT DeactivateItem(DWORD id, LONG* height) override {
    g_pageCalls.push_back("deactivate " + std::to_string(id));
    *height = id == 7 ? -20 : -16;
    return S_OK;
  }
  HRESULT SetScale(LONG scale) override {
    g_pageCalls.push_back("scale " + std::to_string(scale));
    return S_OK;
  }
  HRESULT Scroll(LONG, LONG) override { return S_OK; }
  HRESULT OnViewPoint(LONG, LONG, DWORD) override { return S_OK; }
  HRESULT GetObject(IUnknown** object) override {
    *object = com::MakeObject<pagetest::PlainObject>().Detach();
    return S_OK;
  }
  // Answers two items, ids 7 and 9, and fails from index 2 on, which marks the end of the list.
  // The first text has three lines to test the split into label and menu text; the second has one
  // line that serves as both.
  HRESULT GetItem(BYTE index, MasterTrackText* item) override {
    if (index > 1) return E_FAIL;
    item->text = TaskCopy(index == 0 ? L"Tempo\nTempo Row\nnot shown" : L"Chord");
    item->id = index == 0 ? 7 : 9;
    return S_OK;
  }
  HRESULT GetEntry(BYTE index, MasterTrackText* entry) override {
    if (index > 0) return E_FAIL;
    entry->text = TaskCopy(L"Tempo Settings...");
    entry->id = 3;
    return S_OK;
  }
  HRESULT GetEntrySettings(DWORD, DWORD words[4], IUnknown** object) override {
    // The settings page's class id travels as four DWORDs: a CLSID is 16 bytes, which fills
    // words[4] exactly.
    std::memcpy(words, &g_settingsPage, sizeof g_settingsPage);
    *object = com::MakeObject<pagetest::PlainObject>().Detach();
    return S_OK;
  }
  HRESULT Refresh() override { return S_OK; }
  HRESULT SetViewState(const MasterTrackViewState* state) override {
    // Only the valid field is recorded, as that is what tells the tests which part of the view
    // state was sent.
    g_pageCalls.push_back("state " + std::to_string(state->valid));
    return S_OK;
  }

 protected:
  // Covers a page released without Deactivate; after Deactivate the pointer is null and the delete
  // does nothing.
  ~MasterPage() override { delete m_widget; }

 private:
  QWidget* m_widget = nullptr;
};

class MasterPlugin final : public com::ComObject<IMPInitialise, ISpecifyPropertyPages> {
 public:
  HRESULT MPConnect(IUnknown*, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD*) override {
    return S_OK;
  }
  HRESULT MPDisconnect() override { return S_OK; }
  // This single class id is the link from the plug-in to its page, which is then created through
  // the class object registered in SetUp.
  HRESULT GetPages(CAUUID* pages) override { return ListOnePage(pages, kMasterPage); }
};

class FakeClipboard final : public song::IClipboard {
 public:
  // Only the clip format's exact name gets id 7, and GetStorage answers for 7 alone, so a paste
  // test that asked for another name would find nothing.
  std::uint32_t RegisterFormat(std::string_view name) override { return name == "Velmo Clip Format" ? 7 : 1; }
  bool SetStorage(std::uint32_t, IStorage*) override { return false; }
  com::ComPtr<IStorage> GetStorage(std::uint32_t format) override {
    return format == 7 ? storage : nullptr;
  }
  com::ComPtr<IStorage> storage;
};

class MasterTrack : public ::testing::Test {
 protected:
  void SetUp() override {
    g_settingsPage = m_settings.Clsid();
    g_pageCalls.clear();
    // Registers both classes for this process, so the section can create them by class id as it
    // would an installed plug-in. The cookies are kept for TearDown, which revokes the classes so
    // that none is left for the next test.
    CoRegisterClassObject(kMasterPlugin, com::MakeClassFactory<MasterPlugin>().Get(),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookies[0]);
    CoRegisterClassObject(kMasterPage, com::MakeClassFactory<MasterPage>().Get(),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookies[1]);
  }
  void TearDown() override {
    for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
  }
  void Register(const std::string& name) { pagetest::ListMasterTrackPlugin(kMasterPluginText, name); }
  // Lists the plug-in under its expected name in lower case, attaches the owner, and then loads.
  // Another test registers the same name in mixed case, so together they show that case does not
  // matter.
  std::unique_ptr<CMasterTrackSection> Loaded() {
    Register("mstrtrksect");
    auto section = std::make_unique<CMasterTrackSection>();
    section->AttachPlugin(&m_owner);
    // Maps status key 0 to pane 3, which the status text check in the host test relies on.
    section->Group()->StatusPanes()[0] = 3;
    EXPECT_TRUE(section->LoadMasterPlugin());
    return section;
  }

  registry::testing::TestHome m_home;
  pagetest::PageClass m_settings{pagetest::PageKind{}};
  pagetest::TestMasterTrackOwner m_owner;
  DWORD m_cookies[2] = {};
};

TEST_F(MasterTrack, WithoutThePluginTheSectionStaysEmptyAndItsMenusToo) {
  // The class is registered and listed, but under another name, so it is the name that makes the
  // load fail.
  Register("Another Plug-in");
  CMasterTrackSection section;
  section.AttachPlugin(&m_owner);
  EXPECT_FALSE(section.LoadMasterPlugin());
  QMenu menu;
  EXPECT_EQ(section.BuildItemMenu(menu, 0), 0);
  EXPECT_EQ(section.BuildListMenu(menu, 0), 0);
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_FALSE(section.ToggleItem(0, nullptr));
  FakeClipboard clipboard;
  // The fake clipboard starts with a null storage, which means there is nothing to paste.
  EXPECT_FALSE(CMasterTrackSection::CanPaste(clipboard));
  clipboard.storage = song::CreateMemoryStorage();
  EXPECT_TRUE(CMasterTrackSection::CanPaste(clipboard)) << "the paste test works without a plug-in";
}

TEST_F(MasterTrack, TheNamedPluginIsFoundInAnyCaseAndItsListsRead) {
  auto section = Loaded();
  EXPECT_EQ(section->size(), QSize(400, 10)) << "the strip takes the page's size";
  ASSERT_EQ(section->Items().size(), 2u);
  EXPECT_EQ(section->Items()[0].label, "Tempo");
  EXPECT_EQ(section->Items()[0].menuText, "Tempo Row") << "a third line is dropped";
  EXPECT_EQ(section->Items()[1].label, "Chord");
  EXPECT_EQ(section->Items()[1].menuText, "Chord");
  ASSERT_EQ(section->Entries().size(), 1u);
  EXPECT_EQ(section->Entries()[0].menuText, "Tempo Settings...");
  section->SendCommand4(1);
  section->SetScale(3);
  // The exact list also shows that loading alone activates no item and sends no scale or view
  // state.
  EXPECT_EQ(g_pageCalls, (std::vector<std::string>{"state 4", "scale 3"}));
}

// Item 0 goes on, then item 1, which gives the order 9, 7; toggling item 0 again takes out 7 and
// leaves 9. The first item's changes are +20 and -20 and so cancel out.
TEST_F(MasterTrack, TogglingTwiceReturnsTheStripToItsHeight) {
  auto section = Loaded();
  LONG grow = 0, shrink = 0, other = 0;
  ASSERT_TRUE(section->ToggleItem(0, &grow));
  ASSERT_TRUE(section->ToggleItem(1, &other));
  EXPECT_EQ(section->GetItemId(0), 9) << "the last switched on comes first";
  EXPECT_EQ(section->GetItemId(1), 7);
  EXPECT_EQ(section->GetItemId(2), -1);
  ASSERT_TRUE(section->ToggleItem(0, &shrink));
  EXPECT_EQ(grow + shrink, 0);
  ASSERT_EQ(section->Active().size(), 1u);
  EXPECT_EQ(section->GetItemId(0), 9);
  // The plug-in has only items 0 and 1, so index 2 is refused; the height pointer may be null.
  EXPECT_FALSE(section->ToggleItem(2, nullptr));
}

TEST_F(MasterTrack, TheItemMenuOnlyUpdatesChecksWhenAllCommandsArePresent) {
  auto section = Loaded();
  QMenu menu;
  menu.addAction(QStringLiteral("Before"));
  // Inserts at position 1, behind the existing action, and returns the number of actions added.
  EXPECT_EQ(section->BuildItemMenu(menu, 1), 2);
  ASSERT_EQ(menu.actions().size(), 3);
  // The object name holds the command number as text, which is how a later call finds the commands
  // already in the menu.
  EXPECT_EQ(menu.actions().at(1)->objectName(), QStringLiteral("9000"));
  EXPECT_EQ(menu.actions().at(2)->text(), QStringLiteral("Chord"));
  QAction* first = menu.actions().at(1);
  section->ToggleItem(0, nullptr);
  // Both commands are found this time, so nothing is added and the result is 0; only the check
  // marks are brought up to date.
  EXPECT_EQ(section->BuildItemMenu(menu, 1), 0);
  EXPECT_EQ(menu.actions().at(1), first) << "kept, not rebuilt";
  EXPECT_TRUE(first->isChecked());
  // The list menu is inserted at position 0, in front of the actions already there, and its
  // commands have numbers of their own.
  EXPECT_EQ(section->BuildListMenu(menu, 0), 1);
  EXPECT_EQ(menu.actions().at(0)->objectName(), QStringLiteral("2050"));
}

TEST_F(MasterTrack, AnEntrysSettingsOpenInThePageHostDialog) {
  auto section = Loaded();
  QString title;
  // The runner takes the place of the modal loop, so the dialog can be inspected without blocking
  // the test.
  section->SetDialogRunner([&](CPageHostDlg& dialog) {
    ASSERT_TRUE(dialog.OnInitDialog());
    title = dialog.windowTitle();
  });
  section->EditItem(0);
  EXPECT_EQ(title, QStringLiteral("Page"));
  // Emptied first, so that a title left from entry 0 cannot pass for a dialog opened by entry 1.
  title.clear();
  section->EditItem(1);
  EXPECT_TRUE(title.isEmpty()) << "no entry 1";
}

TEST_F(MasterTrack, TheHostAnswersThePlugin) {
  auto section = Loaded();
  IMasterTrackHost& host = *section->Group();
  LONG pixel = 0;
  EXPECT_EQ(host.TickToPixel(3840, &pixel), S_OK);
  // The test owner answers with 10 ticks to a pixel: 3840 / 10 = 384.
  EXPECT_EQ(pixel, 384);
  EXPECT_EQ(host.PixelToTick(-5, &pixel), E_FAIL) << "no view answers";
  EXPECT_EQ(host.TickToPixel(0, nullptr), E_INVALIDARG);
  // Starts at 9 so that the expected 0 proves that the call wrote an answer.
  DWORD answer = 9;
  EXPECT_EQ(host.QueryValue(1, &answer), S_OK);
  EXPECT_EQ(answer, 0u);
  EXPECT_EQ(host.ScrollView(0x102), S_OK);
  EXPECT_EQ(host.SendViewPoint(10, 20, 0x101), S_OK);
  ASSERT_EQ(m_owner.sent.size(), 2u);
  // 0x102 keeps only 0x02, and the 0x101 of the view point call becomes 0x01 in the same way.
  EXPECT_EQ(m_owner.sent[0].lParam, 0x02) << "only the low byte of the flags";
  EXPECT_EQ(m_owner.sent[1].wParam, 0x01u);
  // The point is packed as in a mouse message, with y in the high word and x in the low one: 20 *
  // 65536 + 10 = 1310730.
  EXPECT_EQ(m_owner.sent[1].lParam, (20 << 16) | 10);
  EXPECT_EQ(host.SetStatusText(0, TaskCopy(L"120 bpm")), S_OK);
  EXPECT_EQ(m_owner.status[3], "120 bpm") << "key 0 writes pane 3";
  EXPECT_EQ(host.SetStatusText(5, TaskCopy(L"lost")), E_INVALIDARG) << "an unknown key";
  EXPECT_EQ(host.SetStatusText(0, nullptr), E_INVALIDARG);
  EXPECT_EQ(host.ShowPluginProperties(42), E_INVALIDARG) << "no plug-in with that index";
  com::ComPtr<IMasterTrackHost> asked;
  // A plug-in gets the host interface by asking the group's COM object, so the query has to
  // succeed there as well as through the C++ pointer.
  EXPECT_EQ(section->Group()->Group().QueryInterface(IMasterTrackHost::kIid, asked.PutVoid()), S_OK);
}

// Records the items whose pages a plug-in wrapper shows, and answers Cancel.
struct RecordingPageDialog final : pluginclients::IPluginPageDialog {
  // Notes the item's class id and returns false, which the caller takes as a cancelled dialog.
  bool RunModal(pluginclients::CPluginItem& item, pluginclients::CPluginWrapper&) override {
    shown.push_back(item.clsid);
    return false;
  }
  std::vector<std::string> shown;
};

TEST_F(MasterTrack, AnotherPluginsPagesOpenThroughAWrapperByItsListIndex) {
  // The master-track plug-in's class also listed as a program plug-in: it has pages.
  registry::WriteDword(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm\\Plugins\\" + kMasterPluginText,
                       "Type", 2);
  Register("MstrTrkSect");
  CMasterTrackSection fresh;  // its second group reads the plug-in lists when it is made
  fresh.AttachPlugin(&m_owner);
  RecordingPageDialog dialog;
  // The recorder must be set before the call below, which would otherwise not reach it.
  fresh.Group()->SetPageDialog(&dialog);
  EXPECT_EQ(fresh.Group()->ShowPluginProperties(0), S_OK);
  EXPECT_EQ(dialog.shown, std::vector<std::string>{kMasterPluginText});
  EXPECT_EQ(fresh.Group()->ShowPluginProperties(1), E_INVALIDARG);
}

// Checks single pixels of a 120 by 40 pane with one active row of 20 pixels. The right edge is
// column 119 and the bottom edge row 39; the first row covers y 0 to 19.
TEST_F(MasterTrack, TheLabelPanePaintsItsGroundLinesAndRaisedLabels) {
  auto section = Loaded();
  section->ToggleItem(0, nullptr);  // "Tempo", 20 pixels
  QWidget parent;
  CParamPaneWnd pane(&parent, QRect(0, 0, 120, 40), true);
  pane.SetSection(section.get());
  const QImage picture = pane.grab().toImage();
  EXPECT_EQ(picture.pixelColor(119, 10), QColor(Qt::black)) << "the right edge";
  EXPECT_EQ(picture.pixelColor(10, 39), QColor(Qt::black)) << "the bottom edge";
  EXPECT_EQ(picture.pixelColor(10, 4), QColor::fromRgb(kPaneLine));
  EXPECT_EQ(picture.pixelColor(10, 30), QColor::fromRgb(kPaneGround));
  // The glyphs' exact pixels depend on the font, so the test only counts pixels of each label
  // colour. The search takes x from 60 to 117, the right half short of the black edge, where a
  // right-aligned label must lie.
  int shade = 0, white = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 60; x < 118; ++x) {
      const QColor c = picture.pixelColor(x, y);
      if (c == QColor::fromRgb(kPaneLabelShade)) ++shade;
      if (c == QColor(Qt::white)) ++white;
    }
  EXPECT_GT(shade, 0) << "the label's dark pass, right-aligned in its band";
  EXPECT_GT(white, 0) << "the label's white pass";
  // Starts below the active row and stops before the black bottom line at y 39.
  for (int y = 21; y < 39; ++y)
    EXPECT_NE(picture.pixelColor(100, y), QColor(Qt::white)) << "no label below the active row";
}

} // namespace
} // namespace pluginui
