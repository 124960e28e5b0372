/*
 * Sets the stage on which the manager tests run: a real CLeafwardenOb whose host, tabs, dialogs
 * and message boxes are replaced by recorders. SetUp registers the window manager class before
 * Create builds the manager, and Create then links host and manager to each other. The Use...
 * methods register further classes and have to run before StartUp, which creates objects of them.
 * A test sets the answers in the fixture's fields, drives the manager and compares the recorded
 * strings. TearDown drops the manager before it revokes the classes.
 */
#pragma once
// The manager over the real window manager (registered in process), a recording host that
// also loads page plug-ins, and, when a test asks for it, a fake navigation manager.

#include "content/pages/CLeafwardenOb.h"
#include "content/pages/TabManager.h"
#include "content/pages/TabManagerState.h"
#include "content/pages/tests/FakeDownloadManager.h"
#include "content/pages/tests/FakeNavigationManager.h"
#include "platform/com/ErrorInfo.h"

#include "content/navigation/BstrText.h"
#include "content/store/CSecurityOb.h"
#include "content/web/WebClient.h"
#include "content/windows/ui/CPanewardOb.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pages::testing {

// One object plays all four host roles, so a single list of calls shows the order across them.
// Most methods only note their name and succeed; the ones with an answer take it from the public
// fields, which a test may change at any point between two calls.
class RecordingHost final : public com::ComObject<IHostCommands, IPagePluginManager, ISplashWindow, IPageObject> {
 public:
  /// The page plug-ins loaded, each with the frame title its iterator gave through `pluginList`.
  struct Load {
    CLSID clsid;
    std::string frameTitle;
  };
  std::vector<Load> loads;
  std::vector<CLSID> open;     ///< the page plug-ins that count as open (IsPagePluginOpen)
  std::vector<CLSID> loaded;   ///< the page plug-ins that cannot be loaded again
  // Holds no reference: Create points it at the manager it has just made. While it is null,
  // LoadPagePlugin records loads with an empty title.
  IPagePluginList* pluginList = nullptr;
  std::vector<std::string> registered;  ///< RegisterPageControl and UnregisterPageControl calls

  std::vector<std::string> calls;
  std::vector<std::string> splash;
  std::vector<BOOL> exitAnswers;  ///< answers of CanExit, in turn; TRUE when used up
  std::string savedState = "host state";  ///< what SaveHostState writes
  std::vector<std::string> hostStates;     ///< SaveHostState and LoadHostState calls

