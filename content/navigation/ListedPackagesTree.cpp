/*
 * Copies the package tree and prunes the copy bottom-up, so the caller's tree is not modified. A
 * node survives if it is a listed package or if a descendant survives.
 */
#include "content/navigation/ListedPackagesTree.h"

#include "content/navigation/CatalogNodes.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"

namespace navigation {

namespace {

constexpr char kTreeChildren[] =
    "Nerb:PackageGroupNode|Nerb:PackageNode|Nerb:PageNode|Nerb:PageGroupNode|Nerb:ElementNode";

/// Prunes the children of `node`; returns whether `node` survives.
bool Prune(xmlNodePtr node, const IsListedCode& isListed) {
  bool survives = false;
  if (QualifiedName(node) == "Nerb:PackageNode") {
    xmlChar* code = xmlGetNoNsProp(node, BAD_CAST "PackageCode");
    // A package node without a PackageCode does not count as listed, but a surviving child can
    // still keep it.
    survives = code != nullptr && isListed(reinterpret_cast<const char*>(code));
    xmlFree(code);
  }
  for (xmlNodePtr child : schema::SelectNodes(node, kTreeChildren)) {
    // Prune runs for each child even once `survives` is true, because it also cleans the child's
    // own subtree.
    if (Prune(child, isListed)) survives = true;
    else RemoveNode(child);
  }
  return survives;
}

} // namespace

schema::XmlDocumentPtr ListedPackagesTree(const xmlNode* packageTree, const IsListedCode& isListed) {
  schema::XmlDocumentPtr document = CopyIntoNewDocument(packageTree);
  Prune(xmlDocGetRootElement(document->Get()), isListed);
  return document;
}

} // namespace navigation
