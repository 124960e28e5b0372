/*
 * Answers questions about a package's layout by fetching the layout document, parsing it and
 * selecting nodes in it by XPath. Apart from GetLayoutStream, which hands the fetched stream
 * straight on, each query first runs Load, which replaces the shared m_layout, so no layout is
 * reused between calls. Load reports twice: its return value says whether a document with a root
 * is ready, and fetchResult says whether a stream came. Each caller turns that pair into its own
 * HRESULT.
 */
#include "content/navigation/CPackageLayoutParser.h"

#include "content/navigation/EventLogReport.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/DomError.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/EventLog.h"

#include <vector>

namespace navigation {

namespace {

constexpr char kPcFormat[] = "PC";
constexpr char kIncludedPageMissing[] =
    "GetPackageStream failed @ CPackageLayoutParser::GetPageLayoutStream() - a known cause of the XML error";

// A node without the attribute gives an empty string, so a URL built from it ends in the slash
// after the guid.
std::string FileNameOf(xmlNodePtr pageNode) {
  xmlChar* value = xmlGetNoNsProp(pageNode, BAD_CAST "FileName");
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

xmlNodePtr Select(const schema::XmlDocumentPtr& document, const std::string& path) {
  return schema::SelectSingleNode(xmlDocGetRootElement(document->Get()), path);
}

// The name is quoted as an XPath literal so that a quote character in it cannot end the predicate
// early.
std::string PageStep(const std::string& fileName) {
  return "//Nerb:PageNode[@FileName=" + QuoteXPathLiteral(fileName) + "]";
}

} // namespace

std::string PackagePageUrl(const std::string& guid, const std::string& fileName) {
  return "x-nerb://package." + guid + "/" + fileName;
}

// Dereferences m_access unchecked, so callers test it for null first.
bool CPackageLayoutParser::Load(const std::string& guid, const std::string& displayFormat,
                                HRESULT& fetchResult) {
  // Dropped before the fetch, so a failed load leaves no earlier package's layout behind.
  m_layout.reset();
  com::ComPtr<IStream> stream;
  fetchResult = m_access->GetPackageLayoutStream(guid, displayFormat, stream.Put());
  if (!stream) {
    if (fetchResult == S_OK) fetchResult = E_FAIL;
    return false;
  }
  // Other success codes become S_OK too, because callers read S_OK after a false return as "a
  // stream came but could not be used".
  fetchResult = S_OK;
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadWholeStream(stream.Get(), bytes))) return false;
  try {
    m_layout = schema::XmlDocument::Parse(std::string(bytes.begin(), bytes.end()), "layout.xml");
  } catch (...) {
    return false;
  }
  return xmlDocGetRootElement(m_layout->Get()) != nullptr;
}

HRESULT CPackageLayoutParser::GetFirstPageURL(const std::string& guid, std::string& url) {
  if (m_access == nullptr) return E_FAIL;
  HRESULT fetch = S_OK;
  // A failed fetch, say E_ACCESSDENIED, is returned as it is; a stream that does not parse leaves
  // fetch at S_OK and gives S_FALSE.
  if (!Load(guid, kPcFormat, fetch)) return fetch == S_OK ? S_FALSE : fetch;
  try {
    const xmlNodePtr first = Select(m_layout, "//Nerb:PageNode");
    if (first == nullptr) return S_FALSE;
    url = PackagePageUrl(guid, FileNameOf(first));
    return S_OK;
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT CPackageLayoutParser::GetAdjacentPageURL(const std::string& guid, const std::string& fileName,
                                                 bool next, std::string& url) {
  HRESULT fetch = S_OK;
  if (m_access == nullptr || !Load(guid, kPcFormat, fetch)) return S_FALSE;
  try {
    const xmlNodePtr current = Select(m_layout, PageStep(fileName));
    if (current == nullptr) return S_FALSE;
    // The parentheses put the preceding pages in document order, so last() is the nearest one:
    // with sibling pages A, B, C and C current, it picks B. Without them last() would count
    // backwards from C and pick A.
    const xmlNodePtr adjacent = schema::SelectSingleNode(
        current, next ? "following::Nerb:PageNode" : "(preceding::Nerb:PageNode)[last()]");
    if (adjacent == nullptr) return S_FALSE;
    url = PackagePageUrl(guid, FileNameOf(adjacent));
    return S_OK;
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT CPackageLayoutParser::GetLayoutStream(const std::string& guid, const std::string& displayFormat,
                                              IStream** stream) {
  if (m_access == nullptr) return E_FAIL;
  return m_access->GetPackageLayoutStream(guid, displayFormat, stream);
}

HRESULT CPackageLayoutParser::GetPageLayoutStream(const std::string& guid, const std::string& pageFileName,
                                                  const std::string& displayFormat, IStream** stream) {
  // Cleared before the first return, so the early failures leave the caller a null stream.
  if (stream) *stream = nullptr;
  if (m_access == nullptr) return E_FAIL;
  HRESULT fetch = S_OK;
  if (!Load(guid, displayFormat, fetch)) return fetch == S_OK ? E_FAIL : fetch;
  std::string member;
  return com::CallAtBorder([&]() -> HRESULT {
    // The path ends in an attribute, so the node found is the attribute itself and its content is
    // the member name.
    const xmlNodePtr attribute = Select(
        m_layout, "//Nerb:PackageLayout/Nerb:IncludedPageList/Nerb:IncludedPage[@PageFileName=" +
                      QuoteXPathLiteral(pageFileName) + "]/@PageLayoutFileName");
    if (attribute == nullptr) {
      ReportEventLogError(sys::EVENTLOG_ERROR_TYPE, kNonFatalErrorEvent, {kIncludedPageMissing});
      return E_FAIL;
    }
    xmlChar* value = xmlNodeGetContent(attribute);
    if (value == nullptr) return E_FAIL;
    member = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return m_access->GetPackageMemberStream(guid, member, stream);
  });
}

HRESULT CPackageLayoutParser::GetColorSchemeListStream(const std::string& guid, const std::string& displayFormat,
                                                       IStream** stream) {
  if (stream == nullptr) return E_POINTER;
  *stream = nullptr;
  HRESULT fetch = S_OK;
  if (m_access == nullptr || !Load(guid, displayFormat, fetch)) return S_FALSE;
  return com::CallAtBorder([&]() -> HRESULT {
    const xmlNodePtr list = Select(m_layout, "//Nerb:ColorSchemeList");
    if (list == nullptr) return S_FALSE;
    const schema::XmlDocumentPtr copy = schema::XmlDocument::CreateEmpty();
    // The 1 asks for a deep copy, children included; the copy belongs to no tree until it is made
    // the root.
    xmlNodePtr root = xmlDocCopyNode(list, copy->Get(), 1);
    if (root == nullptr) return E_OUTOFMEMORY;
    xmlDocSetRootElement(copy->Get(), root);
    // The list may use prefixes declared on ancestors that are not copied, so the new root must
    // carry those declarations for the text to parse alone.
    xmlReconciliateNs(copy->Get(), root);
    const std::string text = copy->Serialize();
    return storage::CreateMemoryStream(
        {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, stream);
  });
}

} // namespace navigation
