// The content window as the program gets it: the real catalogue plug-in over a recording
// player creates the registered document and page manager, which starts the real window
// manager, navigation manager, navigation control and resource library; the splash lines, the
// four tabs, the home page, the navigator pane, the transport page's script, the page controls
// of the tab views and the close button's exit sequence.
#ifndef Q_MOC_RUN  // moc cannot read what the view's header brings in
#include "content/pathwardenview/CNerbBrowserView.h"
#endif
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "content/pagecontrols/tests/PagePlaceholders.h"
#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/TransportControls.h"
#include "content/pages/tests/KeyboardUser.h"
#include "content/pages/tests/PageScript.h"
#include "content/web/WebClient.h"
#include "outside/catalog/CCatalogPlugin.h"
#include "outside/catalog/tests/FakeHostActions.h"
#include "platform/com/ComObject.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/registry/tests/ModuleRegistration.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "platform/sys/tests/TestFolder.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <cmath>

namespace pages {
namespace {

using testing::Evaluate;
using testing::KeyboardUser;
using testing::PressMenu;

/// The program's player object as the catalogue plug-in sees it: its splash line, its frame
/// and the page controls that connected to it (each asks for its parameters), recorded.
class RecordingPlayer final : public outside::testing::FakeHostActions<IHostMessage> {
 public:
  std::vector<std::string> splash;
  int closeRequests = 0;
  int controlsConnecting = 0;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IMPParameters::kIid) ++controlsConnecting;
    return FakeHostActions::QueryInterface(iid, object);
  }

  HRESULT ShowStatus(DWORD, LPCOLESTR text) override { return splash.push_back(com::ToUtf8(text)), S_OK; }
  HRESULT CloseMainWindow() override { return ++closeRequests, S_OK; }

  std::vector<std::vector<std::uint8_t>> songs;  ///< the songs handed to the player, their bytes
  HRESULT LoadSongFromStream(IStream* stream, DWORD) override {
    std::vector<std::uint8_t> bytes;
    if (FAILED(storage::ReadWholeStream(stream, bytes))) return E_FAIL;
    songs.push_back(std::move(bytes));
    return S_OK;
  }

  /// The song and its plug-ins as the project exchange keeps them: one stream "Song" of
  /// `song`; a load records what it read in `loadedSong`, each call its arguments.
  std::string song;
  std::string loadedSong;
  std::vector<std::pair<DWORD, DWORD>> exchanges;

  HRESULT TransferProjectStorage(IStorage* storage, DWORD save, DWORD withSong) override {
    exchanges.emplace_back(save, withSong);
    com::ComPtr<IStream> stream;
    if (save) {
      if (FAILED(storage->CreateStream(L"Song", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                       stream.Put())))
        return E_FAIL;
      return stream->Write(song.data(), static_cast<ULONG>(song.size()), nullptr);
    }
    std::vector<std::uint8_t> bytes;
    if (FAILED(storage->OpenStream(L"Song", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())) ||
        FAILED(storage::ReadWholeStream(stream.Get(), bytes)))
      return E_FAIL;
    loadedSong.assign(bytes.begin(), bytes.end());
    return S_OK;
  }
};

/// Runs the event loop until `condition` holds, at most `milliseconds`: the browser engine's
/// steps run in that loop, which a wait of short sleeps between passes starves.
template <class Condition>
bool WaitFor(Condition condition, int milliseconds = 30000) {
  return pathwardenview::testing::WaitUntil(condition, milliseconds);
}

/// The shown main frame: the window that holds the tab bar.
QWidget* MainFrame() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->findChild<QWidget*>("Tab Bar")) return widget;
  return nullptr;
}

/// Records the addresses handed to the system's browser.
class BrowserRecorder final : public QObject {
  Q_OBJECT

 public:
  BrowserRecorder() {
    QDesktopServices::setUrlHandler("http", this, "Open");
    QDesktopServices::setUrlHandler("https", this, "Open");
  }
  ~BrowserRecorder() override {
    QDesktopServices::unsetUrlHandler("http");
    QDesktopServices::unsetUrlHandler("https");
  }
  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }
};

/// The settings home and the data folder of one test, with the modules registered in it: no
/// test's settings, catalogue or packages reach another test or the user's own folders.
struct ContentHome {
  registry::testing::TestHome home;
  sys::test::ScopedEnv data{"XDG_DATA_HOME", home.PathOf("data")};
  sys::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Folder()};
  sys::test::ScopedEnv temp{"TMPDIR", home.Folder()};
  std::string failure;

  ContentHome() {
    for (const char* module : {"Listreader.so", "security.so", "Crateshelf.so", "Download.so", "Assetshelf.so",
                               "Pathwarden.so", "Pathpane.so", "Paneward.so", "Leafwarden.so", "Pacedial.so",
                               "Deckbar.so"})
      if (const std::string why = registry::testing::RegisterBuiltModule(module); !why.empty()) failure += why;
    settings::WriteSetting(L"Installation", L"Skin", com::FromUtf8(std::string(ZOLM_SKIN_DIR) + "/skin.xml").c_str());
    settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(std::string(ZOLM_SKIN_DIR) + "/menu.xml").c_str());
  }
};

class ContentWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m_home.failure, "");
    ASSERT_EQ(settings::GetDataPath(), m_home.home.PathOf("data") + "/zolm") << "the test's own data folder";
    web::SetInternetOnlineCheck([] { return false; });
  }
  void TearDown() override {
    if (catalog) catalog->MPDisconnect();
    web::SetInternetOnlineCheck({});
  }

  /// Connects the catalogue plug-in, which starts the content window; its main frame.
  QWidget* Start() {
    DWORD flags = 0;
    if (catalog->MPConnect(static_cast<IHostActions*>(player.Get()), nullptr, MPMODE_PLAY, 0, &flags) != S_OK)
      return nullptr;
    return MainFrame();
  }

  /// The started window's frame and the views of the home and the transport page, loaded.
  struct StartedViews {
    QWidget* frame = nullptr;
    QWebEngineView* home = nullptr;
    QWebEngineView* transport = nullptr;
  };
  /// Starts the window and waits for both pages; a failure ends the test.
  void StartShowingPages(StartedViews& views);

  ContentHome m_home;  // first, so that it goes after everything the test made in it
  com::ComPtr<RecordingPlayer> player = com::MakeObject<RecordingPlayer>();
  com::ComPtr<outside::CCatalogPlugin> catalog = com::MakeObject<outside::CCatalogPlugin>();
};

TEST_F(ContentWindowTest, StartsWithFourTabsAndTheNavigatorAndClosesThroughTheExitSequence) {
  QWidget* frame = Start();
  ASSERT_TRUE(catalog->HostsPageManager());
  const std::vector<std::string> steps = {
      "Creating Navigation Manager", "Creating Download Manager", "Validating catalog", "Updating catalog",
      "Creating browser", "Creating menus", "Creating sidebar", "Creating Navigator", "Updating menus"};
  EXPECT_EQ(player->splash, steps);

  ASSERT_TRUE(frame) << "the main frame is shown";
  for (const char* tab : {"My Homepage Tab", "Library Tab", "Player Tab", "Website Tab"})
    EXPECT_TRUE(frame->findChild<QWidget*>(tab)) << tab;
  for (const char* menu : {"MenuButton(File)", "MenuButton(View)", "MenuButton(Tools)", "MenuButton(Skins)",
                           "MenuButton(Help)"})
    EXPECT_TRUE(frame->findChild<QWidget*>(menu)) << menu;

  // The views' class lives in the manager's module: they are found by name.
  QWebEngineView* home = nullptr;
  for (QWebEngineView* view : frame->findChildren<QWebEngineView*>(CTabHtmlView::kWindowName))
    if (view->isVisible()) home = view;
  ASSERT_TRUE(home) << "tab 0 is shown";
  EXPECT_TRUE(WaitFor([&] { return home->url().toString() == "x-nerblib://navigator/home/Home.html"; }));
  EXPECT_TRUE(WaitFor([&] { return Evaluate(*home, "document.readyState").toString() == "complete"; }));
  EXPECT_EQ(Evaluate(*home, "typeof window.external.setBrownie").toString(), "function")
      << "a content page has the external object";

  QWidget* left = frame->findChild<QWidget*>("Side Bar Left");
  ASSERT_TRUE(left);
  EXPECT_FALSE(left->findChildren<QWidget*>("CWMContentDialog").isEmpty()) << "the navigator's pane";

  QWidget* close = frame->findChild<QWidget*>("Close Button");
  ASSERT_TRUE(close);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_TRUE(WaitFor([&] { return player->closeRequests == 1; })) << "the exit sequence ends the program";
  EXPECT_FALSE(MainFrame());
}

/// The tab view of `frame` whose page address contains `part`, once it has loaded.
QWebEngineView* ViewShowing(QWidget* frame, const QString& part) {
  QWebEngineView* found = nullptr;
  WaitFor([&] {
    for (QWebEngineView* view : frame->findChildren<QWebEngineView*>(CTabHtmlView::kWindowName))
      if (view->url().toString().contains(part) && Evaluate(*view, "document.readyState").toString() == "complete")
        found = view;
    return found != nullptr;
  });
  return found;
}

void ContentWindowTest::StartShowingPages(StartedViews& views) {
  views.frame = Start();
  ASSERT_TRUE(views.frame);
  views.transport = ViewShowing(views.frame, "transport2.html");
  views.home = ViewShowing(views.frame, "home/Home.html");
  ASSERT_TRUE(views.transport && views.home);
}

