#pragma once
// A transport-bar page for tests that does nothing: every call succeeds and changes nothing. A
// test's page derives from it and answers the calls it watches, and its size.

#include "app/ui/TransportBarInterfaces.h"
#include "platform/qtwindow/tests/QuietPropertyPage.h"

namespace app::testing {

class QuietTransportBarPage : public qtwindow::testing::QuietPropertyPage<ITransportBarPage> {
 public:
  HRESULT OnFloat() override { return S_OK; }
  HRESULT OnDock(DWORD) override { return S_OK; }
  HRESULT SetState(DWORD) override { return S_OK; }
  HRESULT SetActiveFrame(HWND) override { return S_OK; }
};

} // namespace app::testing
