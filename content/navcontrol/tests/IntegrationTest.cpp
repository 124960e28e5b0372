// The control over the real navigation manager and package library in a scratch home: an
// installed package appears in the tree, its pages open in the manager's view, Search and the
// Index find it, and the tree follows the view to another page.
#include "content/library/tests/LibraryFixture.h"
#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/CSearchPage.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/tests/ControlFixture.h"
#include "content/pathwarden/CPathwardenOb.h"
#include "shared/settings/Settings.h"

#include <QTest>

namespace navcontrol::testing {
namespace {

// Links the catalogue, the configuration, the tree node and the archive, which all name the
// package by this code; a change in one place alone would break the link.
const std::string kCode = "TLSERENADE";
const std::string kGuid = "7E1A0000-0000-4000-8000-00000000C0DE";
// Starts with a space because it is appended straight after an element name.
const std::string kNerbNs = " xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

// An empty file name gives the common prefix of the package's pages, slash included; the last
// check of the test uses that.
QString PageUrl(const std::string& file) { return QString::fromStdString("x-nerb://package." + kGuid + "/" + file); }

/// The manager's view: it records what it is asked to show and reports it loaded.
class RecordingView final : public pathwarden::BrowserView {
 public:
  void Navigate(const std::string& url) override {
    // Record and location are written before the callback, so whoever reacts to it already sees
    // the new page.
    shown.push_back(url);
    location = url;
    // Null until the manager asks for a view. The report is made inside Navigate, so the test
    // needs no waiting between a navigation and its effects.
    if (callback) callback->OnNavigateComplete(url);
  }
  bool NavigateAndWait(const std::string& url) override {
    // Navigate has already reported completion, so there is nothing left to wait for.
    Navigate(url);
    return true;
  }
  void GoBack() override {}
  void GoForward() override {}
  void Stop() override {}
  void Refresh() override {}
  bool CanGoBack() const override { return false; }
  bool CanGoForward() const override { return false; }
  std::string LocationURL() const override { return location; }
  bool IsBusy() const override { return false; }
  com::ComPtr<IHtmlDocument> HtmlDocument() override { return nullptr; }
  void Disconnect() override {}

  std::vector<std::string> shown;
  std::string location;
  // Not owned; the fixture's createView sets it.
  pathwarden::CBrowserViewCallback* callback = nullptr;
};

// Joins a real manager, a real library and the control; only the browser view is replaced. Member
// order matters: m_view is declared first and so outlives the manager that holds its address, and
// m_host outlives the control that is its child.
class Integration : public library::testing::LibraryFixture {
 protected:
  Integration() {
    settings::WriteSetting(L"Installation", L"PackageInstallPath", com::FromUtf8(m_data.Path() + "/packages").c_str());
    MakeLibrary();
    pathwarden::PathwardenServices services;
    services.access = MakeAccess();
    services.catalog = m_catalog;
    services.store = m_packages;
    // Manager and control both get the fixture's one library, so what Install updates is what the
    // control reads.
    services.newLibrary = [this] { return com::ComPtr<ICrateshelfAccess>(m_library.Get()); };
    // Called when the manager creates its view. The address of m_view doubles as the window
    // handle: it is a token that is not null, not a real widget.
    services.createView = [this](HWND, pathwarden::CBrowserViewCallback& callback, HWND* window) {
      m_view.callback = &callback;
      *window = reinterpret_cast<HWND>(&m_view);
      return &m_view;
    };
    m_manager = com::MakeObject<pathwarden::CPathwardenOb>(std::move(services));
    // MakeControl passes the control no manager; it has to be registered here before the control
    // is made.
    RegisteredNavigationManager() = static_cast<IPathwarden*>(m_manager.Get());
    // The cache belongs to the module and outlives a single test, so it is emptied to keep
    // keywords of an earlier test out of the index.
    ModuleKeywordCache() = {};
  }
  ~Integration() override {
    // The control goes first, while its manager is still registered and alive; then the
    // registration is cleared, and the view is closed while m_view still exists.
    m_control.reset();
    RegisteredNavigationManager() = nullptr;
    m_manager->DestroyView();
  }