TEST_F(ContentWindowTest, PageScriptReachesTheViewsThroughWindowExternal) {
  StartedViews views;
  ASSERT_NO_FATAL_FAILURE(StartShowingPages(views));
  QWidget* frame = views.frame;
  QWebEngineView* transport = views.transport;
  QWebEngineView* home = views.home;
  // The external object waits for its channel before the calls reach the view.
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*transport, "typeof qt !== 'undefined'").toBool(); }));

  const auto historyShown = [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == "DropDownMenu" && widget->isVisible()) return true;
    QWidget* frame = MainFrame();
    QWidget* list = frame ? frame->findChild<QWidget*>("DropDownMenu") : nullptr;
    return list && list->isVisible();
  };
  EXPECT_EQ(frame->findChild<QWidget*>("DropDownMenu"), nullptr) << "the history list is made on its first use";
  EXPECT_EQ(Evaluate(*transport, "window.external.triggerevent(8)").toInt(), 0);
  EXPECT_TRUE(WaitFor(historyShown)) << "the history list shows";
  Evaluate(*transport, "window.external.triggerevent(8)");
  EXPECT_TRUE(WaitFor([&] { return !historyShown(); })) << "a second call hides it";

  Evaluate(*home, "window.external.setBrownie('a', '1')");
  EXPECT_EQ(Evaluate(*home, "window.external.getBrownie('a')").toString(), "1");
  EXPECT_EQ(Evaluate(*transport, "window.external.getBrownie('a')").toString(), "") << "values are per view";
  EXPECT_EQ(Evaluate(*home, "window.external.getBrownie('never')").toString(), "");

  Evaluate(*transport, "window.external.showPlayControls(1)");
  EXPECT_TRUE(WaitFor([&] { return transport->url().toString().endsWith("transport/transport.html"); }));
  QWidget* hostBar = frame->findChild<QWidget*>("Host Bar");
  ASSERT_TRUE(hostBar);
  EXPECT_TRUE(WaitFor([&] { return hostBar->height() == 81; })) << hostBar->height();

  // A page of another site gets no external object.
  home->setUrl(QUrl("data:text/html,<p>elsewhere</p>"));
  EXPECT_TRUE(WaitFor([&] { return Evaluate(*home, "document.body ? document.body.textContent : ''").toString() == "elsewhere"; }));
  EXPECT_EQ(Evaluate(*home, "typeof (window.external && window.external.setBrownie)").toString(), "undefined");
}

/// The tab view `view` as the manager's module made it: the same class, found by name.
CTabHtmlView& TabView(QWebEngineView& view) { return static_cast<CTabHtmlView&>(view); }

/// Page script of `view`, its value as JSON.
pagehost::testing::PageScript ScriptOf(QWebEngineView& view) {
  return [&view](const QString& script) {
    return Evaluate(view, QStringLiteral("JSON.stringify(%1)").arg(script)).toString().toStdString();
  };
}

TEST_F(ContentWindowTest, TabViewsShowPageControlsAndTheTransportPageRegistersItsControl) {
  StartedViews views;
  ASSERT_NO_FATAL_FAILURE(StartShowingPages(views));
  QWebEngineView* home = views.home;
  QWebEngineView* transport = views.transport;

  // The transport page's panel is its control, registered as the transport.
  pagehost::PageControlContainer& transportControls = TabView(*transport).PageControls();
  const TransportControls* registered = TabView(*transport).RegisteredTransport();
  ASSERT_TRUE(registered);
  ASSERT_TRUE(WaitFor([&] { return transportControls.Controls().size() == 1 && registered->Transport(); }));
  EXPECT_TRUE(transportControls.WidgetOf(pagehost::testing::ReadPlaceholder(ScriptOf(*transport), "transportcontrol").key))
      << "the panel is made (the player tab and its host bar are hidden)";
  EXPECT_EQ(registered->Transport(), transportControls.Controls()[0]);
  EXPECT_EQ(registered->OptionWrapper(), nullptr) << "the page holds no option wrapper";
  EXPECT_GT(player->controlsConnecting, 0) << "the host connects the registered controls to the player";

  // An object of a registered control class that the home page gains gets its control.
  const int connecting = player->controlsConnecting;
  Evaluate(*home, "document.body.insertAdjacentHTML('afterbegin', '<object id=\"dial\" "
                  "classid=\"clsid:4FE50F09-5AEC-4C3B-9B44-B39CDF19B32F\"></object>'), 1");
  pagehost::PageControlContainer& homeControls = TabView(*home).PageControls();
  ASSERT_TRUE(WaitFor([&] { return homeControls.Controls().size() == 1; }));
  EXPECT_GT(player->controlsConnecting, connecting) << "the dial is connected to the player through the host";
  EXPECT_TRUE(pagehost::testing::PlacedWidget(homeControls, ScriptOf(*home), "dial")) << "the dial sits over its place";

  // The navigation manager's view, the player's page, connects its controls the same way.
  auto* playerPage = static_cast<pathwardenview::CNerbBrowserView*>(
      views.frame->findChild<QWebEngineView*>(pathwardenview::CNerbBrowserView::kWindowName));
  ASSERT_TRUE(playerPage);
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*playerPage, "document.readyState").toString() == "complete"; }));
  const int beforePlayerPage = player->controlsConnecting;
  Evaluate(*playerPage, "document.body.insertAdjacentHTML('afterbegin', '<object id=\"dial\" "
                        "classid=\"clsid:4FE50F09-5AEC-4C3B-9B44-B39CDF19B32F\"></object>'), 1");
  EXPECT_TRUE(WaitFor([&] { return playerPage->PageControls().Controls().size() == 1; }));
  EXPECT_GT(player->controlsConnecting, beforePlayerPage);

  // The full page's panel is registered in the small one's place; its tempo panel before it
  // answers ITransport too, and reaches the player all the same.
  const int beforeFullPage = player->controlsConnecting;
  Evaluate(*transport, "window.external.showPlayControls(1)");
  EXPECT_TRUE(WaitFor([&] { return transport->url().toString().endsWith("transport/transport.html"); }));
  EXPECT_TRUE(WaitFor([&] {
    return transportControls.Controls().size() == 2 && registered->Transport() == transportControls.Controls()[1];
  })) << transportControls.Controls().size();
  EXPECT_TRUE(transportControls.WidgetOf(pagehost::testing::ReadPlaceholder(ScriptOf(*transport), "tempocontrol").key))
      << "the tempo and transpose panel is made";
  EXPECT_EQ(player->controlsConnecting, beforeFullPage + 2) << "the panel and the deck, each once";
}

} // namespace
} // namespace pages

