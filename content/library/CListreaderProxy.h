#pragma once
// The package catalogue behind a forwarding proxy: holds the catalogue store (ProgID
// "Listreader.CatalogParser") or none, forwards to it, and reads a package's title, summary
// line, tree title and price as texts. Without a store every forwarding call answers
// E_POINTER and every reader the empty text. [any thread: the store serialises its calls]

#include "content/catalog/IListreader.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

namespace library {

class CListreaderProxy {
 public:
  /// Creates the catalogue store by its ProgID in any context; holds none when that fails.
  CListreaderProxy();
  /// A proxy over `store` (may be null).
  explicit CListreaderProxy(com::ComPtr<IListreader> store);
  /// Flushes the store's pending file changes and releases it.
  virtual ~CListreaderProxy();
  CListreaderProxy(const CListreaderProxy&) = delete;
  CListreaderProxy& operator=(const CListreaderProxy&) = delete;

  bool HasStore() const { return static_cast<bool>(m_store); }

  HRESULT FlushFileChanges();
  HRESULT GetPackageGUIDFromID(BSTR packageCode, BSTR* guid);
  HRESULT GetPackageIDFromGUID(BSTR guid, BSTR* packageCode);
  HRESULT SortGuidList(VARIANT* guidList);
  /// E_POINTER also for a null output.
  HRESULT GetTopLevelChild(BSTR nodeName, IUnknown** node);
  /// The output is cleared first; E_POINTER also for a null output.
  HRESULT GetPackageNode(const std::u16string& guid, IUnknown** node);
  HRESULT GetPackageSummaryNode(const std::u16string& guid, IUnknown** node);
  HRESULT GetPackageAndSummaryNodes(BSTR guid, IUnknown** packageNode, IUnknown** summaryNode);
  /// E_POINTER also for a null output.
  HRESULT GetPackageStart(ULONG* index);
  /// E_POINTER also for any null output.
  HRESULT GetNextPackage(BSTR* packageCode, BSTR* guid, ULONG* index);
  /// Every package GUID in listing order; none without a store or when the call fails.
  std::vector<std::u16string> GuidList();
  /// False without a store, for an empty GUID or when the store fails.
  bool PackageExists(const std::u16string& guid);
  /// The number of packages of the catalogue; 0 without a store or when the call fails.
  ULONG PackageCount();
  /// Releases the store; the proxy then holds none.
  void Release();

  /// The text of the package's Nerb:Title.
  std::u16string GetPackageTitle(const std::u16string& guid);
  /// The same read from a package node already fetched (empty for null).
  static std::u16string TitleOfPackageNode(IUnknown* package);
  /// The package's Nerb:Summary, else its title and publisher joined by " - ".
  std::u16string GetSummaryString(const std::u16string& guid);
  /// The same read from a package node already fetched (empty for null).
  static std::u16string SummaryOfPackageNode(IUnknown* package);
  /// A package node's title and summary line, as TitleOfPackageNode and SummaryOfPackageNode
  /// give them, read under one hold of the node's lock (both empty for null).
  struct TitleAndSummary {
    std::u16string title;
    std::u16string summary;
  };
  static TitleAndSummary TitleAndSummaryOfPackageNode(IUnknown* package);
  /// The title of the package tree node that lists the package (by its package code).
  std::u16string GetPackageTreeTitle(const std::u16string& guid);
  /// The package's price text from the web service (blocks the caller for the download).
  std::u16string GetPackagePrice(const std::u16string& guid);

 private:
  /// The package code of the GUID, empty when the store does not know it.
  std::u16string PackageCodeOf(const std::u16string& guid);

  com::ComPtr<IListreader> m_store;
};

} // namespace library
