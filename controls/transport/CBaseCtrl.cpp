/*
 * Passes size changes of the control on to its panel frame and answers the page's scripting-safety
 * interface. The safety object is a member of the control: once a controlling object is set, its
 * queries and reference calls go there, and until then it serves only itself.
 */
#include "controls/transport/CBaseCtrl.h"

#include "controls/host/ControlSafety.h"

#include <QResizeEvent>

namespace transport {

CBaseCtrl::CBaseCtrl(QWidget* parent) : QWidget(parent) {}

CBaseCtrl::~CBaseCtrl() = default;

HRESULT CBaseCtrl::GetClassID(CLSID*) { return E_FAIL; }

void CBaseCtrl::resizeEvent(QResizeEvent* event) {
  // The guarded pointer is null before a panel exists and again once the frame is destroyed, so a
  // resize then does nothing.
  if (m_pFrame) m_pFrame->ResizeFrame(event->size().width(), event->size().height());
}

HRESULT CBaseCtrl::Safety::QueryInterface(REFIID iid, void** object) {
  if (m_outer) return m_outer->QueryInterface(iid, object);
  if (!object) return E_POINTER;
  if (iid != IID_IUnknown && iid != IID_IObjectSafety) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  *object = static_cast<IObjectSafety*>(this);
  return S_OK;
}

ULONG CBaseCtrl::Safety::AddRef() { return m_outer ? m_outer->AddRef() : 1; }

// The constant 1 never reaches zero, since a member object must not delete itself.
ULONG CBaseCtrl::Safety::Release() { return m_outer ? m_outer->Release() : 1; }

HRESULT CBaseCtrl::Safety::GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled) {
  // Both out values are always written, so a host never reads an uninitialised word.
  return pagehost::ReportSafetyOptions(m_enabled, supported, enabled);
}

HRESULT CBaseCtrl::Safety::SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) {
  m_enabled = pagehost::ChangedSafetyOptions(m_enabled, mask, enabled);
  return S_OK;
}

} // namespace transport
