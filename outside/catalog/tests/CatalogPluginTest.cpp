// The catalogue plug-in over a fake host: the program's command line and handed-over lines,
// MIDI files loaded as song streams, the start of play and the question before a handed-over
// file replaces a song.
#include "outside/catalog/CCatalogPlugin.h"
#include "outside/catalog/tests/FakeHostActions.h"
#include "platform/com/ClassFactory.h"
#include "player/HandedSongFlags.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/tests/TestFolder.h"
#include "player/PlayerContract.h"

#include <gtest/gtest.h>

#include <fstream>

namespace outside {
namespace {

/// The calls of the page manager below, and the host's start of play among them.
std::vector<std::string> g_pageManagerCalls;
// The host object that FakePageManager was given. It stays reachable after MPDisconnect, until the
// destructor of RegisteredPageManager clears it.
com::ComPtr<IUnknown> g_pageManagerHost;

// Stands in for the program and records what reaches it: status texts, the bytes of loaded songs
// and transport values. The tests compare these lists instead of watching single calls.
class FakeHost final : public testing::FakeHostActions<IMPParameters, IHostMessage> {
 public:
  std::vector<std::wstring> splash;
  HRESULT ShowStatus(DWORD, LPCOLESTR text) override { return splash.emplace_back(text), S_OK; }
  std::vector<std::vector<std::uint8_t>> loaded;
  std::vector<DWORD> transport;

