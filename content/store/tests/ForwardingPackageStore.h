#pragma once
// A package store for tests that passes every call on to another store (its batch of data files
// too, where it has one); a test double derives from it and overrides the calls it changes.

#include "content/store/IPackageStore.h"
#include "platform/com/ComObject.h"

namespace store::testing {

class ForwardingPackageStore : public com::ComObject<IPackageStore, IDataFileBatch> {
 public:
  explicit ForwardingPackageStore(IPackageStore* store) : m_store(store) {
    m_store->QueryInterface(IID_IDataFileBatch, m_batch.PutVoid());
  }

  /// The batch of data files only where the store passed on to has one.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IDataFileBatch && !m_batch) {
      if (object) *object = nullptr;
      return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(iid, object);
  }

  HRESULT ReadDataFile(LPCWSTR path, IStream** stream) override { return m_store->ReadDataFile(path, stream); }
  HRESULT WriteDataFile(LPCWSTR path, IStream* stream, BOOL overwrite) override {
    return m_store->WriteDataFile(path, stream, overwrite);
  }
  HRESULT OpenPackageMember(LPCWSTR folder, LPCWSTR member, IStream** stream) override {
    return m_store->OpenPackageMember(folder, member, stream);
  }
  HRESULT VerifyPackage(LPCWSTR folder) override { return m_store->VerifyPackage(folder); }
  HRESULT UnusedSlot7() override { return E_NOTIMPL; }
  HRESULT UnusedSlot8() override { return E_NOTIMPL; }
  HRESULT UnusedSlot9() override { return E_NOTIMPL; }
  HRESULT UnusedSlot10() override { return E_NOTIMPL; }
  HRESULT UnusedSlot11() override { return E_NOTIMPL; }
  HRESULT GetCustomerGuid(LPWSTR* guid) override { return m_store->GetCustomerGuid(guid); }
  HRESULT SetCustomerGuid(LPCWSTR guid) override { return m_store->SetCustomerGuid(guid); }
  HRESULT GetGuids(BSTR* installation, BSTR* customer) override { return m_store->GetGuids(installation, customer); }
  HRESULT ReadZippedDocument(LPCWSTR path, IStream** stream) override { return m_store->ReadZippedDocument(path, stream); }
  HRESULT WritePendingDataFile(LPCWSTR path, IStream* stream) override {
    return m_batch ? m_batch->WritePendingDataFile(path, stream) : E_NOTIMPL;
  }
  HRESULT WritePendingDataFileMade(LPCWSTR path, DataFileMaker make) override {
    return m_batch ? m_batch->WritePendingDataFileMade(path, std::move(make)) : E_NOTIMPL;
  }
  HRESULT PublishDataFiles() override { return m_batch ? m_batch->PublishDataFiles() : E_NOTIMPL; }

 private:
  com::ComPtr<IPackageStore> m_store;
  com::ComPtr<IDataFileBatch> m_batch;
};

} // namespace store::testing