  /// The package archive "Moonlight Serenade" with a title page and two song pages.
  std::string SerenadePackage() {
    const std::string catalog =
        "<Nerb:PackageCatalog" + kNerbNs + "><Nerb:PackageList><Nerb:Package GUID=\"" + kGuid + "\" PackageCode=\"" +
        kCode + "\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>Moonlight Serenade</Nerb:Title>"
        "<Nerb:ImplementedDisplayFormat DisplayFormatCode=\"PC\" PackageLayoutFileName=\"layout.xml\"/>"
        "<Nerb:CurrentPackageConfiguration Mode=\"Free\" ModificationTime=\"2024-01-01T00:00:00.000\"/>"
        "</Nerb:Package></Nerb:PackageList></Nerb:PackageCatalog>";
    // The order of the page nodes is the order the test expects in the tree, and each FileName
    // must match a file put into the archive below.
    const std::string layout = "<Nerb:PackageLayout" + kNerbNs + "><Nerb:PageTree>"
                               "<Nerb:PageNode FileName=\"title.xml\"><Nerb:Title>Title</Nerb:Title></Nerb:PageNode>"
                               "<Nerb:PageNode FileName=\"verse.xml\"><Nerb:Title>Verse</Nerb:Title></Nerb:PageNode>"
                               "<Nerb:PageNode FileName=\"chorus.xml\"><Nerb:Title>Chorus</Nerb:Title></Nerb:PageNode>"
                               "</Nerb:PageTree></Nerb:PackageLayout>";
    const std::string configuration = "<Nerb:PackageConfiguration" + kNerbNs + " Version=\"1\" PackageCode=\"" + kCode +
                                      "\" Mode=\"Free\" ModificationTime=\"2024-06-01T00:00:00.000\"><Rights/>"
                                      "</Nerb:PackageConfiguration>";
    return MakePackage(kCode, {{"catalog.xml", catalog}, {"layout.xml", layout}, {"config.xml", configuration},
                               {"title.xml", "<p/>"}, {"verse.xml", "<p/>"}, {"chorus.xml", "<p/>"}},
                       "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"catalog.xml\"/>"
                       "</InitialPackageCatalogList><InitialPackageConfiguration FileName=\"config.xml\"/>");
  }

  void Install() {
    // Describes the package to the library. The title supplies the words "moonlight" and
    // "serenade" that the search and index checks use.
    Catalogue(kGuid, kCode, "Moonlight Serenade", "A slow dance",
              "<Nerb:CurrentPackageConfiguration Mode=\"Free\"/>",
              "<Nerb:PackageLayoutSummary><Nerb:PageSummary FileName=\"verse.xml\"><Nerb:Title>Verse</Nerb:Title>"
              "</Nerb:PageSummary></Nerb:PackageLayoutSummary>");
    // Places the package under "Songs" by its code, the path along which the test looks it up;
    // "Books" stays empty.
    WriteCatalogNode("<Nerb:PackageTree><Nerb:Title>All</Nerb:Title>"
                     "<Nerb:PackageGroupNode><Nerb:Title>Songs</Nerb:Title>"
                     "<Nerb:PackageNode PackageCode=\"" + kCode + "\"><Nerb:Title>Moonlight Serenade</Nerb:Title>"
                     "</Nerb:PackageNode></Nerb:PackageGroupNode>"
                     "<Nerb:PackageGroupNode><Nerb:Title>Books</Nerb:Title></Nerb:PackageGroupNode></Nerb:PackageTree>");
    HWND window = nullptr;
    // The ASSERT_ macros return from the enclosing function, so this helper must be void, and a
    // failure ends the helper alone.
    ASSERT_EQ(m_manager->CreateView(nullptr, &window), S_OK);
    ScopedBstr folder(QString::fromStdString(SerenadePackage()));
    ASSERT_EQ(m_manager->InstallPackage(folder.Get()), S_OK);
    // Brings the library up to date before the control is built on it.
    ASSERT_EQ(m_library->UpdateSynchronous(), S_OK);
  }