  HRESULT LoadSongFromStream(IStream* stream, DWORD flag) override {
    std::vector<std::uint8_t> bytes;
    // A wrong flag or an unreadable stream fails before anything is recorded, so the size of
    // `loaded` counts accepted songs only.
    if (flag != kHandedSongDeleteAllFirst || FAILED(storage::ReadWholeStream(stream, bytes))) return E_FAIL;
    loaded.push_back(std::move(bytes));
    return S_OK;
  }
  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override {
    if (param == MPPARAM_TRANSPORT && size == 4) {
      transport.push_back(*static_cast<const DWORD*>(value));
      // The entry goes into the page manager's own log so that one list shows whether play began
      // before or after the manager's calls. The value itself is checked through `transport`.
      g_pageManagerCalls.push_back("Play");
    }
    return S_OK;
  }
  HRESULT MPGetHostInfo(LPOLESTR*, DWORD*) override { return E_NOTIMPL; }
  HRESULT MPGetSongName(LPOLESTR*, LPOLESTR*) override { return E_NOTIMPL; }
  HRESULT MPGetParameter(REFGUID, LONGLONG, LONGLONG*, DWORD, void*) override { return E_NOTIMPL; }
};

// Members are destroyed in reverse order: the plug-in goes before the host, and the scoped message
// box service before the `boxes` it refers to. Keep the declarations in this order.
struct CatalogRig {
  sys::test::TestFolder folder;
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService boxService{boxes};
  com::ComPtr<FakeHost> host = com::MakeObject<FakeHost>();
  com::ComPtr<CCatalogPlugin> catalog = com::MakeObject<CCatalogPlugin>();

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder.Path() + "/" + name;
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the path is handed to the plug-in.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The command line must be set before MPConnect, because the tests expect its song to be loaded
  // once the connection returns. A failing ASSERT_EQ here ends this helper only, not the test that
  // called it.
  void Connect(const std::string& line) {
    host->commandLine = com::FromUtf8(line);
    DWORD flags = 0;
    ASSERT_EQ(catalog->MPConnect(static_cast<IHostActions*>(host.Get()), nullptr, MPMODE_PLAY, 0, &flags), S_OK);
  }
};

// The explicit length of 14 keeps the embedded zero bytes; without it the string would end after
// the four letters "MThd".
const std::string kSmf = std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14);

TEST(CCatalogPlugin, AMidiFileOfTheCommandLineLoadsAndPlays) {
  CatalogRig rig;
  const std::string song = rig.Write("my song.mid", kSmf);
  rig.Write("notes.txt", "text");
  // The song's path is quoted because its name holds a space. The text file exists but is no song,
  // and page.dpk is never written; neither may add to `loaded` or raise a message box.
  rig.Connect("\"" + song + "\" " + rig.folder.Path() + "/notes.txt " + rig.folder.Path() + "/page.dpk");
  ASSERT_EQ(rig.host->loaded.size(), 1u) << "only the Standard MIDI File";
  EXPECT_EQ(rig.host->loaded[0], std::vector<std::uint8_t>(kSmf.begin(), kSmf.end()));
  EXPECT_EQ(rig.host->transport, std::vector<DWORD>{1});
  EXPECT_FALSE(rig.catalog->HostsPageManager());
  EXPECT_TRUE(rig.boxes.Shown().empty());
}

// Three hand-overs of the same file: the first loads without a question, the second is answered No
// and leaves the count at 1, the third is answered Yes and raises it to 2.
TEST(CCatalogPlugin, AHandedOverFileAsksBeforeItReplacesASongAndDoesNotPlay) {
  CatalogRig rig;
  const std::string song = rig.Write("a.mid", kSmf);
  rig.Connect("");
  EXPECT_EQ(rig.catalog->PassCommandLine(com::FromUtf8(song).c_str()), S_OK);
  EXPECT_EQ(rig.host->loaded.size(), 1u) << "the start-up song is replaced without asking";
  EXPECT_TRUE(rig.boxes.Shown().empty());
  // The answer is scripted ahead of the call, since the question is put and answered inside
  // PassCommandLine.
  rig.boxes.ScriptAnswer(sys::IDNO);
  rig.catalog->PassCommandLine(com::FromUtf8(song).c_str());
  EXPECT_EQ(rig.boxes.Shown().size(), 1u);
  EXPECT_EQ(rig.host->loaded.size(), 1u) << "refused";
  rig.boxes.ScriptAnswer(sys::IDYES);
  rig.catalog->PassCommandLine(com::FromUtf8(song).c_str());
  EXPECT_EQ(rig.host->loaded.size(), 2u);
  EXPECT_TRUE(rig.host->transport.empty()) << "only the program's own command line plays";
  EXPECT_EQ(rig.catalog->PassCommandLine(nullptr), E_POINTER);
}

/// A page manager that records what its host does with it and asks of the host what the
/// real one asks.

class FakePageManager final : public com::ComObject<ILeafwarden> {
 public:
  HRESULT OpenFile(LPCOLESTR path) override { return Log("OpenFile " + com::ToUtf8(path)); }
  HRESULT SetPluginManager(IUnknown* manager) override {
    // Kept before StartUp runs, which calls straight through this pointer; SetPluginManager
    // therefore has to come first.
    g_pageManagerHost = com::ComPtr<IUnknown>(manager);
    return Log("SetPluginManager");
  }
  HRESULT GetWindowManager(IPaneward2**) override { return E_FAIL; }
  HRESULT ShutDown() override { return Log("ShutDown"); }
  HRESULT GetLocationURL(BSTR*) override { return E_FAIL; }
  // Walks from the host to its splash window as a page manager would: plug-in manager interface,
  // splash object, ISplashWindow. If a step fails the text is skipped but the call is still
  // logged, so a broken chain shows up as a missing entry in FakeHost::splash.
  HRESULT StartUp() override {
    com::ComPtr<IPagePluginManager> pages;
    com::ComPtr<IUnknown> splash;
    com::ComPtr<ISplashWindow> window;
    if (SUCCEEDED(g_pageManagerHost->QueryInterface(IPagePluginManager::kIid, pages.PutVoid())) &&
        SUCCEEDED(pages->GetSplashWindow(splash.Put())) &&
        SUCCEEDED(splash->QueryInterface(ISplashWindow::kIid, window.PutVoid()))) {
      BSTR text = SysAllocString(L"Creating browser");
      window->SetText(text);
      // The string stays the caller's after SetText and is freed here.
      SysFreeString(text);
    }
    return Log("StartUp");
  }

 private:
  static HRESULT Log(std::string call) {
    g_pageManagerCalls.push_back(std::move(call));
    return S_OK;
  }
};

/// The fake page manager registered under the real one's name while the object lives.
class RegisteredPageManager {
 public:
  // Clears the log left by an earlier test, then links the name to its class id in the registry
  // and the class id to a factory for FakePageManager. Both links are needed to get from the name
  // to the fake.
  RegisteredPageManager() {
    g_pageManagerCalls.clear();
    const std::string clsid = com::GuidToString(kClsidLeafwardenOb);
    registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\Leafwarden.LeafwardenOb\\CLSID", "", clsid);
    com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(&com::CreateInstanceOf<FakePageManager>).Get());
    EXPECT_EQ(CoRegisterClassObject(kClsidLeafwardenOb, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie), S_OK);
  }
  // A test declares this object before its CatalogRig, so the rig is destroyed first and the class
  // stays registered for as long as the plug-in lives. The host reference is dropped before the
  // class is revoked.
  ~RegisteredPageManager() {
    g_pageManagerHost = nullptr;
    CoRevokeClassObject(m_cookie);
  }

 private:
  // Constructed before the constructor's body writes to the registry, and destroyed only after the
  // destructor's body has run.
  registry::testing::TestHome m_home;
  DWORD m_cookie = 0;
};

