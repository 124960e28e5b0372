/*
 * Sets up a running program around each test: real download, navigation and tab objects, a local
 * HTTP server and a catalogue of four titles. SetUp registers the classes, writes the settings and
 * starts the server before it creates the manager that uses them, and TearDown takes this apart
 * again. Tests then put files into the served folder, trigger an action and read the outcome from
 * the navigator's tree, the player's address, the recorded messages and the dialog texts. A timer
 * plays the user and closes dialogs that would otherwise wait.
 */
#include "content/pages/e2e/EndToEndFixture.h"

#include "content/download/CDownloadMgr.h"
#include "content/download/HttpSession.h"
#include "content/pathwarden/IPathwardenInstaller.h"
#include "content/pathwarden/IPathwardenTree.h"
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pathwardenview/CNerbBrowserView.h"
#include "content/pages/download/CDownloadDialog.h"
#include "content/pages/download/CFailedDlg.h"
#include "content/pages/download/CInstallDialog.h"
#include "content/pages/e2e/NavigationManagerMaker.h"
#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/CTabManager.h"
#include "content/pages/tests/PageScript.h"
#include "content/pages/tests/TypedKeys.h"
#include "content/pages/WindowWidgets.h"
#include "platform/registry/tests/ModuleRegistration.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <filesystem>
#include <map>

namespace pages::testing {

namespace {

/// The packages the catalogue offers: code and title, in its one group.
const std::map<std::string, std::string> kOffered = {
    {"Bought_1", "Bought"}, {"Song_2", "Second Song"}, {"Song_3", "Third Song"}, {"Cut_1", "Cut Short"}};

// Both values go into the XML unescaped, so an address containing "&" or a quote would break the
// configuration document.
std::string ServerUrlEntry(const std::string& code, const std::string& url) {
  return "<Nerb:ServerURL ServerURLCode=\"" + code + "\" URL=\"" + url + "\"/>";
}

} // namespace

// A skip or a failed assertion leaves this method early, but the test framework still calls
// TearDown, which therefore has to cope with members that were never set.
void EndToEndTest::SetUp() {
  if (!transfer::testing::HavePython()) GTEST_SKIP() << "no /usr/bin/python3";
  ASSERT_EQ(registry::testing::RegisterBuiltModule("Assetshelf.so"), "");
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\Paneward.PanewardOb\\CLSID", "",
                        com::GuidToString(CLSID_PanewardOb));
  RegisterClass(CLSID_PanewardOb, &com::CreateInstanceOf<windows::CPanewardOb>);
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\Pathwarden.PathwardenOb\\CLSID", "",
                        com::GuidToString(kClsidPathwardenOb));
  // The creator captures nothing and reaches the fixture's object through a static pointer, so
  // each creation yields the same navigation manager. The pointer is assigned further down;
  // nothing may create this class before that.
  RegisterClass(kClsidPathwardenOb,
                [](REFIID iid, void** object) noexcept { return s_navigation->QueryInterface(iid, object); });
  RegisterClass(kClsidDownloadMgr, &com::CreateInstanceOf<download::CDownloadMgr>);
  settings::WriteSetting(L"Installation", L"Skin", com::FromUtf8(ZOLM_SKIN_FILE).c_str());
  std::filesystem::create_directories(Downloads());
  settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(Downloads()).c_str());
  // An action left here would be run once the computer is on line and disturb the test.
  settings::WriteSetting(L"Installation", L"OnUserConnectProc", L"");

  // The catalogue offers the titles the server sells; the navigator lists those installed.
  std::string tree = "<Nerb:PackageTree><Nerb:Title>All</Nerb:Title><Nerb:PackageGroupNode><Nerb:Title>Songs</Nerb:Title>";
  // The map is walked in key order, and GuidOf numbers codes as they first come: Bought_1 takes 1,
  // Cut_1 takes 2, Song_2 takes 3 and Song_3 takes 4.
  for (const auto& [code, title] : kOffered) {
    WriteCatalogNode(PackageNodeXml(GuidOf(code), code, title, {{"PC", "layout.xml"}}, kSoldConfiguration));
    tree += "<Nerb:PackageNode PackageCode=\"" + code + "\"><Nerb:Title>" + title + "</Nerb:Title></Nerb:PackageNode>";
  }
  WriteCatalogNode(tree + "</Nerb:PackageGroupNode></Nerb:PackageTree>");
  MakeLibrary();
  m_navigation = MakeNavigationManager(MakeAccess(), m_catalog, m_packages,
                                       [this] { return com::ComPtr<ICrateshelfAccess>(m_library.Get()); });
  s_navigation = m_navigation.Get();

  std::filesystem::create_directories(m_data.Path() + "/served");
  server = std::make_unique<transfer::testing::HttpTestServer>(m_data.Path() + "/served", m_data.Path());
  ASSERT_TRUE(server->Start());
  // The gateway's request carries its values in a query the test server would take as part
  // of the file name: as a fragment they are not sent.
  settings::WriteSetting(download::kDownloadSettingsSection, download::kGatewayValue,
                         com::FromUtf8(server->Url("serverconfig.xml#")).c_str());
  settings::WriteSetting(download::kDownloadSettingsSection, download::kReceiveTimeoutValue, L"0.5");
  Serve("home.html", "<html><body>The web shop</body></html>");
  // The flag is read at each query, so a test goes off line or on line just by assigning it.
  web::SetInternetOnlineCheck([this] { return online; });

  LeafwardenServices manage;
  manage.createTabManager = [this](IWMWindow* mainWindow, TabHost& tabHost) {
    return std::make_unique<CTabManager>(mainWindow, tabHost, server->Url("home.html"));
  };
  // Questions are answered with yes and messages are recorded as "caption: text", so neither opens
  // a window that blocks the test.
  manage.askYesNo = [](QWidget*, const std::string&, const std::string&) { return true; };
  manage.showMessage = [this](QWidget*, const std::string& text, const std::string& caption) {
    messages.push_back(caption + ": " + text);
  };
  // The program's own dialogs for choosing packages and listing failed installs.
  manage.choosePackageFiles = &ChoosePackageFiles;
  manage.showInstallFailures = [](QWidget* owner, const std::vector<std::string>& failed) {
    CFailedDlg(failed, owner).exec();
  };
  manage.moduleFolder = m_home.Folder();
  manage.screenWidth = 1920;
  manage.screenHeight = 1080;
  manager = com::MakeObject<CLeafwardenOb>(std::move(manage));
  ASSERT_TRUE(manager->MainWindow());
  ASSERT_EQ(manager->SetPluginManager(static_cast<IHostCommands*>(host.Get())), S_OK);
  host->pluginList = static_cast<IPagePluginList*>(manager.Get());
  ASSERT_EQ(manager->StartUp(), S_OK);
  ASSERT_TRUE(manager->Tabs());
  manager->Tabs()->SelectTab(kPlayerTab);
  WatchDownloadDialogs();
}