namespace pages {
namespace {

using testing::Evaluate;
using testing::KeyboardUser;
using testing::PressMenu;

TEST_F(ContentWindowTest, TabViewsFollowTheContextMenuSwitchAndStripsShowNoScrollBars) {
  settings::WriteSetting(L"DevOptions", L"EnableHTMLViewContextMenu", L"enabled");
  StartedViews views;
  ASSERT_NO_FATAL_FAILURE(StartShowingPages(views));
  settings::WriteSetting(L"DevOptions", L"EnableHTMLViewContextMenu", L"");
  EXPECT_EQ(views.home->contextMenuPolicy(), Qt::DefaultContextMenu) << "the developer's switch is on";
  const auto scrolls = [](QWebEngineView* view) {
    return view->page()->settings()->testAttribute(QWebEngineSettings::ShowScrollBars);
  };
  EXPECT_TRUE(scrolls(views.home));
  EXPECT_FALSE(scrolls(views.transport)) << "the player tab's transport strip";
  QWebEngineView* browserBar = ViewShowing(views.frame, "browserbar.html");
  ASSERT_TRUE(browserBar);
  EXPECT_FALSE(scrolls(browserBar)) << "the website tab's browser bar";
}

TEST_F(ContentWindowTest, LinksOfTheHomePageOpenWhereTheyBelong) {
  BrowserRecorder browser;
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  QWebEngineView* home = ViewShowing(frame, "home/Home.html");
  ASSERT_TRUE(home);
  const auto visibleTab = [&] {
    for (QWebEngineView* view : frame->findChildren<QWebEngineView*>())
      if (view->isVisible() && view->parentWidget() && view->parentWidget()->objectName() == "CWMView")
        return view;
    return static_cast<QWebEngineView*>(nullptr);
  };

  // On a loaded machine the engine at times drops the first navigation a freshly loaded page
  // asks for, without starting any load: it is asked again until it arrives.
  bool opened = false;
  for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
    Evaluate(*home, "location.href = 'http://elsewhere.example/page.html'");
    opened = WaitFor([&] { return !browser.opened.isEmpty(); }, 8000);
  }
  EXPECT_TRUE(opened) << "another site opens in the system's browser";
  Evaluate(*home, "location.href = 'javascript:void(0)'");
  EXPECT_EQ(visibleTab(), home) << "a script address stays";

  Evaluate(*home, "location.href = 'x-nerb://package/page.html'");
  EXPECT_TRUE(WaitFor([&] {
    QWebEngineView* shown = visibleTab();
    return shown && shown->objectName() != CTabHtmlView::kWindowName;
  })) << "a package page opens in the player tab, the navigation manager's view";

  Evaluate(*home, "location.href = 'x-nerblib://navigator/home/Home.html?ZolmView=Cart'");
  EXPECT_TRUE(WaitFor([&] {
    QWebEngineView* shown = visibleTab();
    return shown && shown != home && shown->objectName() == CTabHtmlView::kWindowName &&
           !shown->url().toString().contains("zolm.example");
  })) << "a cart address selects the library tab";
  EXPECT_TRUE(browser.opened.size() == 1) << browser.opened.join(" ").toStdString();
}

} // namespace
} // namespace pages

namespace pages {
namespace {

using testing::Evaluate;
using testing::KeyboardUser;
using testing::PressMenu;

/// A web server on the loopback address: every request gets a small page and is kept.
class LocalWebServer {
 public:
  LocalWebServer() {
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
      QTcpSocket* socket = m_server.nextPendingConnection();
      auto* request = new QByteArray;
      QObject::connect(socket, &QTcpSocket::readyRead, [this, request, socket] {
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n")) return;
        requests.push_back(*request);
        socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<p>web</p>");
        socket->disconnectFromHost();
      });
      QObject::connect(socket, &QTcpSocket::disconnected, [request, socket] {
        delete request;
        socket->deleteLater();
      });
    });
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path; }
  /// The User-Agent of the first request for `path`, or empty.
  std::string AgentOf(const std::string& path) const {
    for (const QByteArray& request : requests) {
      if (!request.startsWith(QByteArray::fromStdString("GET " + path + " "))) continue;
      for (const QByteArray& line : request.split('\n'))
        if (line.trimmed().toLower().startsWith("user-agent:")) return line.trimmed().mid(11).trimmed().toStdString();
    }
    return {};
  }
  /// Whether a request for `path` arrived.
  bool Asked(const std::string& path) const {
    return std::ranges::any_of(requests, [&](const QByteArray& request) {
      return request.startsWith(QByteArray::fromStdString("GET " + path + " "));
    });
  }

  std::vector<QByteArray> requests;

 private:
  QTcpServer m_server;
};

/// Marks the page of `view`, so that a reload shows as the mark's loss.
bool Mark(QWebEngineView& view) { return Evaluate(view, "window.zolmMark = 1; window.zolmMark").toInt() == 1; }
bool Marked(QWebEngineView& view) { return Evaluate(view, "window.zolmMark === 1").toBool(); }

