/*
 * Runs one tab's pair of views: Create makes both, while AttachView borrows the primary and makes
 * only the secondary. Lock state, progress, history and finished pages are reported here, and the
 * tab passes them to the manager, the host or its other view. Page calls arrive the same way, and
 * some are routed by whether the tab owns the player. The website view and the library tab's cart
 * reload each other through a marker in the URL, noted at navigation and acted on when a page
 * completes. Views sit in QPointers, so a view destroyed elsewhere reads as null.
 */
#include "content/pages/tabs/CTabbedWindow.h"

#include "content/navigation/PermittedHost.h"
#include "content/pathwardenview/CNerbBrowserView.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "content/pages/PageRequests.h"
#include "content/pages/library/CLibraryHtmlView.h"
#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/CTabManager.h"
#include "content/pages/tabs/TabEvents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEngineScript>

namespace pages {

namespace {

// The style values are bits and combine: style 9 (1 + 8) waits for the page and hides the primary
// view's scroll bars.
constexpr int kStyleWaitForPage = 1;
constexpr int kStylePrimaryWithoutScrollBars = 8;
constexpr int kStyleSecondaryWithoutScrollBars = 16;
constexpr char kFullTransportPage[] = "x-nerblib://navigator/transport/transport.html";
constexpr char kSmallTransportPage[] = "x-nerblib://navigator/transport/transport2.html";
constexpr int kFullTransportHeight = 81;
constexpr int kSmallTransportHeight = 39;
// Matched as a plain substring by NoteRefreshRequest; the text AddToCart appends must keep
// containing it.
constexpr char kRefreshMarker[] = "ZolmRefresh=true";

} // namespace

CTabbedWindow::CTabbedWindow(CTabManager& manager, const HtmlTabEntry& layout, bool ownsPlayer)
    : m_manager(manager), m_spec(layout), m_ownsPlayer(ownsPlayer), m_hostBarHeight(layout.hostBarHeight) {}

CTabbedWindow::~CTabbedWindow() {
  // A view someone else owns outlives the tab: its controls leave the tab's connection.
  if (auto* browser = dynamic_cast<pathwardenview::CNerbBrowserView*>(m_primary.data()))
    browser->PageControls().SetConnection(nullptr);
  // If a parent widget has already destroyed the view, the QPointer is null and the delete does
  // nothing.
  if (m_ownsPrimary) delete m_primary.data();
  delete m_secondary.data();
}

bool CTabbedWindow::Create(QWidget* primaryParent, QWidget* secondaryParent) {
  const bool wait = (m_spec.style & kStyleWaitForPage) != 0;
  CTabHtmlView* primary = m_spec.index == kLibraryTab ? new CLibraryHtmlView(*this, primaryParent)
                                                      : new CTabHtmlView(*this, primaryParent);
  primary->setGeometry(primaryParent->rect());
  // Both views start hidden; Show reveals them together.
  primary->hide();
  if (m_spec.style & kStylePrimaryWithoutScrollBars) primary->SetShowScrollBars(false);
  m_primary = primary;
  m_ownsPrimary = true;
  if (!m_spec.url.empty()) primary->Navigate(m_spec.url, wait);
  if (m_spec.secondaryUrl.empty()) return true;
  // On this failure the primary view already exists and may be loading; the tab keeps it and the
  // destructor deletes it.
  if (!secondaryParent) return false;
  CreateSecondary(secondaryParent, m_spec.secondaryUrl, wait, (m_spec.style & kStyleSecondaryWithoutScrollBars) != 0);
  return true;
}

// m_ownsPrimary stays false here, so the destructor leaves `primary` alive.
bool CTabbedWindow::AttachView(QWidget* primary, QWidget* secondaryParent, const std::string& url) {
  m_primary = primary;
  // The navigation manager's view shows content pages here: its controls reach the host.
  if (auto* browser = dynamic_cast<pathwardenview::CNerbBrowserView*>(primary)) browser->PageControls().SetConnection(this);
  if (url.empty()) return true;
  if (!secondaryParent) return false;
  // The strip beside an attached view shows no scroll bars under either style bit.
  CreateSecondary(secondaryParent, url, false,
                  (m_spec.style & (kStylePrimaryWithoutScrollBars | kStyleSecondaryWithoutScrollBars)) != 0);
  return true;
}

void CTabbedWindow::CreateSecondary(QWidget* parent, const std::string& url, bool wait, bool withoutScrollBars) {
  m_secondary = new CTabHtmlView(*this, parent);
  m_secondary->setGeometry(parent->rect());
  m_secondary->hide();
  if (withoutScrollBars) m_secondary->SetShowScrollBars(false);
  m_secondary->Navigate(url, wait);
}

bool CTabbedWindow::IsVisible() const { return m_primary && m_primary->isVisible(); }

// Focus goes to the primary last, once both views are visible, so keyboard input reaches the
// content and not the strip.
void CTabbedWindow::Show(bool show) {
  if (m_primary) m_primary->setVisible(show);
  if (m_secondary) m_secondary->setVisible(show);
  if (show && m_primary) m_primary->setFocus();
}

void CTabbedWindow::SetLiveRefresh(bool live) {
  m_liveRefresh = live;
  // Clearing the flag only stores it. The cast gives null for an attached view of another class,
  // which is then left alone.
  if (auto* view = qobject_cast<CTabHtmlView*>(m_primary.data()); live && view) view->RefreshIfPending();
}

void CTabbedWindow::NavigatePrimary(const std::string& url) {
  if (m_ownsPlayer) return;
  if (auto* view = qobject_cast<CTabHtmlView*>(m_primary.data())) view->Navigate(url, false);
}

// The library route must reach the cart, which is the target tab's secondary view, so it goes
// round NavigateTab. The tab is selected before its cart is navigated, and an index without a tab
// changes nothing.
void CTabbedWindow::RouteToTab(int index, const std::string& url, bool viaLibraryView) {
  if (!viaLibraryView) {
    m_manager.NavigateTab(index, url);
    return;
  }
  if (CTabbedWindow* tab = m_manager.GetTab(index)) {
    m_manager.SelectTab(index);
    tab->NavigateCartPane(url);
  }
}

void CTabbedWindow::NavigateCartPane(const std::string& url) {
  auto* library = qobject_cast<CTabHtmlView*>(m_primary.data());
  if (!library || !library->IsLibraryView() || !m_secondary) return;
  // Stored before the script call because there are two cases: a page that connects later finds
  // cartStatus among its named values, while a page already loaded reacts to showCart.
  library->NamedValues()["cartStatus"] = "show";
  m_secondary->Navigate(url, false);
  CallScript("showCart", {"1"});
}

void CTabbedWindow::AddToCart(const std::string& url) {
  // Appended as a further query parameter, so `url` is expected to have a query already:
  // "page?id=7" becomes "page?id=7&ZolmRefresh=true".
  if (m_spec.index == kLibraryTab && m_secondary) m_secondary->Navigate(url + "&ZolmRefresh=true", false);
}

// The height is kept per tab as well as applied now, so HostBarHeight can give it back later.
void CTabbedWindow::SetHostBarHeight(int height) {
  m_hostBarHeight = height;
  m_manager.SetHostBarHeight(height);
}

void CTabbedWindow::TriggerEvent(int code) {
  if (m_ownsPlayer) {
    m_manager.Host().OnPlayerPageEvent(code);
    return;
  }
  auto* view = qobject_cast<CTabHtmlView*>(m_primary.data());
  if (!view) return;
  switch (code) {
    case 1: view->back(); break;
    case 2: view->forward(); break;
    case 3: view->stop(); break;
    // Posted rather than run here, so the view handles the reload on a later pass of the event
    // loop, after this call has returned.
    case 4: PostTabEvent(view, kWmTabRefresh); break;
    case 5: view->Navigate(WebsiteUrl(), false); break;
    default: break;
  }
}

void CTabbedWindow::PostToPrimary(unsigned message) { PostTabEvent(m_primary.data(), message); }

// A locked secondary view gives 1 whatever the primary reported; otherwise the primary's stored
// state is returned unchanged.
int CTabbedWindow::GetSecureLockState() const {
  if (m_secondary && m_secondary->LockState() != 0) return 1;
  return m_secureLockState;
}

void CTabbedWindow::SetSecureLockState(int state) {
  // Repeated reports of the same state cause no status update. A hidden tab stores its state
  // without touching the status display.
  if (state == m_secureLockState) return;
  m_secureLockState = state;
  if (IsVisible()) m_manager.UpdateStatus();
}

void CTabbedWindow::SetProgress(int progress, int progressMax) {
  m_progress = progress;
  m_progressMax = progressMax;
  // Passes the combined lock state, not the bare member, so a locked secondary view counts here
  // too.
  m_manager.Host().ShowTabStatus(GetSecureLockState(), progress, progressMax);
}

void CTabbedWindow::UpdateBackForward(int bits, const CTabHtmlView* reporter) {
  // The secondary view holds the buttons, so its own history must not drive them. With bits = 2
  // from the primary, "Back" is enabled and "Forward" disabled.
  if (!m_secondary || reporter == m_secondary.data()) return;
  m_secondary->SetElementEnabled("Forward", (bits & 1) != 0);
  m_secondary->SetElementEnabled("Back", (bits & 2) != 0);
}

void CTabbedWindow::CallScript(const std::string& function, const std::vector<std::string>& arguments) {
  auto* view = qobject_cast<CTabHtmlView*>(m_primary.data());
  if (!view) return;
  // The name and the arguments reach the page as JSON strings, never as script text.
  QJsonArray values;
  for (const std::string& argument : arguments) values.append(QString::fromStdString(argument));
  // The pair is a nested array: CallScript("showCart", {"1"}) yields ["showCart",["1"]], which the
  // script runs as window.showCart("1"). A page without that function is left untouched.
  const QJsonArray call{QString::fromStdString(function), values};
  const QString literal = QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact));
  view->page()->runJavaScript(QStringLiteral("(function (c) { var f = window[c[0]];"
                                             " return typeof f === 'function' ? f.apply(window, c[1]) : false; })(%1)")
                                  .arg(literal));
}

