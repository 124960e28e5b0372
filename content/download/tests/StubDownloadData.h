#pragma once
// A download data sink for tests that only ask it for server addresses: every Process method
// answers E_NOTIMPL, and the test's class answers GetServerURL.

#include "content/download/NerbDownload.h"
#include "platform/com/ComObject.h"

namespace download::testing {

class StubDownloadData : public com::ComObject<INerbDownloadData> {
 public:
  HRESULT ProcessServerConfig(const wchar_t*) override { return E_NOTIMPL; }
  HRESULT ProcessPurchasedPkgList(const BYTE*, ULONG) override { return E_NOTIMPL; }
  HRESULT ProcessPkg(const wchar_t*, const wchar_t*) override { return E_NOTIMPL; }
  HRESULT ProcessPkgConfig(const wchar_t*) override { return E_NOTIMPL; }
  HRESULT ProcessPkgCatUpdateList(const wchar_t*) override { return E_NOTIMPL; }
  HRESULT ProcessPkgCatUpdate(const BYTE*, ULONG) override { return E_NOTIMPL; }
  HRESULT ProcessStyleSheets(const wchar_t*, const wchar_t*) override { return E_NOTIMPL; }
};

} // namespace download::testing
