/*
 * Passes catalogue calls on to one held IListreader store and reads titles, summaries and codes
 * out of its package nodes. Without a store the calls return E_POINTER or an empty value, so
 * callers need no test of their own. Methods that take a GUID fetch a node and hand it to a method
 * that reads it; a caller that already has the node, such as the index engine, uses the reading
 * method directly and saves the fetch. Prices come from a server request instead, made with the
 * package code the store gives.
 */
#include "content/library/CListreaderProxy.h"

#include "content/library/LibraryText.h"
#include "content/library/NodeRead.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PackageServerRequest.h"
#include "content/library/SummaryTitle.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/CSchemaNode.h"
#include "content/schema/IXmlNode.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"

#include <exception>
#include <new>

namespace library {

CListreaderProxy::CListreaderProxy() {
  CLSID clsid{};
  // If either step fails, m_store stays null and the object behaves as one without a store; the
  // constructor reports nothing.
  if (SUCCEEDED(CLSIDFromProgID(L"Listreader.CatalogParser", &clsid))) {
    CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IListreader, m_store.PutVoid());
  }
}

CListreaderProxy::CListreaderProxy(com::ComPtr<IListreader> store) : m_store(std::move(store)) {}

CListreaderProxy::~CListreaderProxy() {
  // Pending changes are flushed here only while the store is still held; after Release the
  // destructor does nothing.
  if (m_store) {
    m_store->FlushFileChanges();
  }
}

HRESULT CListreaderProxy::FlushFileChanges() {
  return m_store ? m_store->FlushFileChanges() : E_POINTER;
}

HRESULT CListreaderProxy::GetPackageGUIDFromID(BSTR packageCode, BSTR* guid) {
  return m_store ? m_store->GetPackageGUIDFromID(packageCode, guid) : E_POINTER;
}

HRESULT CListreaderProxy::GetPackageIDFromGUID(BSTR guid, BSTR* packageCode) {
  return m_store ? m_store->GetPackageIDFromGUID(guid, packageCode) : E_POINTER;
}

HRESULT CListreaderProxy::SortGuidList(VARIANT* guidList) {
  return m_store ? m_store->SortGuidList(guidList) : E_POINTER;
}

HRESULT CListreaderProxy::GetTopLevelChild(BSTR nodeName, IUnknown** node) {
  if (!m_store || node == nullptr) {
    return E_POINTER;
  }
  return m_store->GetTopLevelChild(nodeName, node);
}

HRESULT CListreaderProxy::GetPackageNode(const std::u16string& guid, IUnknown** node) {
  if (!m_store || node == nullptr) {
    return E_POINTER;
  }
  *node = nullptr;
  // Making the BSTR can throw, so it happens inside CallAtBorder and the caller gets an HRESULT.
  // The temporary lives until the store's call returns.
  return com::CallAtBorder([&] { return m_store->GetPackageNode(OwnedBstr(guid).Get(), node); });
}

HRESULT CListreaderProxy::GetPackageSummaryNode(const std::u16string& guid, IUnknown** node) {
  if (!m_store || node == nullptr) {
    return E_POINTER;
  }
  *node = nullptr;
  return com::CallAtBorder(
      [&] { return m_store->GetPackageSummaryNode(OwnedBstr(guid).Get(), node); });
}

// Only the store is tested here; the caller supplies the BSTR and both out pointers, and guards
// its own conversion, as IndexPackage does.
HRESULT CListreaderProxy::GetPackageAndSummaryNodes(BSTR guid, IUnknown** packageNode,
                                                    IUnknown** summaryNode) {
  return m_store ? m_store->GetPackageAndSummaryNodes(guid, packageNode, summaryNode) : E_POINTER;
}

HRESULT CListreaderProxy::GetPackageStart(ULONG* index) {
  if (!m_store || index == nullptr) {
    return E_POINTER;
  }
  return m_store->GetPackageStart(index);
}

HRESULT CListreaderProxy::GetNextPackage(BSTR* packageCode, BSTR* guid, ULONG* index) {
  if (!m_store || packageCode == nullptr || guid == nullptr || index == nullptr) {
    return E_POINTER;
  }
  return m_store->GetNextPackage(packageCode, guid, index);
}

std::vector<std::u16string> CListreaderProxy::GuidList() {
  // Out of memory is thrown again once the store's lock is left, as a failed copy throws.
  struct Collector final : IGuidReceiver {
    std::vector<std::u16string> guids;
    HRESULT TakeGuid(const char16_t* units, ULONG length) override {
      // The units are copied by length during the call, so they need no terminator. An exception
      // becomes a failure code instead of passing through the store's code.
      return com::CallAtBorder([&] { guids.emplace_back(units, length); });
    }
  };
  if (!m_store) {
    return {};
  }
  Collector collector;
  // The count only saves reallocations; if it fails it is 0 and the vector grows as GUIDs arrive.
  collector.guids.reserve(PackageCount());
  const HRESULT hr = m_store->ReadGuids(&collector);
  if (hr == E_OUTOFMEMORY) {
    throw std::bad_alloc();
  }
  // A read that failed part way gives an empty list, not the GUIDs received so far.
  if (FAILED(hr)) {
    return {};
  }
  // The move is written out because returning a member of a local object would copy it.
  return std::move(collector.guids);
}

