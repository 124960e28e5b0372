#pragma once
// The second registered class of the module. It has no members beyond the scripting slots,
// which nothing calls.

#include "content/catalog/IListreader.h"
#include "platform/com/ComObject.h"

namespace catalog {

class PackageListParser final : public com::ComObject<IPackageListParser> {
public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, VARIANT*, void*, UINT*) override {
    return E_NOTIMPL;
  }
};

} // namespace catalog