  HRESULT Exit() override { return Log("Exit"); }
  // Takes the answers from the front of `exitAnswers`. With {FALSE, TRUE} the first call refuses,
  // the second allows, and a third finds the list empty and allows as well.
  HRESULT CanExit(BOOL* allow) override {
    calls.push_back("CanExit");
    *allow = exitAnswers.empty() ? TRUE : exitAnswers.front();
    if (!exitAnswers.empty()) exitAnswers.erase(exitAnswers.begin());
    return S_OK;
  }
  HRESULT OnToolWindowClosed(IWMWindow*) override { return Log("OnToolWindowClosed"); }
  HRESULT OnToolWindowAction(IWMWindow*) override { return Log("OnToolWindowAction"); }
  HRESULT OnToolWindowMoved(IWMWindow*) override { return Log("OnToolWindowMoved"); }
  /// Writes `savedState` as the stream "State" of its storage.
  HRESULT SaveHostState(IStorage* storage, long kind) override {
    // Recorded before the storage is touched, so the call shows up even when the stream cannot be
    // created.
    hostStates.push_back("save " + std::to_string(kind));
    com::ComPtr<IStream> stream;
    // STGM_CREATE replaces a stream of that name left by an earlier save, and exclusive sharing is
    // the mode structured storage demands for streams.
    if (FAILED(storage->CreateStream(L"State", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.Put())))
      return E_FAIL;
    return stream->Write(savedState.data(), static_cast<ULONG>(savedState.size()), nullptr);
  }
  /// Records "load " and the content of the stream "State".
  HRESULT LoadHostState(IStorage* storage) override {
    com::ComPtr<IStream> stream;
    // At most 64 bytes are read, so a longer state would be recorded cut short. `read` stays 0
    // when the stream cannot be opened, and the entry is then just "load " with nothing after it.
    // The default "host state" comes back as 10 bytes.
    std::string state(64, '\0');
    ULONG read = 0;
    if (SUCCEEDED(storage->OpenStream(L"State", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())))
      stream->Read(state.data(), static_cast<ULONG>(state.size()), &read);
    state.resize(read);
    return hostStates.push_back("load " + state), S_OK;
  }
  HRESULT ShowMidiSetup() override { return Log("ShowMidiSetup"); }
  HRESULT ShowAudioSetup() override { return Log("ShowAudioSetup"); }
  HRESULT DeleteUserMidi() override { return Log("DeleteUserMidi"); }
  HRESULT DeleteUserAudio() override { return Log("DeleteUserAudio"); }
  HRESULT Reserved14() override { return S_OK; }
  HRESULT Reserved15() override { return S_OK; }
  HRESULT ShowMetronomeSetup() override { return Log("ShowMetronomeSetup"); }
  HRESULT CanLoadFile(BOOL* proceed) override { return *proceed = TRUE, S_OK; }
  HRESULT Reserved3() override { return S_OK; }
  HRESULT Reserved4() override { return S_OK; }
  HRESULT RegisterPageControl(IUnknown*, BSTR name, BSTR key) override {
    // The key is optional: without one the entry is "register name", with one "register name key".
    return registered.push_back("register " + com::ToUtf8(name) + (key ? " " + com::ToUtf8(key) : "")), S_OK;
  }
  HRESULT IsPagePluginOpen(CLSID clsid, BOOL* isOpen) override {
    return *isOpen = std::ranges::find(open, clsid) != open.end() ? TRUE : FALSE, S_OK;
  }
  HRESULT UnregisterPageControl(IUnknown*) override { return registered.push_back("unregister"), S_OK; }
  HRESULT LoadPagePlugin(CLSID clsid, CPagePluginIterator* iterator, long) override {
    Load load{clsid, {}};
    navigation::OwnedBstr title;
    // The iterator is passed as the address of this method's own parameter, so the caller's
    // pointer keeps its value even if the search moves it. Only an answer of exactly 0 counts as a
    // title found.
    if (pluginList && pluginList->FindFirstName(&iterator, L"frametitle", title.Out()) == 0) load.frameTitle = title.Text();
    return loads.push_back(load), S_OK;
  }
  HRESULT CanLoadPagePlugin(CLSID clsid) override {
    // S_FALSE is a success code too, so a caller notices the refusal only by comparing with S_OK,
    // not with SUCCEEDED.
    return std::ranges::find(loaded, clsid) != loaded.end() ? S_FALSE : S_OK;
  }
  HRESULT GetSplashWindow(IUnknown** window) override {
    // The host is its own splash window, so the texts of start-up land in `splash` through
    // SetText. QueryInterface hands the caller a reference of its own.
    return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(window));
  }
  HRESULT SetText(BSTR text) override { return splash.push_back(com::ToUtf8(text)), S_OK; }

 private:
  HRESULT Log(std::string call) { return calls.push_back(std::move(call)), S_OK; }
};

/// A tab manager that records what the manager asks of it; `activeTab` is the tab shown.
class RecordingTabs final : public TabManager {
 public:
  int activeTab = kHomeTab;
  std::vector<std::string> calls;

  void AddHtmlTab(const HtmlTabEntry& tab) override { Log("AddHtmlTab " + tab.title + " " + tab.secondaryUrl); }
  void AddPlayerTab(const HtmlTabEntry& tab, QWidget*) override { Log("AddPlayerTab " + tab.title); }
  void SelectTab(int index) override { Log("SelectTab " + std::to_string(index)); }
  // Changes `activeTab` without an entry in `calls`, so tests that compare `calls` do not see tabs
  // being shown.
  void ShowTab(int index) override { activeTab = index; }
  int GetActiveTabIndex() const override { return activeTab; }
  void PostConnectionState(bool) override {}
  void SetPageButtons(int) override {}
  void UpdateSideBarButtons() override {}
  void NavigateTab(int index, const std::string& url) override { Log("NavigateTab " + std::to_string(index) + " " + url); }
  void ActivatePlayerTab() override { Log("ActivatePlayerTab"); }
  void ShowPlayControls(bool show) override { Log(show ? "ShowPlayControls on" : "ShowPlayControls off"); }
  // Indexes 0 to 3 exist, whatever tabs were added.
  bool HasTab(int index) const override { return index >= 0 && index < 4; }
  void SetPlayerLockState(int state) override { Log("SetPlayerLockState " + std::to_string(state)); }
  void SetLiveRefresh(int index, bool live) override {
    Log("SetLiveRefresh " + std::to_string(index) + (live ? " on" : " off"));
  }
  void CallScript(int index, const std::string& function, const std::vector<std::string>& arguments) override {
    // Joined with single spaces: index 2, function "f" and arguments "a" and "b" are recorded as
    // "CallScript 2 f a b".
    std::string call = "CallScript " + std::to_string(index) + " " + function;
    for (const std::string& argument : arguments) call += " " + argument;
    Log(call);
  }
  void PostToPrimary(int index, unsigned message) override {
    Log("PostToPrimary " + std::to_string(index) + " " + std::to_string(message));
  }
  /// Writes the active tab as the tab state.
  HRESULT Save(IStorage* storage) override {
    TabManagerState state;
    state.activeTab = activeTab;
    return WriteTabManagerState(storage, state);
  }
  // Only records what was read; `activeTab` keeps its value. A storage without a readable tab
  // state gives "Load nothing".
  void Load(IStorage* storage) override {
    const std::optional<TabManagerState> state = ReadTabManagerState(storage);
    Log(state ? "Load " + std::to_string(state->activeTab) : "Load nothing");
  }