TEST_F(ContentWindowTest, TheWebsiteTabShowsTheSiteAndTakesItsLinksFromTheHomePage) {
  // The modules see the machine's own connection; without one the website shows its off-line page.
  web::SetInternetOnlineCheck({});
  if (!web::IsInternetOnline()) GTEST_SKIP() << "the machine has no connection";
  LocalWebServer server;
  settings::WriteSetting(L"Installation", L"Website", com::FromUtf8(server.Url("/home")).c_str());
  QWidget* frame = Start();
  settings::WriteSetting(L"Installation", L"Website", L"");
  ASSERT_TRUE(frame);
  ASSERT_TRUE(WaitFor([&] { return server.Asked("/home"); }));
  QWebEngineView* home = ViewShowing(frame, "home/Home.html");
  ASSERT_TRUE(home);
  // The home page reloads itself once its sections arrive, which can take a navigation asked
  // just before it away: the link is followed again until the site is asked for it.
  const auto followLink = [&] {
    Evaluate(*home, QString::fromStdString("location.href = '" + server.Url("/linked") + "'"));
    return WaitFor([&] { return server.Asked("/linked"); }, 5000);
  };
  bool linked = false;
  for (int attempt = 0; attempt < 6 && !linked; ++attempt) linked = followLink();
  ASSERT_TRUE(linked) << "the site's link opens in the website tab";
  // The tab's navigation names the website channel. (Its very first, asked while the engine
  // still starts, can leave without the header on a loaded machine.)
  const std::string agent = server.AgentOf("/linked");
  EXPECT_TRUE(agent.starts_with("ZolmWEB/") && agent.ends_with("/0")) << agent;
}

TEST_F(ContentWindowTest, F5ReloadsTheHomePageWhileOnline) {
  // The modules see the machine's own connection.
  web::SetInternetOnlineCheck({});
  const bool online = web::IsInternetOnline();
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  QWebEngineView* home = ViewShowing(frame, "home/Home.html");
  ASSERT_TRUE(home && home->focusProxy());
  // The connection's first report (after two seconds) reloads the home page by itself.
  pathwardenview::testing::RunEventsFor(2500);
  ASSERT_TRUE(WaitFor([&] { return Evaluate(*home, "document.readyState").toString() == "complete"; }));
  ASSERT_TRUE(Mark(*home));
  QTest::keyClick(home->focusProxy(), Qt::Key_F5);
  if (online)
    EXPECT_TRUE(WaitFor([&] { return !Marked(*home); })) << "on line F5 reloads";
  else
    EXPECT_TRUE((pathwardenview::testing::RunEventsFor(1000), Marked(*home))) << "off line F5 does nothing";
}

} // namespace
} // namespace pages

namespace pages {
namespace {

/// Works the popup menus and file dialogs that the content window opens inside its own event
/// loops: records the items of each popup ("-" for a separator), then chooses the item with
/// the text `choice` or, without one, closes the popup; records the name filters of each file
/// dialog and cancels it, or chooses `file` in it when one is given; records the title and the
/// page titles of a property sheet (a dialog of tabbed pages) and closes it; records the text
/// of a message box and closes it.
class MenuDriver {
 public:
  explicit MenuDriver(QString choice = {}, QString file = {}) : m_choice(std::move(choice)), m_file(std::move(file)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
    m_timer.start(20);
  }

  std::vector<QStringList> popups;
  QStringList greyed;  ///< the items shown greyed, of every popup
  QStringList dialogs;
  QStringList sheets;  ///< "title: page|page" of each property sheet
  QStringList messages;  ///< the texts of the message boxes

 private:
  void Step() {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      QStringList items;
      QAction* chosen = nullptr;
      for (QAction* action : menu->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->isSeparator() && !action->isEnabled()) greyed << action->text();
        if (!m_choice.isEmpty() && action->text() == m_choice) chosen = action;
      }
      popups.push_back(items);
      if (chosen) {
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
      } else {
        menu->close();
      }
    }
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (auto* tabs = modal && !qobject_cast<QFileDialog*>(modal) ? modal->findChild<QTabWidget*>() : nullptr) {
      QStringList pages;
      for (int i = 0; i < tabs->count(); ++i) pages << tabs->tabText(i);
      sheets << modal->windowTitle() + ": " + pages.join("|");
      modal->reject();
    }
    // A message (a file that does not open, say) is recorded and closed, so that the test
    // goes on to fail where it checks instead of waiting for a user.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      messages << box->text();
      box->reject();
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialogs << dialog->nameFilters().join(";");
      if (m_file.isEmpty()) {
        dialog->reject();
      } else {
        // The name goes into the dialog's name field, as typed: choosing it through the dialog
        // leaves the field as it was once the field has the focus, which the dialog's window
        // gives it when it becomes active, and the dialog then has no file to accept.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(m_file);
        // The file dialog's own accept is protected; through its base it still checks the name.
        static_cast<QDialog*>(dialog)->accept();
      }
    }
  }

  QString m_choice;
  QString m_file;
  QTimer m_timer;
};

