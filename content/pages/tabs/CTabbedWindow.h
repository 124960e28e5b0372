#pragma once
// One content tab: its primary window in the main frame's view area and its optional
// secondary view in the host bar, with the host-bar height it needs, whether it is the
// player's tab, the secure-lock state and progress its views reported, and the view to reload
// once its next page has loaded. Its views' page controls are connected through it: it
// registers them with the host. [UI thread]

#include "content/pages/TabManager.h"
#include "controls/host/ControlConnection.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace pages {

class CTabHtmlView;
class CTabManager;

class CTabbedWindow final : public pagehost::ControlConnection {
 public:
  CTabbedWindow(CTabManager& manager, const HtmlTabEntry& layout, bool ownsPlayer);
  ~CTabbedWindow();

  /// Makes the primary view in `primaryParent` and, with a secondary URL, the secondary view in
  /// `secondaryParent`, and navigates them (waiting under style bit 0).
  bool Create(QWidget* primaryParent, QWidget* secondaryParent);
  /// Takes `primary` (a window someone else owns) and makes the secondary view on `url`.
  bool AttachView(QWidget* primary, QWidget* secondaryParent, const std::string& url);

  int Index() const { return m_spec.index; }
  bool OwnsPlayer() const { return m_ownsPlayer; }
  bool HasSecondaryView() const { return m_secondary != nullptr; }
  int HostBarHeight() const { return m_hostBarHeight; }
  QWidget* Primary() const { return m_primary.data(); }
  CTabHtmlView* Secondary() const { return m_secondary.data(); }
  bool IsSecondaryView(const CTabHtmlView* view) const { return view && view == m_secondary.data(); }

  bool IsVisible() const;
  void Show(bool show);
  /// Whether a library change reloads the shown primary view at once; when the flag is set
  /// again, a view marked meanwhile reloads.
  void SetLiveRefresh(bool live);
  bool IsLiveRefresh() const { return m_liveRefresh; }
  /// Navigates the primary view, unless the tab is the player's.
  void NavigatePrimary(const std::string& url);
  void RouteToTab(int index, const std::string& url, bool viaLibraryView);
  /// A page's triggerevent: the player's tab hands it to the manager, the others run it on the
  /// primary view (1 back, 2 forward, 3 stop, 4 reload, 5 the web site's home page).
  void TriggerEvent(int code);
  /// The player page shows its full transport page (81 high) or the small one (39 high).
  void ShowPlayControls(bool show);
  /// The transport page's "next" (bit 0) and "previous" (bit 1) buttons, while it is shown.
  void SetPageButtons(int bits);
  /// The transport page's "collapsenav" (side 1) or "collapseplugins" (side 2) button.
  void SetSideBarButton(bool expanded, int side);
  /// Posts a tab message to both windows.
  void PostToViews(unsigned message);
  /// Posts a tab message to the primary window.
  void PostToPrimary(unsigned message);

  /// The lock state the primary view reported; a secondary view's own lock counts as locked.
  int GetSecureLockState() const;
  /// Stores the primary view's lock state; the status bar follows while the tab is shown.
  void SetSecureLockState(int state);
  int Progress() const { return m_progress; }
  int ProgressMax() const { return m_progressMax; }
  /// Stores the primary view's progress and passes it to the status display.
  void SetProgress(int progress, int progressMax);
  /// The browser bar's "Forward" (bit 0) and "Back" (bit 1) follow the primary view's history.
  void UpdateBackForward(int bits, const CTabHtmlView* reporter);
  /// Calls the primary page's function `function` with string arguments (not awaited).
  void CallScript(const std::string& function, const std::vector<std::string>& arguments);
  /// A view of this tab completed its top-level page: a view waiting for it reloads.
  void OnDocumentComplete(const CTabHtmlView* view);
  /// Hands the META requests of a trusted library or website page to the manager.
  void ScanPageRequests(const CTabHtmlView* view);
  /// A navigation of the website view or the cart view with "ZolmRefresh=true" makes the other
  /// view reload once this tab's page has loaded.
  void NoteRefreshRequest(const CTabHtmlView* view, const std::string& url);
  /// The library tab's cart shows `url`, marked so that the website view reloads after it.
  void AddToCart(const std::string& url);
  /// The library tab's cart, selected from another tab, shows `url` and the library page
  /// opens its cart.
  void NavigateCartPane(const std::string& url);
  /// The host bar's height while this tab is shown.
  void SetHostBarHeight(int height);
  /// Whether the player page shows the full transport page.
  bool ArePlayControlsShown() const;
  void DownloadPackage(const std::string& package);
  void RunUserConnectProc(const std::string& action);
  std::string GetServerURL(const std::string& name) const;
  std::string GetCatalogUpdateStatusText() const;
  void ShowMessage(QWidget* owner, const std::string& text, const std::string& caption);
  /// Registers `control` with the host under `name` and `classId`, or removes it.
  HRESULT RegisterPagePlugin(IUnknown* control, bool remove, const std::string& name, const std::string& classId);

  // ---- pagehost::ControlConnection: a page control registered without a name ---------------
  HRESULT Connect(IUnknown* control) override;
  void Disconnect(IUnknown* control) override;

  bool IsWebUrl(const std::string& url) const;
  std::string HelpFolder() const;
  std::string WebsiteUrl() const;

 private:
  /// Makes the secondary view in `parent` and navigates it to `url`.
  void CreateSecondary(QWidget* parent, const std::string& url, bool wait, bool withoutScrollBars);

  CTabManager& m_manager;
  HtmlTabEntry m_spec;
  bool m_ownsPlayer;
  int m_hostBarHeight;
  QPointer<QWidget> m_primary;
  QPointer<CTabHtmlView> m_secondary;
  bool m_ownsPrimary = false;
  int m_secureLockState = 0;
  int m_progress = 0;
  int m_progressMax = 100;
  bool m_liveRefresh = true;  ///< library changes reload the shown primary view at once
  QPointer<CTabHtmlView> m_refreshAfterLoad;
};

} // namespace pages
