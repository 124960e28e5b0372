/*
 * Wraps one libxml2 element as a navigable node and works out its kind, view state, codes, URL and
 * title once, when the node is made. MakeRoot seeds a node from outside and MakeChild from its
 * parent; both then run Init, which overrides the seeded values that the element itself decides.
 * State therefore flows down the tree: a page takes its GUID from above, and an element builds on
 * its page's URL. GetChild and FindPackageNode query the XML on demand and make a new node on each
 * call.
 */
#include "content/navigation/CNavTreeNode.h"

#include "content/navigation/BstrText.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"

#include <cstring>

namespace navigation {

namespace {

// GetChildCount and GetChild share this expression, so an index below the count finds a child
// while the document is unchanged. The two tree elements are absent, so GetChild never yields
// those kinds.
constexpr char kChildren[] =
    "Nerb:PackageGroupNode|Nerb:PackageNode|Nerb:PageNode|Nerb:PageGroupNode|Nerb:ElementNode";

struct KindRule {
  const char* localName;
  NavNodeKind kind;
  int viewState;  ///< -1: the parent's
};

// Init compares these with the local name alone, so prefix and namespace play no part. Example: a
// package group under PackageTree keeps 3, a PackageNode inside it sets 0; an ElementNode keeps
// the 3 of its page.
constexpr KindRule kKinds[] = {
    {"PackageNode", kPackageNode, 0},      {"PageNode", kPageNode, 3},
    {"ElementNode", kElementNode, -1},     {"PackageGroupNode", kPackageGroupNode, -1},
    {"PageGroupNode", kPageGroupNode, 3},  {"PackageTree", kPackageTreeNode, 3},
    {"PageTree", kPageTreeNode, 3},
};

std::string AttributeText(xmlNodePtr element, const char* name) {
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  // A missing attribute and an empty one both give empty text. The text is copied before xmlFree
  // because xmlGetNoNsProp hands out memory that the caller must release.
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The caller frees the new BSTR. Empty text gives an empty BSTR rather than a null one.
HRESULT CopyOut(const std::string& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = SysAllocString(com::FromUtf8(text).c_str());
  return S_OK;
}

} // namespace

com::ComPtr<INavTreeNode> CNavTreeNode::MakeRoot(schema::XmlDocumentPtr document, xmlNodePtr element,
                                                 PackageCodeLookup* lookup, const std::string& packageGuid,
                                                 const std::string& packageCode) {
  com::ComPtr<CNavTreeNode> node = com::MakeObject<CNavTreeNode>();
  // Sharing the document keeps the raw element pointer valid after the caller drops its own
  // reference.
  node->m_document = std::move(document);
  node->m_lookup = lookup;
  node->m_packageGuid = packageGuid;
  node->m_packageCode = packageCode;
  node->Init(element);
  return com::ComPtr<INavTreeNode>(node.Get());
}

com::ComPtr<INavTreeNode> CNavTreeNode::MakeChild(xmlNodePtr element) const {
  com::ComPtr<CNavTreeNode> node = com::MakeObject<CNavTreeNode>();
  node->m_document = m_document;
  node->m_lookup = m_lookup;
  node->m_packageGuid = m_packageGuid;
  node->m_packageCode = m_packageCode;
  // The inherited values must be in place before Init runs: it leaves the view state alone for a
  // -1 rule and cuts an element's URL out of the parent's.
  node->m_viewState = m_viewState;
  node->m_url = m_url;
  node->Init(element);
  return com::ComPtr<INavTreeNode>(node.Get());
}

void CNavTreeNode::Init(xmlNodePtr element) {
  const KindRule* rule = nullptr;
  if (element != nullptr && element->type == XML_ELEMENT_NODE) {
    for (const KindRule& candidate : kKinds) {
      if (std::strcmp(reinterpret_cast<const char*>(element->name), candidate.localName) == 0) rule = &candidate;
    }
  }
  // A null element or unlisted name keeps the inherited strings but drops the element, which makes
  // GetChildCount, GetChild and FindPackageNode answer S_FALSE.
  if (rule == nullptr) {
    m_kind = kUnknownNode;
    m_element = nullptr;
    return;
  }
  m_element = element;
  m_kind = rule->kind;
  if (rule->viewState >= 0) m_viewState = rule->viewState;
  switch (m_kind) {
    case kPackageNode:
      // The code comes first because the GUID is looked up from it. Without a lookup the GUID is
      // empty, not the parent's.
      m_packageCode = AttributeText(element, "PackageCode");
      m_packageGuid = m_lookup ? m_lookup->GuidFromCode(m_packageCode) : std::string();
      break;
    case kPageNode:
      m_url = "x-nerb://package." + m_packageGuid + "/" + AttributeText(element, "FileName");
      break;
    case kElementNode:
      m_url = m_url.substr(0, m_url.find('#')) + "#" + AttributeText(element, "ElementCode");
      break;
    default:
      break;
  }
  m_title = ChildText(element, "Nerb:Title");
}

HRESULT CNavTreeNode::GetNodeKind(int* kind) {
  if (kind == nullptr) return E_POINTER;
  *kind = m_kind;
  return S_OK;
}

HRESULT CNavTreeNode::GetViewState(int* state) {
  if (state == nullptr) return E_POINTER;
  *state = m_viewState;
  return S_OK;
}

HRESULT CNavTreeNode::GetChildCount(int* count) {
  if (count == nullptr) return E_POINTER;
  if (m_element == nullptr) return S_FALSE;
  return com::CallAtBorder([&]() -> HRESULT {
    *count = static_cast<int>(schema::SelectNodes(m_element, kChildren).size());
    return S_OK;
  });
}

HRESULT CNavTreeNode::GetChild(int index, INavTreeNode** child) {
  if (child == nullptr) return E_POINTER;
  *child = nullptr;
  if (m_element == nullptr || index < 0) return S_FALSE;
  return com::CallAtBorder([&]() -> HRESULT {
    const std::vector<xmlNodePtr> children = schema::SelectNodes(m_element, kChildren);
    // Negative indexes were turned away above, so the cast cannot turn one into a huge value.
    if (static_cast<std::size_t>(index) >= children.size()) return S_FALSE;
    *child = MakeChild(children[static_cast<std::size_t>(index)]).Detach();
    return S_OK;
  });
}

HRESULT CNavTreeNode::FindPackageNode(BSTR packageGuid, INavTreeNode** child) {
  if (child == nullptr) return E_FAIL;
  if (m_element == nullptr || m_lookup == nullptr) return S_FALSE;
  const std::string guid =
      packageGuid ? com::ToUtf8(std::wstring_view(packageGuid, SysStringLen(packageGuid))) : "";
  const std::string code = m_lookup->CodeFromGuid(guid);
  if (code.empty()) return S_FALSE;
  return com::CallAtBorder([&]() -> HRESULT {
    // Picks the direct child, whatever its name, that is the package or holds it at any depth, so
    // a caller walks down one level per call. If group A holds package P, the root returns A, and
    // A returns P.
    const xmlNodePtr found = schema::SelectSingleNode(
        m_element, "*[descendant-or-self::Nerb:PackageNode[@PackageCode=" + QuoteXPathLiteral(code) + "]]");
    if (found == nullptr) return S_FALSE;
    *child = MakeChild(found).Detach();
    return S_OK;
  });
}

HRESULT CNavTreeNode::GetTitle(BSTR* title) { return CopyOut(m_title, title); }
HRESULT CNavTreeNode::GetPackageGuid(BSTR* guid) { return CopyOut(m_packageGuid, guid); }
HRESULT CNavTreeNode::GetUrl(BSTR* url) { return CopyOut(m_url, url); }
HRESULT CNavTreeNode::GetPackageCode(BSTR* code) { return CopyOut(m_packageCode, code); }

HRESULT CNavTreeNode::GetElementCode(BSTR* code) {
  if (code == nullptr) return E_POINTER;
  *code = nullptr;
  // Init sets this kind only together with a non-null element, so the attribute read below has an
  // element to work on.
  if (m_kind != kElementNode) return S_FALSE;
  return CopyOut(AttributeText(m_element, "ElementCode"), code);
}

// The answer is in the result, S_OK for a package node and S_FALSE for other kinds; the flag is 0
// in both cases.
HRESULT CNavTreeNode::GetPackageFlag(int* flag) {
  if (flag == nullptr) return E_POINTER;
  *flag = 0;
  return m_kind == kPackageNode ? S_OK : S_FALSE;
}

} // namespace navigation