// The menus are built by the manager's module and shown by the window manager's module.
TEST_F(ContentWindowTest, EveryMenuOfTheMenuBarOpensWithTheItemsOfTheMenuFile) {
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  const QStringList file = {"Open...", "Save As...", "Load MIDI File...", "-", "Install Package...",
                            "Uninstall Package", "-", "Print...", "Print Preview", "Print Setup...", "-", "Exit"};
  // The tools menu lists the tool components first, in front of its own items.
  const QStringList toolsEnd = {"-", "MIDI Setup...", "Audio Setup...", "Metronome Setup..."};
  const std::vector<std::pair<const char*, QStringList>> menus = {
      {"File", file},
      {"View", {"Home", "Navigator", "Advanced Controls"}},
      {"Tools", toolsEnd},
      {"Skins", {"Skins"}},
      {"Help", {"Help", "Quick Help", "Report a Problem...", "About..."}},
  };
  for (const auto& [menu, items] : menus) {
    const bool tools = std::string_view(menu) == "Tools";
    if (tools) {
      // Tool windows belong to the player tab: elsewhere the tools menu is switched off. A
      // press opens its menu before it returns, so nothing more can come of this one.
      MenuDriver closed;
      ASSERT_TRUE(PressMenu(frame, menu));
      EXPECT_TRUE(closed.popups.empty()) << "the tools menu stays shut outside the player tab";
      QWidget* playerTab = frame->findChild<QWidget*>("Player Tab");
      ASSERT_TRUE(playerTab);
      QTest::mouseClick(playerTab, Qt::LeftButton);
    }
    MenuDriver driver;
    ASSERT_TRUE(PressMenu(frame, menu)) << menu;
    if (!WaitFor([&] { return !driver.popups.empty(); })) {
      ADD_FAILURE() << menu << " opens";
      continue;
    }
    const QStringList& shown = driver.popups.front();
    const QStringList compared = tools ? shown.mid(shown.size() - items.size()) : shown;
    EXPECT_EQ(compared.join("|").toStdString(), items.join("|").toStdString()) << menu;
  }
}

TEST_F(ContentWindowTest, FileAndHelpMenuCommandsRun) {
  BrowserRecorder browser;
  QDesktopServices::setUrlHandler("file", &browser, "Open");
  QWidget* frame = Start();
  ASSERT_TRUE(frame);

  const std::vector<std::pair<QString, QString>> asking = {
      {"Open...", "Zolm Save Files (*.zolm)"}, {"Install Package...", "Tunelark Packages (*.dpk)"}};
  for (const auto& [item, filter] : asking) {
    MenuDriver driver(item);
    ASSERT_TRUE(PressMenu(frame, "File"));
    EXPECT_TRUE(WaitFor([&] { return !driver.dialogs.isEmpty(); })) << item.toStdString() << " asks for its file";
    EXPECT_EQ(driver.dialogs.join("|").toStdString(), filter.toStdString());
  }

  {
    MenuDriver driver("Help");
    ASSERT_TRUE(PressMenu(frame, "Help"));
    EXPECT_TRUE(WaitFor([&] { return !browser.opened.isEmpty(); })) << "the help opens in the system's browser";
  }
  QDesktopServices::unsetUrlHandler("file");

  MenuDriver driver("Exit");
  ASSERT_TRUE(PressMenu(frame, "File"));
  EXPECT_TRUE(WaitFor([&] { return player->closeRequests == 1; })) << "the exit sequence asks the program to close";
}

/// The bytes of stream `name` in the sub-storage `folder` of the compound file at `path`.
std::string SavedStream(const std::string& path, const wchar_t* folder, const wchar_t* name) {
  com::ComPtr<IStorage> file, inner;
  com::ComPtr<IStream> stream;
  std::vector<std::uint8_t> bytes;
  if (FAILED(StgOpenStorage(com::FromUtf8(path).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                            file.Put())) ||
      FAILED(file->OpenStorage(folder, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, inner.Put())) ||
      FAILED(inner->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put())) ||
      FAILED(storage::ReadWholeStream(stream.Get(), bytes)))
    return {};
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(ContentWindowTest, ASavedFileKeepsTheSongAndItsPluginsAndOpeningItGivesThemBack) {
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/evening.zolm";
  QWidget* frame = Start();
  ASSERT_TRUE(frame);

  player->song = "song with its plug-ins";
  {
    MenuDriver driver("Save As...", QString::fromStdString(path));
    ASSERT_TRUE(PressMenu(frame, "File"));
    EXPECT_TRUE(WaitFor([&] { return !player->exchanges.empty(); })) << "the host saves its state";
  }
  ASSERT_EQ(player->exchanges, (std::vector<std::pair<DWORD, DWORD>>{{1, 1}})) << "saved with the song";
  EXPECT_EQ(SavedStream(path, L"ZolmMain", L"Song"), "song with its plug-ins") << "the host's part of the file";

  player->song = "another song";
  {
    MenuDriver driver("Open...", QString::fromStdString(path));
    ASSERT_TRUE(PressMenu(frame, "File"));
    EXPECT_TRUE(WaitFor([&] { return !player->loadedSong.empty(); })) << "the host loads its state";
  }
  EXPECT_EQ(player->loadedSong, "song with its plug-ins");
  ASSERT_EQ(player->exchanges.size(), 2u);
  EXPECT_EQ(player->exchanges.back().first, 0u) << "a load";
}

