/*
 * Puts the engine's navigations to the manager's callback and turns the engine's load signals into
 * completion reports. A navigation passes OnBeforeNavigate2, then OnLoadFinished takes the new
 * address and hands it to OnDocumentComplete; a refresh can complete through the progress signal
 * and a fragment change through OnUrlChanged. These paths share m_completionReported, which lets
 * one report through until it is cleared again. m_location changes only on completion, so during a
 * load it still names the page before.
 */
#include "content/pathwardenview/CNerbBrowserView.h"

#include "content/pathwarden/ContentUrl.h"
#include "content/pathwardenview/ContentHandlers.h"
#include "content/pathwardenview/HtmlDocument.h"
#include "content/pathwardenview/ListedUrl.h"
#include "content/pathwardenview/NerbWebPage.h"
#include "content/pathwardenview/PageExternal.h"
#include "content/pathwardenview/ViewKeys.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "shared/settings/Settings.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScriptCollection>

#include <utility>

namespace pathwardenview {
namespace {

/// About as long as the hundred and one passes of ten milliseconds the wait allows.
constexpr int kNavigateWaitMs = 1010;

// Without a '#', rfind gives npos and substr returns the whole URL.
std::string WithoutFragment(const std::string& url) { return url.substr(0, url.rfind('#')); }

} // namespace

CNerbBrowserView::CNerbBrowserView(pathwarden::CBrowserViewCallback* callback, QWidget* parent)
    : QWebEngineView(parent), m_callback(callback), m_page(new NerbWebPage(*this)) {
  InstallContentHandlers(*m_page->profile());
  setPage(m_page);
  setObjectName(kWindowName);
  setWindowTitle(kWindowName);
  setAcceptDrops(false);
  setContextMenuPolicy(settings::IsHTMLViewContextMenuEnabled() ? Qt::DefaultContextMenu : Qt::NoContextMenu);
  m_channel.registerObject(kExternalObjectName, new PageExternal(*this));
  m_page->setWebChannel(&m_channel);
  m_page->scripts().insert(ChannelBootstrapScript());
  m_controls = std::make_unique<pagehost::PageControlContainer>(*this, m_channel);

  // The page's keys arrive at the engine's child widget.
  auto* keys = new ViewKeyFilter(this, [this] { Refresh(); });
  // The engine's child widget may not exist yet or may be replaced, so the filter is installed at
  // each load start. Installing it again on the same widget does not make it run twice.
  connect(m_page, &QWebEnginePage::loadStarted, this, [this, keys] {
    m_busy = true;
    if (QWidget* proxy = focusProxy()) proxy->installEventFilter(keys);
  });
  connect(m_page, &QWebEnginePage::loadProgress, this, &CNerbBrowserView::OnProgressChange);
  connect(m_page, &QWebEnginePage::loadFinished, this, &CNerbBrowserView::OnLoadFinished);
  connect(m_page, &QWebEnginePage::urlChanged, this, &CNerbBrowserView::OnUrlChanged);
}

// The controls use the channel and the view, so they go first. The page is not deleted here and
// would otherwise keep a pointer to m_channel, which is destroyed with this object's members.
CNerbBrowserView::~CNerbBrowserView() {
  m_controls.reset();
  m_page->setWebChannel(nullptr);
}

void CNerbBrowserView::Load(const std::string& url) { m_page->load(QUrl(QString::fromStdString(url))); }

void CNerbBrowserView::Navigate(const std::string& url) {
  // The engine must not start a navigation while it asks about one: it follows the decision.
  if (m_deciding) {
    // Only the last URL asked for during a decision is kept.
    m_queuedUrl = url;
    return;
  }
  Load(url);
}

bool CNerbBrowserView::NavigateAndWait(const std::string& url) {
  m_waiting = true;
  Navigate(url);
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  const auto done = connect(m_page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
  limit.start(kNavigateWaitMs);
  // The load may have ended already, and then no signal would come to quit the loop.
  if (m_waiting) loop.exec();
  disconnect(done);
  // m_waiting is still set only when the time ran out. OnLoadFinished was connected in the
  // constructor, so it clears the flag before the loop's own connection quits; a failed load
  // clears it too and gives true.
  return !std::exchange(m_waiting, false);
}

void CNerbBrowserView::GoBack() { m_page->triggerAction(QWebEnginePage::Back); }

void CNerbBrowserView::GoForward() { m_page->triggerAction(QWebEnginePage::Forward); }

void CNerbBrowserView::Stop() { m_page->triggerAction(QWebEnginePage::Stop); }

void CNerbBrowserView::Refresh() {
  if (m_callback) {
    BOOL cancel = FALSE;
    // The question is asked here because OnBeforeNavigate2 does not ask about reloads.
    m_callback->OnBeforeNavigate(LocationURL(), &cancel, false);
    if (cancel == TRUE) return;
  }
  m_page->triggerAction(QWebEnginePage::Reload);
  // Either progress 100 or the finished load may report the completion; whichever comes second
  // finds m_completionReported set and is dropped.
  m_completionCheck = true;
  m_completionReported = false;
}

bool CNerbBrowserView::CanGoBack() const { return m_page->history()->canGoBack(); }

bool CNerbBrowserView::CanGoForward() const { return m_page->history()->canGoForward(); }

std::string CNerbBrowserView::LocationURL() const { return m_location; }

QUrl CNerbBrowserView::LocationQUrl() const { return QUrl(QString::fromStdString(m_location)); }

std::string CNerbBrowserView::PageUrl() const { return ListedUrl(m_page->url(), LocationQUrl()); }

com::ComPtr<IHtmlDocument> CNerbBrowserView::HtmlDocument() {
  // There is no document to hand out until a first page has completed.
  if (m_location.empty()) return nullptr;
  return com::ComPtr<IHtmlDocument>(com::MakeObject<pathwardenview::HtmlDocument>(m_page, m_controls.get()).Get());
}

void CNerbBrowserView::Disconnect() { m_callback = nullptr; }

bool CNerbBrowserView::OnBeforeNavigate2(const QUrl& url, bool reload) {
  m_completionReported = false;
  bool accepted = true;
  if (m_callback && !reload) {
    const std::string location = WithoutFragment(m_location);
    // The fragment was cut off, so a start page counts as one whatever place in it is shown.
    const bool fromStartPage = location == pathwarden::kHomePageUrl || location == pathwarden::kLoadingPageUrl;
    BOOL cancel = FALSE;
    // While this is set, Navigate only queues. A callback that cancels page A and calls Navigate
    // for page B therefore ends up at B.
    m_deciding = true;
    m_callback->OnBeforeNavigate(ListedUrl(url, LocationQUrl()), &cancel, fromStartPage);
    m_deciding = false;
    // A cancelled navigation has no completion to report, so the report is marked as already made.
    if (cancel == TRUE) m_completionReported = true;
    accepted = cancel == FALSE;
  }
  if (!m_queuedUrl.empty()) {
    // The zero timer runs once control is back in the event loop, after the engine has its answer.
    // The queue is emptied now, so the URL is loaded once.
    QTimer::singleShot(0, this, [this, next = std::exchange(m_queuedUrl, {})] { Load(next); });
  }
  return accepted;
}

void CNerbBrowserView::OnDocumentComplete(const std::string& url) {
  m_waiting = false;
  // A waiting caller is released above even without a callback. The exchange lets the first
  // completion through and drops later ones until a navigation, a refresh or a fragment change
  // clears the flag.
  if (!m_callback || std::exchange(m_completionReported, true)) return;
  m_callback->OnNavigateComplete(url);
}

void CNerbBrowserView::OnProgressChange(int progress) {
  if (!m_callback) return;
  if (m_completionCheck && progress == 100) {
    m_completionCheck = false;
    // PageUrl is used because m_location is not updated before the load finishes.
    OnDocumentComplete(PageUrl());
  }
  m_callback->OnProgressChange(progress, 100);
}

void CNerbBrowserView::OnLoadFinished(bool ok) {
  m_busy = false;
  if (!ok) {
    // A failed load reports no completion and leaves m_location at the last page that completed.
    m_waiting = false;
    return;
  }
  // PageUrl resolves the address against the old m_location, and the callbacks below may ask for
  // LocationURL, so the new value is set between the two.
  m_location = PageUrl();
  if (m_callback) m_callback->SetSecureState(m_page->url().scheme() == "https" ? 1 : 0);
  OnDocumentComplete(m_location);
}

void CNerbBrowserView::OnUrlChanged() {
  // A navigation within the document (to another fragment) loads nothing: the engine neither
  // asks about it nor finishes a load, only the address changes. It is complete at once.
  if (m_busy || m_location.empty()) return;
  const std::string now = PageUrl();
  // Going from page#a to page#b passes; the same address or another page does not.
  if (now == m_location || WithoutFragment(now) != WithoutFragment(m_location)) return;
  m_location = now;
  // OnBeforeNavigate2 did not run for this change, so the flag is cleared here or the report would
  // be dropped.
  m_completionReported = false;
  OnDocumentComplete(m_location);
}

void CNerbBrowserView::OnTogglePackageDetails() {
  // Every page can reach the channel's transport: only content pages are heard.
  if (m_callback && pathwarden::ClassifyContentScheme(m_page->url().toString().toStdString()) != pathwarden::ContentScheme::None)
    m_callback->OnTogglePackageDetails();
}

} // namespace pathwardenview
