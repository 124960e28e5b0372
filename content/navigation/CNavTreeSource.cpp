/*
 * Builds the root nodes from which callers browse the package tree or one package's page tree.
 * Both methods clear the out slot, fetch the XML through the package access object, wrap it with
 * CNavTreeNode::MakeRoot and turn failures and C++ exceptions into S_FALSE. The nodes keep a raw
 * pointer to the package access as their code lookup, so it must outlive them.
 */
#include "content/navigation/CNavTreeSource.h"

#include "content/navigation/CNavTreeNode.h"
#include "content/navigation/CatalogNodes.h"
#include "content/navigation/ListedPackagesTree.h"

#include <mutex>

namespace navigation {

namespace {

// Detaching a copy gives the caller a reference of its own while `made` keeps its own.
HRESULT HandOut(const com::ComPtr<INavTreeNode>& made, INavTreeNode** node) {
  if (!made) return S_FALSE;
  *node = com::ComPtr<INavTreeNode>(made).Detach();
  return S_OK;
}

} // namespace

HRESULT CNavTreeSource::GetRootNode(int kind, INavTreeNode** node) {
  if (node == nullptr) return E_POINTER;
  *node = nullptr;
  if (m_access == nullptr) return S_FALSE;
  try {
    com::ComPtr<schema::IXmlNode> tree;
    if (FAILED(m_access->GetPackageTree(tree)) || !tree) return S_FALSE;
    // The tree is copied under the catalogue store's lock: the nodes then read a document of
    // their own, which no other thread changes.
    schema::XmlDocumentPtr document;
    {
      std::lock_guard lock(tree->GetLock());
      document = kind == kListedPackagesRoot
                     ? ListedPackagesTree(tree->GetNode(),
                                          [this](const std::string& code) {
                                            bool listed = false;
                                            // The catalogue knows packages by code and the list by
                                            // GUID, hence the conversion. The order of the &&
                                            // terms matters: `listed` is read only after the call
                                            // has filled it.
                                            const std::string guid = m_access->GuidFromCode(code);
                                            return !guid.empty() && m_access->IsPackageListed(guid, listed) == S_OK &&
                                                   listed;
                                          })
                     : CopyIntoNewDocument(tree->GetNode());
    }
    // GUID and code start empty because each package node below fills in its own.
    return HandOut(CNavTreeNode::MakeRoot(document, xmlDocGetRootElement(document->Get()), m_access, {}, {}), node);
  } catch (...) {
    return S_FALSE;
  }
}

HRESULT CNavTreeSource::GetChildNode(const std::string& guid, const std::string& displayFormat, int /*kind*/,
                                     INavTreeNode** node) {
  if (node == nullptr) return E_POINTER;
  *node = nullptr;
  if (m_access == nullptr) return S_FALSE;
  try {
    std::string code;
    if (FAILED(m_access->GetPackageIDFromGuid(guid, code))) return S_FALSE;
    com::ComPtr<schema::IXmlNode> tree;
    if (m_access->GetPageTree(guid, displayFormat, tree) != S_OK || !tree) return S_FALSE;
    // No copy or lock is needed here, since GetPageTree parses a new document on each call. GUID
    // and code are passed in because page URLs are built from the inherited GUID.
    return HandOut(CNavTreeNode::MakeRoot(tree->GetDocument(), tree->GetNode(), m_access, guid, code), node);
  } catch (...) {
    return S_FALSE;
  }
}

} // namespace navigation
