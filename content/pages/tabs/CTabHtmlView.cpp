/*
 * Drives the web view of one tab. Each main-frame navigation passes from the page's
 * acceptNavigationRequest to OnBeforeNavigate, which lets it go on here, hands it to another tab,
 * the help files or the system browser, or swaps in an offline page; the page then gets or loses
 * the web channel by its address. When loading ends, OnLoadFinished passes the lock and history
 * state to the owning tab. Refreshes, library changes and connection changes arrive as posted tab
 * events in event(), which looks at the owner's tab index and at whether this is the tab's
 * secondary view to choose what to load.
 */
#include "content/pages/tabs/CTabHtmlView.h"

#include "content/pathwardenview/ContentHandlers.h"
#include "content/pathwardenview/ViewKeys.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "content/pages/HelpPages.h"
#include "content/pages/TabManager.h"
#include "content/pages/TabRouting.h"
#include "content/pages/tabs/CTabbedWindow.h"
#include "content/pages/tabs/TabEvents.h"
#include "content/pages/tabs/TabExternal.h"
#include "content/pages/tabs/TabLibraryWatch.h"
#include "content/pages/tabs/TransportControls.h"
#include "content/web/WebClient.h"
#include "shared/settings/Settings.h"
#include "shared/version/ModuleVersion.h"

#include <QDesktopServices>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineHttpRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace pages {
namespace {

// Limits the nested event loop in Navigate. A page that needs longer goes on loading after the
// call has returned.
constexpr int kNavigateWaitMs = 1010;
constexpr char kOfflinePage[] = "x-nerblib://navigator/OfflineDefault.html";
constexpr char kCartOfflinePage[] = "x-nerblib://navigator/catalog/cartOffline.html";

/// A tab view's page: main-frame navigations ask the view first, and only trusted pages get
/// the channel's transport.
class CTabWebPage final : public QWebEnginePage {
 public:
  // The view is the page's parent, so the page lives until the view's base class deletes its
  // children, which is after the view's own members are gone.
  CTabWebPage(CTabHtmlView& view, QWebChannel& channel)
      : QWebEnginePage(QWebEngineProfile::defaultProfile(), &view), m_view(view), m_channel(channel) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    // Subframes are neither routed nor allowed to change the channel, which belongs to the whole
    // page.
    if (!isMainFrame) return true;
    if (!m_view.OnBeforeNavigate(url)) return false;
    // Set only once the view has agreed: after a refusal the current page stays and must keep the
    // channel it has.
    setWebChannel(m_view.Trusts(url) ? &m_channel : nullptr);
    return true;
  }

 private:
  CTabHtmlView& m_view;
  QWebChannel& m_channel;
};

bool IsContentScheme(const QString& scheme) { return scheme == "x-nerb" || scheme == "x-nerblib"; }

/// "Zolm" + channel + "/" + the program's version + "/0": the channel "WEB" for the website
/// tab, none for the others.
std::string TabUserAgent(int tabIndex) {
  // With the version text "1.2", the website tab gives "ZolmWEB/1.2/0" and any other tab
  // "Zolm/1.2/0".
  return std::string("Zolm") + (tabIndex == kWebsiteTab ? "WEB" : "") + "/" + shared::GetModuleVersionString() + "/0";
}

} // namespace

CTabHtmlView::CTabHtmlView(CTabbedWindow& owner, QWidget* parent) : CTabHtmlView(owner, parent, QStringList()) {}

CTabHtmlView::CTabHtmlView(CTabbedWindow& owner, QWidget* parent, const QStringList& queries)
    : QWebEngineView(parent), m_owner(owner), m_userAgent(TabUserAgent(owner.Index())) {
  pathwardenview::InstallContentHandlers(*QWebEngineProfile::defaultProfile());
  auto* page = new CTabWebPage(*this, m_channel);
  m_channel.registerObject("external", new TabExternal(*this));
  // The script goes into this page's own collection, not that of the shared default profile, so
  // each view can offer its own `queries`. It has to be in place before the first load.
  page->scripts().insert(TabExternalScript(queries));
  setPage(page);
  m_controls = std::make_unique<pagehost::PageControlContainer>(*this, m_channel);
  // Every page's controls reach the host; the player tab's only view of its own, the transport
  // page in its host bar, registers its transport control by name besides (the tempo panel
  // beside it answers ITransport too, but comes first on the page).
  m_controls->SetConnection(&m_owner);
  if (m_owner.OwnsPlayer()) {
    m_transportControls = std::make_unique<TransportControls>(m_owner);
    connect(m_controls.get(), &pagehost::PageControlContainer::ControlsChanged, this,
            [this] { m_transportControls->Update(m_controls->Controls()); });
  }
  setObjectName(kWindowName);
  setAcceptDrops(false);
  // The engine's own context menu is a developer's switch.
  setContextMenuPolicy(settings::IsHTMLViewContextMenuEnabled() ? Qt::DefaultContextMenu : Qt::NoContextMenu);
  // The page's keys arrive at the engine's child widget; F5 reloads through the tab message.
  auto* keys = new pathwardenview::ViewKeyFilter(this, [this] { PostTabEvent(this, kWmTabRefresh); });
  // The engine's child widget may not exist yet or may be replaced between loads, so the filter is
  // installed at each start. Installing the same filter on the same widget again doesn't make it
  // run twice.
  connect(page, &QWebEnginePage::loadStarted, this, [this, keys] {
    // An error counts for one load only; without this reset, later https pages would also show no
    // lock.
    m_certificateError = false;
    if (QWidget* proxy = focusProxy()) proxy->installEventFilter(keys);
  });
  connect(page, &QWebEnginePage::certificateError, this, [this](const QWebEngineCertificateError&) {
    m_certificateError = true;
  });
  connect(page, &QWebEnginePage::loadProgress, this, [this](int progress) {
    // A hidden view stays silent, so it doesn't overwrite the progress of the view that is shown.
    if (isVisible()) m_owner.SetProgress(progress, 100);
  });
  connect(page, &QWebEnginePage::loadFinished, this, [this] { OnLoadFinished(); });
  if (m_owner.Index() == kHomeTab && !m_owner.IsSecondaryView(this))
    m_libraryWatch = std::make_unique<TabLibraryWatch>(*this, TabLibraryWatch::kHomeChanges);
}