TEST(CCatalogPlugin, HostsTheRegisteredPageManagerFromStartUpToDisconnect) {
  RegisteredPageManager registered;
  CatalogRig rig;
  // Neither saved.zolm nor songs.dpk is written to the folder: the fake manager only logs the path
  // it is given, so the files need not exist.
  rig.Connect(rig.folder.Path() + "/saved.zolm");
  ASSERT_TRUE(rig.catalog->HostsPageManager());
  rig.catalog->PassCommandLine(com::FromUtf8(rig.folder.Path() + "/songs.dpk").c_str());
  EXPECT_EQ(rig.host->splash, std::vector<std::wstring>{L"Creating browser"}) << "the splash line is the program's";

  com::ComPtr<IHostCommands> commands;
  ASSERT_EQ(g_pageManagerHost->QueryInterface(IHostCommands::kIid, commands.PutVoid()), S_OK);
  BOOL allow = FALSE;
  EXPECT_EQ(commands->CanExit(&allow), S_OK);
  EXPECT_EQ(allow, TRUE);
  BOOL proceed = FALSE;
  EXPECT_EQ(commands->CanLoadFile(&proceed), S_OK);
  EXPECT_EQ(proceed, TRUE);
  EXPECT_EQ(commands->OnToolWindowClosed(nullptr), S_OK);

  // A MIDI file the user chose in the content window is the host's to open; the page
  // manager is then told of the song, so that it shows it.
  com::ComPtr<IHostSongs> songs;
  ASSERT_EQ(g_pageManagerHost->QueryInterface(IHostSongs::kIid, songs.PutVoid()), S_OK);
  const std::string song = rig.Write("chosen.mid", kSmf);
  EXPECT_EQ(songs->OpenSongFile(com::FromUtf8(song).c_str()), S_OK);
  EXPECT_EQ(rig.host->loaded.size(), 1u);
  EXPECT_TRUE(rig.boxes.Shown().empty()) << "the start-up song is replaced without asking";
  // The name ends in .mid but the content is no song, which shows that the bytes decide. The call
  // still returns S_OK; the refusal shows in the message box and in the unchanged count of loaded
  // songs.
  const std::string text = rig.Write("words.mid", "not a song");
  EXPECT_EQ(songs->OpenSongFile(com::FromUtf8(text).c_str()), S_OK);
  EXPECT_EQ(rig.host->loaded.size(), 1u);
  ASSERT_EQ(rig.boxes.Shown().size(), 1u) << "a file that is no song is refused with a message";
  EXPECT_EQ(rig.boxes.Shown()[0].text, text + " is not a Standard MIDI File.");

  EXPECT_EQ(rig.catalog->MPDisconnect(), S_OK);
  // `songs` still holds its reference, so the object can be called after the disconnect, but it
  // now answers E_FAIL and adds nothing to the log.
  EXPECT_EQ(songs->OpenSongFile(com::FromUtf8(song).c_str()), E_FAIL) << "after the plug-in has gone";
  // The refused words.mid does not appear, and there is no "Play" entry: a song opened through
  // OpenSongFile is loaded and shown without being started.
  const std::vector<std::string> expected = {"SetPluginManager", "StartUp", "OpenFile " + rig.folder.Path() + "/saved.zolm",
                                             "OpenFile " + rig.folder.Path() + "/songs.dpk", "OpenFile " + song,
                                             "ShutDown"};
  EXPECT_EQ(g_pageManagerCalls, expected);
}

TEST(CCatalogPlugin, TheCommandLinesSongPlaysBeforeThePageManagerStartsUpAndItsPageFilesOpenAfter) {
  RegisteredPageManager registered;
  CatalogRig rig;
  const std::string song = rig.Write("song.mid", kSmf);
  // The page file stands before the song on the line, yet the song is expected first in the log,
  // both as "Play" and as "OpenFile".
  rig.Connect(rig.folder.Path() + "/saved.zolm " + song);
  ASSERT_EQ(rig.host->loaded.size(), 1u);
  EXPECT_EQ(rig.host->transport, std::vector<DWORD>{1});
  // The song plays before the manager starts and is shown in its player once it is there.
  EXPECT_EQ(g_pageManagerCalls, (std::vector<std::string>{"Play", "SetPluginManager", "StartUp", "OpenFile " + song,
                                                          "OpenFile " + rig.folder.Path() + "/saved.zolm"}));
  // The log was compared before this call, which is why the expected list has no "ShutDown".
  EXPECT_EQ(rig.catalog->MPDisconnect(), S_OK);
}

} // namespace
} // namespace outside