bool CListreaderProxy::PackageExists(const std::u16string& guid) {
  if (!m_store || guid.empty()) {
    return false;
  }
  LONG exists = FALSE;
  const HRESULT hr =
      com::CallAtBorder([&] { return m_store->PackageExists(OwnedBstr(guid).Get(), &exists); });
  return SUCCEEDED(hr) && exists != FALSE;
}

ULONG CListreaderProxy::PackageCount() {
  ULONG count = 0;
  // A failure and an empty catalogue both give 0.
  if (!m_store || FAILED(m_store->PackageCount(&count))) {
    return 0;
  }
  return count;
}

// Later calls act as if there had never been a store. Call FlushFileChanges first if changes must
// be written, since the destructor no longer will.
void CListreaderProxy::Release() { m_store = nullptr; }

std::u16string CListreaderProxy::GetPackageTitle(const std::u16string& guid) {
  com::ComPtr<IUnknown> node;
  if (FAILED(GetPackageNode(guid, node.Put()))) {
    return {};
  }
  return TitleOfPackageNode(node.Get());
}

std::u16string CListreaderProxy::TitleOfPackageNode(IUnknown* package) {
  return ReadNode(package, [](xmlNodePtr node) { return ChildText(node, "Title"); });
}

std::u16string CListreaderProxy::GetSummaryString(const std::u16string& guid) {
  com::ComPtr<IUnknown> node;
  if (FAILED(GetPackageNode(guid, node.Put()))) {
    return {};
  }
  return SummaryOfPackageNode(node.Get());
}

namespace {

/// The package's Nerb:Summary, else its title and publisher joined by " - "; the title is the
/// one given, or read here when none is.
std::u16string SummaryLineOf(xmlNodePtr package, const std::u16string* title) {
  bool found = false;
  std::u16string summary = ChildText(package, "Summary", &found);
  // Tests that the element was found, not that it has text, so an empty Summary is returned empty
  // and the title is not used in its place.
  if (found) {
    return summary;
  }
  std::u16string line = title ? *title : ChildText(package, "Title");
  const std::u16string publisher = ChildText(package, "Publisher");
  // Title "A" and publisher "B" give "A - B"; one alone stands without the separator, and neither
  // gives an empty line.
  if (!line.empty() && !publisher.empty()) {
    line += u" - ";
  }
  line += publisher;
  return line;
}

} // namespace

std::u16string CListreaderProxy::SummaryOfPackageNode(IUnknown* node) {
  return ReadNode(node, [](xmlNodePtr package) { return SummaryLineOf(package, nullptr); });
}

CListreaderProxy::TitleAndSummary CListreaderProxy::TitleAndSummaryOfPackageNode(IUnknown* node) {
  return ReadNode(node, [](xmlNodePtr package) {
    TitleAndSummary texts;
    // The title is read first so that the fallback summary line can use it without searching the
    // node again.
    texts.title = ChildText(package, "Title");
    texts.summary = SummaryLineOf(package, &texts.title);
    return texts;
  });
}

std::u16string CListreaderProxy::PackageCodeOf(const std::u16string& guid) {
  std::u16string code;
  com::CallAtBorder([&] {
    OwnedBstr found;
    // Any failure leaves the code empty; callers are not told why.
    if (SUCCEEDED(GetPackageIDFromGUID(OwnedBstr(guid).Get(), found.Put()))) {
      code = FromBstr(found.Get());
    }
  });
  return code;
}

std::u16string CListreaderProxy::GetPackageTreeTitle(const std::u16string& guid) {
  com::ComPtr<IUnknown> tree;
  // Starts as a failure so that an exception before the assignment below, as in making the BSTR,
  // is not taken for success.
  HRESULT hr = E_FAIL;
  com::CallAtBorder([&] {
    hr = GetTopLevelChild(OwnedBstr(u"Nerb:PackageTree").Get(), tree.Put());
  });
  if (FAILED(hr)) {
    return {};
  }
  const std::u16string code = PackageCodeOf(guid);
  return ReadNode(tree.Get(), [&](xmlNodePtr treeNode) {
    // The code is quoted as an XPath literal, so a code with an apostrophe finds its title.
    const std::string path = ".//Nerb:PackageNode[@PackageCode=" +
                             navigation::QuoteXPathLiteral(Utf8(code)) + "]/Nerb:Title";
    xmlNodePtr title = schema::SelectSingleNode(treeNode, path);
    // The search covers any depth below the tree node; when no entry has the code, the title is
    // empty.
    return title ? Utf16(schema::CSchemaNode::NodeText(title)) : std::u16string();
  });
}

std::u16string CListreaderProxy::GetPackagePrice(const std::u16string& guid) {
  try {
    PackageServerRequest request;
    return request.GetPackagePriceText(PackageCodeOf(guid));
  } catch (...) {
    return {};
  }
}

} // namespace library
