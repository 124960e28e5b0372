#pragma once
// A page site for tests that asks nothing of its page: it takes every status change, gives no
// locale or page container and handles no keys.

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

namespace qtwindow::testing {

class QuietPageSite final : public com::ComObject<IPropertyPageSite> {
 public:
  HRESULT OnStatusChange(DWORD) override { return S_OK; }
  HRESULT GetLocaleID(LCID*) override { return E_NOTIMPL; }
  HRESULT GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
};

} // namespace qtwindow::testing
