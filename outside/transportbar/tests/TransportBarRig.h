#pragma once
// The transport-bar tests' classes in process: the least control and its page registered under
// their class ids for the test's lifetime, and a recording control that lists the same page.

#include "app/ui/TransportBarInterfaces.h"
#include "app/ui/tests/QuietTransportBarPage.h"
#include "outside/transportbar/CTransportBarControl.h"
#include "outside/transportbar/CTransportBarPage.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <vector>

namespace transportbar::testing {

/// A control that keeps every request it is sent.
inline constexpr CLSID CLSID_RecordingControl = com::GuidLiteral("{5C0E7A4F-2B9D-4F63-A1E8-3D27B96C4F10}");

class RecordingControl final : public com::ComObject<ITransportBarControl> {
 public:
  static inline std::vector<TransportBarRequest> requests;
  HRESULT Connect(IUnknown*) override { return S_OK; }
  HRESULT Disconnect() override { return S_OK; }
  HRESULT Notify(const TransportBarRequest* request) override {
    requests.push_back(*request);
    return S_OK;
  }
};

/// A page that keeps the states it is set to, and a control that names it.
inline constexpr CLSID CLSID_StatePage = com::GuidLiteral("{5C0E7A4E-2B9D-4F63-A1E8-3D27B96C4F10}");
inline constexpr CLSID CLSID_StateControl = com::GuidLiteral("{5C0E7A4D-2B9D-4F63-A1E8-3D27B96C4F10}");

class StatePage final : public app::testing::QuietTransportBarPage {
 public:
  static inline std::vector<DWORD> states;
  HRESULT GetSize(DWORD, SIZE* size) override {
    *size = SIZE{40, 20};
    return S_OK;
  }
  HRESULT SetState(DWORD state) override {
    states.push_back(state);
    return S_OK;
  }
};

class StateControl final : public com::ComObject<ITransportBarControl, ISpecifyPropertyPages> {
 public:
  HRESULT Connect(IUnknown*) override { return S_OK; }
  HRESULT Disconnect() override { return S_OK; }
  HRESULT Notify(const TransportBarRequest*) override { return S_OK; }
  HRESULT GetPages(CAUUID* pages) override { return ListOnePage(pages, CLSID_StatePage); }
};

/// The classes registered in process while it lives.
class InProcessClasses {
 public:
  InProcessClasses() {
    Register(CLSID_TransportBarControl, &com::CreateInstanceOf<CTransportBarControl>);
    Register(CLSID_TransportBarPage, &com::CreateInstanceOf<CTransportBarPage>);
    Register(CLSID_RecordingControl, &com::CreateInstanceOf<RecordingControl>);
    Register(CLSID_StatePage, &com::CreateInstanceOf<StatePage>);
    Register(CLSID_StateControl, &com::CreateInstanceOf<StateControl>);
  }
  ~InProcessClasses() {
    for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
  }
  InProcessClasses(const InProcessClasses&) = delete;
  InProcessClasses& operator=(const InProcessClasses&) = delete;

 private:
  void Register(const CLSID& clsid, com::Creator create) {
    com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(create).Get());
    DWORD cookie = 0;
    if (SUCCEEDED(CoRegisterClassObject(clsid, factory.Get(), CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie)))
      m_cookies.push_back(cookie);
  }
  std::vector<DWORD> m_cookies;
};

} // namespace transportbar::testing
