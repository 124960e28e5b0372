#pragma once
// The page view of a tab: home page, website and browser bar, library, cart and transport
// page. Its own navigations carry its tab's user agent; it decides for every navigation
// whether the page belongs here, in another tab, in the help viewer or in the system's
// browser, gives trusted pages (the content schemes and permitted sites) a window.external,
// reloads on request (F5, a page event, a change of the package library for the home page)
// and when the connection comes or goes, and reports its lock state, progress and history
// state to its tab. Its page-control container shows the controls of content pages, which
// its tab registers with the host; the player tab's transport page registers its transport
// controls by name instead. [UI thread]

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWebChannel>
#include <QWebEngineView>

#include <memory>
#include <string>

namespace pagehost {
class PageControlContainer;
}

namespace pages {

class CTabbedWindow;
class TabLibraryWatch;
class TransportControls;

class CTabHtmlView : public QWebEngineView {
  Q_OBJECT

 public:
  static constexpr char kWindowName[] = "CTabHtmlView";

  CTabHtmlView(CTabbedWindow& owner, QWidget* parent);
  ~CTabHtmlView() override;

  /// Navigates to `url` with the tab's user agent; `wait`: runs the event loop until the page
  /// has loaded (about a second at most).
  virtual void Navigate(const std::string& url, bool wait);
  CTabbedWindow& Owner() { return m_owner; }
  /// Whether the page may show scroll bars (the default); views that fill a fixed strip show none.
  void SetShowScrollBars(bool show);
  /// The values of setBrownie and getBrownie, per view.
  QMap<QString, QString>& NamedValues() { return m_namedValues; }
  /// Whether the page shown may use window.external: a content page or a permitted site.
  bool TrustsPage() const;
  /// Whether `url` is a page that may use window.external.
  bool Trusts(const QUrl& url) const;

  /// Gives the page element `id` the class "" (enabled) or "disabled".
  void SetElementEnabled(const QString& id, bool enabled);

  /// Before each main-frame navigation: false when the view must not navigate.
  virtual bool OnBeforeNavigate(const QUrl& url);

  /// Whether the view is the library tab's main view (the library view, over the cart).
  bool IsLibraryView() const;
  /// Reloads when a library change waits for the view, and the view is shown.
  void RefreshIfPending();
  /// 1 when the page shown is an https page without certificate errors, else 0.
  int LockState() const { return m_lockState; }
  /// The container of the page's controls.
  pagehost::PageControlContainer& PageControls() { return *m_controls; }
  /// The transport page's registered controls (the player tab's host bar only), else null.
  const TransportControls* RegisteredTransport() const { return m_transportControls.get(); }

 protected:
  /// A view whose window.external also has the methods `queries`, which answer through the
  /// channel object "library" with a promise of the method's value.
  CTabHtmlView(CTabbedWindow& owner, QWidget* parent, const QStringList& queries);
  QWebChannel& Channel() { return m_channel; }
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Reload(bool online);
  void ShowOfflinePage();
  void OnLibraryChange();
  void OnLoadFinished();

  CTabbedWindow& m_owner;
  const std::string m_userAgent;  ///< sent with the view's own navigations
  QWebChannel m_channel;
  std::unique_ptr<pagehost::PageControlContainer> m_controls;  ///< after the channel it is in
  std::unique_ptr<TransportControls> m_transportControls;
  QMap<QString, QString> m_namedValues;
  std::unique_ptr<TabLibraryWatch> m_libraryWatch;  ///< the home view's
  bool m_refreshPending = false;  ///< a library change waits until the view is shown
  bool m_certificateError = false;
  int m_lockState = 0;
  int m_commandState = 0;  ///< bit 0 forward, bit 1 back (website tab)
};

} // namespace pages