void EndToEndTest::TearDown() {
  // The timer's callback uses the fixture's members, so it has to stop before they are taken down
  // and before events are processed below.
  m_dialogWatch.reset();
  // The navigation manager's view goes before the windows that hold it, as the program's exit does.
  if (const com::ComPtr<IPathwarden> navigation = Navigation<IPathwarden>()) navigation->DestroyView();
  if (manager) manager->ShutDown();
  manager = nullptr;
  m_navigation = nullptr;
  // This raw pointer holds no reference of its own and would dangle once the manager is released.
  s_navigation = nullptr;
  // Windows the manager let go of go once the current event is over.
  QCoreApplication::processEvents();
  server.reset();
  for (DWORD cookie : m_classCookies) CoRevokeClassObject(cookie);
  // The check captured this fixture, so it must not stay installed after the test.
  web::SetInternetOnlineCheck({});
}

// COM keeps its own reference to the factory, so the local pointer may go; the cookie is what
// TearDown needs to revoke the class. A failed assertion ends this method only, and SetUp carries
// on with the next step.
void EndToEndTest::RegisterClass(const CLSID& clsid, com::Creator creator) {
  com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(creator).Get());
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  m_classCookies.push_back(cookie);
}

// Polling works for modal dialogs too, because their nested event loop goes on firing timers. A
// dialog that opens and closes between two ticks leaves no text behind.
void EndToEndTest::WatchDownloadDialogs() {
  auto timer = std::make_unique<QTimer>();
  QObject::connect(timer.get(), &QTimer::timeout, [this] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      QStringList texts = {dialog->windowTitle()};
      for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
      for (const QListWidget* list : dialog->findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
      // A dialog is visited again every tick while it is visible, so a text is kept once, in the
      // order of first appearance. Changing labels add each wording that a tick catches.
      for (const QString& text : texts)
        if (!text.isEmpty() && !m_dialogTexts.contains(text)) m_dialogTexts << text;
      // Only the download and install progress dialogs end by themselves: any other would
      // wait for a user.
      if (dynamic_cast<CDownloadDialog*>(dialog) || dynamic_cast<CInstallDialog*>(dialog)) continue;
      if (auto* files = qobject_cast<QFileDialog*>(dialog); files && !m_typedPaths.empty()) {
        // The path leaves the queue only when typing succeeded, so the next tick tries again
        // otherwise. With an empty queue a file dialog is rejected like the others.
        if (TypeIntoFileDialog(*files, m_typedPaths.front())) m_typedPaths.pop_front();
        continue;
      }
      // The test's hook comes first, as it needs the dialog still open; rejecting hides it, and
      // later ticks then pass it over.
      if (whileDialogShows) whileDialogShows(*dialog);
      dialog->reject();
    }
  });
  timer->start(10);
  m_dialogWatch = std::move(timer);
}