void CTabbedWindow::OnDocumentComplete(const CTabHtmlView* view) {
  // The transport page's buttons show the side bars' state.
  if (m_ownsPlayer && IsSecondaryView(view)) m_manager.UpdateSideBarButtons();
  if ((Index() == kLibraryTab || Index() == kWebsiteTab) && !IsSecondaryView(view) && view->TrustsPage())
    ScanPageRequests(view);
  // Set by NoteRefreshRequest, and null again if the waiting view has been destroyed since.
  if (!m_refreshAfterLoad) return;
  m_refreshAfterLoad->reload();
  // Cleared after one use; otherwise every later page load in this tab would reload the other view
  // again.
  m_refreshAfterLoad = nullptr;
}

// The answer arrives asynchronously, possibly after the view is gone. The captured QPointer is
// tested before `this` is used, since the tab deletes the views it made when it is destroyed.
void CTabbedWindow::ScanPageRequests(const CTabHtmlView* view) {
  // The page's own scripts cannot change what the application's world sees of its elements.
  view->page()->runJavaScript(QString::fromLatin1(kPageRequestScript), QWebEngineScript::ApplicationWorld,
                              [this, alive = QPointer<const CTabHtmlView>(view)](const QVariant& answer) {
                                if (alive) m_manager.Host().OnPageDocumentComplete(answer.toString().toStdString());
                              });
}