 private:
  void Log(std::string call) { calls.push_back(std::move(call)); }
};

class LeafwardenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed "offline" answer keeps the tests independent of the machine's connection. The check
    // is global to the process, so TearDown puts an empty one back.
    web::SetInternetOnlineCheck([] { return false; });
    // Maps the program name to its class id, so that a lookup by name arrives at the class object
    // registered next.
    registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\Paneward.PanewardOb\\CLSID", "",
                          com::GuidToString(CLSID_PanewardOb));
    com::ComPtr<IClassFactory> factory(
        com::MakeObject<com::ClassFactory>(&com::CreateInstanceOf<windows::CPanewardOb>).Get());
    ASSERT_EQ(CoRegisterClassObject(CLSID_PanewardOb, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &m_cookie), S_OK);
    settings::WriteSetting(L"Installation", L"Skin", com::FromUtf8(ZOLM_SKIN_FILE).c_str());
  }
  void TearDown() override {
    // The manager goes first: whatever it still does on its last release finds the classes
    // registered and the fakes alive.
    manager = nullptr;
    for (DWORD cookie : m_classCookies) CoRevokeClassObject(cookie);
    // The statics outlive the fixture object, and GoogleTest makes a new one for each test, so a
    // pointer kept here would lead into the previous test's fake.
    s_navigation = nullptr;
    s_downloads = nullptr;
    CoRevokeClassObject(m_cookie);
    web::SetInternetOnlineCheck({});
  }

  // May be called again within a test; the new manager then takes the place of the old one. A
  // failing ASSERT in here leaves only this function, and the test body goes on.
  void Create(int screenWidth = 1920, int screenHeight = 1080, bool withTabs = false) {
    LeafwardenServices services;
    if (withTabs)
      services.createTabManager = [this](IWMWindow*, TabHost&) {
        auto made = std::make_unique<RecordingTabs>();
        // Ownership moves to the manager with the return, so this raw pointer is good only as long
        // as the manager keeps its tabs.
        tabs = made.get();
        return made;
      };
    // The callbacks capture the fixture and not its values, so a test can change `yesAnswer` or a
    // chosen file between two actions.
    services.askYesNo = [this](QWidget*, const std::string& text, const std::string& caption) {
      questions.push_back(caption + ": " + text);
      return yesAnswer;
    };
    services.choosePackageFiles = [this](QWidget*) { return chosenFiles; };
    services.chooseSavedFile = [this](QWidget*, SavedFileDialog purpose) {
      savedFileDialogs.push_back(purpose);
      return chosenSavedFile;
    };
    services.chooseMidiFile = [this](QWidget*) {
      ++midiFileDialogs;
      return chosenMidiFile;
    };
    services.showInstallFailures = [this](QWidget*, const std::vector<std::string>& failed) {
      installFailures.push_back(failed);
      // Runs inside the callback, so a request made from it reaches the manager while the list
      // still counts as open.
      if (whileFailuresShow) whileFailuresShow();
    };
    services.showMessage = [this](QWidget*, const std::string& text, const std::string& caption) {
      messages.push_back(caption + ": " + text);
    };
    services.moduleFolder = home.Folder();
    services.screenWidth = screenWidth;
    services.screenHeight = screenHeight;
    manager = com::MakeObject<CLeafwardenOb>(std::move(services));
    ASSERT_TRUE(manager->MainWindow());
    ASSERT_EQ(manager->SetPluginManager(static_cast<IHostCommands*>(host.Get())), S_OK);
    host->pluginList = static_cast<IPagePluginList*>(manager.Get());
  }

  /// Registers `navigation` as the navigation manager StartUp creates.
  void UseNavigationManager() {
    // The class creator captures nothing and reaches the fake through this static. Each creation
    // therefore yields the same object, the one the test inspects, with a reference added by
    // QueryInterface.
    s_navigation = navigation.Get();
    registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\Pathwarden.PathwardenOb\\CLSID", "",
                          com::GuidToString(kClsidPathwardenOb));
    RegisterClass(kClsidPathwardenOb, [](REFIID iid, void** object) noexcept {
      return s_navigation->QueryInterface(iid, object);
    });
  }

  /// Registers `downloads` as the download manager StartUp creates, and the package store that
  /// stages downloaded documents.
  void UseDownloadManager() {
    s_downloads = downloads.Get();
    UseDownloadManagerClass([](REFIID iid, void** object) noexcept { return s_downloads->QueryInterface(iid, object); });
  }
  /// Registers `creator` as the download manager's class, and the package store.
  void UseDownloadManagerClass(com::Creator creator) {
    RegisterClass(kClsidDownloadMgr, creator);
    RegisterClass(store::kClsidSecurityOb, &com::CreateInstanceOf<store::CSecurityOb>);
  }

  /// Registers `creator` as the package library's class.
  void UseLibraryClass(com::Creator creator) { RegisterClass(kCrateshelfClassId, creator); }

  /// Registers an in-process class object for `clsid` (a page plug-in that is installed).
  void InstallPagePlugin(const CLSID& clsid) {
    // The class object can be found, which is enough to count as installed, but creating an
    // instance fails with E_NOTIMPL.
    RegisterClass(clsid, [](REFIID, void** object) noexcept { return *object = nullptr, E_NOTIMPL; });
  }

  WMWindowInfo FrameInfo() const {
    WMWindowInfo info{};
    manager->MainWindow()->GetWindowInfo(&info);
    // The title arrives as task memory that the caller owns. It is freed and cleared here so that
    // the returned copy carries no dangling pointer; tests get the rectangle and flags but no
    // title.
    if (info.title) CoTaskMemFree(info.title);
    info.title = nullptr;
    return info;
  }

  // Side bar 1 is the left one. The answer is also FALSE when the window lacks the side bar
  // interface.
  BOOL LeftBarExpanded() const {
    com::ComPtr<IWMSideBars> bars;
    BOOL expanded = FALSE;
    if (SUCCEEDED(manager->MainWindow()->QueryInterface(IWMSideBars::kIid, bars.PutVoid())))
      bars->IsSideBarExpanded(&expanded, 1);
    return expanded;
  }

  // Declared first and so destroyed last, after the objects that may still use its folder.
  registry::testing::TestHome home;
  com::ComPtr<RecordingHost> host = com::MakeObject<RecordingHost>();
  com::ComPtr<CLeafwardenOb> manager;
  RecordingTabs* tabs = nullptr;  ///< the manager's, when made with tabs
  std::vector<std::string> questions;
  std::vector<std::string> messages;  ///< "caption: text" of every message box
  std::optional<ChosenPackageFiles> chosenFiles;  ///< what the open dialog for packages answers
  std::optional<std::string> chosenSavedFile;     ///< what the dialogs for saved files answer
  // Unset stands for a cancelled dialog.
  std::optional<std::string> chosenMidiFile;      ///< what the open dialog for MIDI files answers
  int midiFileDialogs = 0;
  std::vector<SavedFileDialog> savedFileDialogs;  ///< the dialogs for saved files shown
  std::vector<std::vector<std::string>> installFailures;  ///< every list of failed installs shown
  std::function<void()> whileFailuresShow;  ///< what the user does while such a list is open
  bool yesAnswer = false;
  com::ComPtr<FakeDownloadManager> downloads = com::MakeObject<FakeDownloadManager>();
  com::ComPtr<FakeNavigationManager> navigation = com::MakeObject<FakeNavigationManager>();

 private:
  // COM takes its own reference to the class object and holds it until the cookie is revoked, so
  // the local pointer may go. The cookie is kept only after a successful registration, and
  // TearDown revokes each one.
  void RegisterClass(const CLSID& clsid, com::Creator creator) {
    com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(creator).Get());
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    m_classCookies.push_back(cookie);
  }

  static inline FakeNavigationManager* s_navigation = nullptr;
  static inline FakeDownloadManager* s_downloads = nullptr;
  DWORD m_cookie = 0;
  std::vector<DWORD> m_classCookies;
};

} // namespace pages::testing