  void MakeControl() {
    PathpaneServices services;
    services.newLibrary = [this] { return com::ComPtr<ICrateshelfAccess>(m_library.Get()); };
    m_control = std::make_unique<CPathpaneCtrl>(&m_host, services);
    m_control->resize(260, 420);
    m_host.resize(260, 420);
    // The test clicks at item positions, so the widgets must be shown and laid out.
    m_host.show();
    m_control->ConnectOnce();
    // Runs the events queued so far, so that the test starts from a settled tree.
    QCoreApplication::processEvents();
  }

  QTreeWidget* Tree() const { return m_control->Tabs()->Tree(); }

  RecordingView m_view;
  com::ComPtr<pathwarden::CPathwardenOb> m_manager;
  QWidget m_host;
  std::unique_ptr<CPathpaneCtrl> m_control;
};

TEST_F(Integration, AnInstalledPackageIsShownOpenedFollowedSearchedAndIndexed) {
  Install();
  MakeControl();
  QTreeWidgetItem* root = Tree()->topLevelItem(0);
  ASSERT_NE(root, nullptr) << "a tree";
  // The catalogue written by Install titles its root "All", yet the tree must show this label.
  EXPECT_EQ(root->text(0), "Tunelark World");
  SCOPED_TRACE(Outline(Tree()));
  ASSERT_NE(ItemAt(Tree(), {"Songs"}), nullptr);
  // Expanded before the lookup below it, so the test also holds for a tree that fills a branch
  // only when it opens.
  ItemAt(Tree(), {"Songs"})->setExpanded(true);
  QTreeWidgetItem* package = ItemAt(Tree(), {"Songs", "Moonlight Serenade"});
  ASSERT_NE(package, nullptr) << "the installed package is in the tree: " << Outline(Tree());
  package->setExpanded(true);
  QStringList pages;
  for (int i = 0; i < package->childCount(); ++i) pages.push_back(package->child(i)->text(0));
  EXPECT_EQ(pages, QStringList({"Title", "Verse", "Chorus"}));

  // Drops what was shown up to here, so that the check below sees only pages opened by the clicks.
  m_view.shown.clear();
  QTreeWidgetItem* verse = package->child(1);
  Tree()->setCurrentItem(verse);
  // visualItemRect is in viewport coordinates, which is why the clicks go to the viewport and not
  // to the tree widget.
  const QPoint centre = Tree()->visualItemRect(verse).center();
  // Sends a click and then a double click, and the check looks at the last page shown, not at how
  // many times it was opened.
  QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, centre);
  ASSERT_FALSE(m_view.shown.empty());
  EXPECT_EQ(QString::fromStdString(m_view.shown.back()), PageUrl("verse.xml"));
  EXPECT_EQ(Tree()->currentItem(), verse);

  // Goes straight to the view, past the tree: the view reports to the manager, and the control
  // must follow the manager's event to the page at index 2.
  m_view.Navigate(PageUrl("chorus.xml").toStdString());
  EXPECT_EQ(Tree()->currentItem(), package->child(2)) << "a page opened elsewhere moves the selection";

  CSearchPage* search = m_control->Tabs()->SearchPage();
  search->SearchBox()->setText("serenade");
  search->Search();
  // Compares the whole list, so a second hit or a duplicate would fail too.
  EXPECT_EQ(ListTexts(search->Results()), QStringList({"Moonlight Serenade"}));

  m_control->Navigator().RefreshIndexList();
  const QStringList index = ListTexts(m_control->Tabs()->IndexList());
  // The index is expected to hold the title's words singly and in lower case. Other words may
  // stand beside them, so only these two are looked for.
  EXPECT_TRUE(index.contains("moonlight") && index.contains("serenade")) << index.join(", ").toStdString();

  m_view.shown.clear();
  m_control->Navigator().OpenKeyword("serenade");
  ASSERT_FALSE(m_view.shown.empty());
  // Any page of the package will do: the test fixes the package the keyword leads to, not the
  // page.
  EXPECT_TRUE(QString::fromStdString(m_view.shown.back()).startsWith(PageUrl(""))) << m_view.shown.back();
}

} // namespace
} // namespace navcontrol::testing