void CTabHtmlView::SetShowScrollBars(bool show) { page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, show); }

CTabHtmlView::~CTabHtmlView() {
  // The helpers go first, while the channel and the page they work with still exist. The page
  // outlives m_channel, so it has to let go of the channel here or it would keep a dangling
  // pointer.
  m_libraryWatch.reset();
  m_transportControls.reset();
  m_controls.reset();
  page()->setWebChannel(nullptr);
}

void CTabHtmlView::OnLoadFinished() {
  // An https page without a certificate error gives 1; an http or x-nerb page gives 0.
  const int lock = url().scheme() == "https" && !m_certificateError ? 1 : 0;
  m_lockState = lock;
  if (!m_owner.IsSecondaryView(this)) m_owner.SetSecureLockState(lock);
  if (m_owner.Index() == kWebsiteTab && !m_owner.IsSecondaryView(this)) {
    // With history in both directions the value is 3, with only a page to go back to it is 2.
    m_commandState = (history()->canGoForward() ? 1 : 0) | (history()->canGoBack() ? 2 : 0);
    m_owner.UpdateBackForward(m_commandState, this);
  }
  m_owner.OnDocumentComplete(this);
}

// The pending mark is a single flag, so ten changes while the view is hidden cause one reload.
// Tabs other than home and library ignore the change.
void CTabHtmlView::OnLibraryChange() {
  const int tab = m_owner.Index();
  if (tab != kHomeTab && tab != kLibraryTab) return;
  // A shown view reloads at once, unless its tab holds reloads back; a hidden one reloads
  // when it is next shown.
  if (isVisible() && m_owner.IsLiveRefresh())
    PostTabEvent(this, kWmTabRefresh);
  else
    m_refreshPending = true;
}

bool CTabHtmlView::IsLibraryView() const { return m_owner.Index() == kLibraryTab && !m_owner.IsSecondaryView(this); }

void CTabHtmlView::RefreshIfPending() {
  if (!m_refreshPending || !isVisible()) return;
  // Cleared before posting, so that showing the view again doesn't ask for a second reload.
  m_refreshPending = false;
  PostTabEvent(this, kWmTabRefresh);
}

void CTabHtmlView::showEvent(QShowEvent* event) {
  // Qt marks a widget visible before it sends the show event, so the isVisible() test in
  // RefreshIfPending already holds here.
  RefreshIfPending();
  QWebEngineView::showEvent(event);
}

bool CTabHtmlView::Trusts(const QUrl& url) const {
  if (IsContentScheme(url.scheme())) return true;
  // Any other scheme, such as file, is refused without asking the owner.
  return (url.scheme() == "http" || url.scheme() == "https") &&
         m_owner.IsWebUrl(url.toString(QUrl::FullyEncoded).toStdString());
}

bool CTabHtmlView::TrustsPage() const { return Trusts(page()->url()); }

