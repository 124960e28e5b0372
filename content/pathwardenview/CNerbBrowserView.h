#pragma once
// The HTML view of every content page of the navigation manager: a QWebEngineView whose
// navigations pass the manager's dispatcher first (a navigation the dispatcher asks for while
// it decides is made once it has decided), which reports the first completion of each
// navigation, its progress and its secure state, refreshes on F5 after asking the dispatcher,
// keeps Ctrl combinations other than copy, cut and paste from the page, and owns the page's one
// QWebChannel. On content pages, the channel's object "external" is the page's
// window.external with the one method toggleShowPackageDetails; calls from pages of other
// schemes are not heard. Its page-control container shows the controls of content pages.
// [UI thread]

#include "content/pathwarden/BrowserView.h"

#include <QWebChannel>
#include <QWebEngineView>

#include <memory>
#include <string>

namespace pagehost {
class PageControlContainer;
}

namespace pathwardenview {

class NerbWebPage;

class CNerbBrowserView final : public QWebEngineView, public pathwarden::BrowserView {
 public:
  /// The name of the view's window, as the manager's hosts find it.
  static constexpr char kWindowName[] = "CNerbBrowserView";
  /// The name of the external object in the channel.
  static constexpr char kExternalObjectName[] = "external";

  /// `callback` null: a plain browser view that reports nothing. The page runs in the default
  /// profile, which gets the content handlers when it lacks them.
  CNerbBrowserView(pathwarden::CBrowserViewCallback* callback, QWidget* parent);
  ~CNerbBrowserView() override;

  /// The page's channel: page controls register their objects here. A page's channel client
  /// sees the objects registered when it connects, at the page's start.
  QWebChannel& Channel() { return m_channel; }
  /// The container of the page's controls; whoever hosts the view connects them through it.
  pagehost::PageControlContainer& PageControls() { return *m_controls; }

  // ---- BrowserView -------------------------------------------------------------------------
  void Navigate(const std::string& url) override;
  /// Navigates and runs the event loop until the page completes, at most about a second.
  bool NavigateAndWait(const std::string& url) override;
  void GoBack() override;
  void GoForward() override;
  void Stop() override;
  /// Asks the dispatcher (which may veto) and reloads; the completion is taken from the
  /// progress reaching its end.
  void Refresh() override;
  bool CanGoBack() const override;
  bool CanGoForward() const override;
  std::string LocationURL() const override;
  bool IsBusy() const override { return m_busy; }
  com::ComPtr<IHtmlDocument> HtmlDocument() override;
  void Disconnect() override;

  /// Before each navigation of the page: the dispatcher's decision; false cancels it. A
  /// reload was put to the dispatcher by Refresh already.
  bool OnBeforeNavigate2(const QUrl& url, bool reload);
  /// The page asked to show or hide its package details; heard from content pages only.
  void OnTogglePackageDetails();

 private:
  void OnDocumentComplete(const std::string& url);
  void OnProgressChange(int progress);
  void OnLoadFinished(bool ok);
  /// A navigation within the document takes its new address and completes.
  void OnUrlChanged();
  void Load(const std::string& url);
  QUrl LocationQUrl() const;
  /// The page's address as the manager names it; a GUID-less x-nerb address is the package's
  /// of the page that led to it.
  std::string PageUrl() const;

  pathwarden::CBrowserViewCallback* m_callback;
  NerbWebPage* m_page;
  QWebChannel m_channel;
  std::unique_ptr<pagehost::PageControlContainer> m_controls;  ///< after the channel it is in
  bool m_completionCheck = false;
  bool m_completionReported = false;
  bool m_waiting = false;
  bool m_busy = false;
  bool m_deciding = false;
  std::string m_queuedUrl;
  std::string m_location;  ///< the page that completed last, as the package list names it
};

} // namespace pathwardenview