// The path is a template whose "%s" takes the package code: "cut/%s.dpk" makes the server see a
// request for /cut/Cut_1.dpk. In the purchased list's address the placeholder stands behind "#",
// so it is not sent and the request names purchased.xml whatever is filled in.
void EndToEndTest::FetchServerConfiguration(const std::string& packagePath) {
  const std::string base = server->Url("");
  Serve("serverconfig.xml", "<Nerb:ServerConfiguration" + std::string(kNerbXmlns) + "><Nerb:ServerURLList>" +
                                ServerUrlEntry("PurchasedPackageList", base + "purchased.xml#%s") +
                                ServerUrlEntry("PackageDownload", base + packagePath) +
                                "</Nerb:ServerURLList></Nerb:ServerConfiguration>");
  online = true;
  ASSERT_TRUE(manager->DownloadManager());
  // The synchronous mode has the configuration processed before the call returns, which lets the
  // next line check the address at once.
  ASSERT_EQ(manager->DownloadManager()->DownloadServerConfig(nullptr, NERB_DOWNLOAD_MODE_SYNC, nullptr, nullptr), S_OK);
  ASSERT_EQ(manager->GetServerURL("PackageDownload"), base + packagePath);
}

void EndToEndTest::Serve(const std::string& name, const std::string& bytes) const {
  transfer::testing::WriteFile(m_data.Path() + "/served/" + name, bytes);
}

// Copying fails with an exception when the target exists, so a code can be served once per test.
void EndToEndTest::ServePackage(const std::string& code, const std::string& title) {
  const std::string archive = PackageArchive(code, title, {{"page.htm", ""}});
  std::filesystem::copy_file(archive, m_data.Path() + "/served/" + code + ".dpk");
}

// The entry has no Download attribute, which the list reader takes as wanted, but it needs the
// ModificationTime to be offered at all. A code outside the catalogue map throws at the title
// lookup.
void EndToEndTest::ServePurchasedList(const std::string& code) const {
  Serve("purchased.xml", "<Nerb:PurchasedPackageList" + std::string(kNerbXmlns) +
                             "><Nerb:PurchasedPackage PackageCode=\"" + code +
                             "\" ModificationTime=\"2024-01-01T00:00:00\" Title=\"" + kOffered.at(code) +
                             "\"/></Nerb:PurchasedPackageList>");
}

std::string EndToEndTest::PackageArchive(const std::string& code, const std::string& title,
                                         const std::vector<TestPage>& pages,
                                         std::vector<store::testing::TestMember> extraMembers) {
  // Each archive gets a folder of its own, because the installer is handed the folder and not the
  // file.
  const std::string folder = m_data.Path() + "/packages/" + code;
  std::filesystem::create_directories(folder);
  WritePackageArchive(folder + "/" + code + ".dpk", code, GuidOf(code), title, pages, std::move(extraMembers));
  return folder + "/" + code + ".dpk";
}

// Gives a code its GUID on first use and the same one afterwards, which keeps catalogue, archive
// and page addresses in agreement. With four codes recorded a new one gets number 5; for a known
// code the insertion changes nothing and the stored value is returned.
std::string EndToEndTest::GuidOf(const std::string& code) {
  // Package page addresses carry the GUID as it is catalogued: without braces.
  const std::string braced = catalog::testing::GuidOf(static_cast<int>(m_guids.size()) + 1);
  return m_guids.emplace(code, braced.substr(1, braced.size() - 2)).first->second;
}

