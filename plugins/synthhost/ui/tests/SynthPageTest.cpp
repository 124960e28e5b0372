// The soft-synth host's property page in a plug-in frame: its list, its popup and its keys.
#include "plugins/synthhost/ui/CMyProperty.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/CPluginView.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <utility>

namespace synthhost {
namespace {

// The page class registered in-process, as the module registers it.
class PageClassRegistration {
 public:
  PageClassRegistration() {
    // The plug-in frame creates pages by class id, so this must be in place before a frame is
    // given the host. REGCLS_MULTIPLEUSE lets one registration serve repeated creations.
    CoRegisterClassObject(kClsidPatchyardPage, com::MakeClassFactory<CMyProperty>().Get(),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
  }
  ~PageClassRegistration() { CoRevokeClassObject(m_cookie); }

 private:
  DWORD m_cookie = 0;
};

// The host connected with two instruments, shown in a plug-in frame.
class SynthPage : public ::testing::Test {
 protected:
  // The instrument is connected before the frame gets the entry, so the page finds it in the
  // document when it is first shown.
  void SetUp() override {
    ASSERT_TRUE(m_rig.ConnectWith({"synth2"}));
    pluginhost::PluginTableInfo info;
    info.displayName = "Patchyard";
    info.plugin = com::ComPtr<IMPInitialise>(static_cast<IMPInitialise*>(m_rig.doc.Get()));
    m_entry.SetInfo(info);
    m_frame = new pluginui::CPluginFrame(nullptr, {});
    m_frame->SetPluginTable(&m_entry);
    m_frame->show();
    pluginpages::CPluginPageInfo* page = m_frame->View().Host().ActivePage();
    ASSERT_NE(page, nullptr);
    // The cast holds because m_registration makes CMyProperty the class behind the page's id.
    m_page = static_cast<CMyProperty*>(page->page.Get());
  }
  // Deletes the frame, and with it the page's window, while the document, the entry and the class
  // registration are still there; members are destroyed only after TearDown.
  void TearDown() override { delete m_frame; }

  QListWidget* List() const { return m_page->List(); }

  // The catalogue offers two instruments, but SetUp connects only synth2. That leaves synth4 for
  // the popup test to load.
  test::HostRig m_rig{{"synth2", "synth4"}};
  PageClassRegistration m_registration;
  sys::FakeMessageBoxService m_boxes;
  // Declared after m_boxes, so the earlier message box service is back before the fake one is
  // destroyed.
  sys::ScopedMessageBoxService m_boxScope{m_boxes};
  pluginhost::CPluginManager m_manager;
  pluginhost::CPluginTable m_entry;
  pluginui::CPluginFrame* m_frame = nullptr;
  CMyProperty* m_page = nullptr;
};

TEST(CMyProperty, ThePageObjectAnswersBeforeItHasAWindow) {
  com::ComPtr<CMyProperty> page = com::MakeObject<CMyProperty>();
  PROPPAGEINFO info{};
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.size.cx, 350);
  EXPECT_EQ(info.size.cy, 250);
  EXPECT_EQ(std::wstring(info.pszTitle), L"Patchyard4");
  EXPECT_EQ(std::wstring(info.pszHelpFile), L"HTML Help File Name");
  EXPECT_EQ(info.dwHelpContext, 3u);
  // GetPageInfo passes ownership of its strings to the caller. CoTaskMemFree accepts null, so a
  // page without a doc string needs no check.
  CoTaskMemFree(info.pszTitle);
  CoTaskMemFree(info.pszDocString);
  CoTaskMemFree(info.pszHelpFile);