void CTabHtmlView::Navigate(const std::string& url, bool wait) {
  QWebEngineHttpRequest target(QUrl(QString::fromStdString(url)));
  target.setHeader("User-Agent", QByteArray::fromStdString(m_userAgent));
  if (!wait) {
    load(target);
    return;
  }
  // The nested loop ends at loadFinished or at the time limit, whichever comes first. Other events
  // of this thread run meanwhile, so callers must expect state to change during the call. The
  // connection is made before load() so that an early finish isn't missed.
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  const auto done = connect(page(), &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
  load(target);
  limit.start(kNavigateWaitMs);
  loop.exec();
  disconnect(done);
}

bool CTabHtmlView::OnBeforeNavigate(const QUrl& url) {
  const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
  const int tab = m_owner.Index();
  // The cart is the library tab's secondary view and has routing rules of its own.
  const bool cart = tab == kLibraryTab && m_owner.IsSecondaryView(this);
  const TabRoute route = cart ? RouteCartNavigation(text) : RouteTabNavigation(text, tab, m_owner.IsWebUrl(text));
  switch (route.kind) {
    case TabRoute::Kind::Stay:
      break;
    case TabRoute::Kind::Tab:
    case TabRoute::Kind::LibraryCart:
      // Routing is decided now and carried out after the engine has its answer.
      QTimer::singleShot(0, this, [this, route, text] {
        // The route and text are copied because this function has returned by the time the timer
        // fires. With the view as context, the call is dropped if the view is destroyed first.
        m_owner.RouteToTab(route.tab, text, route.kind == TabRoute::Kind::LibraryCart);
      });
      return false;
    case TabRoute::Kind::Help:
      // A help address with no local file is treated like Stay and goes on to the checks below.
      if (const auto file = LocalHelpPage(m_owner.HelpFolder(), text)) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(*file)));
        return false;
      }
      break;
    case TabRoute::Kind::SystemBrowser:
      QDesktopServices::openUrl(url);
      return false;
  }
  // Offline, a web address in the library or website tab is refused. The offline page is loaded
  // from a timer, because a load started here would begin inside the engine's pending request.
  if (!web::IsInternetOnline() && (tab == kLibraryTab || tab == kWebsiteTab) && m_owner.IsWebUrl(text)) {
    QTimer::singleShot(0, this, [this] { ShowOfflinePage(); });
    return false;
  }
  // Refused navigations have returned above, so the tab is told just of those that go ahead.
  if ((tab == kWebsiteTab && !m_owner.IsSecondaryView(this)) || cart) m_owner.NoteRefreshRequest(this, text);
  return true;
}

void CTabHtmlView::SetElementEnabled(const QString& id, bool enabled) {
  // The id reaches the page as a JSON string, never as script text.
  const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
  // One arg() call with both values fills the two places in a single pass, so an id that contains
  // "%2" is left as it is.
  page()->runJavaScript(QStringLiteral("(function (id, on) { var e = document.getElementById(id);"
                                       " if (e) e.className = on ? '' : 'disabled'; })(%1[0], %2)")
                            .arg(literal, enabled ? QStringLiteral("true") : QStringLiteral("false")));
}

void CTabHtmlView::ShowOfflinePage() {
  load(QUrl(m_owner.IsSecondaryView(this) && m_owner.Index() == kLibraryTab ? kCartOfflinePage : kOfflinePage));
}

void CTabHtmlView::Reload(bool online) {
  if (online) {
    // This reload also covers a library change that was waiting, so the next show needs no other.
    m_refreshPending = false;
    reload();
    return;
  }
  const int tab = m_owner.Index();
  // Offline, a web page in these tabs gives way to the offline page; anything else stays as it is.
  if ((tab == kLibraryTab || tab == kWebsiteTab) && m_owner.IsWebUrl(url().toString().toStdString())) ShowOfflinePage();
}

bool CTabHtmlView::event(QEvent* event) {
  if (event->type() != TabEvent::Type()) return QWebEngineView::event(event);
  // The cast is valid only because the type was compared above.
  const unsigned message = static_cast<TabEvent*>(event)->message;
  const int tab = m_owner.Index();
  const bool secondary = m_owner.IsSecondaryView(this);
  if (message == kWmTabRefresh) {
    Reload(web::IsInternetOnline());
  } else if (message == kTabLibraryChanged) {
    OnLibraryChange();
  } else if (message == kWmTabOnline) {

    if (tab == kWebsiteTab && !secondary) {
      // An action that waited for the connection runs once.
      if (const std::string action = settings::ReadSettingText(L"Installation", L"OnUserConnectProc", "");
          !action.empty()) {
        m_owner.RunUserConnectProc(action);
        settings::WriteSetting(L"Installation", L"OnUserConnectProc", L"");
      }
      // Loads the website's address instead of reloading, since the view may be showing the
      // offline page.
      load(QUrl(QString::fromStdString(m_owner.WebsiteUrl())));
    }
    if (tab == kLibraryTab && secondary)
      if (const std::string cart = m_owner.GetServerURL("Cart"); !cart.empty()) load(QUrl(QString::fromStdString(cart)));
    if (tab == kHomeTab && !secondary) reload();
  } else if (message == kWmTabOffline) {
    // The library tab's main view isn't touched when the connection goes; only its cart is.
    if ((tab == kWebsiteTab && !secondary) || (tab == kLibraryTab && secondary)) ShowOfflinePage();
    if (tab == kHomeTab && !secondary) reload();
  }
  return true;
}

} // namespace pages
