#include "outside/transportbar/CTransportBarPage.h"

#include "outside/transportbar/TransportBarPanel.h"

namespace transportbar {

namespace {

QRect RectOf(const RECT& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

CTransportBarPage::~CTransportBarPage() {
  delete m_panel.data();
  Forget();
}

void CTransportBarPage::Forget() {
  if (m_control) m_control->SetSink(nullptr);
  m_control.Reset();
}

HRESULT CTransportBarPage::SetPageSite(IPropertyPageSite*) { return S_OK; }

HRESULT CTransportBarPage::Activate(HWND parent, const RECT* rect, BOOL) {
  auto* parentWidget = reinterpret_cast<QWidget*>(parent);
  if (m_panel || !parentWidget || !m_control) return E_UNEXPECTED;
  if (!rect) return E_POINTER;
  com::ComPtr<CTransportBarControl> control = m_control;
  m_panel = new TransportBarPanel([control] { return control->Host(); }, parentWidget);
  // An empty rectangle asks for the panel's own size.
  if (rect->right > rect->left && rect->bottom > rect->top) m_panel->setGeometry(RectOf(*rect));
  else m_panel->adjustSize();
  m_control->SetSink(this);
  return S_OK;
}

HRESULT CTransportBarPage::Deactivate() {
  if (!m_panel) return E_UNEXPECTED;
  delete m_panel.data();
  if (m_control) m_control->SetSink(nullptr);
  return S_OK;
}

HRESULT CTransportBarPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  *info = PROPPAGEINFO{};
  info->cb = sizeof(PROPPAGEINFO);
  SIZE size;
  GetSize(LM_HORZDOCK, &size);
  info->size = size;
  return S_OK;
}

HRESULT CTransportBarPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count == 0) {
    Forget();
    return S_OK;
  }
  if (count != 1) return E_UNEXPECTED;
  if (!objects || !objects[0]) return E_POINTER;
  // The page shows only the control of its own module.
  com::ComPtr<ITransportBarControl> control;
  if (FAILED(objects[0]->QueryInterface(IID_ITransportBarControl, control.PutVoid())))
    return E_NOINTERFACE;
  auto* own = dynamic_cast<CTransportBarControl*>(control.Get());
  if (!own) return E_NOINTERFACE;
  Forget();
  m_control = com::ComPtr<CTransportBarControl>(own);
  if (m_panel) m_control->SetSink(this);
  return S_OK;
}

HRESULT CTransportBarPage::Show(UINT command) {
  if (!m_panel) return E_UNEXPECTED;
  m_panel->setVisible(command != SW_HIDE);
  return S_OK;
}

HRESULT CTransportBarPage::Move(const RECT* rect) {
  if (!m_panel) return E_UNEXPECTED;
  if (!rect) return E_POINTER;
  m_panel->setGeometry(RectOf(*rect));
  return S_OK;
}

HRESULT CTransportBarPage::IsPageDirty() { return S_FALSE; }
HRESULT CTransportBarPage::Apply() { return S_OK; }
HRESULT CTransportBarPage::Help(LPCOLESTR) { return E_NOTIMPL; }
HRESULT CTransportBarPage::TranslateAccelerator(MSG*) { return S_FALSE; }

HRESULT CTransportBarPage::OnFloat() {
  if (m_panel) m_panel->SetHorizontal(true);
  return S_OK;
}

HRESULT CTransportBarPage::OnDock(DWORD barStyle) {
  if (m_panel) m_panel->SetHorizontal(!(barStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)));
  return S_OK;
}

HRESULT CTransportBarPage::GetSize(DWORD mode, SIZE* size) {
  if (!size) return E_POINTER;
  *size = SIZE{};
  if (!m_panel) return S_OK;
  const QSize hint = m_panel->SizeFor(!(mode & LM_VERTDOCK));
  *size = SIZE{hint.width(), hint.height()};
  return S_OK;
}

HRESULT CTransportBarPage::SetState(DWORD) { return S_OK; }
HRESULT CTransportBarPage::SetActiveFrame(HWND) { return S_OK; }

void CTransportBarPage::OnRequest(const TransportBarRequest& request) {
  if (m_panel) m_panel->Refresh(request);
}

} // namespace transportbar
