/*
 * Holds the main frame's tab windows and keeps the frame's tab bar, host bar and side bars in step
 * with the one shown. The frame's parts are queried anew for each operation, and a part the frame
 * lacks is skipped. SelectTab records the index and asks the tab bar to select it, while ShowTab
 * swaps the windows and then refreshes the side-bar buttons and status. A tab's place in m_tabs is
 * the index that callers use.
 */
#include "content/pages/tabs/CTabManager.h"

#include "content/navigation/BstrText.h"
#include "content/pages/tabs/CTabHtmlView.h"
#include "content/pages/tabs/CTabbedWindow.h"
#include "content/pages/tabs/TabEvents.h"
#include "content/pages/TabManagerState.h"
#include "content/pages/WindowWidgets.h"

namespace pages {

namespace {

constexpr int kStyleTabBarFlag = 2;
constexpr int kStyleOwnsPlayer = 4;
constexpr int kPlayerLeftBarWidth = 260;
constexpr int kPlayerRightBarWidth = 230;

} // namespace

CTabManager::CTabManager(IWMWindow* mainWindow, TabHost& host, std::string websiteUrl)
    : m_mainWindow(mainWindow), m_host(host), m_websiteUrl(std::move(websiteUrl)) {}

CTabManager::~CTabManager() = default;

QWidget* CTabManager::FrameWidget() const { return MainFrameWidget(m_mainWindow.Get()); }

// Null when the frame has no host bar or can't give its window. AddPlayerTab then adds nothing,
// while AddHtmlTab goes on and passes the null to Create.
QWidget* CTabManager::HostBarWindow() const {
  HWND window = nullptr;
  const com::ComPtr<IWMHostBar> hostBar = FramePart<IWMHostBar>();
  if (!hostBar || FAILED(hostBar->GetHostBarWindow(&window))) return nullptr;
  return WidgetInFrame(FrameWidget(), window);
}

void CTabManager::AddTabBarEntry(const HtmlTabEntry& tab, BOOL secondFlag) {
  const com::ComPtr<IWMTabBar> tabBar = FramePart<IWMTabBar>();
  if (!tabBar) return;
  // The item holds just a pointer to the text, so the title must live until AddTab has returned.
  const navigation::OwnedBstr title(tab.title);
  WMTabItem item{title.Get(), tab.index, secondFlag};
  tabBar->AddTab(&item, tab.index);
}

// GetTab finds tabs by position, but the tab bar is given tab.index. Tabs must therefore be added
// in index order without gaps: the third one added has to carry index 2. Without a content widget
// neither a window nor a bar entry is made.
void CTabManager::AddHtmlTab(const HtmlTabEntry& tab) {
  QWidget* primaryParent = ContentWidget(FrameWidget(), m_mainWindow.Get());
  if (!primaryParent) return;
  auto window = std::make_unique<CTabbedWindow>(*this, tab, false);
  window->Create(primaryParent, HostBarWindow());
  m_tabs.push_back(std::move(window));
  AddTabBarEntry(tab, (tab.style & kStyleTabBarFlag) ? TRUE : FALSE);
}

void CTabManager::AddPlayerTab(const HtmlTabEntry& tab, QWidget* view) {
  QWidget* hostBar = HostBarWindow();
  if (!hostBar) return;
  auto window = std::make_unique<CTabbedWindow>(*this, tab, (tab.style & kStyleOwnsPlayer) != 0);
  window->AttachView(view, hostBar, tab.url);
  // Read before the move below, which leaves `window` null.
  const bool transport = window->HasSecondaryView();
  m_tabs.push_back(std::move(window));
  AddTabBarEntry(tab, FALSE);
  const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>();
  // The tab itself is already added; only the side-bar setup depends on a secondary view and on
  // the frame having side bars.
  if (!transport || !bars) return;
  bars->SetSideBarValue(1, 1);
  bars->SetSideBarWidth(1, kPlayerLeftBarWidth);
  bars->SetSideBarWidth(2, kPlayerRightBarWidth);
  bars->SetSideBarValue(0, 2);
  bars->ToggleSideBar(1);
  bars->ToggleSideBar(2);
}

CTabbedWindow* CTabManager::GetTab(int index) const {
  // With three tabs, 2 gives the last one, and -1 and 3 give null. The methods that forward to a
  // tab rely on this null to ignore an unknown index.
  if (index < 0 || index >= static_cast<int>(m_tabs.size())) return nullptr;
  return m_tabs[static_cast<std::size_t>(index)].get();
}

void CTabManager::SelectTab(int index) {
  m_lastSelected = index;
  if (const com::ComPtr<IWMTabBar> tabBar = FramePart<IWMTabBar>()) tabBar->SelectTab(index);
}

// An unknown index changes nothing. All tabs are hidden before the chosen one is shown, so
// VisibleTab, which takes the first visible tab, can't find the old one.
void CTabManager::ShowTab(int index) {
  CTabbedWindow* tab = GetTab(index);
  if (!tab) return;
  m_lastSelected = index;
  for (const auto& other : m_tabs) other->Show(false);
  if (const com::ComPtr<IWMHostBar> hostBar = FramePart<IWMHostBar>()) {
    // The height is set before the bar appears. Tabs without a secondary view leave it alone, as
    // their bar is hidden.
    if (tab->HasSecondaryView()) hostBar->SetHostBarHeight(tab->HostBarHeight());
    hostBar->ShowHostBar(tab->HasSecondaryView() ? TRUE : FALSE);
  }
  if (const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>()) {
    // The side bars belong to the player's page.
    const BOOL sideBars = tab->OwnsPlayer() && tab->HasSecondaryView() ? TRUE : FALSE;
    bars->ShowSideBar(sideBars, 1);
    bars->ShowSideBar(sideBars, 2);
  }
  tab->Show(true);
  // Both updates come last: the buttons read the side bars as just set, and the status is taken
  // from the tab that is now visible.
  UpdateSideBarButtons();
  UpdateStatus();
  m_host.HideHistoryList();
}

CTabbedWindow* CTabManager::VisibleTab() const {
  for (const auto& tab : m_tabs)
    if (tab->IsVisible()) return tab.get();
  return nullptr;
}

int CTabManager::GetActiveTabIndex() const {
  const CTabbedWindow* visible = VisibleTab();
  // While no tab is visible, the last index asked for stands in; it is 0 until something is
  // selected.
  return visible ? visible->Index() : m_lastSelected;
}

void CTabManager::UpdateStatus() {
  if (const CTabbedWindow* visible = VisibleTab())
    m_host.ShowTabStatus(visible->GetSecureLockState(), visible->Progress(), visible->ProgressMax());
}

void CTabManager::SetPlayerLockState(int state) {
  // The player keeps its new state even while hidden. UpdateStatus then sends the visible tab's
  // values, so another tab's lock display isn't replaced by the player's.
  if (CTabbedWindow* player = PlayerTab()) player->SetSecureLockState(state);
  UpdateStatus();
}

void CTabManager::SetLiveRefresh(int index, bool live) {
  if (CTabbedWindow* tab = GetTab(index)) tab->SetLiveRefresh(live);
}

void CTabManager::CallScript(int index, const std::string& function, const std::vector<std::string>& arguments) {
  if (CTabbedWindow* tab = GetTab(index)) tab->CallScript(function, arguments);
}

void CTabManager::PostToPrimary(int index, unsigned message) {
  if (CTabbedWindow* tab = GetTab(index)) tab->PostToPrimary(message);
}

bool CTabManager::ArePlayControlsShown() const {
  const CTabbedWindow* player = PlayerTab();
  return player && player->ArePlayControlsShown();
}

void CTabManager::ShowPlayControls(bool show) {
  if (CTabbedWindow* player = PlayerTab()) player->ShowPlayControls(show);
}

HRESULT CTabManager::Save(IStorage* storage) {
  TabManagerState state;
  // Taken from the visible tab first, so a selection that hasn't led to a shown tab isn't saved
  // while another is visible.
  state.activeTab = GetActiveTabIndex();
  if (const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>()) {
    bars->GetSideBarState(1, &state.leftSideBar);
    bars->GetSideBarState(2, &state.rightSideBar);
  }
  state.playControls = ArePlayControlsShown() ? 1 : 0;
  return WriteTabManagerState(storage, state);
}

// The tabs must have been added before this runs, because ShowPlayControls does nothing without a
// player tab. If no state can be read, the present layout stays.
void CTabManager::Load(IStorage* storage) {
  const std::optional<TabManagerState> state = ReadTabManagerState(storage);
  if (!state) return;
  // Tab 0 is shown from the start.
  if (state->activeTab != 0) SelectTab(state->activeTab);
  // State of version 1 or lower restores the active tab alone; from 2 on the side bars and play
  // controls follow.
  if (state->version <= 1) return;
  if (const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>()) {
    bars->SetSideBarWidth(1, state->leftSideBar);
    bars->SetSideBarWidth(2, state->rightSideBar);
  }
  ShowPlayControls(state->playControls != 0);
}

void CTabManager::NavigateTab(int index, const std::string& url) {
  if (CTabbedWindow* tab = GetTab(index)) {
    // The player's address goes through the host's loading page, any other tab's straight to its
    // primary view.
    if (tab->OwnsPlayer())
      m_host.NavigateViaLoadingPage(url);
    else
      tab->NavigatePrimary(url);
  }
  SelectTab(index);
}

void CTabManager::ActivatePlayerTab() {
  // Skipped when the player is already visible, so the tab bar gets no needless selection.
  if (CTabbedWindow* player = PlayerTab(); player && !player->IsVisible()) SelectTab(player->Index());
}

void CTabManager::SetHostBarHeight(int height) {
  if (const com::ComPtr<IWMHostBar> hostBar = FramePart<IWMHostBar>()) hostBar->SetHostBarHeight(height);
}

void CTabManager::PostConnectionState(bool online) {
  // Hidden tabs get the message too; each view decides for itself in event() whether to load
  // anything.
  for (const auto& tab : m_tabs) tab->PostToViews(online ? kWmTabOnline : kWmTabOffline);
}

// The first tab that owns the player counts. Until one is added this is null, and the player
// methods here do nothing.
CTabbedWindow* CTabManager::PlayerTab() const {
  for (const auto& tab : m_tabs)
    if (tab->OwnsPlayer()) return tab.get();
  return nullptr;
}

void CTabManager::SetPageButtons(int flags) {
  if (CTabbedWindow* player = PlayerTab()) player->SetPageButtons(flags);
}

void CTabManager::UpdateSideBarButtons() {
  CTabbedWindow* player = PlayerTab();
  const com::ComPtr<IWMSideBars> bars = FramePart<IWMSideBars>();
  if (!player || !bars) return;
  for (int side : {1, 2}) {
    BOOL expanded = FALSE;
    // If the query fails, that side's button keeps its state instead of being shown as collapsed.
    if (SUCCEEDED(bars->IsSideBarExpanded(&expanded, side))) player->SetSideBarButton(expanded != FALSE, side);
  }
}

} // namespace pages
