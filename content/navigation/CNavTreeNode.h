/*
 * Exposes an XML element through INavTreeNode, with the values a child needs from its parent held
 * as plain fields. Nodes come from MakeRoot or, through GetChild and FindPackageNode, from
 * MakeChild; a node made by the constructor alone has no element and is of the unknown kind.
 */
#pragma once
// A navigation tree node over one element of a package tree or page tree document.

#include "content/navigation/INavTreeNode.h"
#include "content/navigation/PackageCodeLookup.h"
#include "content/schema/XmlDocument.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace navigation {

/// Node kinds, by the element's local name; 0 for any other name.
enum NavNodeKind {
  // GetNodeKind hands these numbers to callers as an int, so renumbering changes what they see.
  kUnknownNode = 0, kPackageNode = 1, kPageNode = 2, kElementNode = 3, kPackageGroupNode = 4,
  kPageGroupNode = 5, kPackageTreeNode = 6, kPageTreeNode = 7,
};

class CNavTreeNode final : public com::ComObject<INavTreeNode> {
 public:
  /// A root node over `element` of `document`.
  static com::ComPtr<INavTreeNode> MakeRoot(schema::XmlDocumentPtr document, xmlNodePtr element,
                                            PackageCodeLookup* lookup, const std::string& packageGuid,
                                            const std::string& packageCode);

  HRESULT GetNodeKind(int* kind) override;
  HRESULT GetViewState(int* state) override;
  HRESULT GetChildCount(int* count) override;
  HRESULT GetChild(int index, INavTreeNode** child) override;
  HRESULT FindPackageNode(BSTR packageGuid, INavTreeNode** child) override;
  HRESULT GetTitle(BSTR* title) override;
  HRESULT GetPackageGuid(BSTR* guid) override;
  HRESULT GetUrl(BSTR* url) override;
  HRESULT GetElementCode(BSTR* code) override;
  HRESULT GetPackageCode(BSTR* code) override;
  HRESULT GetPackageFlag(int* flag) override;
  HRESULT ReservedSlot1(LONG, LONG) override { return S_FALSE; }
  HRESULT ReservedSlot2(LONG) override { return S_FALSE; }
  HRESULT ReservedSlot3(LONG) override { return S_FALSE; }

  CNavTreeNode() = default;

 private:
  // Runs once, after the inherited fields are set.
  void Init(xmlNodePtr element);
  com::ComPtr<INavTreeNode> MakeChild(xmlNodePtr element) const;

  int m_viewState = 0;
  int m_kind = kUnknownNode;
  // Points into m_document; null exactly when the kind is unknown.
  xmlNodePtr m_element = nullptr;
  schema::XmlDocumentPtr m_document;
  std::string m_url;
  std::string m_packageGuid;
  std::string m_packageCode;
  std::string m_title;
  // Not owned, and passed on to each child, so it must outlive the whole tree of nodes.
  PackageCodeLookup* m_lookup = nullptr;
};

} // namespace navigation
