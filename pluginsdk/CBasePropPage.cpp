// CBasePropPage: the page object and its IPropertyPage methods.
#include "pluginsdk/CBasePropPage.h"

#include "platform/com/Border.h"
#include "pluginsdk/CBaseView.h"
#include "pluginsdk/internal/PageFrame.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyleHints>

namespace pluginsdk {

namespace {

constexpr SIZE kDefaultPageSize{632, 400};
constexpr DWORD kHelpContext = 3;

QRect RectOf(const RECT& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

int GetMouseWheelScrollLines() { return QGuiApplication::styleHints()->wheelScrollLines(); }

CBasePropPage::CBasePropPage() = default;

CBasePropPage::~CBasePropPage() {
  delete m_frame.data();
  if (m_docAccess) m_docAccess->Release();
  if (m_site) m_site->Release();
}

ViewClass CBasePropPage::GetViewClass() { return nullptr; }

QWidget* CBasePropPage::GetWindow() const { return m_frame.data(); }

CBaseView* CBasePropPage::GetActiveView() const {
  return m_frame ? static_cast<internal::PageFrame*>(m_frame.data())->View() : nullptr;
}

QScrollBar* CBasePropPage::GetScrollBar(int bar) const {
  return m_frame ? static_cast<internal::PageFrame*>(m_frame.data())->Bar(bar) : nullptr;
}

bool CBasePropPage::QueryDocAccess(IBaseDocAccess** access) const {
  if (!access) return false;
  *access = nullptr;
  if (!m_docAccess) return false;
  return SUCCEEDED(m_docAccess->QueryInterface(IBaseDocAccess::kIid,
                                               reinterpret_cast<void**>(access)));
}

HRESULT CBasePropPage::SetPageSite(IPropertyPageSite* site) {
  if (!site) {
    if (!m_site) return E_UNEXPECTED;
    m_site->Release();
    m_site = nullptr;
    return S_OK;
  }
  if (m_site) return E_UNEXPECTED;
  site->AddRef();
  m_site = site;
  return S_OK;
}

HRESULT CBasePropPage::Activate(HWND parent, const RECT* rect, BOOL) {
  if (m_frame) return E_UNEXPECTED;
  if (!rect) return E_POINTER;
  auto* parentWidget = reinterpret_cast<QWidget*>(parent);
  if (!parentWidget) return E_UNEXPECTED;
  const HRESULT hr = com::CallAtBorder([&] {
    auto* frame = new internal::PageFrame(*this, parentWidget);
    m_frame = frame;
    frame->setGeometry(RectOf(*rect));
    if (ViewClass create = GetViewClass()) frame->SetView(create(frame));
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (IsScrollingEnabled())
      SetScrollSizes(width, height, width, height, true);
    else
      OnFrameResized();
    if (CBaseView* view = frame->View()) view->show();
    frame->show();
  });
  // A view that could not be made leaves no half-built window behind.
  if (FAILED(hr)) delete m_frame.data();
  return hr;
}

HRESULT CBasePropPage::Deactivate() {
  if (!m_frame) return E_UNEXPECTED;
  delete m_frame.data();
  return S_OK;
}

HRESULT CBasePropPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  *info = PROPPAGEINFO{};
  info->cb = sizeof(PROPPAGEINFO);
  info->size = m_frame ? SIZE{m_frame->width(), m_frame->height()} : kDefaultPageSize;
  info->dwHelpContext = kHelpContext;
  return S_OK;
}

HRESULT CBasePropPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    if (m_docAccess) m_docAccess->Release();
    m_docAccess = nullptr;
    return S_OK;
  }
  if (count != 1) return E_UNEXPECTED;
  if (!objects || !objects[0]) return E_POINTER;
  IBaseDocAccess* access = nullptr;
  if (FAILED(objects[0]->QueryInterface(IBaseDocAccess::kIid, reinterpret_cast<void**>(&access))) ||
      !access)
    return E_NOINTERFACE;
  if (m_docAccess) m_docAccess->Release();
  m_docAccess = access;
  return S_OK;
}

HRESULT CBasePropPage::Show(UINT command) {
  if (!m_frame) return E_UNEXPECTED;
  if (command != SW_SHOW && command != SW_SHOWNORMAL && command != SW_HIDE) return E_INVALIDARG;
  m_frame->setVisible(command != SW_HIDE);
  return S_OK;
}

HRESULT CBasePropPage::Move(const RECT* rect) {
  if (!m_frame) return E_UNEXPECTED;
  if (!rect) return E_POINTER;
  m_frame->setGeometry(RectOf(*rect));
  // A hidden frame gets its resize event only when shown; the layout must follow at once.
  if (IsScrollingEnabled())
    UpdateScrollBars();
  else
    OnFrameResized();
  return S_OK;
}

HRESULT CBasePropPage::IsPageDirty() { return S_FALSE; }

HRESULT CBasePropPage::Apply() { return S_OK; }

HRESULT CBasePropPage::Help(LPCOLESTR) { return E_UNEXPECTED; }

HRESULT CBasePropPage::TranslateAccelerator(MSG*) { return m_frame ? E_NOTIMPL : E_UNEXPECTED; }

} // namespace pluginsdk