/// Installs in the test's data folder a catalogue that lists two page plug-ins, the tempo panel
/// ("Tempo and Key", a tool) and the transport bar ("Deck", docked in the side bar), and a menu
/// file that adds View > "Tempo Panel", which opens the tempo panel titled so.
void InstallPagePlugins(const std::string& folder) {
  std::filesystem::create_directories(settings::GetPackageCatalogFolder());
  std::ofstream(settings::GetPackageCatalogFolder() + "PackageCatalogMain.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<Nerb:PackageCatalog Version="1.0" xmlns:Nerb="urn:schemas-corvane:nerb">
  <Nerb:ComponentList>
    <Nerb:Component ComponentCode="tempokey" GUID="4FE50F09-5AEC-4C3B-9B44-B39CDF19B32F">
      <Nerb:Title>Tempo and Key</Nerb:Title>
    </Nerb:Component>
    <Nerb:Component ComponentCode="deck" GUID="17B8021A-C225-4D8A-850A-241A6D2AD45A">
      <Nerb:Title>Deck</Nerb:Title>
      <Nerb:ComponentParameter ComponentParameterCode="forcedock">
        <Nerb:ComponentParameterValue Context="Floating" Required="True">1</Nerb:ComponentParameterValue>
      </Nerb:ComponentParameter>
    </Nerb:Component>
  </Nerb:ComponentList>
</Nerb:PackageCatalog>
)";
  std::filesystem::create_directories(settings::GetPMLFolder());
  for (const char* code : {"tempokey", "deck"})
    std::ofstream(settings::GetPMLFolder() + code + "PML.xml")
        << R"(<Nerb:ComponentConfiguration xmlns:Nerb="urn:schemas-corvane:nerb"/>)";
  std::string menu = registry::testing::ReadFileBytes(std::string(ZOLM_SKIN_DIR) + "/menu.xml");
  menu.insert(menu.find("</NERBMENUSCRIPT>"),
              R"(<ACTION title="Tempo Panel" menu="View"><LOADPLUGIN GUID="4FE50F09-5AEC-4C3B-9B44-B39CDF19B32F">)"
              R"(<PARAM name="frametitle" value="Tempo Panel"/></LOADPLUGIN></ACTION>)");
  const std::string menuPath = folder + "/menu.xml";
  std::ofstream(menuPath) << menu;
  settings::WriteSetting(L"Installation", L"Menu", com::FromUtf8(menuPath).c_str());
}

/// The window titled `title` among the children of `parent` that shows a widget in its content
/// window; null when there is none.
QWidget* FrameShowing(QWidget* parent, const QString& title) {
  for (QWidget* window : parent->findChildren<QWidget*>())
    if (window->windowTitle() == title)
      if (QWidget* content = window->findChild<QWidget*>("CWMContentDialog"); content && !content->children().isEmpty())
        return window;
  return nullptr;
}

TEST_F(ContentWindowTest, PagePluginsOpenFromTheToolsMenuTheSideBarAndTheMenuFile) {
  InstallPagePlugins(m_home.home.Folder());
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  QWidget* right = frame->findChild<QWidget*>("Side Bar Right");
  ASSERT_TRUE(right);
  EXPECT_TRUE(FrameShowing(right, "Deck")) << "the force-docked component is in the side bar from the start";

  QWidget* playerTab = frame->findChild<QWidget*>("Player Tab");
  ASSERT_TRUE(playerTab);
  QTest::mouseClick(playerTab, Qt::LeftButton);
  const int connectedBefore = player->controlsConnecting;
  {
    MenuDriver driver("Tempo and Key");
    ASSERT_TRUE(PressMenu(frame, "Tools"));
    ASSERT_TRUE(WaitFor([&] { return !driver.popups.empty(); })) << "the tools menu opens";
    EXPECT_TRUE(driver.popups.front().contains("Tempo and Key")) << "the tool component is listed";
    EXPECT_TRUE(WaitFor([&] { return FrameShowing(frame, "Tempo and Key"); })) << "the tool opens in its window";
  }
  QPointer<QWidget> tool = FrameShowing(frame, "Tempo and Key");
  ASSERT_TRUE(tool);
  EXPECT_TRUE(qobject_cast<QDockWidget*>(tool.data())) << "a floating tool window";
  EXPECT_TRUE(tool->findChild<QLineEdit*>()) << "the tempo panel's boxes";
  EXPECT_GT(player->controlsConnecting, connectedBefore) << "the panel is connected to the song's player";
  {
    MenuDriver driver;
    ASSERT_TRUE(PressMenu(frame, "Tools"));
    ASSERT_TRUE(WaitFor([&] { return !driver.popups.empty(); }));
    EXPECT_TRUE(driver.greyed.contains("Tempo and Key")) << "an open tool cannot be opened again";
  }

  tool->close();
  EXPECT_TRUE(WaitFor([&] { return tool.isNull(); })) << "the user closes the tool window";
  {
    MenuDriver driver;
    ASSERT_TRUE(PressMenu(frame, "Tools"));
    ASSERT_TRUE(WaitFor([&] { return !driver.popups.empty(); }));
    EXPECT_FALSE(driver.greyed.contains("Tempo and Key")) << "a closed tool can be opened again";
  }

  {
    MenuDriver driver("Tempo Panel");
    ASSERT_TRUE(PressMenu(frame, "View"));
    EXPECT_TRUE(WaitFor([&] { return FrameShowing(frame, "Tempo Panel"); }))
        << "the menu file's entry opens the page plug-in with its own frame title";
  }
  QPointer<QWidget> panel = FrameShowing(frame, "Tempo Panel");
  ASSERT_TRUE(panel);
  QLineEdit* box = panel->findChild<QLineEdit*>();
  ASSERT_TRUE(box);
  {
    // The panel's context menu holds its Properties command, which shows its property page.
    MenuDriver driver("Properties");
    QWidget* control = box->parentWidget();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(control, &event);
    EXPECT_EQ(driver.sheets.join(";").toStdString(), "Pacedial Control Properties: Pacedial Property Page");
  }

  // A saved file keeps the open page plug-ins; opening it shows them again.
  sys::test::TestFolder folder;
  const std::string path = folder.Path() + "/panel.zolm";
  {
    MenuDriver driver("Save As...", QString::fromStdString(path));
    ASSERT_TRUE(PressMenu(frame, "File"));
    ASSERT_TRUE(WaitFor([&] { return !SavedStream(path, L"ZolmMain", L"Page Plug-ins").empty(); }));
  }
  panel->close();
  ASSERT_TRUE(WaitFor([&] { return panel.isNull(); }));
  {
    MenuDriver driver("Open...", QString::fromStdString(path));
    ASSERT_TRUE(PressMenu(frame, "File"));
    EXPECT_TRUE(WaitFor([&] { return FrameShowing(frame, "Tempo Panel"); })) << "the saved panel opens again";
  }
}

} // namespace
} // namespace pages

