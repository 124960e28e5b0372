#pragma once
// The catalogue store object: every instance serves the process's one CatalogStore and holds
// only its own package store, made from the ProgID "security.SecurityOb".

#include "content/catalog/IListreader.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include "content/store/IPackageStore.h"

namespace catalog {

class CatalogParser final : public com::ComObject<IListreader> {
public:
  /// Creates the package store and joins the shared store, loading it when this is the first
  /// instance. Throws when the package store cannot be made or the first load fails, so that
  /// creating the object fails.
  CatalogParser();

  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, VARIANT*, void*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT FlushFileChanges() override;
  HRESULT WriteNode(IUnknown* node) override;
  HRESULT LoadPackageFiles(BSTR guid, LONG create) override;
  HRESULT GetPackageGUIDFromID(BSTR packID, BSTR* guid) override;
  HRESULT GetPackageIDFromGUID(BSTR guid, BSTR* packID) override;
  HRESULT GetTopNode(IUnknown** node) override;
  HRESULT GetTopLevelChild(BSTR nodeName, IUnknown** node) override;
  HRESULT GetPackageNode(BSTR guid, IUnknown** node) override;
  HRESULT GetPackageSummaryNode(BSTR guid, IUnknown** node) override;
  HRESULT IsDirty(LONG* dirty) override;
  HRESULT GetPackageStart(ULONG* index) override;
  HRESULT GetNextPackage(BSTR* packageID, BSTR* packageGUID, ULONG* index) override;
  HRESULT PackageExists(BSTR packageGUID, LONG* exists) override;
  HRESULT GetGuidList(VARIANT* guidList) override;
  HRESULT SortGuidList(VARIANT* guidList) override;
  HRESULT GetFilenumForGuid(BSTR guid, int* fileNumber) override;
  HRESULT PackageCount(ULONG* count) override;
  HRESULT GetPackageAndSummaryNodes(BSTR guid, IUnknown** packageNode,
                                    IUnknown** summaryNode) override;
  HRESULT ReadGuids(IGuidReceiver* receiver) override;

protected:
  ~CatalogParser() override;

private:
  HRESULT GetOneNode(BSTR guid, IUnknown** node, bool summary);

  com::ComPtr<IPackageStore> m_files;
};

} // namespace catalog