  com::ComPtr<CMyDoc> doc = com::MakeObject<CMyDoc>();
  // Both pointers name the same valid document, so the refusal can only come from the count.
  IUnknown* two[] = {static_cast<IMPInitialise*>(doc.Get()), static_cast<IMPInitialise*>(doc.Get())};
  EXPECT_EQ(page->SetObjects(2, two), E_UNEXPECTED);
  EXPECT_EQ(page->SetPageSite(nullptr), E_UNEXPECTED) << "no site to take back";
  EXPECT_EQ(page->Show(SW_SHOW), E_UNEXPECTED);
  EXPECT_EQ(page->Deactivate(), E_UNEXPECTED);
}

TEST_F(SynthPage, AOnePageHostShowsWithoutTabsAndListsTheInstruments) {
  EXPECT_FALSE(m_frame->View().Host().TabsShown());
  EXPECT_EQ(m_frame->View().Title(), QStringLiteral("Patchyard4"));
  ASSERT_EQ(List()->count(), 1);
  EXPECT_EQ(List()->item(0)->text(), QStringLiteral("synth2"));
}

TEST_F(SynthPage, ACatalogueInstrumentLoadedFromThePopupIsListed) {
  QMenu menu;
  m_page->BuildPopup(menu);
  QMenu* vst = nullptr;
  for (QAction* action : menu.actions())
    if (action->menu() && action->text() == QStringLiteral("VSTi")) vst = action->menu();
  ASSERT_NE(vst, nullptr);
  // The submenu lists the whole catalogue, including synth2, which is already loaded; index 1 is
  // the one not yet in the list.
  ASSERT_EQ(vst->actions().size(), 2);
  QAction* second = vst->actions().at(1);
  // Stands in for the user's choice. The action belongs to the local `menu`, not to the menu
  // handed to the tracker, so `menu` must outlive ShowPopup.
  m_page->SetMenuTracker([&](QMenu&, const QPoint&) { return second; });
  m_page->ShowPopup(QPoint(0, 0));
  ASSERT_EQ(List()->count(), 2);
  EXPECT_EQ(List()->item(1)->text(), second->text());
}

TEST_F(SynthPage, TypedCharactersActOnceAndKeyCodesNotAtAll) {
  int popups = 0;
  m_page->SetMenuTracker([&](QMenu&, const QPoint&) -> QAction* {
    ++popups;
    return nullptr;
  });
  // Characters and key codes share numbers: "d" is 0x64, which is also the virtual key code of
  // numpad 4, and "p" is 0x70, also that of F1. A handler that mixed the two would act on the last
  // two cases, or twice on the first two.
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int boxes;
    int popups;
  } cases[] = {{"d without a selection", Qt::Key_D, Qt::NoModifier, 1, 0},
               {"p shows the popup", Qt::Key_P, Qt::NoModifier, 0, 1},
               {"numpad 4 carries the code of d", Qt::Key_4, Qt::KeypadModifier, 0, 0},
               {"F1 carries the code of p", Qt::Key_F1, Qt::NoModifier, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With a row selected, "d" would delete the instrument instead of showing the message box.
    List()->setCurrentRow(-1);
    // The fake service keeps every box shown so far, so each case counts the difference; the popup
    // counter is simply reset.
    const std::size_t before = m_boxes.Shown().size();
    popups = 0;
    QTest::keyClick(List(), c.key, c.modifiers);
    EXPECT_EQ(static_cast<int>(m_boxes.Shown().size() - before), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(m_boxes.Shown().back().text, "Please select a synth in the list");
    }
    EXPECT_EQ(popups, c.popups);
  }
  // The same key with a selection takes the other branch: the instrument leaves both the widget
  // and the document's list.
  List()->setCurrentRow(0);
  QTest::keyClick(List(), Qt::Key_D);
  EXPECT_EQ(List()->count(), 0) << "d deletes the selected instrument";
  EXPECT_EQ(m_rig.doc->List()->GetCount(), 0);
}

TEST_F(SynthPage, TheContextMenuKeyOpensThePopupAtTheListsLowerRight) {
  // Starts at the position the event carries, so the check fails both when no popup opens and when
  // the page uses the event's own point.
  QPoint shownAt(-1, -1);
  m_page->SetMenuTracker([&](QMenu&, const QPoint& screen) -> QAction* {
    shownAt = screen;
    return nullptr;
  });
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
  // sendEvent delivers at once, so the tracker has run before the next line.
  QApplication::sendEvent(m_page->Window(), &key);
  EXPECT_EQ(shownAt, List()->mapToGlobal(QPoint(List()->width(), List()->height())));
}

/// The module loaded in a test home, with its registration entry points and the keys they
/// write. The module stays loaded: unloading a module that links Qt leaves Qt's allocations
/// behind. Its copy of the store keeps the home it first saw, so the tests share one.
class PatchyardModule : public ::testing::Test {
 protected:
  using Entry = HRESULT (*)();
  // Created before the first test loads the module, so this is the home the module sees first and
  // keeps.
  static void SetUpTestSuite() { home = new registry::testing::TestHome; }
  static void TearDownTestSuite() { delete std::exchange(home, nullptr); }
  void SetUp() override {
    // Loading it again for a later test returns the same module, as it is never closed. RTLD_NOW
    // makes an unresolved function fail here rather than at its first call.
    void* handle = dlopen(module.c_str(), RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    reg = reinterpret_cast<Entry>(dlsym(handle, "DllRegisterServer"));
    unreg = reinterpret_cast<Entry>(dlsym(handle, "DllUnregisterServer"));
    ASSERT_TRUE(reg && unreg);
  }

  static inline registry::testing::TestHome* home = nullptr;
  // The registered server path is compared with this string, so links and relative parts are
  // resolved first. canonical throws when the file does not exist.
  const std::string module = std::filesystem::canonical(std::string(ZOLM_BIN_DIR) + "/Patchyard.so");
  const std::string host = "CLSID\\{F4EB6540-9973-45FB-B903-28F612A63B56}";
  const std::string page = "CLSID\\{EC2899FF-FA59-4B5C-A1A7-0896A38D5222}";
  const std::string plugin = "Software\\Corvane\\Zolm\\PluginsNative\\{F4EB6540-9973-45FB-B903-28F612A63B56}";
  Entry reg = nullptr;
  Entry unreg = nullptr;
};

TEST_F(PatchyardModule, RegisteringThenUnregisteringLeavesTheStoreAsBefore) {
  // A key of another class under the same parent: unregistering must remove its own subkeys
  // without touching their neighbours.
  ASSERT_EQ(registry::WriteString(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-0000000000AA}",
                                  "", "neighbour"),
            ERROR_SUCCESS);
  ASSERT_EQ(reg(), S_OK);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, page, ""), "Patchyard4 Property Page");
  // The module has to register the path it was loaded from, not just its file name.
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, page + "\\InprocServer32", ""), module);
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, page + "\\InprocServer32", "ThreadingModel"),
            "Apartment");
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, host + "\\InprocServer32", "ThreadingModel"), "Both");
  EXPECT_EQ(registry::ReadDword(HKEY_LOCAL_MACHINE, plugin, "Type"), 66u);
  ASSERT_EQ(unreg(), S_OK);
  for (const std::string& key : {host, page})
    EXPECT_FALSE(registry::KeyExists(HKEY_CLASSES_ROOT, key)) << key;
  EXPECT_FALSE(registry::KeyExists(HKEY_LOCAL_MACHINE, plugin));
  EXPECT_EQ(registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\{00000000-0000-0000-0000-0000000000AA}", ""),
            "neighbour");
}

TEST_F(PatchyardModule, UnregisteringWithThePluginKeyAlreadyMissingFailsAndKeepsTheClassKeys) {
  ASSERT_EQ(reg(), S_OK);
  // Takes away only the plug-in key, so the class keys are intact when unregistering begins.
  ASSERT_EQ(registry::DeleteTree(HKEY_LOCAL_MACHINE, plugin), ERROR_SUCCESS);
  EXPECT_EQ(unreg(), static_cast<HRESULT>(0x80040201));
  // The class keys survive, so the failure has to be reported before any of them is deleted. They
  // also stay in the home the tests share, so a later test must not count on an empty store.
  for (const std::string& key : {host, page})
    EXPECT_TRUE(registry::KeyExists(HKEY_CLASSES_ROOT, key)) << key;
}

} // namespace
} // namespace synthhost