void CTabbedWindow::NoteRefreshRequest(const CTabHtmlView* view, const std::string& url) {
  if (url.find(kRefreshMarker) == std::string::npos) return;
  CTabbedWindow* website = m_manager.GetTab(kWebsiteTab);
  CTabbedWindow* library = m_manager.GetTab(kLibraryTab);
  if (!website || !library) return;
  auto* websiteView = qobject_cast<CTabHtmlView*>(website->Primary());
  CTabHtmlView* cartView = library->Secondary();
  if (!websiteView || !cartView) return;
  // Only a navigation in the active tab counts. When the website view loads a marked URL, the cart
  // is reloaded in a tab that is not active, so even a marked cart URL asks for no reload in
  // return and the two do not bounce.
  const int active = m_manager.GetActiveTabIndex();
  if (view == websiteView && active == kWebsiteTab) m_refreshAfterLoad = cartView;
  if (view == cartView && active == kLibraryTab) m_refreshAfterLoad = websiteView;
}

bool CTabbedWindow::ArePlayControlsShown() const {
  // Decided by the URL, not a stored flag: kSmallTransportPage contains "transport2" and
  // kFullTransportPage does not, so renaming either page affects this test.
  return m_ownsPlayer && m_secondary && !m_secondary->url().toString().contains("transport2");
}

