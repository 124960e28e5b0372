#include "content/windows/ui/WindowObjects.h"

#include "content/windows/ui/CPanewardOb.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/qtwindow/WindowHandle.h"


namespace windows {

std::string TextOf(BSTR text) { return text ? com::ToUtf8(std::wstring_view(text, SysStringLen(text))) : std::string(); }

LPOLESTR TaskText(const std::string& text) { return com::TaskMemString(com::FromUtf8(text)); }

namespace {

void PutRect(WMWindowInfo* info, const QRect& r) {
  info->left = r.left();
  info->top = r.top();
  info->right = r.left() + r.width();
  info->bottom = r.top() + r.height();
}

HRESULT Handle(QWidget* widget, HWND* out) {
  if (!out) return E_POINTER;
  *out = widget ? qtwindow::HandleOf(widget) : nullptr;
  return widget ? S_OK : E_FAIL;
}

} // namespace

// ---- main frame -----------------------------------------------------------------------------

CMainFrameOb::CMainFrameOb(CPanewardOb* manager, CWMMainFrame* frame) : m_manager(manager), m_frame(frame) {}

CMainFrameOb::~CMainFrameOb() { delete m_frame.data(); }

HRESULT CMainFrameOb::GetWindowHandle(HWND* window) {
  return Handle(m_frame && m_frame->InnerFrame() ? m_frame->InnerFrame()->View() : nullptr, window);
}
HRESULT CMainFrameOb::GetFrameHandle(HWND* window) { return Handle(m_frame.data(), window); }

HRESULT CMainFrameOb::SetSizeLimits(int maxHeight, int minHeight, int maxWidth, int minWidth) {
  if (!m_frame) return E_FAIL;
  m_frame->SetSizeLimits({maxHeight, minHeight, maxWidth, minWidth});
  return S_OK;
}

HRESULT CMainFrameOb::GetWindowInfo(WMWindowInfo* info) {
  if (!info) return E_FAIL;
  info->kind = 1;
  info->placement = 0;
  if (!m_frame) {
    info->showState = 0;
    return S_OK;
  }
  PutRect(info, m_frame->isMaximized() || m_frame->isMinimized() ? m_frame->normalGeometry() : m_frame->geometry());
  info->showState = m_frame->isMaximized() ? 5 : m_frame->isMinimized() ? 1 : 0;
  return S_OK;
}

HRESULT CMainFrameOb::SetClientSize(int, int) { return E_FAIL; }

HRESULT CMainFrameOb::SetShowState(int state) {
  if (!m_frame) return E_FAIL;
  if (state == 3) m_frame->hide();
  else if (state == 4) {
    m_frame->show();
    m_frame->update();
  } else {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CMainFrameOb::SetWindowInfo(WMWindowInfo* info) {
  if (!info) return E_FAIL;
  if (!m_frame) return E_FAIL;
  const bool visible = m_frame->isVisible();
  m_frame->setGeometry(QRect(info->left, info->top, info->right - info->left, info->bottom - info->top));
  if (info->showState == 5) m_frame->showMaximized();
  else if (info->showState == 1) m_frame->showMinimized();
  else if (visible) m_frame->showNormal();
  else m_frame->hide();
  m_frame->UpdateMaximizeButtons();
  return S_OK;
}

HRESULT CMainFrameOb::SetTitle(BSTR title) {
  if (!title) return E_FAIL;
  if (m_frame) m_frame->setWindowTitle(QString::fromStdString(TextOf(title)));
  return S_OK;
}

HRESULT CMainFrameOb::SetCloseLock(long) { return E_NOTIMPL; }

HRESULT CMainFrameOb::AddMenu(WMMenuItem* item, int position) {
  if (!item || !m_frame) return E_FAIL;
  m_frame->MenuBar()->AddMenu(TextOf(item->text), item->id, position);
  return S_OK;
}
HRESULT CMainFrameOb::RemoveMenu(int key, int by) {
  return m_frame && m_frame->MenuBar()->RemoveMenu(key, by) ? S_OK : E_FAIL;
}
HRESULT CMainFrameOb::SetMenuText(BSTR text, int key, int by) {
  return m_frame && m_frame->MenuBar()->SetMenuText(TextOf(text), key, by) ? S_OK : E_FAIL;
}
HRESULT CMainFrameOb::SetMenuState(int state, int key, int by) {
  return m_frame && m_frame->MenuBar()->SetMenuState(state, key, by) ? S_OK : E_FAIL;
}
HRESULT CMainFrameOb::GetMenuCount(int* count) {
  if (!count || !m_frame) return E_FAIL;
  *count = m_frame->MenuBar()->Count();
  return S_OK;
}
HRESULT CMainFrameOb::TrackMenu(HMENU menu, int id) {
  if (m_frame) m_frame->MenuBar()->TrackMenu(menu, id);
  return S_OK;
}

HRESULT CMainFrameOb::SetBusy(int percent) {
  if (m_frame) m_frame->StatusBar()->Busy()->SetBusy(percent);
  return S_OK;
}
HRESULT CMainFrameOb::SetStatus(int indicator, BOOL on, BSTR text) {
  if (m_frame) m_frame->StatusBar()->Panel()->SetStatus(indicator, on != 0, TextOf(text));
  return S_OK;
}

HRESULT CMainFrameOb::AddTab(WMTabItem* item, int position) {
  if (!item || !m_frame) return E_FAIL;
  m_frame->TabBar()->AddTab(TextOf(item->text), item->id, item->rightAligned != 0, position);
  return S_OK;
}
HRESULT CMainFrameOb::RemoveTab(int key, int by) { return m_frame && m_frame->TabBar()->RemoveMenu(key, by) ? S_OK : E_FAIL; }
HRESULT CMainFrameOb::SetTabState(int state, int key, int by) {
  return m_frame && m_frame->TabBar()->SetMenuState(state, key, by) ? S_OK : E_FAIL;
}
HRESULT CMainFrameOb::GetTabCount(int* count) {
  if (!count || !m_frame) return E_FAIL;
  *count = m_frame->TabBar()->Count();
  return S_OK;
}
HRESULT CMainFrameOb::SelectTab(int id) {
  if (m_frame) m_frame->TabBar()->SelectTab(id);
  return S_OK;
}

HRESULT CMainFrameOb::ShowHostBar(BOOL show) {
  if (!m_frame) return E_FAIL;
  m_frame->ShowHostBar(show != 0);
  return S_OK;
}
HRESULT CMainFrameOb::SetHostBarHeight(int height) {
  if (!m_frame) return E_FAIL;
  m_frame->SetHostBarHeight(height);
  return S_OK;
}
HRESULT CMainFrameOb::GetHostBarWindow(HWND* window) {
  if (!window) return E_POINTER;
  return Handle(m_frame ? m_frame->HostBar() : nullptr, window);
}

HRESULT CMainFrameOb::ShowSideBar(BOOL show, int side) {
  CSideBar* bar = m_frame ? m_frame->SideBar(side) : nullptr;
  if (!bar) return E_FAIL;
  bar->SetShown(show != 0);
  return S_OK;
}
HRESULT CMainFrameOb::GetSideBarState(int side, int* width) {
  if (!width) return E_POINTER;
  CSideBar* bar = m_frame ? m_frame->SideBar(side) : nullptr;
  if (!bar) return E_FAIL;
  *width = bar->Width();
  return S_OK;
}
HRESULT CMainFrameOb::SetSideBarWidth(int side, int width) {
  CSideBar* bar = m_frame ? m_frame->SideBar(side) : nullptr;
  if (!bar) return E_FAIL;
  bar->SetWidth(width);
  return S_OK;
}
HRESULT CMainFrameOb::GetSideBarWindow(HWND* window, int side) {
  if (!window) return E_POINTER;
  return Handle(m_frame ? m_frame->SideBar(side) : nullptr, window);
}
HRESULT CMainFrameOb::SetSideBarValue(int value, int side) {
  CSideBar* bar = m_frame ? m_frame->SideBar(side) : nullptr;
  if (!bar) return E_FAIL;
  bar->SetFill(value == 1);
  return S_OK;
}
HRESULT CMainFrameOb::ToggleSideBar(int side) {
  if (CSideBar* bar = m_frame ? m_frame->SideBar(side) : nullptr) bar->Toggle();
  return S_OK;
}
HRESULT CMainFrameOb::IsSideBarExpanded(BOOL* expanded, int side) {
  if (!expanded) return E_POINTER;
  CSideBar* bar = m_frame ? m_frame->SideBar(side) : nullptr;
  if (!bar) return E_FAIL;
  *expanded = bar->Collapsed() ? FALSE : TRUE;
  return S_OK;
}

// ---- tool window ----------------------------------------------------------------------------

CToolWindowOb::CToolWindowOb(CPanewardOb* manager, CToolWnd* window, const WMWindowInfo& info)
    : m_manager(manager), m_window(window), m_sizes(info) {}

CToolWindowOb::~CToolWindowOb() {
  if (CToolWnd* window = m_window.data()) {
    window->onDestroyed = nullptr;
    delete window;
  }
  m_manager->ForgetWindow(this);
}

HRESULT CToolWindowOb::GetWindowHandle(HWND* window) { return Handle(m_window ? m_window->Content() : nullptr, window); }
HRESULT CToolWindowOb::GetFrameHandle(HWND* window) { return Handle(m_window.data(), window); }

HRESULT CToolWindowOb::SetSizeLimits(int maxHeight, int minHeight, int maxWidth, int minWidth) {
  if (m_window) m_window->SetLimits({maxHeight, minHeight, maxWidth, minWidth});
  return S_OK;
}

HRESULT CToolWindowOb::GetWindowInfo(WMWindowInfo* info) {
  if (!info) return E_FAIL;
  CToolWnd* w = m_window.data();
  info->kind = 2;
  info->placement = 0;
  info->createHidden = 1;
  info->horzDockWidth = m_sizes.horzDockWidth;
  info->horzDockHeight = m_sizes.horzDockHeight;
  info->vertDockWidth = m_sizes.vertDockWidth;
  info->vertDockHeight = m_sizes.vertDockHeight;
  info->floatWidth = m_sizes.floatWidth;
  info->floatHeight = m_sizes.floatHeight;
  if (!w) {
    PutRect(info, m_saved);
    info->title = nullptr;
    return S_OK;
  }
  info->controlId = w->ControlId();
  info->title = TaskText(w->Title());
  PutRect(info, w->isFloating() ? w->geometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
  info->rolledUp = w->RolledUp() ? 1 : 0;
  const QRect expanded = w->ExpandedRect();
  info->expandedLeft = expanded.left();
  info->expandedTop = expanded.top();
  info->expandedRight = expanded.left() + expanded.width();
  info->expandedBottom = expanded.top() + expanded.height();
  info->dockingDisabled = w->Pinned() ? 1 : 0;
  info->showState = w->RolledUp() ? 1 : w->FrameMaximized() ? 5 : 4;
  return S_OK;
}

HRESULT CToolWindowOb::SetClientSize(int cx, int cy) {
  if (!m_window || !m_window->isFloating()) return E_FAIL;
  m_window->SetClientSize(cx, cy);
  return S_OK;
}

HRESULT CToolWindowOb::SetShowState(int state) {
  CToolWnd* w = m_window.data();
  if (!w || !w->isFloating()) return E_FAIL;
  switch (state) {
    case 1: w->RollUp(true); break;
    case 2: w->Unroll(true); break;
    case 3: w->hide(); break;
    case 4: w->show(); break;
    default: break;
  }
  return S_OK;
}

HRESULT CToolWindowOb::SetWindowInfo(WMWindowInfo* info) { return info ? E_NOTIMPL : E_FAIL; }

HRESULT CToolWindowOb::SetTitle(BSTR title) {
  if (!title) return E_FAIL;
  if (m_window) m_window->SetTitle(TextOf(title));
  return S_OK;
}

HRESULT CToolWindowOb::SetCloseLock(long lock) {
  if (m_window) m_window->SetCloseLock(lock);
  return S_OK;
}

std::string CToolWindowOb::MenuTitle() const { return m_window ? m_window->Title() : std::string(); }

bool CToolWindowOb::InWindowMenu() const { return m_window && m_window->isFloating(); }

void CToolWindowOb::Activate() {
  CToolWnd* tool = m_window.data();
  if (!tool) return;
  if (tool->RolledUp()) tool->Unroll(false);
  tool->show();
  tool->raise();
  tool->activateWindow();
}

// ---- side-bar pane --------------------------------------------------------------------------

CSidePaneOb::CSidePaneOb(CPanewardOb* manager, CWMSidePane* pane) : m_manager(manager), m_pane(pane) {}

CSidePaneOb::~CSidePaneOb() {
  if (CWMSidePane* pane = m_pane.data()) {
    pane->onDestroyed = nullptr;
    delete pane;
  }
  m_manager->ForgetWindow(this);
}

HRESULT CSidePaneOb::GetWindowHandle(HWND* window) { return Handle(m_pane ? m_pane->Content() : nullptr, window); }
HRESULT CSidePaneOb::GetFrameHandle(HWND* window) { return Handle(m_pane.data(), window); }

HRESULT CSidePaneOb::GetWindowInfo(WMWindowInfo* info) {
  if (!info) return E_FAIL;
  info->kind = 2;
  info->createHidden = 1;
  CWMSidePane* pane = m_pane.data();
  if (!pane) {
    PutRect(info, m_saved);
    info->placement = m_savedSide;
    info->title = nullptr;
    return S_OK;
  }
  PutRect(info, QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()));
  info->placement = pane->Side();
  info->title = TaskText(pane->Title());
  info->rolledUp = pane->RolledUp() ? 1 : 0;
  return S_OK;
}

HRESULT CSidePaneOb::SetClientSize(int, int cy) {
  if (!m_pane) return E_FAIL;
  m_pane->SetClientHeight(cy);
  return S_OK;
}

HRESULT CSidePaneOb::SetShowState(int state) {
  if (!m_pane) return E_FAIL;
  if (state == 1) m_pane->RollUp();
  else if (state == 2) m_pane->Unroll();
  else return E_NOTIMPL;
  return S_OK;
}

HRESULT CSidePaneOb::SetTitle(BSTR title) {
  if (!title) return E_FAIL;
  if (m_pane) m_pane->SetTitle(TextOf(title));
  return S_OK;
}

void CSidePaneOb::Activate() {
  if (m_pane && m_pane->RolledUp()) m_pane->Unroll();
}

CDropDownMenuOb::CDropDownMenuOb(CPanewardOb* manager, CWMDropDownMenu* menu)
    : m_manager(manager), m_menu(menu) {}

CDropDownMenuOb::~CDropDownMenuOb() { delete m_menu.data(); }

HRESULT CDropDownMenuOb::AddItem(int id, int state, BSTR text, BOOL redraw, BOOL scrollToEnd) {
  if (!m_menu) return E_FAIL;
  m_menu->AddItem(id, state, TextOf(text), redraw != 0, scrollToEnd != 0);
  return S_OK;
}

HRESULT CDropDownMenuOb::SetItemState(int id, int state) {
  if (!m_menu) return E_FAIL;
  m_menu->SetItemState(id, state);
  return S_OK;
}

HRESULT CDropDownMenuOb::Show(BOOL show) {
  if (!m_menu) return E_FAIL;
  m_menu->ShowMenu(show != 0);
  return S_OK;
}

HRESULT CDropDownMenuOb::IsVisible(BOOL* visible) {
  if (!visible) return E_POINTER;
  *visible = m_menu && m_menu->isVisible() ? TRUE : FALSE;
  return S_OK;
}

HRESULT CDropDownMenuOb::RemoveAllItems() {
  if (!m_menu) return E_FAIL;
  m_menu->RemoveAllItems();
  return S_OK;
}

} // namespace windows
