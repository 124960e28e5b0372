#pragma once
// A property page for tests that does nothing: every call succeeds and changes nothing, it
// gives no page information or help and uses no keys. A test's page derives from it with the
// page interfaces of its host (`Extensions`) and answers the calls it watches.

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

namespace qtwindow::testing {

template <class... Extensions>
class QuietPropertyPage : public com::ComObject<IPropertyPage, Extensions...> {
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
};

} // namespace qtwindow::testing