void CTabbedWindow::DownloadPackage(const std::string& package) { m_manager.Host().DownloadTitle(package); }

void CTabbedWindow::RunUserConnectProc(const std::string& action) { m_manager.Host().RunDownloadAction(action); }

std::string CTabbedWindow::GetServerURL(const std::string& name) const { return m_manager.Host().GetServerURL(name); }

std::string CTabbedWindow::GetCatalogUpdateStatusText() const { return m_manager.Host().GetCatalogUpdateStatusText(); }

void CTabbedWindow::ShowMessage(QWidget* owner, const std::string& text, const std::string& caption) {
  m_manager.Host().ShowMessage(owner, text, caption);
}

HRESULT CTabbedWindow::RegisterPagePlugin(IUnknown* control, bool remove, const std::string& name,
                                          const std::string& classId) {
  return m_manager.Host().RegisterPagePlugin(control, remove, name, classId);
}

HRESULT CTabbedWindow::Connect(IUnknown* control) {
  // Empty name and class id mark a control registered without a name; Disconnect removes it with
  // the same empty pair.
  return control ? RegisterPagePlugin(control, false, std::string(), std::string()) : E_POINTER;
}

void CTabbedWindow::Disconnect(IUnknown* control) {
  if (control) RegisterPagePlugin(control, true, std::string(), std::string());
}

void CTabbedWindow::ShowPlayControls(bool show) {
  if (!m_ownsPlayer || !m_secondary) return;
  m_secondary->Navigate(show ? kFullTransportPage : kSmallTransportPage, false);
  // The height follows the page: the full page gets 81 and the small one 39, and the manager is
  // told through SetHostBarHeight.
  SetHostBarHeight(show ? kFullTransportHeight : kSmallTransportHeight);
}

void CTabbedWindow::SetPageButtons(int bits) {
  // Bits that arrive while the strip is hidden are dropped, not remembered, so the caller has to
  // send them again once it is shown.
  if (!m_secondary || !m_secondary->isVisible()) return;
  m_secondary->SetElementEnabled("next", (bits & 1) != 0);
  m_secondary->SetElementEnabled("previous", (bits & 2) != 0);
}

void CTabbedWindow::SetSideBarButton(bool expanded, int side) {
  // Side values other than 1 and 2 are ignored.
  if (!m_secondary || (side != 1 && side != 2)) return;
  m_secondary->SetElementEnabled(side == 1 ? "collapsenav" : "collapseplugins", expanded);
}

// Either window may be missing, as PostTabEvent skips a null target.
void CTabbedWindow::PostToViews(unsigned message) {
  PostTabEvent(m_primary.data(), message);
  PostTabEvent(m_secondary.data(), message);
}

bool CTabbedWindow::IsWebUrl(const std::string& url) const {
  // The product's own web site is a web page of the website tab whatever the catalogue permits.
  const std::string host = navigation::HostOfUrl(url);
  // The empty test matters: without it, a URL with no host would equal a website URL with no host
  // and be accepted before the host is asked.
  if (!host.empty() && host == navigation::HostOfUrl(WebsiteUrl())) return true;
  return m_manager.Host().IsPermittedUrl(url);
}

std::string CTabbedWindow::HelpFolder() const { return m_manager.Host().ModuleFolder() + "/help"; }

std::string CTabbedWindow::WebsiteUrl() const { return m_manager.WebsiteUrl(); }

} // namespace pages
