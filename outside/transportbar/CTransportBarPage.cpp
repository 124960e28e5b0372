/*
 * Embeds a TransportBarPanel in the bar and ties it to one control. SetObjects must supply the
 * control before activation; activation makes the panel and sets the page as the control's sink,
 * so that a request then reaches the panel's Refresh. The control holds the page by plain pointer,
 * so deactivation, a change of control and destruction all clear it.
 */
#include "outside/transportbar/CTransportBarPage.h"

#include "outside/transportbar/TransportBarPanel.h"

namespace transportbar {

// The bar asks for no page site.
CTransportBarPage::CTransportBarPage() : PropertyPageBase(qtwindow::SiteRule::Ignore) {}

CTransportBarPage::~CTransportBarPage() {
  delete m_widget.data();
  Forget();
}

TransportBarPanel* CTransportBarPage::Panel() const {
  return static_cast<TransportBarPanel*>(m_widget.data());
}

void CTransportBarPage::Forget() {
  if (m_control) m_control->SetSink(nullptr);
  m_control.Reset();
}

HRESULT CTransportBarPage::CheckActivation(QWidget* parent, const RECT* rect) const {
  if (m_widget || !parent || !m_control) return E_UNEXPECTED;
  return rect ? S_OK : E_POINTER;
}

QWidget* CTransportBarPage::MakeWidget(QWidget* parent) {
  // The panel's callback holds its own reference to the control, so it stays usable after the page
  // lets go. Host() is asked at each use and gives null after Disconnect.
  com::ComPtr<CTransportBarControl> control = m_control;
  return new TransportBarPanel([control] { return control->Host(); }, parent);
}

void CTransportBarPage::Place(const RECT* rect) {
  if (rect->right > rect->left && rect->bottom > rect->top) PropertyPageBase::Place(rect);
  else m_widget->adjustSize();
}

void CTransportBarPage::OnActivated(const RECT*) { m_control->SetSink(this); }

HRESULT CTransportBarPage::Deactivate() {
  if (!m_widget) return E_UNEXPECTED;
  PropertyPageBase::Deactivate();
  if (m_control) m_control->SetSink(nullptr);
  return S_OK;
}

SIZE CTransportBarPage::PanelSize(DWORD mode) const {
  if (!m_widget) return SIZE{};
  // Any mode without LM_VERTDOCK is measured as a row.
  const QSize hint = Panel()->SizeFor(!(mode & LM_VERTDOCK));
  return SIZE{hint.width(), hint.height()};
}

qtwindow::PageDescription CTransportBarPage::Describe() const {
  qtwindow::PageDescription description;
  description.size = PanelSize(LM_HORZDOCK);
  return description;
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
  // Another class may offer the same interface, but Host and SetSink exist only on this one.
  auto* own = dynamic_cast<CTransportBarControl*>(control.Get());
  if (!own) return E_NOINTERFACE;
  // Done after all checks, so a rejected object leaves the current control connected.
  Forget();
  m_control = com::ComPtr<CTransportBarControl>(own);
  // OnActivated runs only at activation; a control exchanged while the panel is up must be hooked
  // here.
  if (m_widget) m_control->SetSink(this);
  return S_OK;
}

HRESULT CTransportBarPage::Move(const RECT* rect) { return MoveActive(rect); }

HRESULT CTransportBarPage::OnFloat() {
  if (m_widget) Panel()->SetHorizontal(true);
  return S_OK;
}

HRESULT CTransportBarPage::OnDock(DWORD barStyle) {
  if (m_widget) Panel()->SetHorizontal(!(barStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)));
  return S_OK;
}

HRESULT CTransportBarPage::GetSize(DWORD mode, SIZE* size) {
  if (!size) return E_POINTER;
  *size = PanelSize(mode);
  return S_OK;
}

HRESULT CTransportBarPage::SetState(DWORD) { return S_OK; }
HRESULT CTransportBarPage::SetActiveFrame(HWND) { return S_OK; }

void CTransportBarPage::OnRequest(const TransportBarRequest& request) {
  if (m_widget) Panel()->Refresh(request);
}

} // namespace transportbar
