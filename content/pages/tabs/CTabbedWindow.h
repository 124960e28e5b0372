#pragma once
// One content tab: its primary window in the main frame's view area and its optional
// secondary view in the host bar, with the host-bar height it needs and whether it is the
// player's tab. [UI thread]

#include "content/pages/TabManager.h"

#include <QPointer>
#include <QWidget>

#include <string>

namespace pages {

class CTabHtmlView;
class CTabManager;

class CTabbedWindow {
 public:
  CTabbedWindow(CTabManager& manager, const HtmlTabSpec& layout, bool ownsPlayer);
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

  bool IsWebUrl(const std::string& url) const;
  std::string HelpFolder() const;
  std::string WebsiteUrl() const;

 private:
  CTabManager& m_manager;
  HtmlTabSpec m_spec;
  bool m_ownsPlayer;
  int m_hostBarHeight;
  QPointer<QWidget> m_primary;
  QPointer<CTabHtmlView> m_secondary;
  bool m_ownsPrimary = false;
};

} // namespace pages