// The head under test goes into the third page, so that opening the package at its start does not
// trigger the request already. The waits add up to 30 s for the first page and five times 20 s for
// the condition.
bool EndToEndTest::ShowPageOfNewPackageUntil(const std::string& code, const std::string& head,
                                             const std::function<bool()>& done) {
  const std::string archive = PackageArchive(code, code, {{"index.htm", ""}, {"cover.htm", ""}, {"shop.htm", head}});
  const navigation::OwnedBstr folder(std::filesystem::path(archive).parent_path().string());
  const com::ComPtr<IPathwardenInstaller> installer = Navigation<IPathwardenInstaller>();
  if (!installer || installer->InstallPackage(folder.Get()) != S_OK) return false;
  // The new package opens at one of its first pages; the page asked for follows once that
  // one is there.
  if (!pathwardenview::testing::WaitUntil(
          [&] { return PlayerLocation().starts_with(PageUrl(code, "")) && PlayerPageLoaded(); }, 30000))
    return false;
  // The manager reads a page's requests by a script the view waits 5 s for; on a machine under
  // full load that wait can run out, and the page is shown again.
  for (int shown = 0; shown < 5 && !done(); ++shown) {
    Navigation<IPathwarden>()->Navigate(navigation::OwnedBstr(PageUrl(code, "shop.htm")).Get());
    pathwardenview::testing::WaitUntil(done, 20000);
  }
  return done();
}

// An empty file name gives the common prefix of the package's pages, which serves to recognise any
// of them. An unknown code is given a new GUID here instead of failing.
std::string EndToEndTest::PageUrl(const std::string& code, const std::string& file) {
  return "x-nerb://package." + GuidOf(code) + "/" + file;
}

std::vector<std::string> EndToEndTest::ListedTitles() const {
  std::vector<std::string> titles;
  const com::ComPtr<IPathwardenTree> tree = Navigation<IPathwardenTree>();
  com::ComPtr<INavTreeNode> root;
  if (!tree || FAILED(tree->GetRootNode(2, root.Put())) || !root)
    return titles;
  // Held in a std::function so that it can call itself. Nodes without a package code, such as
  // groups, add no title but are still searched, so titles come out depth first in tree order.
  const std::function<void(INavTreeNode*)> collect = [&](INavTreeNode* node) {
    int count = 0;
    node->GetChildCount(&count);
    for (int i = 0; i < count; ++i) {
      com::ComPtr<INavTreeNode> child;
      if (FAILED(node->GetChild(i, child.Put())) || !child) continue;
      navigation::OwnedBstr code;
      if (child->GetPackageCode(code.Out()) == S_OK && !code.Text().empty()) {
        navigation::OwnedBstr title;
        child->GetTitle(title.Out());
        titles.push_back(title.Text());
      }
      collect(child.Get());
    }
  };
  collect(root.Get());
  return titles;
}

bool EndToEndTest::IsListed(const std::string& title) const {
  const std::vector<std::string> titles = ListedTitles();
  return std::ranges::find(titles, title) != titles.end();
}

// Gives an empty text when there is no navigation manager or no location, so a waiting test simply
// goes on polling.
std::string EndToEndTest::PlayerLocation() const {
  navigation::OwnedBstr url;
  const com::ComPtr<IPathwarden> navigation = Navigation<IPathwarden>();
  if (!navigation || navigation->GetLocationURL(url.Out()) != S_OK) return {};
  return url.Text();
}

bool EndToEndTest::PlayerPageLoaded() const {
  // The navigation manager's view; its loading state is read without running a script.
  const QWidget* frame = MainFrameWidget(manager->MainWindow());
  const auto* view = frame ? frame->findChild<QWebEngineView*>(pathwardenview::CNerbBrowserView::kWindowName) : nullptr;
  // A view that was never given a page is not loading either, so the address has to be checked as
  // well.
  return view && !view->url().isEmpty() && !view->page()->isLoading();
}

QWebEngineView* EndToEndTest::TabViewShowing(const QString& part) const {
  QWebEngineView* found = nullptr;
  QWidget* frame = MainFrameWidget(manager->MainWindow());
  // The wait's own result is not used: on a timeout the pointer is still null, which callers must
  // check. The script is evaluated only in views whose address already matches.
  pathwardenview::testing::WaitUntil([&] {
    for (QWebEngineView* view : frame->findChildren<QWebEngineView*>(CTabHtmlView::kWindowName))
      if (view->url().toString().contains(part) && Evaluate(*view, "document.readyState").toString() == "complete")
        found = view;
    return found != nullptr;
  });
  return found;
}

} // namespace pages::testing
