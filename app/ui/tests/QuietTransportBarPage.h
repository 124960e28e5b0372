#pragma once
// A transport-bar page for tests that does nothing: every call succeeds and changes nothing. A
// test's page derives from it and answers the calls it watches, and its size.

#include "app/ui/TransportBarInterfaces.h"
#include "platform/com/ComObject.h"

namespace app::testing {

class QuietTransportBarPage : public com::ComObject<IPropertyPage, ITransportBarPage> {
 public:
  HRESULT SetPageSite(IPropertyPageSite*) override { return S_OK; }
  HRESULT Activate(HWND, const RECT*, BOOL) override { return S_OK; }
  HRESULT Deactivate() override { return S_OK; }
  HRESULT GetPageInfo(PROPPAGEINFO*) override { return E_NOTIMPL; }
  HRESULT SetObjects(ULONG, IUnknown**) override { return S_OK; }
  HRESULT Show(UINT) override { return S_OK; }
  HRESULT Move(const RECT*) override { return S_OK; }
  HRESULT IsPageDirty() override { return S_FALSE; }
  HRESULT Apply() override { return S_OK; }
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
  HRESULT OnFloat() override { return S_OK; }
  HRESULT OnDock(DWORD) override { return S_OK; }
  HRESULT SetState(DWORD) override { return S_OK; }
  HRESULT SetActiveFrame(HWND) override { return S_OK; }
};

} // namespace app::testing
