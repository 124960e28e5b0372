#pragma once
// What the document and page manager asks of its tab manager: the four content tabs of the
// main frame, their selection and the states it passes on to the tab views. [UI thread]

#include "platform/com/Storage.h"

#include <string>
#include <vector>

class QWidget;

namespace pages {

/// The tab indexes.
inline constexpr int kHomeTab = 0;
inline constexpr int kLibraryTab = 1;
inline constexpr int kPlayerTab = 2;
inline constexpr int kWebsiteTab = 3;

/// A tab of HTML pages: its title, its main page, the page of its host bar (empty: none), its
/// index, the host bar's height and its style bits.
struct HtmlTabEntry {
  std::string title;
  std::string url;
  std::string secondaryUrl;
  int index = 0;
  int hostBarHeight = 0;
  int style = 0;
};

class TabManager {
 public:
  virtual ~TabManager() = default;

  /// Adds a tab whose main view is a new HTML view.
  virtual void AddHtmlTab(const HtmlTabEntry& tab) = 0;
  /// Adds the tab whose main view is `view` (the navigation manager's view); `tab.url` is the
  /// host bar's page.
  virtual void AddPlayerTab(const HtmlTabEntry& tab, QWidget* view) = 0;
  /// Selects the tab in the tab bar and shows it.
  virtual void SelectTab(int index) = 0;
  /// Shows the tab (the tab bar has selected it already).
  virtual void ShowTab(int index) = 0;
  /// The tab shown; -1 before the first.
  virtual int GetActiveTabIndex() const = 0;
  /// Tells every tab view that the connection came up or went down.
  virtual void PostConnectionState(bool online) = 0;
  /// The navigation manager's command bits for the player page's buttons.
  virtual void SetPageButtons(int flags) = 0;
  /// The player page's side-bar buttons follow the side bars.
  virtual void UpdateSideBarButtons() = 0;
  /// Opens `url` in the tab `index` and selects that tab.
  virtual void NavigateTab(int index, const std::string& url) = 0;
  /// Selects the player tab when it is not shown.
  virtual void ActivatePlayerTab() = 0;
  /// The player tab's transport strip in its full form (`show`: position, speed and loop
  /// controls, 81 px high) or its small one (39 px).
  virtual void ShowPlayControls(bool show) = 0;
  /// Whether a tab stands at `index`.
  virtual bool HasTab(int index) const = 0;
  /// The player tab's secure-lock state, shown when the player tab is.
  virtual void SetPlayerLockState(int state) = 0;
  /// Whether library changes reload tab `index`'s shown main view at once (`live`), or only
  /// once the tab is live again; a view marked meanwhile reloads then.
  virtual void SetLiveRefresh(int index, bool live) = 0;
  /// Calls the page function `function` of tab `index`'s main page with `arguments` (strings);
  /// its answer is not awaited.
  virtual void CallScript(int index, const std::string& function, const std::vector<std::string>& arguments) = 0;
  /// Posts a tab message to the main view of tab `index`.
  virtual void PostToPrimary(int index, unsigned message) = 0;
  /// Writes the tabs' state as the stream "Tab Manager" of `storage`; E_FAIL when the stream
  /// cannot be made.
  virtual HRESULT Save(IStorage* storage) = 0;
  /// Restores the state from the stream "Tab Manager" of `storage`; nothing without it.
  virtual void Load(IStorage* storage) = 0;
};

} // namespace pages
