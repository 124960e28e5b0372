#include "content/navcontrol/CPathpanePropPage.h"

#include "content/navcontrol/PaneLook.h"
#include "platform/com/TaskMemory.h"

#include <QLabel>


namespace navcontrol {
namespace {

constexpr wchar_t kTitle[] = L"General";
constexpr SIZE kPageSize{250, 62};

QRect RectOf(const RECT& rect) { return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top); }

} // namespace

CPathpanePropPage::~CPathpanePropPage() { delete m_window.data(); }

HRESULT CPathpanePropPage::SetPageSite(IPropertyPageSite* site) {
  m_site = com::ComPtr<IPropertyPageSite>(site);
  return S_OK;
}

HRESULT CPathpanePropPage::Activate(HWND parent, const RECT* rect, BOOL) {
  if (!parent || !rect) return E_POINTER;
  if (m_window) return E_UNEXPECTED;
  m_window = new QWidget(reinterpret_cast<QWidget*>(parent));
  m_window->setObjectName(QStringLiteral("200"));
  auto* placeholder = new QLabel(QStringLiteral("This control has no settings."), m_window);
  placeholder->setFont(PanePointFont(8.5));
  placeholder->move(10, 10);
  m_window->setGeometry(RectOf(*rect));
  m_window->show();
  return S_OK;
}

HRESULT CPathpanePropPage::Deactivate() {
  delete m_window.data();
  return S_OK;
}

HRESULT CPathpanePropPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  LPOLESTR title = com::TaskMemString(kTitle);
  if (!title) return E_OUTOFMEMORY;
  *info = PROPPAGEINFO{};
  info->cb = sizeof(PROPPAGEINFO);
  info->pszTitle = title;
  info->size = kPageSize;
  return S_OK;
}

HRESULT CPathpanePropPage::SetObjects(ULONG, IUnknown**) { return S_OK; }

HRESULT CPathpanePropPage::Show(UINT command) {
  if (!m_window) return E_UNEXPECTED;
  m_window->setVisible(command != SW_HIDE);
  return S_OK;
}

HRESULT CPathpanePropPage::Move(const RECT* rect) {
  if (!rect) return E_POINTER;
  if (!m_window) return E_UNEXPECTED;
  m_window->setGeometry(RectOf(*rect));
  return S_OK;
}

HRESULT CPathpanePropPage::IsPageDirty() { return S_FALSE; }
HRESULT CPathpanePropPage::Apply() { return S_OK; }
HRESULT CPathpanePropPage::Help(LPCOLESTR) { return E_NOTIMPL; }
HRESULT CPathpanePropPage::TranslateAccelerator(MSG*) { return S_FALSE; }

} // namespace navcontrol
