#pragma once
// A package library over the real catalogue store and package store in scratch folders, with
// package archives made in the test, a catalogue whose package fetches can be held at one
// package (a gate), and the library object registered as the process's coclass Crateshelf.

#include "content/library/CStatusReporter.h"
#include "content/library/CrateshelfAccess.h"
#include "content/navigation/tests/BookkeepingFixture.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace library::testing {

using catalog::testing::Bstr;
using navigation::testing::TestMember;

/// Records every progress value it is given.
class RecordingReporter final : public CStatusReporter {
 public:
  void ReportProgress(int progress) override;
  std::vector<int> Values() const;
  void Clear();

 private:
  mutable std::mutex m_lock;
  std::vector<int> m_values;
};

/// The catalogue store, forwarded, except that fetching the nodes of the gated package waits
/// until the gate opens.
class GatedCatalogue final : public com::ComObject<IListreader> {
 public:
  explicit GatedCatalogue(com::ComPtr<IListreader> store) : m_store(std::move(store)) {}
  /// Holds the next fetch of `guid` (UTF-8) until Open.
  void Close(const std::string& guid);
  /// Waits until a fetch is held; false after `timeoutMs`.
  bool WaitUntilHeld(int timeoutMs);
  void Open();

  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, DWORD, LONG*) override { return E_NOTIMPL; }
  HRESULT Invoke(LONG, REFIID, DWORD, WORD, void*, VARIANT*, void*, UINT*) override { return E_NOTIMPL; }
  HRESULT FlushFileChanges() override { return m_store->FlushFileChanges(); }
  HRESULT WriteNode(IUnknown* node) override { return m_store->WriteNode(node); }
  HRESULT LoadPackageFiles(BSTR guid, LONG create) override { return m_store->LoadPackageFiles(guid, create); }
  HRESULT GetPackageGUIDFromID(BSTR id, BSTR* guid) override { return m_store->GetPackageGUIDFromID(id, guid); }
  HRESULT GetPackageIDFromGUID(BSTR guid, BSTR* id) override { return m_store->GetPackageIDFromGUID(guid, id); }
  HRESULT GetTopNode(IUnknown** node) override { return m_store->GetTopNode(node); }
  HRESULT GetTopLevelChild(BSTR name, IUnknown** node) override { return m_store->GetTopLevelChild(name, node); }
  HRESULT GetPackageNode(BSTR guid, IUnknown** node) override { return m_store->GetPackageNode(guid, node); }
  HRESULT GetPackageSummaryNode(BSTR guid, IUnknown** node) override {
    return m_store->GetPackageSummaryNode(guid, node);
  }
  HRESULT IsDirty(LONG* dirty) override { return m_store->IsDirty(dirty); }
  HRESULT GetPackageStart(ULONG* index) override { return m_store->GetPackageStart(index); }
  HRESULT GetNextPackage(BSTR* id, BSTR* guid, ULONG* index) override {
    return m_store->GetNextPackage(id, guid, index);
  }
  HRESULT PackageExists(BSTR guid, LONG* exists) override { return m_store->PackageExists(guid, exists); }
  HRESULT GetGuidList(VARIANT* list) override { return m_store->GetGuidList(list); }
  HRESULT SortGuidList(VARIANT* list) override { return m_store->SortGuidList(list); }
  HRESULT GetFilenumForGuid(BSTR guid, int* number) override { return m_store->GetFilenumForGuid(guid, number); }
  HRESULT PackageCount(ULONG* count) override { return m_store->PackageCount(count); }
  HRESULT GetPackageAndSummaryNodes(BSTR guid, IUnknown** package, IUnknown** summary) override;
  HRESULT ReadGuids(IGuidReceiver* receiver) override { return m_store->ReadGuids(receiver); }

 private:
  com::ComPtr<IListreader> m_store;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::string m_gated;
  bool m_held = false;
};

class LibraryFixture : public navigation::testing::BookkeepingFixture {
 protected:
  LibraryFixture();
  ~LibraryFixture() override;

  /// A catalogued package {guid, code, title, summary line, extra children of the package
  /// node, children of its summary node}, laid out in display format "PC" by "layout.xml".
  void Catalogue(const std::string& guid, const std::string& code, const std::string& title,
                 const std::string& summaryText, const std::string& extra = "",
                 const std::string& summaryChildren = "");
  /// A package folder `name` with the layout "layout.xml" (first page "p1.xml") and its
  /// configuration file (the package list's "<folder>/cml.xml") in `mode`; returns the folder.
  std::string InstalledPackage(const std::string& name, const std::string& code, const std::string& mode,
                               std::vector<TestMember> members = {});
  /// A new library object over the fixture's stores, made the process's coclass object.
  com::ComPtr<CrateshelfAccess> MakeLibrary();

  com::ComPtr<GatedCatalogue> m_gated;
  com::ComPtr<CrateshelfAccess> m_library;

 private:
  DWORD m_cookie = 0;
};

/// The strings of a string list from its start.
std::vector<std::string> Strings(IStringList* list);
/// A string list of the texts.
com::ComPtr<IStringList> ListOf(const std::vector<std::string>& texts);

} // namespace library::testing