namespace pages {
namespace {

/// Types as a user does while the content window's popup menu and file dialog are open: the
/// keys go to the main frame's window, where the window system sends them (the open popup takes
/// them from there), moving down to the item `item` and choosing it with Return (Escape when
/// the keys never reach it); `path` is typed into the file dialog that then has the focus.
/// A Standard MIDI File of one empty track.
const std::string kSong("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26);

/// The page view of the player tab in `frame`.
QWebEngineView* PlayerPage(QWidget* frame) {
  return frame->findChild<QWebEngineView*>(pathwardenview::CNerbBrowserView::kWindowName);
}

TEST_F(ContentWindowTest, ASongOfTheCommandLineShowsInThePlayerTab) {
  sys::test::TestFolder songs;
  const std::string song = songs.Path() + "/my song.mid";
  { std::ofstream(song, std::ios::binary) << kSong; }
  player->commandLine = com::FromUtf8("\"" + song + "\"");
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  ASSERT_EQ(player->songs.size(), 1u);
  ASSERT_TRUE(PlayerPage(frame));
  EXPECT_TRUE(WaitFor([&] { return PlayerPage(frame)->isVisible(); })) << "the player tab is brought forward";
  EXPECT_TRUE(WaitFor([&] {
    return Evaluate(*PlayerPage(frame), "document.getElementById('song') ? document.getElementById('song').textContent : ''")
               .toString() == "my song";
  })) << "its page names the song";
}

TEST_F(ContentWindowTest, LoadMidiFileChosenByKeysOpensTheSongInThePlayerTab) {
  sys::test::TestFolder songs;
  const std::string song = songs.Path() + "/song.mid";
  { std::ofstream(song, std::ios::binary) << kSong; }
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  QWebEngineView* playerPage = PlayerPage(frame);
  ASSERT_TRUE(playerPage);
  ASSERT_FALSE(playerPage->isVisible()) << "the home tab is shown first";

  KeyboardUser user(frame, "Load MIDI File...", song);
  ASSERT_TRUE(PressMenu(frame, "File"));
  EXPECT_TRUE(WaitFor([&] { return user.chose; })) << "the keys reach the open menu";
  EXPECT_TRUE(WaitFor([&] { return user.typed; })) << "the keys reach the open dialog";
  ASSERT_TRUE(WaitFor([&] { return !player->songs.empty(); })) << "the song is handed to the player";
  EXPECT_EQ(player->songs.front(), std::vector<std::uint8_t>(kSong.begin(), kSong.end()));
  EXPECT_TRUE(WaitFor([&] { return playerPage->isVisible(); })) << "the player tab shows the song";
  EXPECT_EQ(player->closeRequests, 0);
}

TEST_F(ContentWindowTest, AClickAnywhereOnTheCloseButtonLandsOnTheButton) {
  QWidget* frame = Start();
  ASSERT_TRUE(frame);
  QWidget* close = frame->findChild<QWidget*>("Close Button");
  ASSERT_TRUE(close);
  ASSERT_TRUE(WaitFor([&] { return close->isVisible() && !close->size().isEmpty(); }));
  // Every pixel of the round button's face, the glyph's strokes among them: a hole in its shape
  // would hand the click to the frame, which starts a window drag there.
  const QPointF centre((close->width() - 1) / 2.0, (close->height() - 1) / 2.0);
  const double radius = std::min(close->width(), close->height()) / 2.0 - 2;
  std::string missed;
  for (int y = 0; y < close->height(); ++y)
    for (int x = 0; x < close->width(); ++x)
      if (std::hypot(x - centre.x(), y - centre.y()) <= radius &&
          frame->childAt(close->mapTo(frame, QPoint(x, y))) != close)
        missed += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
  EXPECT_EQ(missed, "") << "points of the " << close->width() << "x" << close->height() << " button";
  QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(close->width() / 4, close->height() / 4));
  EXPECT_TRUE(WaitFor([&] { return player->closeRequests == 1; })) << "a click off its centre exits";
}

} // namespace
} // namespace pages

#include "ContentWindowTest.moc"
