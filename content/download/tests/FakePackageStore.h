#pragma once
// A package store for the download manager's tests: GetGuids answers the test's strings.

#include "content/store/IPackageStore.h"
#include "platform/com/ComObject.h"

namespace download::testing {

/// A package store that answers GetGuids with the test's strings (null: a failed call).
inline const wchar_t* g_installation = L"{11111111-2222-3333-4444-555555555555}";
inline const wchar_t* g_customer = L"NULL";
inline int g_guidCalls = 0;

class FakePackageStore : public com::ComObject<IPackageStore> {
 public:
  HRESULT ReadDataFile(LPCWSTR, IStream**) override { return E_NOTIMPL; }
  HRESULT WriteDataFile(LPCWSTR, IStream*, BOOL) override { return E_NOTIMPL; }
  HRESULT OpenPackageMember(LPCWSTR, LPCWSTR, IStream**) override { return E_NOTIMPL; }
  HRESULT VerifyPackage(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT UnusedSlot7() override { return E_NOTIMPL; }
  HRESULT UnusedSlot8() override { return E_NOTIMPL; }
  HRESULT UnusedSlot9() override { return E_NOTIMPL; }
  HRESULT UnusedSlot10() override { return E_NOTIMPL; }
  HRESULT UnusedSlot11() override { return E_NOTIMPL; }
  HRESULT GetCustomerGuid(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT SetCustomerGuid(LPCWSTR) override { return E_NOTIMPL; }
  HRESULT GetGuids(BSTR* installation, BSTR* customer) override {
    ++g_guidCalls;
    if (g_installation == nullptr) return E_FAIL;
    *installation = SysAllocString(g_installation);
    *customer = SysAllocString(g_customer);
    return S_OK;
  }
  HRESULT ReadZippedDocument(LPCWSTR, IStream**) override { return E_NOTIMPL; }
};

} // namespace download::testing
